/*
 * Records push and deep-link traffic in both directions: Init and SetUserID go out to the
 * installed PushSdk, while opened notifications and links come in and overwrite the state kept
 * here.
 */
#include "services/OneSignalManager.h"

namespace fk {

namespace {

void Record(std::string_view name, std::string_view argument = {}) {
  ServiceCalls::Instance().Record("OneSignalManager", name, argument);
}

// The custom data as "key=value" pairs in key order.
std::string DataText(const std::map<std::string, std::string>& data) {
  std::string text;
  // The separator precedes every pair but the first: a=1 and b=2 give "a=1|b=2".
  for (const auto& [key, value] : data) text += (text.empty() ? "" : "|") + key + "=" + value;
  return text;
}

} // namespace

void OneSignalManager::Init() {
  Record("Init");
  PushSdk::Get().Init();
  isInitialized = true;
}

void OneSignalManager::SetUserID(const std::string& userId) {
  // Init records itself, so an early sign-in logs "Init" before "SetUserID".
  if (!isInitialized) Init();
  Record("SetUserID", userId);
  PushSdk::Get().SetUserID(userId);
}

void OneSignalManager::HandleNotificationOpened(const std::map<std::string, std::string>& data) {
  Record("HandleNotificationOpened", DataText(data));
  additionalData = data;
}

bool OneSignalManager::ProcessDeeplink(const std::string& deeplinkURL) {
  Record("ProcessDeeplink", deeplinkURL);
  return DeepLink::Read(deeplinkURL, deeplink);
}

} // namespace fk
