#pragma once

#include <vector>

#include "engine/Installable.h"

namespace engine {

// The device's vibrator. Until a platform installs its own, the headless one answers.
class Haptics : public Installable<Haptics> {
public:
  virtual ~Haptics() = default;
  // One short vibration.
  virtual void Vibrate() = 0;
  // Durations in milliseconds, alternately off and on, starting with off;
  // `repeat` is the index the pattern starts over from, -1 plays it once.
  virtual void Vibrate(const std::vector<long>& patternMs, int repeat) = 0;

  static Haptics& Fallback();
};

// The headless vibrator: it writes one transcript line per call and keeps the
// calls for a test to read. A pattern a device would refuse (a negative
// duration, a repeat index outside it) is recorded all the same, with a warning.
class HeadlessHaptics : public Haptics {
public:
  struct Call {
    bool pattern = false;        // false: the plain vibration
    std::vector<long> patternMs; // empty for the plain one
    int repeat = -1;

    bool operator==(const Call&) const = default;
  };

  void Vibrate() override;
  void Vibrate(const std::vector<long>& patternMs, int repeat) override;

  const std::vector<Call>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }

private:
  std::vector<Call> calls_;
};

} // namespace engine
