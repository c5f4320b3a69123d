#include "services/LocalNotificationsManager.h"

namespace fk {

void LocalNotificationsManager::Init() { ServiceCalls::Instance().Record("LocalNotificationsManager", "Init"); }

} // namespace fk
