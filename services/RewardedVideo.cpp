/*
 * Ties one feature's reward to one video by adding two handlers to MediationManager's events and
 * removing both through Cancel as soon as either runs.
 */
#include "services/RewardedVideo.h"

#include <utility>

#include "services/MediationManager.h"

namespace fk {

bool RewardedVideo::Show(const engine::Component& owner, std::function<void()> onWatched) {
  if (Pending()) return false;
  MediationManager& ads = MediationManager::Instance();
  if (!ads.IsRewardedVideoAvailable()) return false;
  // Both handlers are added before the video starts, so a notification raised during
  // ShowRewardedVideo is not missed.
  watched_ = ads.OnRewardedVideoWatchedCompletely.Add(owner, [this, onWatched = std::move(onWatched)] {
    // Clears the ids before the grant, so Pending is already false when onWatched runs.
    Cancel();
    if (onWatched) onWatched();
  });
  closed_ = ads.OnRewardedVideoClosed.Add(owner, [this] { Cancel(); });
  if (ads.ShowRewardedVideo()) return true;
  Cancel();
  return false;
}

void RewardedVideo::Cancel() {
  if (!Pending() && !closed_) return;
  // Instance would create the manager on first use; this check keeps a late Cancel, such as the
  // destructor's, from doing so.
  if (MediationManager::HasInstance()) {
    MediationManager& ads = MediationManager::Instance();
    ads.OnRewardedVideoWatchedCompletely.Remove(watched_);
    ads.OnRewardedVideoClosed.Remove(closed_);
  }
  watched_ = closed_ = 0;
}

} // namespace fk
