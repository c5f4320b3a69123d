#include "services/OneSignalManager.h"

namespace fk {

void OneSignalManager::Init() { ServiceCalls::Instance().Record("OneSignalManager", "Init"); }

void OneSignalManager::SetUserID(const std::string& userId) {
  ServiceCalls::Instance().Record("OneSignalManager", "SetUserID", userId);
}

} // namespace fk
