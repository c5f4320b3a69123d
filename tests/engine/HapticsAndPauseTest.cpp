/*
 * Checks the vibration fallback and the app's pause event by what they leave behind: recorded
 * calls, log text and the values handed to listeners. The current Haptics is reached through a
 * static accessor, so a test swaps in its own with a Scoped object that undoes the swap when it
 * ends. A LogCapture is created ahead of the calls whose lines it is asked about.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/App.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {
namespace {

using Call = HeadlessHaptics::Call;

TEST(HeadlessHaptics, RecordsEachVibrationWithATranscriptLine) {
  HeadlessHaptics haptics;
  Haptics::Scoped installed(haptics);
  LogCapture log;
  Haptics::Get().Vibrate();
  Haptics::Get().Vibrate({0, 200, 25, 300, 25}, -1);
  Haptics::Get().Vibrate({}, -1);
  // The bool tells a pattern from the plain form: Vibrate({}, -1) is {true, {}, -1}, while
  // Vibrate() equals a default Call.
  EXPECT_EQ(haptics.Calls(), (std::vector<Call>{{}, {true, {0, 200, 25, 300, 25}, -1}, {true, {}, -1}}));
  EXPECT_TRUE(log.Contains("vibrate\n"));
  EXPECT_TRUE(log.Contains("vibrate: 0,200,25,300,25 repeat -1"));
  EXPECT_FALSE(log.Contains("refuses"));
  haptics.Clear();
  EXPECT_TRUE(haptics.Calls().empty());
}

TEST(HeadlessHaptics, APatternADeviceRefusesIsRecordedWithAWarning) {
  struct Case {
    std::vector<long> pattern;
    int repeat;
  };
  // In turn: a negative duration, an index equal to the pattern's size, a repeat below -1, and
  // index 0 into an empty pattern.
  const Case cases[] = {{{0, -5}, -1}, {{0, 100}, 2}, {{0, 100}, -2}, {{}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repeat);
    HeadlessHaptics haptics;
    LogCapture log;
    haptics.Vibrate(c.pattern, c.repeat);
    EXPECT_EQ(haptics.Calls(), (std::vector<Call>{{true, c.pattern, c.repeat}}));
    EXPECT_TRUE(log.Contains("vibrate: a device refuses this pattern"));
  }
  // Repeating from an index inside the pattern is fine.
  HeadlessHaptics haptics;
  LogCapture log;
  haptics.Vibrate({0, 100, 50}, 1);
  EXPECT_FALSE(log.Contains("refuses"));
}

TEST(HeadlessHaptics, IsTheFallbackUntilAPlatformInstallsOne) {
  EXPECT_FALSE(Haptics::IsInstalled());
  EXPECT_NE(dynamic_cast<HeadlessHaptics*>(&Haptics::Get()), nullptr);
  HeadlessHaptics mine;
  {
    Haptics::Scoped installed(mine);
    EXPECT_EQ(&Haptics::Get(), &mine);
  }
  EXPECT_NE(&Haptics::Get(), &mine);
}

TEST(AppPause, OnlyAChangeOfStateIsRaised) {
  App app;
  Scene scene;
  std::vector<bool> raised;
  app.OnApplicationPause.Add([&](bool paused) { raised.push_back(paused); });
  // A listener owned by an object that goes away hears nothing more.
  Object& screen = scene.CreateObject("Screen");
  int screenHeard = 0;
  // App::Get() must be the app made above, since the pauses are set on that one.
  App::Get().OnApplicationPause.Add(screen, [&](bool) { ++screenHeard; });

  EXPECT_FALSE(app.IsPaused());
  app.SetPaused(false); // already running
  app.SetPaused(true);
  app.SetPaused(true);
  EXPECT_TRUE(app.IsPaused());
  scene.Destroy(screen);
  app.SetPaused(false);
  app.SetPaused(false);
  app.SetPaused(true);
  // Six calls hold three changes of state, as the app starts out running.
  EXPECT_EQ(raised, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(screenHeard, 1);
}

} // namespace
} // namespace engine
