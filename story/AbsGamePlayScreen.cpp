/*
 * Takes a pressed answer through its gates: engine and step present, index in range, taps open,
 * price settled. An answer that passes is echoed and sent by the screen's own overrides.
 */
#include "story/AbsGamePlayScreen.h"

#include "story/BaseGameWrapper.h"
#include "story/GamePlayScreenState.h"

namespace fk {

void AbsGamePlayScreen::OnAnswerButton(int n, bool ignoreNextEnabled, bool ignorePurchaseProduct) {
  BaseGameWrapper* engine = AnswerEngine();
  const GamePlayScreenState* step = AnswerStep();
  if (!engine || !step || engine->IsLoadingPanelEnabled()) return;
  const auto& values = step->answerTextsValue;
  if (n < 0 || !values || static_cast<std::size_t>(n) >= values->size()) return;
  if (!ignoreNextEnabled && !nextEnabled) return;
  const int value = (*values)[static_cast<std::size_t>(n)];
  if (ignorePurchaseProduct) {
    AnswerChecked.Raise(-1);
  } else {
    const AppData::Product* product = nullptr;
    const int check = engine->CanSendAnswer(n, value, product);
    AnswerChecked.Raise(check);
    if (check == 0) return; // the engine unlocks it and presses it again
    if (check == 2) return OfferCurrency(product, n);
  }
  HideTapHint();
  EchoAnswer(n);
  // Closed before sending, so a second press that is not forwarded stops at the check above,
  // before any price query.
  nextEnabled = false;
  SendChosenAnswer(value);
}

} // namespace fk
