#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Singleton.h"
#include "services/ServiceCalls.h"

namespace fk {

// The social-network SDK's wrapper: start-up and the deferred app link the game was installed through. The SDK
// itself is a stand-in whose start-up and link a test sets before the first Init; every call is recorded in
// ServiceCalls under "FBManager". Made on first use of Instance as the persistent object "_FBManager".
class FBManager : public engine::PersistentSingleton<FBManager> {
public:
  // How the stand-in SDK starts.
  enum class StartUp {
    UpAtFirstFrame,   // Init asks it to start; it is up in the next frame (the program's SDK)
    UpAtCreation,     // it reports itself up before Init, so Init reports at once
    DownAtFirstFrame, // Init asks it to start; in the next frame the start-up fails
    Held,             // Init asks it to start; it ends when FinishStartUp is called
  };

  using AppLinkCallback = std::function<void(const std::optional<std::string>&)>;

  // Raised when the SDK start-up ends, with true when the SDK is up.
  engine::Event<bool> OnFacebookInitialized;

  // The stand-in's settings. `deferredAppLink`: the URL of the link the game was installed through, none when there
  // is none.
  StartUp startUp = StartUp::UpAtFirstFrame;
  std::optional<std::string> deferredAppLink;

  // The wrapper has asked the SDK to start (not set when the SDK was up already).
  bool wasInit = false;

  // Starts the SDK once; when it is up already, reports OnFacebookInitialized(true) before returning.
  void Init();
  // When the SDK is up, answers once, in the next frame, with the text after the first "game=" of the deferred
  // link up to its end, or none (no link, or no "game=" in it). While the SDK is down the callback never runs.
  void GetAppLinks(AppLinkCallback callback);
  bool IsInitialized() const;

  // Ends a start-up the stand-in holds (StartUp::Held): the SDK is up when `success`. Nothing when none is pending.
  void FinishStartUp(bool success);

  std::vector<ServiceCall> Calls() const { return ServiceCalls::Instance().Of("FBManager"); }

  // The answer GetAppLinks gives for a link URL.
  static std::optional<std::string> GameOfAppLink(const std::optional<std::string>& url);

protected:
  void Update() override;

private:
  void StartUpCompleted();

  bool initialized_ = false;
  bool startPending_ = false;
  AppLinkCallback appLinkCallBack_;
  bool appLinkPending_ = false;
};

} // namespace fk
