#include "services/SocialSdk.h"

#include "services/FBManager.h"

namespace fk {

SocialSdk& SocialSdk::Fallback() { return FBManager::Instance().StandIn(); }

// With UpAtCreation the answer is true whatever up_ holds, even after FinishStartUp(false).
bool StandInSocialSdk::IsInitialized() { return up_ || startUp == StartUp::UpAtCreation; }

void StandInSocialSdk::Init() {
  // Called may throw, and then no start-up is left pending.
  Called("Init");
  startPending_ = true;
}

void StandInSocialSdk::GetAppLinks() {
  Called("GetAppLinks");
  appLinkPending_ = true;
}

void StandInSocialSdk::LoginWithReadPerm(bool isProfileRequired) {
  Called("LoginWithReadPerm", {isProfileRequired ? "true" : "false"});
}

void StandInSocialSdk::FinishStartUp(bool success) {
  if (!startPending_) return;
  startPending_ = false;
  // Set before the report, so that a handler asking IsInitialized already sees the result.
  up_ = success;
  FBManager::Instance().HandleStartUp(success);
}

void StandInSocialSdk::Update() {
  if (startPending_ && startUp != StartUp::Held) FinishStartUp(startUp != StartUp::DownAtFirstFrame);
  // Tested after the start-up has ended, so a link requested from inside HandleStartUp is answered
  // in this same frame. Two requests before a frame get one answer.
  if (appLinkPending_) {
    appLinkPending_ = false; // a request made while the answer runs waits for the next frame
    FBManager::Instance().HandleAppLink(deferredAppLink);
  }
}

void StandInSocialSdk::DeliverProfileLoaded(const std::string& accToken, const std::string& fbId,
                                            const std::string& fbEmail, const std::string& fbUsername) {
  Delivers("login answered with a profile");
  FBManager::Instance().HandleProfileLoaded(accToken, fbId, fbEmail, fbUsername);
}

void StandInSocialSdk::DeliverProfileError(int code, const std::string& message) {
  Delivers("login answered with error " + std::to_string(code));
  FBManager::Instance().HandleProfileError(code, message);
}

} // namespace fk
