// A screen carrying the layout widgets costs its frames at rest nothing (support/AllocationCounter.h counts them).
#include <gtest/gtest.h>

#include <string>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/AllocationCounter.h"
#include "ui/SceneWidgets.h"

namespace {

using engine::Object;
using engine::ui::RectTransform;

// The main canvas with its scaler and orientation layout, an upper-cased title, a field being edited and a masked
// scroll view of 30 rows, each with an upper-cased label.
TEST(WidgetsIdleFrame, AScreenWithTheLayoutWidgetsAtRestDrawsAndAllocatesNothing) {
  // AddressSanitizer puts its own allocator in place of the usual one, which would upset the
  // counting of allocations.
  FK_SKIP_UNDER_ASAN();
  engine::App app;
  engine::Scene scene;
  Object& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::ui::Canvas>();
  // The right side of an assignment is evaluated first since C++17, so the scaler is added before
  // the component that refers to it.
  canvas.AddComponent<fk::ScreenSizeResize>().canvasScaler = &canvas.AddComponent<engine::ui::CanvasScaler>();

  Object& title = scene.CreateObject("Title", &canvas);
  RectTransform::Of(title).sizeDelta = {900, 120};
  RectTransform::Of(title).anchoredPosition = {0, 800};
  title.AddComponent<engine::ui::Text>().text = "the night ferry";
  title.AddComponent<fk::ToUpper>();

  Object& field = scene.CreateObject("Field", &canvas);
  RectTransform::Of(field).sizeDelta = {800, 120};
  RectTransform::Of(field).anchoredPosition = {0, 600};
  field.AddComponent<engine::ui::Image>();
  auto& input = field.AddComponent<engine::ui::InputField>();
  auto& fieldText = scene.CreateObject("Text", &field).AddComponent<engine::ui::Text>();
  input.textComponent = &fieldText;

  Object& view = scene.CreateObject("View", &canvas);
  RectTransform::Of(view).sizeDelta = {900, 1000};
  RectTransform::Of(view).anchoredPosition = {0, -200};
  view.AddComponent<engine::ui::Image>();
  view.AddComponent<engine::ui::RectMask>();
  auto& scroll = view.AddComponent<engine::ui::ScrollRect>();
  Object& contentObject = scene.CreateObject("Content", &view);
  auto& content = RectTransform::Of(contentObject);
  content.anchorMin = content.anchorMax = content.pivot = {0, 1};
  // Rows of 100 with gaps of 10 make 3300 against a view of 1000, so most rows lie outside the
  // mask at any position.
  content.sizeDelta = {900, 30 * 110};
  scroll.content = &content;
  for (int i = 0; i < 30; ++i) {
    Object& row = scene.CreateObject("Row" + std::to_string(i), &contentObject);
    auto& rect = RectTransform::Of(row);
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    rect.anchoredPosition = {0, -110.0f * i};
    rect.sizeDelta = {900, 100};
    row.AddComponent<engine::ui::Image>();
    Object& label = scene.CreateObject("Label", &row);
    RectTransform::Of(label).sizeDelta = {800, 80};
    label.AddComponent<engine::ui::Text>().text = "row " + std::to_string(i);
    label.AddComponent<fk::ToUpper>();
  }

  scene.Tick(1.0 / 60);
  // The click gives the field the focus before anything is typed, and the field keeps it to the
  // end: a field being edited must not cost anything at rest either.
  ASSERT_TRUE(engine::Input::For(scene).ClickObject(field));
  input.Type("hello");
  // Half of the 2300 that can be scrolled is 1150, so rows are cut off both above and below the
  // view.
  scroll.SetVerticalNormalizedPosition(0.5f);
  // Gives the typed text and the new scroll position time to work through the layout before
  // anything is measured.
  scene.RunFrames(3);
  ASSERT_TRUE(input.isFocused());
  ASSERT_EQ(title.GetComponent<engine::ui::Text>()->text, "THE NIGHT FERRY");

  engine::render::Renderer& renderer = engine::render::Renderer::For(scene);
  // Render() tells whether it drew. The first call has the changes so far to draw; after three
  // more frames it must find nothing new, or the screen is not at rest and the count below would
  // measure leftover work.
  ASSERT_TRUE(renderer.Render());
  scene.RunFrames(3);
  ASSERT_FALSE(renderer.Render());
  test::ExpectIdleFramesDrawAndAllocateNothing(scene, renderer);
}

} // namespace
