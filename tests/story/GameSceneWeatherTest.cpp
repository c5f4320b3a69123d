// The weather layer: what each change switches, when, and what it returns.
#include <gtest/gtest.h>

#include <string>

#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/world/ParticleSystem.h"
#include "story/GameSceneWeather.h"
#include "support/TempDir.h"

namespace fk {
namespace {

// Drives the weather layer on a real scene and compares which of its three parents are active with
// what is expected. A step feeds one requested weather through the layer and returns the value the
// layer reports. Scene time then moves only through RunFor, so a test can look just before and
// just after a delayed change.
struct Weather {
  bool snow = false, rain = false, fire = false;
};

class GameSceneWeatherTest : public ::testing::Test {
protected:
  GameSceneWeatherTest() : app(engine::AppSettings{"fenkaria-test", dir.Path(), FK_PACKAGE_DIR}) {
    weather.EnableDisable(true);
    weather.CustomInit();
  }
  // One step: its weather taken and applied, as the play screens do.
  float Step(Weather w) {
    weather.StartAdding();
    GamePlayScreenState state;
    state.weather.isWeatherSnow = w.snow;
    state.weather.isWeatherRain = w.rain;
    state.weather.isWeatherFire = w.fire;
    weather.SetWeather(state);
    return weather.Anim_ApplyNewSceneView();
  }
  Weather Shown() const {
    return {weather.snowParent->ActiveSelf(), weather.rainParent->ActiveSelf(), weather.fireParent->ActiveSelf()};
  }

  // Order matters: app is built from dir's path and weather from scene, and members are
  // initialised top to bottom, before the constructor body uses weather.
  test::TempDir dir;
  engine::App app;
  engine::Scene scene;
  GameSceneWeather& weather = GameSceneWeather::Create(scene, nullptr);
};

bool operator==(const Weather& a, const Weather& b) { return a.snow == b.snow && a.rain == b.rain && a.fire == b.fire; }
// gtest finds this by argument-dependent lookup, so it must stay in Weather's namespace for
// failures to print names.
void PrintTo(const Weather& w, std::ostream* os) {
  *os << (w.snow ? "snow " : "") << (w.rain ? "rain " : "") << (w.fire ? "fire" : "")
      << (w.snow || w.rain || w.fire ? "" : "none");
}

TEST_F(GameSceneWeatherTest, ALeavingWeatherGoesAtOnceAndTheNextComesASecondLater) {
  EXPECT_EQ(Shown(), Weather{}); // all off when made
  // Rows are chained: each starts from the weather the previous one left, so reordering them
  // changes the expected results. A result of 1 goes with a weather leaving, even when none
  // follows.
  const struct {
    const char* name;
    Weather to;
    float result;
    Weather atOnce, after;
  } cases[] = {
      {"none to snow", {true, false, false}, 0, {true, false, false}, {true, false, false}},
      {"snow stays", {true, false, false}, 0, {true, false, false}, {true, false, false}},
      {"snow to rain", {false, true, false}, 1, {}, {false, true, false}},
      {"rain to fire", {false, false, true}, 1, {}, {false, false, true}},
      {"fire to none", {}, 1, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int snowStarts = weather.snow.front()->PlayCount();
    EXPECT_EQ(Step(c.to), c.result);
    EXPECT_EQ(Shown(), c.atOnce);
    // Checks at 0.9 s and then 1.1 s bracket the one-second delay.
    scene.RunFor(0.9);
    EXPECT_EQ(Shown(), c.atOnce);
    scene.RunFor(0.2);
    EXPECT_EQ(Shown(), c.after);
    // A weather that stays is not restarted: its particles go on.
    if (std::string(c.name) == "snow stays") {
      EXPECT_EQ(weather.snow.front()->PlayCount(), snowStarts);
    }
  }
  // Every system of a weather goes with its parent.
  Step({true, false, false});
  EXPECT_TRUE(weather.snow[0]->IsPlaying());
  EXPECT_TRUE(weather.snow[1]->IsPlaying());
  // Rain played earlier in the table, so this also shows that it was stopped.
  EXPECT_FALSE(weather.rain[1]->IsPlaying());
}

TEST_F(GameSceneWeatherTest, AWeatherStillDueDoesNotComeIntoTheNextChapter) {
  for (bool done : {true, false}) {
    SCOPED_TRACE(done ? "chapter end" : "chapter start");
    weather.CustomInit();
    // Snow must be showing first, otherwise rain would come at once and nothing would be pending.
    Step({true, false, false});
    ASSERT_EQ(Step({false, true, false}), 1); // rain is due in a second
    if (done)
      weather.CustomDone();
    else
      weather.CustomInit();
    // Two seconds run well past the moment rain was due.
    scene.RunFor(2);
    EXPECT_EQ(Shown(), Weather{});
  }
}

} // namespace
} // namespace fk
