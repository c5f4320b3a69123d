// The stage: a step's calls in the play screens' order, the transition's times, layout, pictures held, filters and
// camera effects, on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/AssetCache.h"
#include "engine/App.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/gfx/Sprite.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/Transform.h"
#include "story/GameSceneView.h"
#include "support/TempDir.h"

namespace fk {
namespace {

namespace gc = GameContent;
using engine::world::Transform;
using SpritePtr = AbsGameSceneView::SpritePtr;

struct Cast {
  std::string name;
  std::string picture; // cache key; "" none
};

struct StepSpec {
  std::string background = {}; // cache key; "" none
  std::vector<Cast> cast = {};
  std::string speaker = {};
  std::vector<std::string> filters = {};
  std::vector<gc::CameraEffect> camera = {};
  std::vector<gc::CameraEffect> actor = {};
  std::vector<std::string> hidden = {};
};

gc::CameraEffect Effect(std::string action, std::string direction = "", std::string speed = "",
                        std::string seconds = "", std::string percent = "100%") {
  gc::CameraEffect e;
  e.action = std::move(action);
  e.params = gc::CameraEffectParams{std::move(direction), std::move(speed), std::move(seconds), std::move(percent)};
  return e;
}

class GameSceneViewTest : public ::testing::Test {
protected:
  GameSceneViewTest() {
    engine::App::Get().GetDevice();
    stage.EnableDisable(true);
    stage.CustomInit();
  }

  // The cache's picture of the key (a texture `height` pixels high) with one more reference, as LoadSprite hands it.
  SpritePtr Load(const std::string& key, int height = 1500) {
    AssetCache& cache = AssetCache::Instance();
    if (!cache.sprites.contains(key))
      cache.sprites[key] = {engine::gfx::Sprite::Create(std::make_shared<engine::gfx::Texture>(8, height)), 0};
    return cache.LoadSprite(key);
  }
  int Refs(const std::string& key) const {
    const auto& sprites = AssetCache::Instance().sprites;
    auto it = sprites.find(key);
    return it == sprites.end() ? 0 : it->second.refCnt;
  }
  SpritePtr Cached(const std::string& key) const { return AssetCache::Instance().sprites.at(key).sprite; }

  struct Times {
    float close = 0, apply = 0;
  };
  // One step in the play screens' order; the filters and the transition come after the closing time, as the screens
  // wait for it.
  Times Step(const StepSpec& spec) {
    stage.StartAdding();
    if (!spec.camera.empty())
      stage.SetCameraAnimEffects(std::make_shared<const std::vector<gc::CameraEffect>>(spec.camera));
    if (!spec.actor.empty())
      stage.SetActorAnimEffects(std::make_shared<const std::vector<gc::CameraEffect>>(spec.actor));
    stage.SetBackgroundParallaxType(0);
    if (!spec.background.empty()) stage.SetBackground(Load(spec.background));
    stage.SetNumberOfCharacters(0);
    for (std::size_t i = 0; i < spec.cast.size(); ++i)
      stage.AddCharacter(spec.cast[i].name, static_cast<int>(i),
                         spec.cast[i].picture.empty() ? nullptr : Load(spec.cast[i].picture), false, "", nullptr);
    for (const std::string& name : spec.hidden) stage.SetHideCharacter(name);
    stage.SetFocusOn(spec.speaker);
    Times t;
    t.close = stage.HasBackgroundTransition() ? stage.Anim_ClosePrevCharactersOnBackgroundChange()
                                              : stage.Anim_ClosePrevCharacters();
    stage.FinishedAddingCharacters();
    if (t.close > 0) scene.RunFor(t.close);
    for (const std::string& f : spec.filters) {
      if (f == "black") stage.SetFilter_Black(true);
      if (f == "black-and-white") stage.SetFilter_Grayscale(true);
      if (f == "blood") stage.SetFilter_Blood(true);
      if (f == "screen-broken") stage.SetFilter_BrokenGlass(true);
      if (f == "flashback") stage.SetFilter_Flashback(true);
      if (f == "blur") stage.SetFilter_Blur(true);
      if (f == "trauma") stage.SetFilter_Trauma(true);
      if (f == "drunk") stage.SetFilter_Drunk(true);
      if (f == "thoughts") stage.SetFilter_Thought(true);
    }
    t.apply = stage.Anim_ApplyNewSceneView();
    return t;
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) scene.Tick(1.0 / 60);
  }
  float Alpha(int slot) const { return stage.Npc(slot)->spRenderer->color.a; }
  float X(int slot) const { return Transform::WorldPositionOf(*stage.Npc(slot)->imgCharacter).x; }
  engine::world::Camera& Camera() const { return *stage.camera; }

  test::TempDir dir;
  engine::App app{{.dataDir = dir.Path(), .packageDir = FK_PACKAGE_DIR}};
  engine::Scene scene;
  engine::Object& root = scene.CreateObject("Play");
  GameSceneView& stage = GameSceneView::Create(scene, &root);
};

TEST_F(GameSceneViewTest, TheTransitionTimesAndItsDelayedCallsFollowTheSnapshots) {
  // The first step opens B from black: no fade to black, the characters come at 0.5 s.
  Times first = Step({"B", {{"Anna", "anna"}}, "Anna"});
  EXPECT_FLOAT_EQ(first.close, 0.3f); // Anna's (empty) picture fades out before the new background
  EXPECT_FLOAT_EQ(first.apply, 0.5f);
  EXPECT_FLOAT_EQ(Camera().orthographicSize, 3.2f);
  EXPECT_TRUE(stage.IsInvoking("Anim_SceneAnimNew"));
  EXPECT_EQ(stage.sprBackground->sprite, Cached("B"));
  scene.RunFor(0.5);
  EXPECT_FALSE(stage.IsInvoking("Anim_SceneAnimNew"));
  EXPECT_NEAR(Camera().orthographicSize, 4.8f, 1e-4);
  EXPECT_EQ(stage.Npc(0)->GetRendererSprite(), Cached("anna"));
  scene.RunFor(1.0);
  EXPECT_NEAR(Alpha(0), 1, 1e-4);

  // The same view again: nothing to play.
  Times same = Step({"B", {{"Anna", "anna"}}, "Anna"});
  EXPECT_FLOAT_EQ(same.close, 0);
  EXPECT_FLOAT_EQ(same.apply, 0);
  EXPECT_FALSE(stage.IsInvoking("Anim_SceneAnimNew"));

  // A new background: 0.5 s to black, the old picture's reference back then, the new one open at 0.5 s and the
  // characters at 1.0 s, with the camera and actor lists' lengths on top.
  Times change =
      Step({"C", {{"Anna", "anna"}}, "Anna", {}, {Effect("wait", "", "", "2s")}, {Effect("move", "to_left", "fast")}});
  EXPECT_FLOAT_EQ(change.close, 0.3f); // Anna fades out over the old background
  EXPECT_FLOAT_EQ(change.apply, 0.5f + 0.5f + 2 + 0.5f);
  EXPECT_EQ(Refs("B"), 1);
  EXPECT_EQ(stage.sprBackground->sprite, Cached("B"));
  scene.RunFor(0.5);
  EXPECT_EQ(Refs("B"), 0);
  EXPECT_EQ(stage.sprBackground->sprite, Cached("C"));
  EXPECT_TRUE(stage.IsInvoking("Anim_SceneAnimNew"));
  scene.RunFor(2.5);
  EXPECT_FALSE(stage.IsInvoking("Anim_SceneAnimNew"));
}

TEST_F(GameSceneViewTest, CharactersStandAtTheirLayoutPlaces) {
  const float d = 2.4f; // the markers' distance
  const struct {
    const char* name;
    std::vector<Cast> cast;
    std::string speaker;
    std::vector<std::string> hidden;
    std::vector<float> places; // per slot, in spacings; NAN: not placed
  } cases[] = {
      {"one, speaking", {{"A", "a"}}, "A", {}, {0}},
      {"two: -0.5 and +0.5 whoever speaks", {{"A", "a"}, {"B", "b"}}, "B", {}, {-0.5f, 0.5f}},
      {"three, speaker in slot 2", {{"A", "a"}, {"B", "b"}, {"C", "c"}}, "C", {}, {-2, -1, 0}},
      {"three, no speaker: centred", {{"A", "a"}, {"B", "b"}, {"C", "c"}}, "", {}, {-1, 0, 1}},
      {"three, one hidden: two visible", {{"A", "a"}, {"B", "b"}, {"C", "c"}}, "", {"B"}, {-0.5f, NAN, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stage.CustomInit();
    Step({"B", c.cast, c.speaker, {}, {}, {}, c.hidden});
    scene.RunFor(1.6);
    for (std::size_t i = 0; i < c.places.size(); ++i)
      if (!std::isnan(c.places[i])) {
        EXPECT_NEAR(X(static_cast<int>(i)), c.places[i] * d, 1e-4) << "slot " << i;
      }
  }
}

TEST_F(GameSceneViewTest, EveryShownPictureStaysHeldAndEveryReferenceComesBackAfterCustomDone) {
  const std::vector<StepSpec> steps = {
      {"B", {{"Anna", "anna"}}, "Anna"},
      {"B", {{"Anna", "anna_smile"}}, "Anna"},                                // same character, new picture: cross-fade
      {"C", {{"Anna", "anna_smile"}, {"Ben", "ben"}}, "Ben"},                 // new background: both fade out and back
      {"C", {{"Anna", "anna"}, {"Ben", "ben"}}, "Anna", {}, {}, {}, {"Ben"}}, // Ben hidden
      {"B", {{"Ben", "ben"}}, "Ben"},                                         // new background, fewer characters
      {"", {}, ""},                                                           // to black
      {"C", {{"Anna", "anna"}}, "Anna"},
  };
  for (const StepSpec& spec : steps) {
    const Times t = Step(spec);
    scene.RunFor(t.apply + 1.2);
    // Whatever a renderer shows, the cache still counts.
    for (const auto& npc : stage.npcArr) {
      if (!npc->spRenderer || !npc->spRenderer->sprite || npc->spRenderer->color.a <= 0) continue;
      for (const auto& [key, item] : AssetCache::Instance().sprites) {
        if (item.sprite == npc->spRenderer->sprite) {
          EXPECT_GT(item.refCnt, 0) << key;
        }
      }
    }
    if (stage.sprBackground->sprite && !spec.background.empty()) {
      EXPECT_GT(Refs(spec.background), 0);
    }
  }
  stage.CustomDone();
  scene.RunFor(1);
  for (const char* key : {"B", "C", "anna", "anna_smile", "ben"}) EXPECT_EQ(Refs(key), 0) << key;
}

TEST_F(GameSceneViewTest, FiltersComeOnAtTheOpenTimeAndBlurFadesOutWhenItGoes) {
  Step({"B", {}, ""});
  scene.RunFor(1);
  Times on = Step({"B", {}, "", {"flashback", "blur"}});
  EXPECT_FLOAT_EQ(on.close, 0);
  const engine::world::ImageEffects& fx = Camera().effects;
  EXPECT_TRUE(fx.sepiaTone);
  EXPECT_TRUE(fx.colorCurves[GameSceneView::kCurvesFlashback].enabled);
  EXPECT_TRUE(stage.imgBackgroundBlurred->ActiveSelf());
  scene.RunFor(0.35);
  EXPECT_NEAR(stage.sprBackgroundBlurred->color.a, 0.5f, 0.03f); // linear over 0.7 s
  scene.RunFor(0.4);
  EXPECT_NEAR(stage.sprBackgroundBlurred->color.a, 1, 1e-4);

  // The plain step after: blur goes over 0.7 s (the close time), sepia at the open time.
  Times off = Step({"B", {}, ""});
  EXPECT_FLOAT_EQ(off.apply, 0.7f);
  EXPECT_TRUE(fx.sepiaTone);
  scene.RunFor(0.71);
  EXPECT_FALSE(fx.sepiaTone);
  EXPECT_FALSE(stage.imgBackgroundBlurred->ActiveSelf());

  // Thoughts alone behave as blur; black tints the background.
  Step({"B", {}, "", {"thoughts", "black", "black-and-white", "blood", "screen-broken"}});
  EXPECT_TRUE(stage.currState.filterBlur);
  EXPECT_TRUE(stage.imgBackgroundBlurred->ActiveSelf());
  EXPECT_EQ(stage.sprBackground->color, (engine::Color{0, 0, 0, 1}));
  EXPECT_TRUE(fx.grayscale);
  EXPECT_TRUE(stage.sprBlood->Enabled());
  EXPECT_TRUE(stage.sprBrokenGlass->Enabled());
  EXPECT_TRUE(fx.colorCurves[GameSceneView::kCurvesBlood].enabled);
  scene.RunFor(1);
  Step({"B", {}, ""});
  scene.RunFor(1);
  EXPECT_FALSE(fx.grayscale);
  EXPECT_FALSE(stage.sprBlood->Enabled());
  EXPECT_EQ(stage.sprBlood->sprite, nullptr);
  EXPECT_EQ(stage.sprBackground->color, (engine::Color{1, 1, 1, 1}));
}

TEST_F(GameSceneViewTest, ACameraListPansWaitsAndZoomsInItsOwnTime) {
  Step({"B", {}, ""});
  scene.RunFor(1);
  Times t = Step({"B",
                  {},
                  "",
                  {},
                  {Effect("move", "left_to_right", "slow"), Effect("wait", "", "", "2s"),
                   Effect("zoom", "", "fast", "", "120%")}});
  EXPECT_FLOAT_EQ(t.apply, 4.5f);
  EXPECT_FLOAT_EQ(Transform::WorldPositionOf(*stage.imgBackground).x, 6); // prepared at once
  scene.RunFor(2.0);
  EXPECT_NEAR(Transform::WorldPositionOf(*stage.imgBackground).x, -6, 1e-3);
  scene.RunFor(2.0);
  EXPECT_NEAR(Camera().orthographicSize, 4.8f, 1e-4); // the wait
  scene.RunFor(0.55);
  EXPECT_NEAR(Camera().orthographicSize, 4.0f, 1e-3);
}

TEST_F(GameSceneViewTest, TraumaShakesTheSameWayForTheSameSeed) {
  const auto run = [this](std::uint64_t seed) {
    scene.SetRandomSeed(seed);
    stage.CustomInit();
    Step({"B", {}, ""});
    scene.RunFor(1);
    Step({"B", {}, "", {"trauma"}});
    scene.RunFor(1.2);
    const engine::Vec3 at = Transform::Of(*stage.imgBackground).localPosition;
    Step({"B", {}, ""}); // trauma off: put back 0.7 s later
    scene.RunFor(0.75);
    EXPECT_FLOAT_EQ(Transform::Of(*stage.imgBackground).localPosition.x, 0);
    return at;
  };
  const engine::Vec3 a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_LE(std::abs(a.x), 0.12f);
  EXPECT_LE(std::abs(a.y), 0.12f);
}

TEST_F(GameSceneViewTest, AnAppearingSpeakerComesFromTheLeftWhileItFadesIn) {
  Step({"B", {}, ""});
  scene.RunFor(1);
  Times t = Step({"B", {{"Anna", "anna"}}, "Anna", {}, {}, {Effect("appear", "from_left", "fast")}});
  EXPECT_FLOAT_EQ(t.apply, 0.5f);
  EXPECT_FLOAT_EQ(X(0), -18);
  scene.RunFor(0.5);
  EXPECT_NEAR(X(0), 0, 1e-3);
  EXPECT_LT(Alpha(0), 0.9f); // the fade takes a second
  scene.RunFor(0.6);
  EXPECT_NEAR(Alpha(0), 1, 1e-4);
}

} // namespace
} // namespace fk
