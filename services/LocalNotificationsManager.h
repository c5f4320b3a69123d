#pragma once

#include <vector>

#include "engine/Singleton.h"
#include "services/ServiceCalls.h"

namespace fk {

// The local-notification scheduler's wrapper. The scheduler is a stand-in: each call is recorded in ServiceCalls
// under "LocalNotificationsManager". Made on first use of Instance as the persistent object
// "_LocalNotificationsManager".
class LocalNotificationsManager : public engine::PersistentSingleton<LocalNotificationsManager> {
public:
  // Starts the scheduler; each boot run calls it again.
  void Init();

  std::vector<ServiceCall> Calls() const { return ServiceCalls::Instance().Of("LocalNotificationsManager"); }
};

} // namespace fk
