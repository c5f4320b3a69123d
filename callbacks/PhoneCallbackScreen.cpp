/*
 * Fills the call screen with the caller's name, or the title without one.
 */
#include "callbacks/PhoneCallbackScreen.h"

namespace fk {

void PhoneCallbackScreen::Init(const Callback& entry) {
  Fill("Init", entry.data.id, entry.data.name.empty() ? entry.data.title : entry.data.name);
  PushWhenReady();
}

} // namespace fk
