#pragma once

#include <string>

#include "engine/Singleton.h"

namespace fk {

class InGameWrapperState;

// Why the chapter-start timing stopped.
enum class StopWatchReason {
  TIMEOUT = 0,
  GAME_STARTED = 1,
  LOADING_CANCELED = 2,
};

// The chapter-start timing hooks. Chapter loading and the play screens call
// them at their steps; no timing report is made, so each does nothing. The
// first one keeps the instance and survives scene loads.
class StopWatch : public engine::SceneSingleton<StopWatch> {
public:
  void startStopWatchForChapterStartTime(const InGameWrapperState& position) { (void)position; }
  void addTimeEvent(const std::string& message) { (void)message; }
  void stopStopWatchForChapterStartTime(StopWatchReason reason) { (void)reason; }

  // The same three on the instance, when there is one.
  static void Start(const InGameWrapperState& position) {
    if (StopWatch* watch = Instance()) watch->startStopWatchForChapterStartTime(position);
  }
  static void AddEvent(const std::string& message) {
    if (StopWatch* watch = Instance()) watch->addTimeEvent(message);
  }
  static void Stop(StopWatchReason reason) {
    if (StopWatch* watch = Instance()) watch->stopStopWatchForChapterStartTime(reason);
  }

protected:
  void OnCreated() override {
    SceneSingleton::OnCreated();
    if (Instance() == this) GetObject().DontDestroyOnLoad();
  }
};

} // namespace fk
