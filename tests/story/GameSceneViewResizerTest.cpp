// The stage's size rule: a landscape screen gets it larger and higher, a portrait one as it is.
#include <gtest/gtest.h>

#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/world/Transform.h"
#include "story/GameSceneViewResizer.h"
#include "support/TempDir.h"

namespace fk {
namespace {

TEST(GameSceneViewResizer, TheStageFollowsTheScreensOrientationOnlyWhenItChanges) {
  test::TempDir dir;
  engine::App app(engine::AppSettings{"fenkaria-test", dir.Path(), FK_PACKAGE_DIR});
  engine::HeadlessDevice& device = *app.Headless();
  engine::Scene scene;
  engine::Object& stage = scene.CreateObject("GameSceneView");
  stage.AddComponent<GameSceneViewResizer>();
  auto& place = engine::world::Transform::Of(stage);
  const struct {
    int width, height;
    engine::Vec3 scale, position;
  } cases[] = {
      {1080, 1920, {1, 1, 1}, {0, 0, 0}},
      {1920, 1080, {1.06f, 1.06f, 1}, {0, 0.4f, 0}},
      {1000, 1000, {1, 1, 1}, {0, 0, 0}}, // square is not landscape
  };
  for (const auto& c : cases) {
    device.screenWidth = c.width;
    device.screenHeight = c.height;
    scene.RunFrames(1);
    EXPECT_EQ(place.localScale, c.scale) << c.width << "x" << c.height;
    EXPECT_EQ(place.WorldPosition(), c.position) << c.width << "x" << c.height;
  }
  // The same size again: what the stage was given stays.
  place.localScale = {2, 2, 2};
  scene.RunFrames(1);
  EXPECT_EQ(place.localScale, (engine::Vec3{2, 2, 2}));
}

} // namespace
} // namespace fk
