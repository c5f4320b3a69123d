#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A screen of 540 x 960 pixels, half the reference, and a root canvas with a scaler matching the width.
class CanvasScalerTest : public ::testing::Test {
protected:
  CanvasScalerTest() {
    app.Headless()->screenWidth = 540;
    app.Headless()->screenHeight = 960;
    canvasObject.AddComponent<Canvas>();
  }

  // At (x, y) from the lower left of `parent`, w x h.
  RectTransform& Place(const std::string& name, Object& parent, float x, float y, float w, float h) {
    RectTransform& rt = RectTransform::Of(scene.CreateObject(name, &parent));
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return rt;
  }

  App app;
  Scene scene;
  Object& canvasObject = scene.CreateObject("Canvas");
  CanvasScaler& scaler = canvasObject.AddComponent<CanvasScaler>();
};

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << label;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << label;
}

} // namespace

// The factor blends the width's and the height's ratios to 1080 x 1920 on a log scale.
TEST(CanvasScaler, ScaleFactorsOfScreensAndMatches) {
  struct Case {
    float width, height, match, factor;
  };
  // clang-format off
  const Case cases[] = {
      {1080, 1920, 0, 1},      {1080, 1920, 0.5f, 1},  {1080, 1920, 1, 1},
      {540, 960, 0, 0.5f},     {540, 960, 0.5f, 0.5f}, {540, 960, 1, 0.5f}, // the reference's shape: any match
      {1080, 960, 0, 1},       {1080, 960, 1, 0.5f},   {1080, 960, 0.5f, 0.70710678f},
      {2160, 1920, 0.25f, 1.68179283f}, // 2^0.75
      {1080, 960, -1, 1},      {1080, 960, 3, 0.5f},   // the match is clamped to 0..1
      {0, 1920, 0.5f, 1},      {1080, -5, 0.5f, 1},    // a screen without area: unscaled
  };
  // clang-format on
  CanvasScaler scaler;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", match " + std::to_string(c.match));
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFactorFor(c.width, c.height), c.factor, 1e-5f);
  }
}

// The root canvas lays out in reference units and what is under it lands on the screen in pixels.
TEST_F(CanvasScalerTest, ARootCanvasLaysOutInReferenceUnits) {
  RectTransform& canvas = *canvasObject.GetComponent<RectTransform>();
  ExpectRect(canvas.Rect(), {0, 0, 1080, 1920}, "the canvas in reference units");
  ExpectRect(canvas.WorldRect(), {0, 0, 540, 960}, "the canvas on the screen");
  EXPECT_FLOAT_EQ(canvas.Width(), 1080);
  EXPECT_FLOAT_EQ(canvas.Height(), 1920);

  RectTransform& centred = RectTransform::Of(scene.CreateObject("Centred", &canvasObject));
  centred.sizeDelta = {400, 200};
  ExpectRect(centred.Rect(), {340, 860, 400, 200}, "centred, in reference units");
  ExpectRect(centred.WorldRect(), {170, 430, 200, 100}, "centred, on the screen");
  RectTransform& corner = RectTransform::Of(scene.CreateObject("Corner", &centred.GetObject()));
  corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
  corner.sizeDelta = {40, 20};
  corner.localScale = {2, 1, 1};
  ExpectRect(corner.WorldRect(), {330, 520, 40, 10}, "scales multiply with the factor");

  // Moving under another parent keeps the screen rectangle, out of the scaled canvas and back.
  const Rect before = corner.WorldRect();
  corner.SetParent(nullptr);
  ExpectRect(corner.WorldRect(), before, "out of the canvas");
  corner.SetParent(&canvasObject);
  ExpectRect(corner.WorldRect(), before, "back in the canvas");

  // Matching the height on a screen wider than the reference's shape: the canvas is as tall as the reference.
  app.Headless()->screenWidth = 1080;
  scaler.matchWidthOrHeight = 1;
  ExpectRect(canvas.Rect(), {0, 0, 2160, 1920}, "matched by the height");
  ExpectRect(centred.WorldRect(), {440, 430, 200, 100}, "centred on the wider screen");

  // Only an enabled scaler on a root canvas scales.
  RectTransform& nested = RectTransform::Of(scene.CreateObject("Nested", &canvasObject));
  nested.GetObject().AddComponent<Canvas>();
  nested.GetObject().AddComponent<CanvasScaler>().referenceResolution = {100, 100};
  nested.sizeDelta = {100, 100};
  ExpectRect(nested.WorldRect(), {515, 455, 50, 50}, "a nested canvas's scaler does nothing");
  scaler.SetEnabled(false);
  ExpectRect(canvas.Rect(), {0, 0, 1080, 960}, "disabled");
}

// A scroll view right on the scaled canvas moves its content by reference units, not pixels.
TEST_F(CanvasScalerTest, ScrollingRightUnderTheCanvasMovesTheContentInReferenceUnits) {
  auto& scroll = canvasObject.AddComponent<ScrollRect>();
  RectTransform& content = RectTransform::Of(scene.CreateObject("Content", &canvasObject));
  content.anchorMin = content.anchorMax = content.pivot = {0.5f, 1};
  content.sizeDelta = {1080, 3840}; // twice the canvas
  scroll.content = &content;
  scroll.SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content.anchoredPosition.y, 1920);
  ExpectRect(content.WorldRect(), {0, 0, 540, 1920}, "its bottom at the screen's bottom");
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0);
  scroll.SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(content.anchoredPosition.y, 1440);
}

// Clicks come in screen pixels: a button placed in reference units is hit where it is drawn.
TEST_F(CanvasScalerTest, ClicksAtScaledScreenPointsReachTheObjectDrawnThere) {
  std::vector<std::string> journal;
  for (const char* name : {"Left", "Right"}) {
    RectTransform& rt = Place(name, canvasObject, name[0] == 'L' ? 100 : 600, 100, 400, 400);
    rt.GetObject().AddComponent<Image>();
    rt.GetObject().AddComponent<Button>().onClick.Add([&journal, name] { journal.push_back(name); });
  }
  // "Left" covers pixels (50, 50)-(250, 250), "Right" (300, 50)-(500, 250).
  struct Case {
    Vec2 point;
    const char* hit;
  };
  const Case cases[] = {{{60, 60}, "Left"},   {{249, 249}, "Left"},  {{275, 100}, ""},
                        {{300, 50}, "Right"}, {{450, 240}, "Right"}, {{450, 300}, ""}};
  Input& input = Input::For(scene);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
    Object* hit = input.HitTest(c.point.x, c.point.y);
    EXPECT_EQ(hit ? hit->Name() : "", c.hit);
  }
  input.Click(450, 240);
  scene.Tick(1.0 / 60);
  EXPECT_EQ(journal, std::vector<std::string>{"Right"});
  EXPECT_TRUE(input.ClickObject(*canvasObject.Find("Left")));
  EXPECT_EQ(journal, (std::vector<std::string>{"Right", "Left"}));
}

// Drawing is in screen pixels too.
TEST_F(CanvasScalerTest, GraphicsAreDrawnInScreenPixels) {
  Place("Square", canvasObject, 100, 200, 400, 400).GetObject().AddComponent<Image>().color = Color{1, 0, 0, 1};
  render::Renderer& renderer = render::Renderer::For(scene);
  ASSERT_EQ(renderer.Width(), 540);
  renderer.Render();
  const gfx::Texture frame = renderer.Frame();
  // Pixels (50, 100)-(250, 300) from the lower left: rows counted from the top of the 960-pixel frame.
  const auto at = [&](int x, int y) { return frame.At(x, 959 - y); };
  EXPECT_EQ(at(50, 100), 0xff0000ffu);
  EXPECT_EQ(at(249, 299), 0xff0000ffu);
  EXPECT_EQ(at(250, 200), 0x000000ffu);
  EXPECT_EQ(at(150, 300), 0x000000ffu);
  EXPECT_EQ(at(49, 200), 0x000000ffu);
}
