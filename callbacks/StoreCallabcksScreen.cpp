/*
 * Hands Fill a count such as "3 blocks" and the first block's title, empty without blocks.
 */
#include "callbacks/StoreCallabcksScreen.h"

#include <string>

namespace fk {

void StoreCallabcksScreen::ShowPopup(const std::vector<Base::Content>& content) {
  Fill("ShowPopup", std::to_string(content.size()) + " blocks", content.empty() ? "" : content.front().title);
  PushWhenReady();
}

} // namespace fk
