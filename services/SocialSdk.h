#pragma once

#include <optional>
#include <string>

#include "engine/Installable.h"
#include "services/StandInSdk.h"

namespace fk {

// The social-network SDK under FBManager. It reports to FBManager::Instance(): the end of its start-up
// (HandleStartUp), the deferred app link's URL (HandleAppLink) and a login's outcome (HandleProfileLoaded,
// HandleProfileError). Until the program installs one, the current FBManager's stand-in answers.
class SocialSdk : public engine::Installable<SocialSdk> {
public:
  virtual ~SocialSdk() = default;

  virtual bool IsInitialized() = 0;
  // Starts the SDK; the end of the start-up is reported.
  virtual void Init() = 0;
  // Asks for the link the game was installed through; the URL (none when there is none) is reported.
  virtual void GetAppLinks() = 0;
  // Logs the player in with read permissions; the profile (with name and e-mail when `isProfileRequired`) or an
  // error is reported.
  virtual void LoginWithReadPerm(bool isProfileRequired) = 0;

  static SocialSdk& Fallback();
};

// The stand-in. Its start-up goes as a test sets it, its deferred link is what a test sets (none in the program) and
// it answers in the frames of the FBManager; a login is answered only when a test or the runner delivers it. It logs
// each call but the initialised test.
class StandInSocialSdk : public SocialSdk, public StandInSdk {
public:
  // How the start-up goes.
  enum class StartUp {
    UpAtFirstFrame,   // Init asks it to start; it is up in the next frame (the program's SDK)
    UpAtCreation,     // it is up before Init, so Init reports at once
    DownAtFirstFrame, // Init asks it to start; in the next frame the start-up fails
    Held,             // Init asks it to start; it ends when FinishStartUp is called
  };

  StandInSocialSdk() : StandInSdk("FBManager") {}

  StartUp startUp = StartUp::UpAtFirstFrame;
  // The URL of the link the game was installed through.
  std::optional<std::string> deferredAppLink;

  bool IsInitialized() override;
  void Init() override;
  void GetAppLinks() override;
  void LoginWithReadPerm(bool isProfileRequired) override;

  // Ends a start-up that is held: the SDK is up when `success`. Nothing when none is pending.
  void FinishStartUp(bool success);
  // A frame: the start-up asked for before it ends (unless held), then the app link asked for is answered.
  void Update();

  // The login answered with a profile / with an error (one of FBManager's error codes).
  void DeliverProfileLoaded(const std::string& accToken, const std::string& fbId, const std::string& fbEmail,
                            const std::string& fbUsername);
  void DeliverProfileError(int code, const std::string& message);

private:
  bool up_ = false;
  bool startPending_ = false;
  bool appLinkPending_ = false;
};

} // namespace fk
