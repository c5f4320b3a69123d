#pragma once

#include <chrono>
#include <functional>

namespace engine {

namespace http {
class HttpClient;
}

// Paces a frame loop on the wall clock, as a client must: frames are due at
// the target rate; each frame's step is the time measured since the frame
// before, capped so that a stall (a debugger, a suspended laptop) does not
// jump every timer by minutes; between frames the loop sleeps, and wakes
// early when the network has something for it. Tests drive the scene's
// virtual clock instead; the clock and the sleep here can be replaced so that
// the pacing itself is tested without waiting.
class FramePacer {
public:
  using TimePoint = std::chrono::steady_clock::time_point;
  struct WallClock {
    std::function<TimePoint()> now = [] { return std::chrono::steady_clock::now(); };
    std::function<void(TimePoint)> sleepUntil;
  };

  static constexpr double kMaxStepSeconds = 0.25;

  explicit FramePacer(int framesPerSecond);
  FramePacer(int framesPerSecond, WallClock clock);

  // The step of the frame about to run: the wall time since the previous frame
  // (one frame's time for the first), at most kMaxStepSeconds.
  double NextStep();
  // Waits until the next frame is due: on the HTTP client's activity wait while
  // it has requests in flight (returning early when one moves), else asleep.
  void WaitForNextFrame(http::HttpClient* http);
  // Wall seconds since the pacer was made.
  double Elapsed() const;

private:
  std::chrono::duration<double> frameTime_;
  WallClock clock_;
  TimePoint start_;
  TimePoint previous_;
  TimePoint due_;
  bool first_ = true;
};

} // namespace engine
