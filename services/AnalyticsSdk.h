#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Installable.h"
#include "services/StandInSdk.h"

namespace fk {

// The attribution, game-analytics and app-analytics SDKs under AnalyticsManager. The attribution SDK reports the
// deferred deep link of the install to AnalyticsManager::Instance().DeferredDeeplinkCallback. Until the program
// installs one, the current AnalyticsManager's stand-in answers.
class AnalyticsSdk : public engine::Installable<AnalyticsSdk> {
public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  virtual ~AnalyticsSdk() = default;

  // Starts the three SDKs.
  virtual void Init() = 0;
  // The attribution SDK's device id; may be empty.
  virtual std::string GetAdjustID() = 0;
  // An attribution event with its callback parameters (key, value) in order.
  virtual void TrackAdjustEvent(const std::string& token, const Parameters& callbackParameters) = 0;
  // A design event, with a value or without one.
  virtual void TrackGAEvent(const std::string& name, std::optional<float> value) = 0;
  virtual void TrackFirebaseEvent(const std::string& name) = 0;

  static AnalyticsSdk& Fallback();
};

// The stand-in: it logs each call, sends nothing and has no attribution id unless a test sets one. A test or the
// runner delivers the deferred deep link.
class StandInAnalyticsSdk : public AnalyticsSdk, public StandInSdk {
public:
  StandInAnalyticsSdk() : StandInSdk("AnalyticsManager") {}

  std::string adjustId;

  void Init() override;
  std::string GetAdjustID() override;
  void TrackAdjustEvent(const std::string& token, const Parameters& callbackParameters) override;
  void TrackGAEvent(const std::string& name, std::optional<float> value) override;
  void TrackFirebaseEvent(const std::string& name) override;

  void DeliverDeferredDeeplink(const std::string& url);
};

} // namespace fk
