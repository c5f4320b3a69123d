#include "engine/FramePacer.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "engine/http/HttpClient.h"

namespace engine {

FramePacer::FramePacer(int framesPerSecond) : FramePacer(framesPerSecond, WallClock{}) {}

FramePacer::FramePacer(int framesPerSecond, WallClock clock)
    : frameTime_(1.0 / std::max(1, framesPerSecond)), clock_(std::move(clock)) {
  if (!clock_.sleepUntil) clock_.sleepUntil = [](TimePoint until) { std::this_thread::sleep_until(until); };
  start_ = previous_ = due_ = clock_.now();
}

double FramePacer::NextStep() {
  const TimePoint now = clock_.now();
  double step = frameTime_.count();
  if (!first_) step = std::chrono::duration<double>(now - previous_).count();
  first_ = false;
  previous_ = now;
  // The next frame is due a frame after this one was due, or, when this one is late, a frame after it began: a
  // late frame does not make the next ones hurry to catch up.
  const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameTime_);
  due_ = std::max(due_ + frame, now + frame);
  return std::clamp(step, 0.0, kMaxStepSeconds);
}

void FramePacer::WaitForNextFrame(http::HttpClient* http) {
  const TimePoint now = clock_.now();
  if (now >= due_) return;
  if (http && http->InFlight() > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due_ - now).count();
    http->WaitForActivity(static_cast<int>(std::max<long long>(1, left)));
    return;
  }
  clock_.sleepUntil(due_);
}

double FramePacer::Elapsed() const { return std::chrono::duration<double>(clock_.now() - start_).count(); }

} // namespace engine
