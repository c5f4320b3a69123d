#pragma once

#include <string>
#include <vector>

#include "engine/Singleton.h"
#include "services/ServiceCalls.h"

namespace fk {

// The push-notification SDK's wrapper. The SDK is a stand-in: each call is recorded in ServiceCalls under
// "OneSignalManager". Made on first use of Instance as the persistent object "_OneSignalManager".
class OneSignalManager : public engine::PersistentSingleton<OneSignalManager> {
public:
  // Starts the push SDK; each boot run calls it again.
  void Init();
  // Registers the signed-in player (the id in decimal) with the push service.
  void SetUserID(const std::string& userId);

  std::vector<ServiceCall> Calls() const { return ServiceCalls::Instance().Of("OneSignalManager"); }
};

} // namespace fk
