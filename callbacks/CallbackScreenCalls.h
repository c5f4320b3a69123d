#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Singleton.h"

namespace fk {

// What the callback pop-ups were asked, in order across all of them ("CallbacksPopupScreen.ShowPopup(Match) 812"),
// so that a test or the transcript can tell which pop-up opened for which entry. Until the pop-ups have their
// layouts they stand in for them. Made on first use of Instance as the persistent object "_CallbackScreenCalls".
class CallbackScreenCalls : public engine::PersistentSingleton<CallbackScreenCalls> {
public:
  void Record(std::string_view screen, std::string_view call, std::string_view entry);
  const std::vector<std::string>& All() const { return calls_; }
  void Clear() { calls_.clear(); }

private:
  std::vector<std::string> calls_;
};

} // namespace fk
