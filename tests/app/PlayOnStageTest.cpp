// The visual-novel screen on the real stage: the sample stage story played with taps, its bubbles shown once the
// stage and the weather have played each step's change, and the stage showing what each step asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "player/GamePlayCanvas.h"
#include "player/GamePlayScreen.h"
#include "story/GameSceneView.h"
#include "story/GameSceneWeather.h"
#include "support/PlayScreens.h"

using namespace fk;

namespace {

class PlayOnStageTest : public test::PlayScreensTest {
protected:
  PlayOnStageTest() : PlayScreensTest(true) {}
  GameSceneView& RealStage() { return *dynamic_cast<GameSceneView*>(GamePlayCanvas::Instance()->gameSceneView.Get()); }
};

TEST_F(PlayOnStageTest, EachStepsBubblesWaitForTheLongerOfTheStageAndTheWeatherPlusHalfASecond) {
  Open("16");
  ASSERT_TRUE(NextStep());
  GameSceneView& stage = RealStage();
  auto* weather = dynamic_cast<GameSceneWeather*>(stage.gameSceneWeather.Get());
  ASSERT_NE(weather, nullptr);
  bool sawSkeleton = false, sawPicture = false, sawSepia = false, sawGrayscale = false, sawBlood = false;
  // The flags are only ever set, so each look has to appear in at least one step. The 0.5 limit
  // leaves out characters that are mostly faded out.
  const auto look = [&] {
    for (const auto& npc : stage.npcArr) {
      if (npc->animCharacter && npc->animCharacter->alpha > 0.5f) {
        sawSkeleton = true;
        EXPECT_FALSE(npc->animCharacter->WorldTriangles().empty());
      }
      if (npc->spRenderer && npc->spRenderer->sprite && npc->spRenderer->color.a > 0.5f) sawPicture = true;
    }
    const engine::world::ImageEffects& fx = stage.camera->effects;
    sawSepia = sawSepia || fx.sepiaTone;
    sawGrayscale = sawGrayscale || fx.grayscale;
    sawBlood = sawBlood || (stage.sprBlood->Enabled() && stage.sprBlood->sprite);
  };
  look();
  for (int step = 0; step < 9; ++step) {
    SCOPED_TRACE(step);
    if (Screen().ShownAnswerCount() > 0)
      Answer(0);
    else
      Tap();
    const int before = Screen().stepsShown;
    const int transitions = stage.transitionsPlayed;
    std::optional<double> applied;
    ASSERT_TRUE(test::RunUntil(scene, [&] {
      // Keeps the time of the first frame in which the counter has risen; the wait goes on until
      // the bubbles are up.
      if (!applied && stage.transitionsPlayed > transitions) applied = scene.Time();
      return Screen().stepsShown > before;
    }));
    if (Screen().currState.endOfChapter_Completed) break;
    ASSERT_TRUE(applied);
    // With a stage change of 1 s and a weather change of 2 s the bubbles are due after 2.5 s. Both
    // times are read once a frame, hence the tolerance of one and a half frames.
    const float expected = std::max(stage.lastTransitionSeconds, weather->lastTransitionSeconds) + 0.5f;
    EXPECT_NEAR(scene.Time() - *applied, expected, 1.5 / 60);
    look();
  }
  EXPECT_TRUE(sawSkeleton);
  EXPECT_TRUE(sawPicture);
  EXPECT_TRUE(sawSepia);
  EXPECT_TRUE(sawGrayscale);
  EXPECT_TRUE(sawBlood);
}

} // namespace
