#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Singleton.h"
#include "services/DeepLink.h"
#include "services/PushSdk.h"
#include "services/ServiceCalls.h"

namespace fk {

// The push-notification SDK's and deep-link listener's wrapper. Each call is recorded in ServiceCalls under
// "OneSignalManager" and handed to the installed PushSdk (the stand-in until the program installs one). Made on
// first use of Instance as the persistent object "_OneSignalManager".
class OneSignalManager : public engine::PersistentSingleton<OneSignalManager> {
public:
  // Init has run at least once.
  bool isInitialized = false;
  // The custom data of the last opened notification.
  std::map<std::string, std::string> additionalData;
  // The last deep link read.
  DeepLink deeplink;

  // Starts the push SDK; each boot run calls it again.
  void Init();
  // Registers the signed-in player (the id in decimal) with the push service; starts the SDK first when it is not.
  void SetUserID(const std::string& userId);
  // The SDK's answer when the player opens a notification: its custom data is kept in `additionalData`.
  void HandleNotificationOpened(const std::map<std::string, std::string>& data);
  // A link from the listener: read into `deeplink`. True when it names an id to go to.
  bool ProcessDeeplink(const std::string& deeplinkURL);

  StandInPushSdk& StandIn() { return standIn_; }
  std::vector<ServiceCall> Calls() const { return ServiceCalls::Instance().Of("OneSignalManager"); }

private:
  StandInPushSdk standIn_;
};

} // namespace fk
