/*
 * Reads and changes the story variables and records the player's answers for the current position.
 * Variables are kept as text, so arithmetic parses them and writes the result back as text.
 */
#include "story/InGameWrapperState.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/ClampToInt.h"
#include "story/ReadStoryInt.h"

namespace fk {

void InGameWrapperState::ModIntParamValue(const std::string& key, int dir, const std::string& value) {
  // The sum is worked out in 64 bits, where it cannot overflow, and narrowed at the end. A held
  // "5" with value "3" and dir -1 becomes "2".
  const std::int64_t n = static_cast<std::int64_t>(ReadStoryInt(value).value_or(0)) * dir;
  std::int64_t result = n;
  if (const std::string* current = keyInputValues.Find(key)) {
    if (auto m = ReadStoryInt(*current)) result = *m + n;
  }
  keyInputValues.Set(key, std::to_string(ClampToInt(result)));
}

void InGameWrapperState::SetInputValue(const std::string& key, const std::string& value) {
  keyInputValues.Set(key, value);
}

// A variable holding an empty text counts as available, which GetInputValue's result alone cannot
// tell from a missing one.
bool InGameWrapperState::IsInputKeyAvailable(const std::string& key) const { return keyInputValues.Contains(key); }

std::string InGameWrapperState::GetInputValue(const std::string& key) const {
  const std::string* found = keyInputValues.Find(key);
  return found ? *found : std::string();
}

void InGameWrapperState::UpdateHistorySelection(const GameContent::RootObject& content, int answerSelected) {
  const GameContent::Payload& payload = Required(content.payload, "payload");
  const GameContent::Sequence& sequence = Required(payload.GetSequenceById(sequence_no), "sequence at the position");
  const GameContent::Plan& plan = Required(sequence.GetPlanById(plan_no), "plan at the position");
  const GameContent::Dialog& dialog = Required(plan.GetDialogByNum(dialog_no), "dialog at the position");
  // Returns before the stored list is required, so a dialog with nothing to choose works without
  // one.
  if (dialog.type != "me" || !dialog.display || dialog.display->size() <= 1) return;
  std::vector<GameContent::Choice>& choices = Required(store_choices.get(), "stored choices");
  // The dialog number is not compared: a later answer in the same plan overwrites the earlier one.
  for (GameContent::Choice& stored : choices) {
    if (stored.chapter == chapter_slug && stored.sequence == sequence_no && stored.plan == plan_no) {
      stored.choice = answerSelected;
      return;
    }
  }
  choices.push_back({chapter_slug, sequence_no, plan_no, answerSelected});
}

// A stored empty name is returned as it is.
std::string InGameWrapperState::GetUserName() const {
  const std::string* found = keyInputValues.Find("username");
  return found ? *found : std::string("me");
}

} // namespace fk
