#include "services/PushSdk.h"

#include "services/OneSignalManager.h"

namespace fk {

PushSdk& PushSdk::Fallback() { return OneSignalManager::Instance().StandIn(); }

void StandInPushSdk::Init() { Called("Init"); }

void StandInPushSdk::SetUserID(const std::string& userId) { Called("SetUserID", {userId}); }

void StandInPushSdk::DeliverNotificationOpened(const std::map<std::string, std::string>& additionalData) {
  Delivers("notification opened");
  OneSignalManager::Instance().HandleNotificationOpened(additionalData);
}

void StandInPushSdk::DeliverDeeplink(const std::string& url) {
  Delivers("deep link");
  OneSignalManager::Instance().ProcessDeeplink(url);
}

} // namespace fk
