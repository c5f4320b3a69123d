/*
 * Records each request, then passes the ad calls to the installed AdsSdk and keeps the consent
 * answer in the app's preferences. ShowRewardedVideo tells only whether a video started; its
 * outcome comes back through the two Handle methods, which raise an event for the subscribers.
 */
#include "services/MediationManager.h"

#include "engine/App.h"
#include "engine/Prefs.h"

namespace fk {

namespace {

void Record(std::string_view name, std::string_view argument = {}) {
  ServiceCalls::Instance().Record("MediationManager", name, argument);
}

} // namespace

void MediationManager::Init() {
  Record("Init");
  AdsSdk::Get().Init();
}

bool MediationManager::ShowInterstitial() {
  Record("ShowInterstitial");
  return AdsSdk::Get().ShowInterstitial();
}

bool MediationManager::IsInterstitialLoaded() {
  Record("IsInterstitialLoaded");
  return AdsSdk::Get().IsInterstitialLoaded();
}

void MediationManager::RequestRewardedVideoLoad() {
  Record("RequestRewardedVideoLoad");
  AdsSdk::Get().RequestRewardedVideoLoad();
}

bool MediationManager::IsRewardedVideoAvailable() {
  Record("IsRewardedVideoAvailable");
  return AdsSdk::Get().IsRewardedVideoAvailable();
}

bool MediationManager::ShowRewardedVideo() {
  Record("ShowRewardedVideo");
  return AdsSdk::Get().ShowRewardedVideo();
}

bool MediationManager::IsEUConsentTaken() {
  Record("IsEUConsentTaken");
  // Tests that the key exists, not its value, so a stored refusal (0) also counts as answered.
  return engine::App::Get().GetPrefs().HasKey(kConsentKey);
}

bool MediationManager::EUConsent() {
  Record("EUConsent");
  // A missing key reads as 1; only IsEUConsentTaken tells that default from a real acceptance.
  return engine::App::Get().GetPrefs().GetInt(kConsentKey, 1) == 1;
}

void MediationManager::EUConsent(bool accepted) {
  Record("EUConsent", accepted ? "true" : "false");
  engine::App::Get().GetPrefs().SetInt(kConsentKey, accepted ? 1 : 0);
}

void MediationManager::HandleRewardedVideoReward() {
  // Subscribers run before the next load is requested.
  OnRewardedVideoWatchedCompletely.Raise();
  RequestRewardedVideoLoad();
}

void MediationManager::HandleRewardedVideoClosed() {
  OnRewardedVideoClosed.Raise();
  RequestRewardedVideoLoad();
}

} // namespace fk
