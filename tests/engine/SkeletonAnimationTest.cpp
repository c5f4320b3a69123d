#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/world/Transform.h"

namespace engine::skeleton {
namespace {

// Reads a skeleton and an atlas into an asset, each page with a texture of its size.
std::shared_ptr<const SkeletonDataAsset> MakeAsset(std::string_view skeletonText, std::string_view atlasText) {
  auto asset = std::make_shared<SkeletonDataAsset>();
  std::string error;
  auto data = SkeletonData::Read(skeletonText, 1, &error);
  EXPECT_TRUE(data) << error;
  auto atlas = Atlas::Parse(atlasText, &error);
  EXPECT_TRUE(atlas) << error;
  if (!data || !atlas) return nullptr;
  asset->data = std::move(*data);
  asset->atlas = std::move(*atlas);
  for (const AtlasPage& page : asset->atlas.pages)
    asset->pageTextures.push_back(std::make_shared<gfx::Texture>(page.width, page.height, 0xffffffffu));
  return asset;
}

constexpr std::string_view kOnePage = "parts.png\nsize: 64, 32\n";

// One bone, posed away from the identity so that "added to" and "multiplied with" the setup show.
constexpr std::string_view kPosed = R"({
  "bones": [{"name": "arm", "x": 1, "y": 2, "rotation": 10, "scaleX": 2, "scaleY": 3}],
  "slots": [{"name": "hand", "bone": "arm", "color": "ffffffff", "attachment": "open"}],
  "skins": {"default": {"hand": {"open": {"width": 1, "height": 1}, "fist": {"width": 1, "height": 1}}}},
  "animations": {
    "move": {"bones": {"arm": {
      "rotate": [{"time": 0, "value": 0}, {"time": 2, "value": 90}],
      "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 10, "y": -4}],
      "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 2, "x": 3, "y": 0.5}]}}},
    "wrap": {"bones": {"arm": {"rotate": [{"time": 0, "value": 170}, {"time": 1, "value": -170}]}}},
    "still": {"bones": {"arm": {"rotate": [{"time": 0, "value": 45}]}}},
    "late": {"bones": {"arm": {"rotate": [{"time": 1, "value": 30}, {"time": 2, "value": 60}]}}},
    "tint": {"slots": {"hand": {
      "rgba": [{"time": 0.5, "color": "ff0000ff"}, {"time": 1.5, "color": "0000ff00"}],
      "attachment": [{"time": 0.5, "name": "fist"}, {"time": 1.5, "name": null}]}}}
  }
})";

class SkeletonAnimationTest : public testing::Test {
protected:
  SkeletonAnimation& Make(std::string_view text = kPosed, std::string_view atlas = "parts.png\nsize: 64, 32\nopen\n  "
                                                                                   "bounds: 0, 0, 4, 4\nfist\n  "
                                                                                   "bounds: 4, 0, 4, 4\n") {
    SkeletonAnimation& animation = scene.CreateObject("Character").AddComponent<SkeletonAnimation>();
    std::string error;
    EXPECT_TRUE(animation.Initialize(MakeAsset(text, atlas), "default", &error)) << error;
    return animation;
  }
  static const Bone& Arm(const SkeletonAnimation& a) { return a.GetSkeleton()->Bones()[0]; }
  static void PoseAt(SkeletonAnimation& a, std::string_view name, bool loop, float time) {
    ASSERT_TRUE(a.SetAnimation(name, loop));
    a.time = time;
    a.Apply();
  }

  App app;
  Scene scene;
};

// Halfway through the first quarter of "move" (0.5 s of 2 s, a quarter of each key difference):
//   rotation 10 + 90 / 4 = 32.5; x 1 + 10 / 4 = 3.5; y 2 - 4 / 4 = 1
//   scaleX 2 * (1 + 2 / 4) = 3; scaleY 3 * (1 - 0.5 / 4) = 2.625
// and the world matrix from them: [cos * 3, -sin * 2.625; sin * 3, cos * 2.625].
TEST_F(SkeletonAnimationTest, PosesBetweenKeysOnTopOfTheSetupPose) {
  SkeletonAnimation& animation = Make();
  PoseAt(animation, "move", true, 0.5f);
  const Bone& arm = Arm(animation);
  EXPECT_FLOAT_EQ(arm.rotation, 32.5f);
  EXPECT_FLOAT_EQ(arm.x, 3.5f);
  EXPECT_FLOAT_EQ(arm.y, 1);
  EXPECT_FLOAT_EQ(arm.scaleX, 3);
  EXPECT_FLOAT_EQ(arm.scaleY, 2.625f);
  const float c = std::cos(32.5f * 3.14159265f / 180), s = std::sin(32.5f * 3.14159265f / 180);
  EXPECT_NEAR(arm.a, c * 3, 1e-5f);
  EXPECT_NEAR(arm.b, -s * 2.625f, 1e-5f);
  EXPECT_NEAR(arm.c, s * 3, 1e-5f);
  EXPECT_NEAR(arm.worldX, 3.5f, 1e-6f);
  EXPECT_NEAR(arm.worldY, 1, 1e-6f);

  // 170 to -170 goes the short way through 180, not back through 0: halfway is 10 + 180.
  PoseAt(animation, "wrap", true, 0.5f);
  EXPECT_FLOAT_EQ(Arm(animation).rotation, 190);

  // Before a timeline's first key the bone keeps its setup pose.
  PoseAt(animation, "late", true, 0.5f);
  EXPECT_FLOAT_EQ(Arm(animation).rotation, 10);

  // Back to the setup pose, and the pose follows time on every Apply, never piling up.
  animation.SetToSetupPose();
  EXPECT_FLOAT_EQ(Arm(animation).x, 1);
  PoseAt(animation, "move", true, 1);
  animation.Apply();
  EXPECT_FLOAT_EQ(Arm(animation).x, 6);
}

// Where "move" (2 s) stands at a time: wrapped when looping, held at the end when not. "still" lasts 0 s.
TEST_F(SkeletonAnimationTest, LoopsWrapAndOthersHoldTheirEnd) {
  struct Case {
    const char* animation;
    bool loop;
    float time, rotation;
  } cases[] = {
      {"move", true, 2.5f, 32.5f}, // 0.5 s into the second round
      {"move", true, 4, 10},       // a whole round: the start
      {"move", false, 2.5f, 100},  // the last key, 90 on 10
      {"move", false, 1, 55},      // halfway, as looping
      {"still", true, 3, 55},      // duration 0: always its one key
      {"still", false, 3, 55},
  };
  SkeletonAnimation& animation = Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.animation) + (c.loop ? " looping at " : " once at ") + std::to_string(c.time));
    PoseAt(animation, c.animation, c.loop, c.time);
    EXPECT_NEAR(Arm(animation).rotation, c.rotation, 1e-4f);
  }
}

// The scene's clock drives the track at its time scale.
TEST_F(SkeletonAnimationTest, UpdateAdvancesTimeByTheClock) {
  SkeletonAnimation& animation = Make();
  ASSERT_TRUE(animation.SetAnimation("move", true));
  animation.timeScale = 2;
  scene.Tick(0.25);
  EXPECT_FLOAT_EQ(animation.time, 0.5f);
  EXPECT_FLOAT_EQ(Arm(animation).rotation, 32.5f);
}

// One rotate key from 0 to 100 over 1 s with the curve of the case, read at 0.5 s; and a translate whose x and y
// each have their own control points.
TEST_F(SkeletonAnimationTest, CurvesBetweenKeys) {
  struct Case {
    const char* label;
    const char* curve;
    float low, high; // the rotation at 0.5 s lies in [low, high]
  } cases[] = {
      {"linear", R"("linear")", 50, 50},
      {"stepped keeps the first key", R"("stepped")", 0, 0},
      {"Bezier on the straight line is linear", "[0.25, 25, 0.75, 75]", 50, 50},
      {"ease-in Bezier lags behind linear", "[0.5, 0, 1, 100]", 1, 45},
      {"ease-out Bezier runs ahead", "[0, 0, 0.5, 100]", 55, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string text =
        R"({"bones": [{"name": "arm"}], "skins": {"default": {}}, "animations": {"a": {"bones": {"arm": {
      "rotate": [{"time": 0, "value": 0, "curve": )" +
        std::string(c.curve) + R"(}, {"time": 1, "value": 100}]}}}}})";
    SkeletonAnimation& animation = Make(text, kOnePage);
    PoseAt(animation, "a", true, 0.5f);
    const float rotation = Arm(animation).rotation;
    EXPECT_GE(rotation, c.low - 1e-3f);
    EXPECT_LE(rotation, c.high + 1e-3f);
  }
  // x from 0 to 10 on the straight line, y from 0 to 10 easing in.
  SkeletonAnimation& animation = Make(
      R"({"bones": [{"name": "arm"}], "skins": {"default": {}}, "animations": {"a": {"bones": {"arm": {"translate": [
             {"time": 0, "x": 0, "y": 0, "curve": [0.25, 2.5, 0.75, 7.5, 0.5, 0, 1, 10]},
             {"time": 1, "x": 10, "y": 10}]}}}}})",
      kOnePage);
  PoseAt(animation, "a", true, 0.5f);
  EXPECT_NEAR(Arm(animation).x, 5, 1e-3f);
  EXPECT_LT(Arm(animation).y, 4.5f);
  EXPECT_GT(Arm(animation).y, 0);
}

// One ease-in curve in the three ways files write it: the timeline's own units (later versions), fractions of the
// key's spans as an array (older versions) and as "curve" with c2..c4 (older versions). The key runs from 20 to 120
// over 0.5 s .. 2.5 s, so the fractions (0.5, 0, 1, 1) are the units (1.5, 20, 2.5, 120): the same rotation.
TEST_F(SkeletonAnimationTest, BezierControlPointsReadInEachFormTheFileWritesThem) {
  const auto rotationAt = [this](const std::string& version, const std::string& curve) {
    const std::string text = R"({"skeleton": {"spine": ")" + version +
                             R"("}, "bones": [{"name": "arm"}], "skins": {"default": {}}, "animations": {"a": {"bones":
        {"arm": {"rotate": [{"time": 0.5, "value": 20, )" +
                             curve + R"(}, {"time": 2.5, "value": 120}]}}}}})";
    SkeletonAnimation& animation = Make(text, kOnePage);
    PoseAt(animation, "a", true, 1.5f);
    return Arm(animation).rotation;
  };
  const float units = rotationAt("4.1.23", R"("curve": [1.5, 20, 2.5, 120])");
  EXPECT_GT(units, 20);
  EXPECT_LT(units, 60); // easing in: behind the straight line's 70
  EXPECT_NEAR(rotationAt("3.6.53", R"("curve": [0.5, 0, 1, 1])"), units, 1e-3f);
  EXPECT_NEAR(rotationAt("3.8.99", R"("curve": 0.5, "c2": 0, "c3": 1, "c4": 1)"), units, 1e-3f);
  // Without a version the array is in units.
  EXPECT_NEAR(rotationAt("", R"("curve": [1.5, 20, 2.5, 120])"), units, 1e-3f);
}

// Colour replaces the slot's between its keys; the attachment is the last key's at or before the time; before
// the first key of each, the setup's.
TEST_F(SkeletonAnimationTest, ColourAndAttachmentTimelines) {
  struct Case {
    float time;
    Color color;
    const char* attachment; // the region drawn, "" for none
  } cases[] = {
      {0.25f, {1, 1, 1, 1}, "open"},
      {0.5f, {1, 0, 0, 1}, "fist"},
      {1, {0.5f, 0, 0.5f, 0.5f}, "fist"},
      {1.5f, {0, 0, 1, 0}, ""},
  };
  SkeletonAnimation& animation = Make();
  ASSERT_TRUE(animation.SetAnimation("tint", false));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    animation.time = c.time;
    animation.Apply();
    const std::vector<SlotTriangles>& drawn = animation.WorldTriangles();
    if (*c.attachment == 0 || c.color.a == 0) {
      EXPECT_TRUE(drawn.empty());
      continue;
    }
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].color.r, c.color.r, 1e-6f);
    EXPECT_NEAR(drawn[0].color.g, c.color.g, 1e-6f);
    EXPECT_NEAR(drawn[0].color.b, c.color.b, 1e-6f);
    EXPECT_NEAR(drawn[0].color.a, c.color.a, 1e-6f);
    // "open" is drawn from the page's first 4 pixels, "fist" from the next.
    EXPECT_FLOAT_EQ(drawn[0].uvs[0].x, std::string_view(c.attachment) == "open" ? 0 : 4.0f / 64);
  }
  // The setup pose brings the setup's colour and attachment back.
  animation.SetToSetupPose();
  ASSERT_EQ(animation.WorldTriangles().size(), 1u);
  EXPECT_EQ(animation.WorldTriangles()[0].color, (Color{1, 1, 1, 1}));
}

TEST_F(SkeletonAnimationTest, UnknownSkinOrDataIsAnErrorWithItsReason) {
  struct Case {
    std::shared_ptr<const SkeletonDataAsset> asset;
    const char* skin;
    const char* error;
  } cases[] = {
      {MakeAsset(kPosed, kOnePage), "winter", "no skin \"winter\""},
      {nullptr, "default", "no skeleton data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    SkeletonAnimation& animation = scene.CreateObject("Character").AddComponent<SkeletonAnimation>();
    std::string error;
    EXPECT_FALSE(animation.Initialize(c.asset, c.skin, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(animation.IsValid());
    EXPECT_FALSE(animation.SetAnimation("move", true));
    animation.Apply();
    EXPECT_TRUE(animation.WorldTriangles().empty());
    scene.Tick(0.1);
  }
}

// An animation the data lacks keeps the current one and is logged once per name.
TEST_F(SkeletonAnimationTest, UnknownAnimationKeepsTheCurrentOne) {
  SkeletonAnimation& animation = Make();
  PoseAt(animation, "move", true, 0.5f);
  LogCapture log;
  EXPECT_FALSE(animation.SetAnimation("walk", false));
  EXPECT_FALSE(animation.SetAnimation("walk", false));
  EXPECT_FALSE(animation.SetAnimation("run", false));
  EXPECT_EQ(animation.AnimationName(), "move");
  EXPECT_TRUE(animation.loop);
  EXPECT_FLOAT_EQ(animation.time, 0.5f);
  EXPECT_FLOAT_EQ(Arm(animation).rotation, 32.5f);
  const std::string& text = log.Text();
  const auto count = [&](std::string_view needle) {
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("\"walk\""), 1) << text;
  EXPECT_EQ(count("\"run\""), 1) << text;
}

// A region on a turned bone and a mesh weighted over two bones, placed under a parent Transform.
//   root: identity at (0, 0); arm: rotation 90 at (10, 0): local (x, y) -> world (10 - y, x)
//   the character's object: world position (100 + 2 * 1, 50 + 2 * 2) = (102, 54), world scale (2 * 0.5, 2 * 1) = (1, 2)
constexpr std::string_view kParts = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "rotation": 90}],
  "slots": [
    {"name": "box", "bone": "arm", "color": "80ffffff", "attachment": "box"},
    {"name": "empty", "bone": "root"},
    {"name": "lost", "bone": "root", "attachment": "lost"},
    {"name": "turned", "bone": "root", "attachment": "turned"},
    {"name": "trimmed", "bone": "root", "attachment": "trimmed"},
    {"name": "skin", "bone": "root", "attachment": "skin"}
  ],
  "skins": {"default": {
    "box": {"box": {"x": 5, "width": 4, "height": 2, "color": "ffffff80"}},
    "lost": {"lost": {"width": 4, "height": 2}},
    "turned": {"turned": {"width": 4, "height": 2}},
    "trimmed": {"trimmed": {"width": 4, "height": 2}},
    "skin": {"skin": {"type": "mesh", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
                      "vertices": [1, 0, 0, 0, 1, 2, 0, 4, 0, 0.5, 1, 2, 0, 0.5, 1, 1, 0, 3, 1]}}
  }}
})";

constexpr std::string_view kPartsAtlas = R"(parts.png
size: 64, 32
box
  bounds: 8, 4, 16, 8
turned
  bounds: 32, 0, 8, 16
  rotate: 90
trimmed
  bounds: 0, 0, 16, 8
  offsets: 2, 1, 20, 10
skin
  bounds: 0, 16, 16, 16
)";

TEST_F(SkeletonAnimationTest, WorldTrianglesOfRegionsAndWeightedMeshes) {
  Object& parent = scene.CreateObject("Stage");
  world::Transform::Of(parent).localPosition = {100, 50, 0};
  world::Transform::Of(parent).localScale = {2, 2, 1};
  Object& object = scene.CreateObject("Character", &parent);
  world::Transform::Of(object).localPosition = {1, 2, 0};
  world::Transform::Of(object).localScale = {0.5f, 1, 1};
  SkeletonAnimation& animation = object.AddComponent<SkeletonAnimation>();
  std::string error;
  ASSERT_TRUE(animation.Initialize(MakeAsset(kParts, kPartsAtlas), "default", &error)) << error;
  animation.alpha = 0.5f;

  struct Expected {
    const char* slot;
    std::vector<Vec2> positions, uvs;
    std::vector<std::uint16_t> indices;
    Color color{1, 1, 1, 0.5f};
  };
  const Expected expected[] = {
      // Corners (3, -1) (7, -1) (7, 1) (3, 1) on the arm: (11, 3) (11, 7) (9, 7) (9, 3); then x + 102, 2y + 54.
      // The picture spans the region's 16 x 8 pixels at (8, 4) of the 64 x 32 page.
      {"box",
       {{113, 60}, {113, 68}, {111, 68}, {111, 60}},
       {{0.125f, 0.375f}, {0.375f, 0.375f}, {0.375f, 0.125f}, {0.125f, 0.125f}},
       {0, 1, 2, 2, 3, 0},
       // slot 0x80 / 255 red, attachment 0x80 / 255 alpha, then the character's half
       {128 / 255.0f, 1, 1, 128 / 255.0f * 0.5f}},
      // Corners (-2, -1) (2, -1) (2, 1) (-2, 1). Packed a quarter turn counter-clockwise in 8 x 16 pixels at
      // (32, 0): the picture's lower left is the packed lower right (40, 16), its top edge runs up x = 32.
      {"turned",
       {{100, 52}, {104, 52}, {104, 56}, {100, 56}},
       {{0.625f, 0.5f}, {0.625f, 0}, {0.5f, 0}, {0.5f, 0.5f}},
       {0, 1, 2, 2, 3, 0}},
      // 20 x 10 picture over 4 x 2 units (0.2 a pixel), its 16 x 8 packed part 2, 1 pixels from the lower left:
      // x from -2 + 0.4 = -1.6 to 1.6, y from -1 + 0.2 = -0.8 to 0.8.
      {"trimmed",
       {{100.4f, 52.4f}, {103.6f, 52.4f}, {103.6f, 55.6f}, {100.4f, 55.6f}},
       {{0, 0.25f}, {0.25f, 0.25f}, {0.25f, 0}, {0, 0}},
       {0, 1, 2, 2, 3, 0}},
      // v0: root (0, 0) -> (0, 0); v1: half root (4, 0) and half arm (2, 0) -> (10, 2): (7, 1); v2: arm (0, 3) -> (7,
      // 0).
      // uvs into the 16 x 16 region at (0, 16).
      {"skin", {{102, 54}, {109, 56}, {109, 54}}, {{0, 0.5f}, {0.25f, 0.5f}, {0, 1}}, {0, 1, 2}},
  };
  // "empty" has no attachment and "lost" no region in the atlas: both are left out.
  const std::vector<SlotTriangles>& drawn = animation.WorldTriangles();
  ASSERT_EQ(drawn.size(), std::size(expected));
  const gfx::Texture* page = animation.Asset()->pageTextures[0].get();
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const Expected& e = expected[i];
    SCOPED_TRACE(e.slot);
    EXPECT_EQ(drawn[i].texture, page);
    ASSERT_EQ(drawn[i].positions.size(), e.positions.size());
    ASSERT_EQ(drawn[i].uvs.size(), e.uvs.size());
    for (std::size_t v = 0; v < e.positions.size(); ++v) {
      EXPECT_NEAR(drawn[i].positions[v].x, e.positions[v].x, 1e-4f) << "vertex " << v;
      EXPECT_NEAR(drawn[i].positions[v].y, e.positions[v].y, 1e-4f) << "vertex " << v;
      EXPECT_NEAR(drawn[i].uvs[v].x, e.uvs[v].x, 1e-6f) << "vertex " << v;
      EXPECT_NEAR(drawn[i].uvs[v].y, e.uvs[v].y, 1e-6f) << "vertex " << v;
    }
    EXPECT_EQ(drawn[i].indices, e.indices);
    EXPECT_NEAR(drawn[i].color.r, e.color.r, 1e-6f);
    EXPECT_NEAR(drawn[i].color.g, e.color.g, 1e-6f);
    EXPECT_NEAR(drawn[i].color.b, e.color.b, 1e-6f);
    EXPECT_NEAR(drawn[i].color.a, e.color.a, 1e-6f);
  }

  // A fully transparent character draws nothing; its lists come back as it shows again.
  animation.alpha = 0;
  EXPECT_TRUE(animation.WorldTriangles().empty());
  animation.alpha = 1;
  EXPECT_EQ(animation.WorldTriangles().size(), std::size(expected));
}

// A copy shares the data and starts with the original's pose, animation, time and alpha, then lives on its own.
TEST_F(SkeletonAnimationTest, InstantiateCopiesThePosedCharacter) {
  SkeletonAnimation& original = Make();
  world::Transform::Of(original.GetObject()).localPosition = {3, 0, 0};
  original.alpha = 0.25f;
  original.sortingOrder = 4;
  PoseAt(original, "move", false, 0.5f);
  Object& copied = scene.Instantiate(original.GetObject());
  auto* copy = copied.GetComponent<SkeletonAnimation>();
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(copy->IsValid());
  EXPECT_EQ(copy->Asset(), original.Asset());
  EXPECT_NE(copy->GetSkeleton(), original.GetSkeleton());
  EXPECT_EQ(copy->AnimationName(), "move");
  EXPECT_FALSE(copy->loop);
  EXPECT_FLOAT_EQ(copy->time, 0.5f);
  EXPECT_FLOAT_EQ(copy->alpha, 0.25f);
  EXPECT_EQ(copy->sortingOrder, 4);
  EXPECT_FLOAT_EQ(Arm(*copy).rotation, 32.5f);
  ASSERT_EQ(copy->WorldTriangles().size(), 1u);
  EXPECT_EQ(copy->WorldTriangles()[0].positions, original.WorldTriangles()[0].positions);

  copy->time = 2;
  copy->Apply();
  EXPECT_FLOAT_EQ(Arm(*copy).rotation, 100);
  EXPECT_FLOAT_EQ(Arm(original).rotation, 32.5f);
  // Both go on with the clock, each from its own time.
  scene.Tick(0.5);
  EXPECT_FLOAT_EQ(original.time, 1);
  EXPECT_FLOAT_EQ(copy->time, 2.5f);
}

} // namespace
} // namespace engine::skeleton
