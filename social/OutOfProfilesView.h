#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/records/AppData.h"
#include "engine/Component.h"

namespace fk {

// The out-of-profiles pop-up inside the home page. Until its texts, countdown and refill buttons come, it keeps the
// locked state it shows and records each message it was asked to show.
class OutOfProfilesView : public engine::Component {
public:
  // The locked state shown; none until a ShowPopup showed one.
  std::optional<AppData::Locked> data;
  // Given by the home page: shows the deck again.
  std::function<void()> OnClose;

  // Shows the pop-up for a locked state. Missing data or a blank message is no locked state: nothing is shown
  // (the caller has hidden the deck already).
  void ShowPopup(const AppData::Locked* locked, std::function<void()> onClose);

  // The messages of the pop-ups shown, in order.
  const std::vector<std::string>& ShownMessages() const { return shownMessages_; }

private:
  std::vector<std::string> shownMessages_;
};

} // namespace fk
