/*
 * Notices from the core are forwarded to the screens the current scene holds, and no state is kept
 * here. Each call looks the instance up again, so a box or panel created later is picked up
 * without registering it. Dialogs are passed on even without a box, since the message box code
 * handles that case; the panels are tested here.
 */
#include "ui/PlayerNoticesOnScreen.h"

#include <utility>

#include "ui/InfoPanel.h"
#include "ui/LoadingPanel.h"
#include "ui/MessageBoxScreen.h"

namespace fk {

void PlayerNoticesOnScreen::ShowDialogYesNo(const std::string& title, const std::string& msg,
                                            std::function<void(int)> optionEvent, bool isNoButtonActive,
                                            const std::string& sNoButton, const std::string& sYesButton) {
  MessageBoxScreen::ShowDialogYesNo(title, msg, std::move(optionEvent), isNoButtonActive, sNoButton, sYesButton);
}

void PlayerNoticesOnScreen::ShowDialogOK(const std::string& title, const std::string& msg,
                                         std::function<void(int)> optionEvent) {
  MessageBoxScreen::ShowDialogOK(title, msg, std::move(optionEvent));
}

bool PlayerNoticesOnScreen::IsShowing(const std::string& msg) const {
  const MessageBoxScreen* box = MessageBoxScreen::Instance();
  // The match is on the exact text shown, and a dialog that is fading out still counts.
  return box && box->PopupState() && box->txtMessage.Value() == msg;
}

void PlayerNoticesOnScreen::HideLoading() {
  if (auto* panel = LoadingPanel::Instance()) panel->ShowLoading(false, false, false);
}

void PlayerNoticesOnScreen::ShowErrorNetwork() {
  if (auto* panel = LoadingPanel::Instance()) panel->ShowErrorNetwork();
}

void PlayerNoticesOnScreen::ShowException(const std::exception& failure, const std::string& where) {
  if (auto* panel = InfoPanel::Instance()) panel->ShowException(failure, where);
}

} // namespace fk
