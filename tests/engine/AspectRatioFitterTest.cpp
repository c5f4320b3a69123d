#include <gtest/gtest.h>

#include <limits>

#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using engine::ui::AspectRatioFitter;
using Mode = AspectRatioFitter::AspectMode;

TEST(AspectRatioFitterTest, SizesTheRectangleByMode) {
  struct Case {
    Mode mode;
    float ratio;
    float width, height; // expected rectangle; the parent is 400 x 200, the child starts 100 x 100
  } cases[] = {
      {Mode::None, 2, 100, 100},
      {Mode::WidthControlsHeight, 2, 100, 50},
      {Mode::HeightControlsWidth, 2, 200, 100},
      {Mode::FitInParent, 1, 200, 200},
      {Mode::FitInParent, 4, 400, 100},
      {Mode::EnvelopeParent, 1, 400, 400},
      {Mode::EnvelopeParent, 4, 800, 200},
  };
  for (const auto& c : cases) {
    Scene scene;
    Object& root = scene.CreateObject("Canvas");
    root.AddComponent<ui::Canvas>();
    Object& parent = scene.CreateObject("Parent", &root);
    auto& parentRect = ui::RectTransform::Of(parent);
    parentRect.sizeDelta = {400, 200};
    Object& child = scene.CreateObject("Child", &parent);
    ui::RectTransform::Of(child).sizeDelta = {100, 100};
    auto& fitter = child.AddComponent<AspectRatioFitter>();
    fitter.aspectMode = c.mode;
    fitter.SetAspectRatio(c.ratio);
    EXPECT_FLOAT_EQ(ui::RectTransform::Of(child).Width(), c.width) << static_cast<int>(c.mode) << " " << c.ratio;
    EXPECT_FLOAT_EQ(ui::RectTransform::Of(child).Height(), c.height) << static_cast<int>(c.mode) << " " << c.ratio;
  }
}

TEST(AspectRatioFitterTest, IgnoresRatiosThatAreNotPositive) {
  Scene scene;
  auto& fitter = scene.CreateObject("F").AddComponent<AspectRatioFitter>();
  for (float bad : {0.f, -1.f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    fitter.SetAspectRatio(bad);
    EXPECT_FLOAT_EQ(fitter.AspectRatio(), 1.f);
  }
}
