// A stage at rest between two taps: its background and three characters shown, one of them a skeleton playing its
// animation, no transition or tween running. Its frames allocate nothing (support/AllocationCounter.h).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/world/SpriteRenderer.h"
#include "story/GameSceneView.h"
#include "support/AllocationCounter.h"
#include "support/SampleStage.h"

namespace fk {
namespace {

using SpritePtr = AbsGameSceneView::SpritePtr;

class StageIdleFrameTest : public ::testing::Test {
protected:
  static SpritePtr Load(const std::string& key) { return test::CachedPicture(key, 64, 96); }

  test::StageScene play;
  engine::Scene& scene = play.scene;
  GameSceneView& stage = play.view;
};

TEST_F(StageIdleFrameTest, AStageAtRestAllocatesNothingAFrame) {
  FK_SKIP_UNDER_ASAN();
  // One step in the play screens' order: a background, two pictures and the skeleton speaking. It allocates, and
  // the count sees it: a zero below means nothing was allocated, not nothing was seen.
  test::StartCountingAllocations();
  stage.StartAdding();
  stage.SetBackgroundParallaxType(0);
  stage.SetBackground(Load("room"));
  stage.SetNumberOfCharacters(0);
  stage.AddCharacter("Anna", 1, Load("anna"), false, "", nullptr);
  stage.AddCharacter("Noel", 2, nullptr, true, "stay", test::CacheSampleSkeleton());
  stage.AddCharacter("Ben", 3, Load("ben"), false, "", nullptr);
  stage.SetFocusOn("Noel");
  const float close = stage.HasBackgroundTransition() ? stage.Anim_ClosePrevCharactersOnBackgroundChange()
                                                      : stage.Anim_ClosePrevCharacters();
  stage.FinishedAddingCharacters();
  EXPECT_GT(test::StopCountingAllocations(), 0);
  scene.RunFor(close);
  stage.SetFilter_Flashback(true);
  stage.SetFace("stay");
  scene.RunFor(stage.Anim_ApplyNewSceneView() + 2);

  engine::skeleton::SkeletonAnimation* noel = stage.Npc(1)->animCharacter.Get();
  ASSERT_NE(noel, nullptr);
  EXPECT_EQ(noel->AnimationName(), "stay_speak");
  EXPECT_FLOAT_EQ(noel->alpha, 1);
  EXPECT_FLOAT_EQ(stage.Npc(0)->spRenderer->color.a, 1);
  EXPECT_FLOAT_EQ(stage.Npc(2)->spRenderer->color.a, 1);
  EXPECT_EQ(test::TweensUnder(play.root), 0);
  EXPECT_EQ(scene.RoutineCount(), 0u);

  // Each frame poses the skeleton and lists its triangles, as the renderer asks for them.
  const auto frame = [&] {
    scene.Tick(1.0 / 60);
    return noel->WorldTriangles().size();
  };
  for (int i = 0; i < 90; ++i) frame(); // past the end of its loop once
  const float before = noel->time;
  std::size_t drawn = 0;
  test::StartCountingAllocations();
  for (int i = 0; i < 300; ++i) drawn += frame();
  const long long allocations = test::StopCountingAllocations();
  EXPECT_EQ(allocations, 0) << allocations / 300.0 << " allocations per frame";
  EXPECT_NEAR(noel->time - before, 5, 1e-3); // it played all along
  EXPECT_GT(drawn, 0u);

  // Held still and drawn: each frame compares what it would draw with the last one and draws nothing.
  noel->timeScale = 0;
  engine::render::Renderer& renderer = engine::render::Renderer::For(scene);
  renderer.Render();
  scene.RunFrames(2);
  ASSERT_FALSE(renderer.Render());
  test::ExpectIdleFramesDrawAndAllocateNothing(scene, renderer);
}

} // namespace
} // namespace fk
