#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Singleton.h"
#include "services/NotificationScheduler.h"
#include "services/ServiceCalls.h"

namespace fk {

// The local-notification scheduler's wrapper. The notifications the server asks for wait in a queue while the app is
// in focus and go to the system scheduler when it loses focus; when it gains focus again everything pending is
// cancelled and the queue emptied, after the opening is reported when the app was opened from one of them. Each call
// is recorded in ServiceCalls under "LocalNotificationsManager"; the scheduler is the installed NotificationScheduler
// (the stand-in until the program installs one). Made on first use of Instance as the persistent object
// "_LocalNotificationsManager".
class LocalNotificationsManager : public engine::PersistentSingleton<LocalNotificationsManager> {
public:
  static constexpr const char* kSmallIcon = "icon_small";
  static constexpr const char* kLargeIcon = "icon_large";

  // One queued notification.
  struct Notification {
    std::string title;
    std::string message;
    int seconds = 0; // counted from the moment the app loses focus
    std::string customData;

    bool operator==(const Notification&) const = default;
  };

  // The queue by notification id, in the order queued.
  std::vector<std::pair<std::string, Notification>> notificationsToSchedule;

  // Cancels what the scheduler holds and empties the queue; each boot run and each focus gain calls it.
  void Init();
  // Queues a notification; nothing when `delaySeconds` is 0 or less or `id` is queued already (the first stays).
  void ScheduleNotification(const std::string& id, const std::string& title, const std::string& body, int delaySeconds,
                            const std::string& customData);
  // Takes `id` out of the queue when it is there.
  void UnscheduleNotification(const std::string& id);
  // The focus handler. Lost: every queued notification goes to the scheduler (the queue stays). Gained: the opening
  // is reported when the app was opened from a notification, then Init.
  void OnApplicationFocus(bool hasFocus);
  // Reports to the server that the app was opened from a notification: GET "notification/open/" with its custom
  // data, without authorisation; the reply goes to the log only.
  void Process();

  StandInNotificationScheduler& StandIn() { return standIn_; }
  std::vector<ServiceCall> Calls() const { return ServiceCalls::Instance().Of("LocalNotificationsManager"); }

protected:
  // The app going to the background is the loss of focus, its return the gain.
  void Awake() override;
  void OnDestroy() override;

private:
  engine::ListenerId pauseListener_ = 0;
  StandInNotificationScheduler standIn_;
};

} // namespace fk
