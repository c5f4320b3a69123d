#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Singleton.h"
#include "services/ServiceCalls.h"
#include "services/SocialSdk.h"

namespace fk {

// The social-network SDK's wrapper: start-up, the deferred app link the game was installed through and the login
// with read permissions. Each call is recorded in ServiceCalls under "FBManager" and handed to the installed
// SocialSdk (the stand-in until the program installs one). Made on first use of Instance as the persistent object
// "_FBManager".
class FBManager : public engine::PersistentSingleton<FBManager> {
  StandInSocialSdk standIn_;

public:
  using StartUp = StandInSocialSdk::StartUp;
  using AppLinkCallback = std::function<void(const std::optional<std::string>&)>;

  // The codes OnFacebookProfileError carries.
  static constexpr int ERROR_NO_RESULT = 1;
  static constexpr int ERROR_EMAIL = 2;
  static constexpr int ERROR_FB_ID = 3;
  static constexpr int ERROR_USERNAME = 4;
  static constexpr int ERROR_USER_CANCELLED = 5;
  static constexpr int ERROR_ACCESS_TOKEN = 6;
  static constexpr int ERROR_UNKNOWN = 7;

  // Raised when the SDK start-up ends, with true when the SDK is up.
  engine::Event<bool> OnFacebookInitialized;
  // Raised when a login produced a profile: access token, social id, e-mail, name.
  engine::Event<const std::string&, const std::string&, const std::string&, const std::string&> OnFacebookProfileLoaded;
  // Raised when a login or the profile read failed: code, message.
  engine::Event<int, const std::string&> OnFacebookProfileError;

  // The stand-in's settings, here for the tests that set them through the wrapper: how its start-up goes and the URL
  // of the link the game was installed through (none in the program).
  StartUp& startUp = standIn_.startUp;
  std::optional<std::string>& deferredAppLink = standIn_.deferredAppLink;

  // The wrapper has asked the SDK to start (not set when the SDK was up already).
  bool wasInit = false;
  // The last profile obtained.
  std::string accToken;
  std::string fbId;
  std::string fbEmail;
  std::string fbUsername;

  // Starts the SDK once; when it is up already, reports OnFacebookInitialized(true) before returning.
  void Init();
  // When the SDK is up, answers once with the text after the first "game=" of the deferred link up to its end, or
  // none (no link, or no "game=" in it); the stand-in answers in the next frame. While the SDK is down the callback
  // never runs.
  void GetAppLinks(AppLinkCallback callback);
  bool IsInitialized();
  // When the SDK is up, logs the player in; the answer comes as OnFacebookProfileLoaded or OnFacebookProfileError.
  // While it is down nothing is raised.
  void LoginWithReadPerm(bool isProfileRequired);

  // Ends a start-up the stand-in holds (StartUp::Held): the SDK is up when `success`. Nothing when none is pending.
  void FinishStartUp(bool success) { standIn_.FinishStartUp(success); }

  // The SDK's reports.
  void HandleStartUp(bool up);
  void HandleAppLink(const std::optional<std::string>& url);
  void HandleProfileLoaded(const std::string& token, const std::string& id, const std::string& email,
                           const std::string& username);
  void HandleProfileError(int code, const std::string& message);

  StandInSocialSdk& StandIn() { return standIn_; }
  std::vector<ServiceCall> Calls() const { return ServiceCalls::Instance().Of("FBManager"); }

  // The answer GetAppLinks gives for a link URL.
  static std::optional<std::string> GameOfAppLink(const std::optional<std::string>& url);

protected:
  void Update() override;

private:
  AppLinkCallback appLinkCallBack_;
};

} // namespace fk
