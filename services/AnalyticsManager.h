#pragma once

#include <string>
#include <vector>

#include "engine/Singleton.h"
#include "services/ServiceCalls.h"

namespace fk {

// The analytics and attribution SDKs' wrapper. The SDKs are stand-ins: each call is recorded in ServiceCalls under
// "AnalyticsManager", and the attribution id is whatever a test sets. Made on first use of Instance as the persistent
// object "_AnalyticsManager".
class AnalyticsManager : public engine::PersistentSingleton<AnalyticsManager> {
public:
  // The stand-in attribution SDK's device id; empty while it has none.
  std::string adjustId;

  // Starts the SDKs; each boot run calls it again.
  void Init();
  // The attribution SDK's device id as it is now (may be empty).
  std::string GetAdjustID();

  std::vector<ServiceCall> Calls() const { return ServiceCalls::Instance().Of("AnalyticsManager"); }
};

} // namespace fk
