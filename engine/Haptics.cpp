/*
 * Records vibration requests in the log and in a list, in call order, without driving a motor.
 */
#include "engine/Haptics.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace engine {

Haptics& Haptics::Fallback() {
  static HeadlessHaptics haptics;
  return haptics;
}

void HeadlessHaptics::Vibrate() {
  Log::Info("vibrate");
  calls_.push_back({});
}

void HeadlessHaptics::Vibrate(const std::vector<long>& patternMs, int repeat) {
  std::string durations;
  for (long ms : patternMs) durations += (durations.empty() ? "" : ",") + std::to_string(ms);
  Log::Info("vibrate: " + durations + " repeat " + std::to_string(repeat));
  const bool negative = std::any_of(patternMs.begin(), patternMs.end(), [](long ms) { return ms < 0; });
  // The cast keeps the comparison signed: against an unsigned size, -1 would become huge and warn
  // about a valid play-once pattern.
  if (negative || repeat < -1 || repeat >= static_cast<int>(patternMs.size()))
    Log::Warning("vibrate: a device refuses this pattern");
  calls_.push_back({true, patternMs, repeat});
}

} // namespace engine
