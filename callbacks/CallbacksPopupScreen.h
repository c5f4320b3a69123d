#pragma once

#include "callbacks/CallbackScreen.h"
#include "core/records/BaseRootObject.h"

namespace fk {

// The message, match, rewarded-video and full-screen pop-ups and the top banner of the server callbacks. Until their
// pictures, texts and buttons come, each copy records what it was asked to show, shows the entry's title and
// message, and closes as a callback by its button.
class CallbacksPopupScreen : public CallbackScreen {
public:
  enum class PopupType { Message = 0, Match = 1, RewardedVideo = 2, FullScreen = 3 };

  void ShowPopup(const Callback& entry, PopupType type);
  void ShowNotification(const Callback& entry);

protected:
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
};

} // namespace fk
