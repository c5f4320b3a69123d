#include "services/AnalyticsSdk.h"

#include "services/AnalyticsManager.h"
#include "services/ServiceCalls.h"

namespace fk {

AnalyticsSdk& AnalyticsSdk::Fallback() { return AnalyticsManager::Instance().StandIn(); }

void StandInAnalyticsSdk::Init() { Called("Init"); }

std::string StandInAnalyticsSdk::GetAdjustID() {
  Called("GetAdjustID");
  return adjustId;
}

void StandInAnalyticsSdk::TrackAdjustEvent(const std::string& token, const Parameters& callbackParameters) {
  std::string parameters;
  // Pairs are joined by single spaces: (a, 1) and (b, 2) become "a=1 b=2", and no pairs give an
  // empty text.
  for (const auto& [key, value] : callbackParameters) parameters += (parameters.empty() ? "" : " ") + key + "=" + value;
  Called("TrackAdjustEvent", {token, parameters});
}

void StandInAnalyticsSdk::TrackGAEvent(const std::string& name, std::optional<float> value) {
  const std::string text = value ? ServiceCalls::Number(*value) : "no value";
  Called("TrackGAEvent", {name, text});
}

void StandInAnalyticsSdk::TrackFirebaseEvent(const std::string& name) { Called("TrackFirebaseEvent", {name}); }

// Goes through the manager's own callback, so the link is recorded and parsed just as one reported
// by a real SDK.
void StandInAnalyticsSdk::DeliverDeferredDeeplink(const std::string& url) {
  Delivers("deferred deep link");
  AnalyticsManager::Instance().DeferredDeeplinkCallback(url);
}

} // namespace fk
