/*
 * Moves notifications from a local queue to the installed scheduler as focus changes. The app's
 * pause event, subscribed in Awake, arrives at OnApplicationFocus, which hands the queue over on a
 * loss and resets both sides through Init on a gain. ScheduleNotification and
 * UnscheduleNotification touch the queue alone, so their changes reach the scheduler at the next
 * loss of focus.
 */
#include "services/LocalNotificationsManager.h"

#include <algorithm>
#include <cctype>

#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Text.h"

namespace fk {

namespace {

void Record(std::string_view name, std::string_view argument = {}) {
  ServiceCalls::Instance().Record("LocalNotificationsManager", name, argument);
}

} // namespace

void LocalNotificationsManager::Awake() {
  // The event reports pausing while the handler expects focus, hence the negation; the id is kept
  // so OnDestroy can unsubscribe.
  pauseListener_ =
      engine::App::Get().OnApplicationPause.Add(*this, [this](bool paused) { OnApplicationFocus(!paused); });
}

void LocalNotificationsManager::OnDestroy() { engine::App::Get().OnApplicationPause.Remove(pauseListener_); }

void LocalNotificationsManager::Init() {
  Record("Init");
  NotificationScheduler::Get().Init();
  notificationsToSchedule.clear();
}

void LocalNotificationsManager::ScheduleNotification(const std::string& id, const std::string& title,
                                                     const std::string& body, int delaySeconds,
                                                     const std::string& customData) {
  Record("ScheduleNotification", ServiceCalls::Arguments({id, title, body, std::to_string(delaySeconds), customData}));
  if (delaySeconds <= 0) return;
  const auto queued = [&](const auto& entry) { return entry.first == id; };
  // A repeated id is recorded but dropped, so changing a queued notification means taking it out
  // first.
  if (std::any_of(notificationsToSchedule.begin(), notificationsToSchedule.end(), queued)) return;
  notificationsToSchedule.emplace_back(id, Notification{title, body, delaySeconds, customData});
}

void LocalNotificationsManager::UnscheduleNotification(const std::string& id) {
  Record("UnscheduleNotification", id);
  std::erase_if(notificationsToSchedule, [&](const auto& entry) { return entry.first == id; });
}

void LocalNotificationsManager::OnApplicationFocus(bool hasFocus) {
  Record("OnApplicationFocus", hasFocus ? "true" : "false");
  NotificationScheduler& scheduler = NotificationScheduler::Get();
  if (!hasFocus) {
    // Delays go over unchanged: 60 seconds queued ten minutes ago still means 60 seconds from now.
    for (const auto& [id, n] : notificationsToSchedule)
      scheduler.Schedule({n.title, n.message, n.seconds, kSmallIcon, kLargeIcon, n.customData});
    return;
  }
  // The opening's data is read before Init touches the scheduler; Init then runs whether or not
  // there was an opening.
  if (!engine::IsBlank(scheduler.OpenedFromData())) Process();
  Init();
}

void LocalNotificationsManager::Process() {
  Record("Process");
  CSRequestHelper request;
  request.Uri = RestApi::GetAPI_Notification(NotificationScheduler::Get().OpenedFromData());
  request.Method = "GET";
  ClientServerManager::SendServerCall<std::string>(std::move(request), [](const std::string& reply, int) {
    engine::Log::Info("@@@@@@@@@ Local Notification -> ON OPEN... " + reply);
  });
}

} // namespace fk
