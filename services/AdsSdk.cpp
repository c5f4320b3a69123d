#include "services/AdsSdk.h"

#include "services/MediationManager.h"

namespace fk {

AdsSdk& AdsSdk::Fallback() { return MediationManager::Instance().StandIn(); }

void StandInAdsSdk::Init() { Called("Init"); }

bool StandInAdsSdk::ShowInterstitial() {
  Called("ShowInterstitial");
  return false;
}

bool StandInAdsSdk::IsInterstitialLoaded() {
  Called("IsInterstitialLoaded");
  return false;
}

void StandInAdsSdk::RequestRewardedVideoLoad() { Called("RequestRewardedVideoLoad"); }

bool StandInAdsSdk::IsRewardedVideoAvailable() {
  Called("IsRewardedVideoAvailable");
  return rewardedVideoAvailable;
}

// Only answers; the reward and the closing are reported when the Deliver methods are called, each
// on its own.
bool StandInAdsSdk::ShowRewardedVideo() {
  Called("ShowRewardedVideo");
  return rewardedVideoAvailable;
}

void StandInAdsSdk::DeliverRewardedVideoWatched() {
  Delivers("rewarded video watched");
  MediationManager::Instance().HandleRewardedVideoReward();
}

void StandInAdsSdk::DeliverRewardedVideoClosed() {
  Delivers("rewarded video closed");
  MediationManager::Instance().HandleRewardedVideoClosed();
}

} // namespace fk
