#include "services/NotificationScheduler.h"

#include "services/LocalNotificationsManager.h"

namespace fk {

NotificationScheduler& NotificationScheduler::Fallback() { return LocalNotificationsManager::Instance().StandIn(); }

void StandInNotificationScheduler::Init() {
  Called("Init");
  pending.clear();
}

void StandInNotificationScheduler::Schedule(const ScheduledNotification& notification) {
  // The log text leaves out the two icons; the entry in `pending` keeps them.
  Called("Schedule",
         {notification.title, notification.message, std::to_string(notification.seconds), notification.customData});
  pending.push_back(notification);
}

std::string StandInNotificationScheduler::OpenedFromData() {
  Called("OpenedFromData");
  return openedFrom;
}

void StandInNotificationScheduler::DeliverFocus(bool hasFocus) {
  Delivers(hasFocus ? "focus gained" : "focus lost");
  // Enters at the manager, which calls back into whichever scheduler is installed.
  LocalNotificationsManager::Instance().OnApplicationFocus(hasFocus);
}

} // namespace fk
