#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Passes the drags its object gets on to a scroll rect, as a field inside a scroll view must.
class DragForwarder : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
  Ref<ScrollRect> to;
  void OnBeginDrag(const PointerEventData& d) override {
    if (ScrollRect* s = to.Get()) s->OnBeginDrag(d);
  }
  void OnDrag(const PointerEventData& d) override {
    if (ScrollRect* s = to.Get()) s->OnDrag(d);
  }
  void OnEndDrag(const PointerEventData& d) override {
    if (ScrollRect* s = to.Get()) s->OnEndDrag(d);
  }
};

// A 1000 x 2000 screen; a 400 x 400 viewport in its middle ("View", an image with the scroll rect) over a
// content of `size` hanging from the viewport's top-left corner.
struct ScrollScreen {
  explicit ScrollScreen(Vec2 size) {
    app.Headless()->screenWidth = 1000;
    app.Headless()->screenHeight = 2000;
    canvas.AddComponent<Canvas>();
    RectTransform::Of(view).sizeDelta = {400, 400};
    view.AddComponent<Image>();
    content.anchorMin = content.anchorMax = content.pivot = {0, 1};
    content.sizeDelta = size;
    content.GetObject().AddComponent<Image>();
    scroll.content = &content;
  }

  void Frame() { scene.Tick(1.0 / 60); }
  // Drags from the viewport's centre by (dx, dy) over three frames and lets the frames run out.
  void Drag(Object& on, Vec2 by) {
    ASSERT_TRUE(Input::For(scene).DragObject(on, by, 3));
    for (int i = 0; i < 5; ++i) Frame();
  }

  App app;
  Scene scene;
  Object& canvas = scene.CreateObject("Canvas");
  Object& view = scene.CreateObject("View", &canvas);
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  RectTransform& content = RectTransform::Of(scene.CreateObject("Content", &view));
};

} // namespace

// Dragging moves the content with the pointer on the enabled axes and stops at its edges: the content always
// covers the viewport, and an axis with nothing to scroll does not move.
TEST(ScrollDrag, DraggingMovesTheContentClampedToItsEdges) {
  struct Case {
    const char* label;
    Vec2 size;
    bool horizontal, vertical;
    std::vector<Vec2> drags;
    Vec2 position; // the content's anchoredPosition after them
    float h, v;    // the normalized positions
  };
  // clang-format off
  const Case cases[] = {
      {"left and up",                   {1000, 1000}, true, true, {{-300, 200}},   {-300, 200}, 0.5f, 1 - 200 / 600.0f},
      {"past the right and bottom end", {1000, 1000}, true, true, {{-900, 800}},   {-600, 600}, 1, 0},
      {"past the left and top end",     {1000, 1000}, true, true, {{200, -300}},   {0, 0},      0, 1},
      {"there and back",                {1000, 1000}, true, true, {{-900, 0}, {300, 0}}, {-300, 0}, 0.5f, 1},
      {"vertical only",                 {1000, 1000}, false, true, {{-300, 200}},  {0, 200},    0, 1 - 200 / 600.0f},
      {"horizontal only",               {1000, 1000}, true, false, {{-300, 200}},  {-300, 0},   0.5f, 1},
      {"narrow content: no sideways",   {300, 1000},  true, true, {{-300, 200}},   {0, 200},    0, 1 - 200 / 600.0f},
      {"short content: no up and down", {1000, 400},  true, true, {{-300, 200}},   {-300, 0},   0.5f, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScrollScreen t(c.size);
    t.scroll.horizontal = c.horizontal;
    t.scroll.vertical = c.vertical;
    for (Vec2 by : c.drags) t.Drag(t.view, by);
    EXPECT_NEAR(t.content.anchoredPosition.x, c.position.x, 1e-3f);
    EXPECT_NEAR(t.content.anchoredPosition.y, c.position.y, 1e-3f);
    EXPECT_NEAR(t.scroll.horizontalNormalizedPosition(), c.h, 1e-5f);
    EXPECT_NEAR(t.scroll.verticalNormalizedPosition(), c.v, 1e-5f);
    EXPECT_FALSE(t.scroll.IsDragging());
  }

  // A disabled scroll rect ignores drags; the horizontal position sets and reads like the vertical one.
  ScrollScreen t({1000, 1000});
  t.scroll.SetEnabled(false);
  t.Drag(t.view, {-300, 200});
  EXPECT_EQ(t.content.anchoredPosition, (Vec2{0, 0}));
  t.scroll.SetEnabled(true);
  t.scroll.SetHorizontalNormalizedPosition(0.25f);
  EXPECT_NEAR(t.content.anchoredPosition.x, -150, 1e-3f);
  EXPECT_NEAR(t.scroll.horizontalNormalizedPosition(), 0.25f, 1e-5f);
  t.scroll.SetHorizontalNormalizedPosition(7);
  EXPECT_NEAR(t.content.anchoredPosition.x, -600, 1e-3f);
}

// A field in a scroll view takes the drags that start on it, so the list does not move, unless a component on
// the field passes them to the scroll rect: then the list scrolls and the field is neither selected nor edited.
// A tap on it still edits it.
TEST(ScrollDrag, ADragOnAFieldInAScrollViewScrollsWhenTheFieldForwardsIt) {
  for (bool forwarding : {false, true}) {
    SCOPED_TRACE(forwarding ? "forwarding" : "not forwarding");
    ScrollScreen t({400, 1000});
    t.scroll.horizontal = false;
    Object& row = t.scene.CreateObject("Row", &t.content.GetObject());
    RectTransform& rect = RectTransform::Of(row);
    rect.anchorMin = rect.anchorMax = {0.5f, 1};
    rect.anchoredPosition = {0, -200};
    rect.sizeDelta = {300, 100};
    row.AddComponent<Image>();
    auto& field = row.AddComponent<InputField>();
    if (forwarding) row.AddComponent<DragForwarder>().to = &t.scroll;
    t.Frame();

    t.Drag(row, {0, 150});
    EXPECT_NEAR(t.content.anchoredPosition.y, forwarding ? 150 : 0, 1e-3f);
    EXPECT_EQ(Input::For(t.scene).Selected(), nullptr);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(field.Caret(), nullptr);

    EXPECT_TRUE(Input::For(t.scene).ClickObject(row));
    EXPECT_TRUE(field.isFocused());
  }
}

// Three pages as wide as the viewport, side by side: after a drag the content moves to the page nearest the
// viewport's centre, over the snap's duration; CurrentPage names the page moved to from the drag's end.
TEST(HorizontalPicker, ADragEndsOnTheNearestPage) {
  struct Case {
    float drag;
    int page;
  } cases[] = {{-150, 0}, {-250, 1}, {-650, 2}, {-2000, 2}, {150, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drag);
    ScrollScreen t({1200, 400});
    auto& picker = t.view.AddComponent<HorizontalPicker>();
    for (int i = 0; i < 3; ++i) {
      RectTransform& page = RectTransform::Of(t.scene.CreateObject("Page" + std::to_string(i), &t.content.GetObject()));
      page.anchorMin = page.anchorMax = page.pivot = {0, 1};
      page.anchoredPosition = {400.0f * i, 0};
      page.sizeDelta = {400, 400};
    }
    EXPECT_EQ(picker.PageCount(), 3);
    EXPECT_EQ(picker.CurrentPage(), 0);

    ASSERT_TRUE(Input::For(t.scene).DragObject(t.view, {c.drag, 0}, 3));
    for (int i = 0; i < 4; ++i) t.Frame(); // released in the fourth frame
    EXPECT_EQ(picker.CurrentPage(), c.page) << "the page moved to";
    t.scene.RunFor(picker.snapDuration);
    EXPECT_NEAR(t.content.anchoredPosition.x, -400.0f * c.page, 1e-3f);
    EXPECT_EQ(picker.CurrentPage(), c.page);
  }

  // Set by code, clamped to the pages there are; an inactive child is no page.
  ScrollScreen t({1200, 400});
  auto& picker = t.view.AddComponent<HorizontalPicker>();
  EXPECT_EQ(picker.CurrentPage(), -1);
  for (int i = 0; i < 3; ++i) {
    RectTransform& page = RectTransform::Of(t.scene.CreateObject("Page" + std::to_string(i), &t.content.GetObject()));
    page.anchorMin = page.anchorMax = page.pivot = {0, 1};
    page.anchoredPosition = {400.0f * i, 0};
    page.sizeDelta = {400, 400};
  }
  picker.SetPage(2);
  EXPECT_NEAR(t.content.anchoredPosition.x, -800, 1e-3f);
  picker.SetPage(-4);
  EXPECT_NEAR(t.content.anchoredPosition.x, 0, 1e-3f);
  picker.SetPage(1, true);
  EXPECT_EQ(picker.CurrentPage(), 1);
  t.scene.RunFor(picker.snapDuration);
  EXPECT_NEAR(t.content.anchoredPosition.x, -400, 1e-3f);
  t.content.GetObject().Child(2)->SetActive(false);
  EXPECT_EQ(picker.PageCount(), 2);
  picker.SetPage(9);
  EXPECT_EQ(picker.CurrentPage(), 1);
}
