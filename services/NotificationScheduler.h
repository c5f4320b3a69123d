#pragma once

#include <string>
#include <vector>

#include "engine/Installable.h"
#include "services/StandInSdk.h"

namespace fk {

// One notification handed to the system scheduler.
struct ScheduledNotification {
  std::string title;
  std::string message;
  int seconds = 0; // from the moment it is handed over
  std::string smallIcon;
  std::string largeIcon;
  std::string customData; // given back when the notification opens the app

  bool operator==(const ScheduledNotification&) const = default;
};

// The system's local-notification scheduler under LocalNotificationsManager. The engine's host reports focus changes
// to LocalNotificationsManager::Instance().OnApplicationFocus. Until the program installs one, the current
// LocalNotificationsManager's stand-in answers.
class NotificationScheduler : public engine::Installable<NotificationScheduler> {
public:
  virtual ~NotificationScheduler() = default;

  // Initialises the scheduler and cancels every notification of this app that has not fired yet.
  virtual void Init() = 0;
  virtual void Schedule(const ScheduledNotification& notification) = 0;
  // The custom data of the notification that opened the app; empty when it was not opened from one.
  virtual std::string OpenedFromData() = 0;

  static NotificationScheduler& Fallback();
};

// The stand-in: it logs each call and keeps what is pending (emptied by Init) for a test to read; nothing fires. A
// test or the runner sets the notification the app was opened from and delivers the focus changes.
class StandInNotificationScheduler : public NotificationScheduler, public StandInSdk {
public:
  StandInNotificationScheduler() : StandInSdk("LocalNotificationsManager") {}

  // What OpenedFromData answers.
  std::string openedFrom;
  // Handed over since the last Init.
  std::vector<ScheduledNotification> pending;

  void Init() override;
  void Schedule(const ScheduledNotification& notification) override;
  std::string OpenedFromData() override;

  // The app gained or lost focus.
  void DeliverFocus(bool hasFocus);
};

} // namespace fk
