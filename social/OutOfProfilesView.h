#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/records/AppData.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "services/RewardedVideo.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace fk {

namespace MoreProfilesResponse {
struct RootObject;
}

// The home page's out-of-profiles pop-up: the server's title, picture and message with a live countdown, and one
// button per refill action. A new batch is asked for free when the countdown ends, by a paid action, or after a
// rewarded video watched to its end; a reply with profiles rebuilds the deck and closes the pop-up.
class OutOfProfilesView : public engine::Component {
public:
  engine::Ref<engine::ui::Image> image;
  engine::Ref<engine::ui::Text> txtTitle;
  engine::Ref<engine::ui::Text> txtMessage;
  engine::Ref<engine::Object> buttonTemplate;
  engine::Ref<engine::Object> buttonContainer;
  // A copy of the locked state shown; none until a ShowPopup showed one.
  std::optional<AppData::Locked> data;
  double timerStartsAt = 0;
  // Given by the home page: shows the deck again.
  std::function<void()> OnClose;

  // The pop-up's layout on `object` (stretched over its parent), hidden.
  static OutOfProfilesView& Build(engine::Scene& scene, engine::Object& object);

  // Fills and shows the pop-up for a locked state. Missing data or a blank message is no locked state: nothing is
  // shown (the caller has hidden the deck already).
  void ShowPopup(const AppData::Locked* locked, std::function<void()> onClose);
  void OnDynamicButtonClick(const std::string& type, const std::string& label);
  // POST "profiles/more" with the mode; one at a time (a tap while one is out does nothing).
  void CallServerForProfiles(const std::string& mode);
  // The video's reward, watched to its end: a batch asked for with "REWARDED_X1".
  void HandleRewardedVideoWatched();

  // The messages of the pop-ups shown, in order.
  const std::vector<std::string>& ShownMessages() const { return shownMessages_; }
  bool RequestOut() const { return requestOut_; }
  bool VideoPending() const { return video_.Pending(); }

protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  std::unique_ptr<engine::Component> Clone() const override { return nullptr; }

private:
  std::string MessageWith(double secondsLeft) const;
  // The countdown's write-back: our copy, and the cached locked state while it is still the one shown.
  void WriteBackCountdown();
  void OnReply(const MoreProfilesResponse::RootObject& reply);

  std::vector<std::string> shownMessages_;
  bool requestOut_ = false;
  RewardedVideo video_;
};

} // namespace fk
