#pragma once

#include "engine/Installable.h"
#include "services/StandInSdk.h"

namespace fk {

// The advertising mediation SDK under MediationManager: the operations the wrapper hands on. The SDK reports its
// notifications to MediationManager::Instance() (HandleRewardedVideoReward, HandleRewardedVideoClosed). Until the
// program installs one, the current MediationManager's stand-in answers.
class AdsSdk : public engine::Installable<AdsSdk> {
public:
  virtual ~AdsSdk() = default;

  virtual void Init() = 0;
  virtual bool ShowInterstitial() = 0;
  virtual bool IsInterstitialLoaded() = 0;
  virtual void RequestRewardedVideoLoad() = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  virtual bool ShowRewardedVideo() = 0;

  static AdsSdk& Fallback();
};

// The stand-in: it logs each call and has no ad to show, unless a test says a rewarded video is ready. A test or the
// runner delivers what the SDK would report once a video is shown.
class StandInAdsSdk : public AdsSdk, public StandInSdk {
public:
  StandInAdsSdk() : StandInSdk("MediationManager") {}

  // What IsRewardedVideoAvailable answers; ShowRewardedVideo shows (returns true) only then.
  bool rewardedVideoAvailable = false;

  void Init() override;
  bool ShowInterstitial() override;
  bool IsInterstitialLoaded() override;
  void RequestRewardedVideoLoad() override;
  bool IsRewardedVideoAvailable() override;
  bool ShowRewardedVideo() override;

  // The video earned its reward / was closed.
  void DeliverRewardedVideoWatched();
  void DeliverRewardedVideoClosed();
};

} // namespace fk
