/*
 * Notes each call in ServiceCalls and then passes it to the current AnalyticsSdk, so the record
 * does not depend on which SDK answers. The deferred deep link comes the other way, from the SDK
 * into deeplink.
 */
#include "services/AnalyticsManager.h"

#include <optional>

namespace fk {

namespace {

void Record(std::string_view name, std::string_view argument = {}) {
  ServiceCalls::Instance().Record("AnalyticsManager", name, argument);
}

} // namespace

void AnalyticsManager::Init() {
  Record("Init");
  AnalyticsSdk::Get().Init();
}

std::string AnalyticsManager::GetAdjustID() {
  Record("GetAdjustID");
  return AnalyticsSdk::Get().GetAdjustID();
}

void AnalyticsManager::TrackAdjustEvent(const std::string& token, const std::string& key1, const std::string& value1,
                                        const std::string& key2, const std::string& value2) {
  // The record keeps all five arguments, empty ones included, while the SDK gets only pairs with a
  // key: with key1 empty and key2 "b", it receives the single pair for "b".
  Record("TrackAdjustEvent", ServiceCalls::Arguments({token, key1, value1, key2, value2}));
  AnalyticsSdk::Parameters parameters;
  if (!key1.empty()) parameters.emplace_back(key1, value1);
  if (!key2.empty()) parameters.emplace_back(key2, value2);
  AnalyticsSdk::Get().TrackAdjustEvent(token, parameters);
}

void AnalyticsManager::TrackGAEvent(const std::string& name, float value) {
  Record("TrackGAEvent", ServiceCalls::Arguments({name, ServiceCalls::Number(value)}));
  // The record above still shows the 0 that is turned into no value here.
  AnalyticsSdk::Get().TrackGAEvent(name, value == 0 ? std::nullopt : std::optional<float>(value));
}

void AnalyticsManager::TrackFirebaseEvent(const std::string& name) {
  Record("TrackFirebaseEvent", name);
  AnalyticsSdk::Get().TrackFirebaseEvent(name);
}

void AnalyticsManager::DeferredDeeplinkCallback(const std::string& deeplinkURL) {
  Record("DeferredDeeplinkCallback", deeplinkURL);
  DeepLink::Read(deeplinkURL, deeplink);
}

} // namespace fk
