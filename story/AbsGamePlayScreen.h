#pragma once

#include <string>

#include "engine/Component.h"

namespace fk {

// What the story engine, the in-story overlays and the chat list ask of whichever play screen is showing the
// chapter. The visual-novel and the chat screen implement it.
class AbsGamePlayScreen : public engine::Component {
public:
  // Answer n of the step (an index into its answer texts) was chosen: the full form with both flags false.
  virtual void OnAnswerButton(int n) = 0;
  // ignoreNextEnabled: answer even while taps are held back; ignorePurchaseProduct: do not ask for the price again
  // (the engine has unlocked a paid answer).
  virtual void OnAnswerButton(int n, bool ignoreNextEnabled, bool ignorePurchaseProduct) = 0;
  // Schedules the automatic advance after the reading time of the text.
  virtual void GoWithAutoPlay(const std::string& textToRead) = 0;
  // Allows the next tap or answer.
  virtual void SetAllowClicksTrue() = 0;
};

} // namespace fk
