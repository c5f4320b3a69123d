/*
 * Fills one console row with text and an index, and hands a click on it to the console by that
 * index when there is one.
 */
#include "onboarding/DebugConsoleListItem.h"

#include "core/AudioManager.h"
#include "engine/ui/Text.h"
#include "onboarding/DebugConsoleCanvas.h"

namespace fk {

void DebugConsoleListItem::UpdateData(const std::string& text, int n) {
  if (engine::ui::Text* label = categoriesText.Get()) label->text = text;
  // Stored even when the label is missing.
  indexer = n;
}

bool DebugConsoleListItem::OnPointerClick() {
  AudioManager::Instance().PlayButtonClickedSound();
  if (DebugConsoleCanvas* console = DebugConsoleCanvas::Instance()) console->OnLineClicked(indexer);
  return true;
}

} // namespace fk
