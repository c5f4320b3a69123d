#include "services/AnalyticsManager.h"

namespace fk {

void AnalyticsManager::Init() { ServiceCalls::Instance().Record("AnalyticsManager", "Init"); }

std::string AnalyticsManager::GetAdjustID() {
  ServiceCalls::Instance().Record("AnalyticsManager", "GetAdjustID");
  return adjustId;
}

} // namespace fk
