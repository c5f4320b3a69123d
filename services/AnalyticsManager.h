#pragma once

#include <string>
#include <vector>

#include "engine/Singleton.h"
#include "services/AnalyticsSdk.h"
#include "services/DeepLink.h"
#include "services/ServiceCalls.h"

namespace fk {

// The analytics and attribution SDKs' wrapper. Each call is recorded in ServiceCalls under "AnalyticsManager" and
// handed to the installed AnalyticsSdk (the stand-in until the program installs one). Made on first use of Instance
// as the persistent object "_AnalyticsManager".
class AnalyticsManager : public engine::PersistentSingleton<AnalyticsManager> {
  StandInAnalyticsSdk standIn_;

public:
  // The stand-in's attribution id (empty while it has none), here for the tests that set it.
  std::string& adjustId = standIn_.adjustId;

  // The last deferred deep link read.
  DeepLink deeplink;

  // Starts the SDKs; each boot run calls it again.
  void Init();
  // The attribution SDK's device id as it is now (may be empty).
  std::string GetAdjustID();
  // An attribution event; each (key, value) pair whose key is not empty goes with it as a callback parameter.
  void TrackAdjustEvent(const std::string& token, const std::string& key1 = "", const std::string& value1 = "",
                        const std::string& key2 = "", const std::string& value2 = "");
  // A design event; the value 0 sends it without a value.
  void TrackGAEvent(const std::string& name, float value);
  void TrackFirebaseEvent(const std::string& name);
  // The attribution SDK's answer with the link the game was installed through: read into `deeplink`.
  void DeferredDeeplinkCallback(const std::string& deeplinkURL);

  StandInAnalyticsSdk& StandIn() { return standIn_; }
  std::vector<ServiceCall> Calls() const { return ServiceCalls::Instance().Of("AnalyticsManager"); }
};

} // namespace fk
