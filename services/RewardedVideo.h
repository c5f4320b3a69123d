#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Event.h"

namespace fk {

// The user's side of the rewarded-video contract, for a feature that rewards a video (the out-of-profiles refill,
// the bank's video tiles, a server action): a video is shown only when one is available; the subscription lives
// for that one video and ends at its first notification; only a reward that comes before the close runs the
// feature's grant. A video that does not show leaves nothing subscribed, so another feature's video never grants
// this one. The feature grants the reward itself.
class RewardedVideo {
public:
  RewardedVideo() = default;
  RewardedVideo(const RewardedVideo&) = delete;
  RewardedVideo& operator=(const RewardedVideo&) = delete;
  ~RewardedVideo() { Cancel(); }

  // True when a video was shown and is awaited; `onWatched` runs once if it is watched to its end. Nothing while a
  // video of this user is awaited already. The handlers belong to `owner`: they die with it.
  bool Show(const engine::Component& owner, std::function<void()> onWatched);
  bool Pending() const { return watched_ != 0; }
  // Ends the subscription without a reward.
  void Cancel();

private:
  engine::ListenerId watched_ = 0, closed_ = 0;
};

} // namespace fk
