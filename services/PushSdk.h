#pragma once

#include <map>
#include <string>

#include "engine/Installable.h"
#include "services/StandInSdk.h"

namespace fk {

// The push-notification SDK and the deep-link listener under OneSignalManager. They report an opened notification to
// OneSignalManager::Instance().HandleNotificationOpened and an activated link to its ProcessDeeplink(url). Until the
// program installs one, the current OneSignalManager's stand-in answers.
class PushSdk : public engine::Installable<PushSdk> {
public:
  virtual ~PushSdk() = default;

  // Starts the push SDK and listens for deep links.
  virtual void Init() = 0;
  // The push service's external user id.
  virtual void SetUserID(const std::string& userId) = 0;

  static PushSdk& Fallback();
};

// The stand-in: it logs each call and receives nothing by itself. A test or the runner delivers an opened
// notification or a deep link.
class StandInPushSdk : public PushSdk, public StandInSdk {
public:
  StandInPushSdk() : StandInSdk("OneSignalManager") {}

  void Init() override;
  void SetUserID(const std::string& userId) override;

  // The player opened a push notification carrying this custom data.
  void DeliverNotificationOpened(const std::map<std::string, std::string>& additionalData);
  // A deep link opened the app.
  void DeliverDeeplink(const std::string& url);
};

} // namespace fk
