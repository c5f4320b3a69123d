#pragma once

#include <vector>

#include "engine/Event.h"
#include "engine/Singleton.h"
#include "services/AdsSdk.h"
#include "services/ServiceCalls.h"

namespace fk {

// The advertising mediation service: interstitials, rewarded videos and the player's privacy-consent answer. Made on
// first use of Instance as the persistent object "_MediationManager". Each call is recorded in ServiceCalls under
// "MediationManager" and handed to the installed AdsSdk (the stand-in until the program installs one).
//
// The rewarded-video contract: a user asks IsRewardedVideoAvailable, adds its handlers to the two notifications,
// calls ShowRewardedVideo and removes both handlers when either one runs; the user grants the reward itself.
class MediationManager : public engine::PersistentSingleton<MediationManager> {
public:
  // The preference the consent answer is kept in: 1 accepted, 0 refused, absent until the player answers.
  static constexpr const char* kConsentKey = "_gdpr_eu_consent";

  engine::Event<> OnRewardedVideoWatchedCompletely;
  engine::Event<> OnRewardedVideoClosed;

  // Starts the ads SDK once a player is signed in (again at each sign-in).
  void Init();
  // Shows an interstitial when one is ready; false when none was shown.
  bool ShowInterstitial();
  bool IsInterstitialLoaded();
  void RequestRewardedVideoLoad();
  bool IsRewardedVideoAvailable();
  // False when no video is ready; otherwise the video shows and its end comes as one of the two notifications.
  bool ShowRewardedVideo();

  // The player has answered the privacy pop-up.
  bool IsEUConsentTaken();
  // The answer; true until the player answers.
  bool EUConsent();
  void EUConsent(bool accepted);

  // The SDK's notifications: the current rewarded video earned its reward / was closed. Each raises its notification,
  // then asks for the next video.
  void HandleRewardedVideoReward();
  void HandleRewardedVideoClosed();

  StandInAdsSdk& StandIn() { return standIn_; }
  std::vector<ServiceCall> Calls() const { return ServiceCalls::Instance().Of("MediationManager"); }

private:
  StandInAdsSdk standIn_;
};

} // namespace fk
