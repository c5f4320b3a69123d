/*
 * Shows a panel entry's message, or its title when the message is empty.
 */
#include "callbacks/CallbackPanelMessageScreen.h"

namespace fk {

void CallbackPanelMessageScreen::ShowMessage(const Callback& entry) {
  Fill("ShowMessage", entry.data.id, entry.data.message.empty() ? entry.data.title : entry.data.message);
  PushWhenReady();
}

} // namespace fk
