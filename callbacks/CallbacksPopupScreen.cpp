/*
 * Turns a server callback into the call name, id and text handed to Fill, then leaves the showing
 * to PushWhenReady.
 */
#include "callbacks/CallbacksPopupScreen.h"

namespace fk {

namespace {
const char* TypeName(CallbacksPopupScreen::PopupType type) {
  switch (type) {
  case CallbacksPopupScreen::PopupType::Message:
    return "ShowPopup(Message)";
  case CallbacksPopupScreen::PopupType::Match:
    return "ShowPopup(Match)";
  case CallbacksPopupScreen::PopupType::RewardedVideo:
    return "ShowPopup(RewardedVideo)";
  case CallbacksPopupScreen::PopupType::FullScreen:
    return "ShowPopup(FullScreen)";
  }
  // Reached only by a value outside the enum, such as a cast 7.
  return "ShowPopup";
}
} // namespace

void CallbacksPopupScreen::ShowPopup(const Callback& entry, PopupType type) {
  // The message stands in only when the title is empty.
  Fill(TypeName(type), entry.data.id, entry.data.title.empty() ? entry.data.message : entry.data.title);
  PushWhenReady();
}

void CallbacksPopupScreen::ShowNotification(const Callback& entry) {
  Fill("ShowNotification", entry.data.id, entry.data.title.empty() ? entry.data.message : entry.data.title);
  PushWhenReady();
}

} // namespace fk
