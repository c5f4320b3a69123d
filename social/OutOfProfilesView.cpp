#include "social/OutOfProfilesView.h"

#include <utility>

#include "engine/Object.h"
#include "engine/Text.h"

namespace fk {

void OutOfProfilesView::ShowPopup(const AppData::Locked* locked, std::function<void()> onClose) {
  if (!locked || engine::TrimWhiteSpace(locked->message).empty()) return;
  data = *locked;
  OnClose = std::move(onClose);
  shownMessages_.push_back(locked->message);
  GetObject().SetActive(true);
}

} // namespace fk
