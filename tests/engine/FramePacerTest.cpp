#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/FramePacer.h"

using engine::FramePacer;
using namespace std::chrono_literals;

namespace {

// A wall clock of the test's own: it moves when the test says, or when the pacer sleeps.
struct FakeWall {
  FramePacer::TimePoint now{};
  std::vector<double> slept; // seconds of each sleep
  FramePacer::WallClock Clock() {
    return {[this] { return now; },
            [this](FramePacer::TimePoint until) {
              slept.push_back(std::chrono::duration<double>(until - now).count());
              now = until;
            }};
  }
};

} // namespace

TEST(FramePacer, StepsAreTheMeasuredWallTimeCappedAndFramesWaitForTheirTurn) {
  FakeWall wall;
  FramePacer pacer(60, wall.Clock());
  const double frame = 1.0 / 60;
  EXPECT_NEAR(pacer.NextStep(), frame, 1e-9); // the first frame: one frame's time
  wall.now += 4ms;                            // the frame's own work
  pacer.WaitForNextFrame(nullptr);
  ASSERT_EQ(wall.slept.size(), 1u);
  EXPECT_NEAR(wall.slept[0], frame - 0.004, 1e-6); // asleep for the rest of the frame, no busy wait
  EXPECT_NEAR(pacer.NextStep(), frame, 1e-6);

  // A slow frame: the next step is what it took, and the next frame is due at once, without a burst after it.
  wall.now += 50ms;
  pacer.WaitForNextFrame(nullptr);
  EXPECT_EQ(wall.slept.size(), 1u);
  EXPECT_NEAR(pacer.NextStep(), 0.050, 1e-6);
  pacer.WaitForNextFrame(nullptr);
  EXPECT_EQ(wall.slept.size(), 2u);
  EXPECT_NEAR(wall.slept[1], frame, 1e-6);
  EXPECT_NEAR(pacer.NextStep(), frame, 1e-6);

  // A stall of minutes moves the game on by a quarter of a second, not by minutes.
  wall.now += 3min;
  EXPECT_DOUBLE_EQ(pacer.NextStep(), FramePacer::kMaxStepSeconds);
  EXPECT_NEAR(pacer.Elapsed(), frame + 0.050 + frame + 180, 1e-6);
}
