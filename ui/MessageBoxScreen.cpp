#include "ui/MessageBoxScreen.h"

#include "core/LocalizationManager.h"
#include "engine/Log.h"

namespace fk {

void MessageBoxScreen::ShowDialogYesNo(const std::string& title, const std::string& msg,
                                       std::function<void(int)> optionEvent, bool isNoButtonActive,
                                       const std::string& sNoButton, const std::string& sYesButton) {
  MessageBoxScreen* box = Instance();
  if (!box) {
    engine::Log::Error("@@@ message box missing: " + title);
    return;
  }
  auto& texts = LocalizationManager::Instance();
  box->optionEvent = std::move(optionEvent);
  box->shown = true;
  box->txtTitle = title.empty() ? texts.GetValueForKey("CONFIRMATION", false) : title;
  box->txtMessage = msg;
  box->txtNo = sNoButton == "-" ? texts.GetValueForKey("NO", false) : sNoButton;
  box->txtYes = sYesButton == "-" ? texts.GetValueForKey("YES", false) : sYesButton;
  box->noButtonActive = isNoButtonActive;
  engine::Log::Info("@@@ dialog \"" + box->txtTitle + "\": " + box->txtMessage);
}

void MessageBoxScreen::YesClickEvent() { Answer(DIALOG_YES); }
void MessageBoxScreen::NoClickEvent() { Answer(DIALOG_NO); }

void MessageBoxScreen::Answer(int option) {
  if (!shown) return;
  shown = false;
  auto handler = std::move(optionEvent);
  optionEvent = nullptr;
  if (handler) handler(option);
}

} // namespace fk
