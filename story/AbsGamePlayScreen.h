#pragma once

#include <string>

#include "core/records/AppData.h"
#include "engine/Component.h"
#include "engine/Event.h"

namespace fk {

class BaseGameWrapper;
class GamePlayScreenState;

// What the story engine, the in-story overlays and the chat list ask of whichever play screen is showing the
// chapter. The visual-novel and the chat screen implement it; the answer algorithm is theirs in common, each adding
// its own echo of the choice and its own way of sending.
class AbsGamePlayScreen : public engine::Component {
public:
  // The next tap or answer is taken: false from an accepted input until the next step has shown its bubbles.
  bool nextEnabled = false;
  // Each pressed answer's price check, for the program's player and the tests: 0 being unlocked on the server,
  // 1 sent, 2 short of currency; -1 a bought answer replayed without a check.
  engine::Event<int> AnswerChecked;

  // Answer n of the step (an index into its answer texts) was chosen: the full form with both flags false.
  virtual void OnAnswerButton(int n) { OnAnswerButton(n, false, false); }
  // ignoreNextEnabled: answer even while taps are held back (the engine or an overlay forwards it);
  // ignorePurchaseProduct: do not ask for the price again (the engine has unlocked a paid answer). The answer must
  // be one of the step's and, unless forwarded, taps must be open before the price is asked: a press in an accepted
  // answer's delay, or on a slot still shown while the next step loads, buys nothing.
  virtual void OnAnswerButton(int n, bool ignoreNextEnabled, bool ignorePurchaseProduct);
  // Schedules the automatic advance after the reading time of the text.
  virtual void GoWithAutoPlay(const std::string& textToRead) = 0;
  // Allows the next tap or answer.
  virtual void SetAllowClicksTrue() { nextEnabled = true; }

protected:
  // What the answer algorithm needs of the screen: the engine (none: nothing is answered) and the step shown.
  virtual BaseGameWrapper* AnswerEngine() { return nullptr; }
  virtual const GamePlayScreenState* AnswerStep() const { return nullptr; }
  virtual void HideTapHint() {}
  // The player lacks currency for answer n: the out-of-currency offer of product, after whose purchase answer n is
  // pressed again, or the store when there is no product.
  virtual void OfferCurrency(const AppData::Product* /*product*/, int /*n*/) {}
  // The screen's own echo of the choice (the phone's thread, the chat's bubble).
  virtual void EchoAnswer(int) {}
  // Taps are closed already: the currency display goes and the value is sent after the tap delay.
  virtual void SendChosenAnswer(int /*value*/) {}
};

} // namespace fk
