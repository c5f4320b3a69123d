#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace engine::ui;

namespace {

using Journal = std::vector<std::string>;

// A 1000 x 1000 screen: a button "Back" covering it, and over it a viewport masking (100, 100)-(500, 400)
// with the button "Row" at (300, 300)-(700, 500) in it, half outside. Points and rectangles are screen
// pixels from the lower left.
struct MaskedScreen {
  MaskedScreen() {
    app.Headless()->screenWidth = 1000;
    app.Headless()->screenHeight = 1000;
    canvas.AddComponent<Canvas>();
    AddButton(back);
    mask = &viewport.AddComponent<RectMask>();
    row = &Place("Row", viewport, 200, 200, 400, 200);
    AddButton(*row);
  }

  // An object under `parent` at (x, y) from the parent's lower left, w x h.
  Object& Place(const std::string& name, Object& parent, float x, float y, float w, float h) {
    Object& object = scene.CreateObject(name, &parent);
    RectTransform& rt = RectTransform::Of(object);
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return object;
  }
  void AddButton(Object& object) {
    object.AddComponent<Image>();
    object.AddComponent<Button>().onClick.Add([this, name = object.Name()] { journal.push_back(name); });
  }
  std::string HitName(Vec2 point) {
    Object* hit = Input::For(scene).HitTest(point.x, point.y);
    return hit ? hit->Name() : "";
  }

  App app;
  Journal journal; // outlives the scene
  Scene scene;
  Object& canvas = scene.CreateObject("Canvas");
  Object& back = Place("Back", canvas, 0, 0, 1000, 1000);
  Object& viewport = Place("Viewport", canvas, 100, 100, 400, 300);
  RectMask* mask = nullptr;
  Object* row = nullptr;
};

} // namespace

// A click reaches a masked graphic only inside the mask; outside it goes to what lies below.
TEST(RectMask, ClicksReachMaskedGraphicsOnlyInsideTheirMasks) {
  struct Case {
    const char* label;
    Vec2 point;
    const char* hit;
    std::function<void(MaskedScreen&)> setup;
  };
  const auto nothing = [](MaskedScreen&) {};
  // An inner mask at (200, 150)-(600, 350) under the viewport, holding the row, reaches past the viewport's right.
  const auto nested = [](MaskedScreen& t) {
    Object& inner = t.Place("Inner", t.viewport, 100, 50, 400, 200);
    inner.AddComponent<RectMask>();
    RectTransform::Of(*t.row).SetParent(&inner);
  };
  // clang-format off
  const Case cases[] = {
      {"inside the mask and the row", {400, 350}, "Row", nothing},
      {"on the row outside the mask", {600, 450}, "Back", nothing},
      {"on the row above the mask", {400, 450}, "Back", nothing},
      {"the mask's right edge is outside", {500, 350}, "Back", nothing},
      {"the mask's top edge is outside", {400, 400}, "Back", nothing},
      {"just below it is inside", {400, 399.5f}, "Row", nothing},
      {"a disabled mask clips nothing", {600, 450}, "Row", [](MaskedScreen& t) { t.mask->SetEnabled(false); }},
      {"a mask further up clips too", {600, 450}, "Back",
       [](MaskedScreen& t) { RectTransform::Of(*t.row).SetParent(&t.Place("Holder", t.viewport, 0, 0, 1000, 1000)); }},
      {"nested: inside both", {450, 320}, "Row", nested},
      {"nested: inside the inner mask only", {550, 320}, "Back", nested},
      {"nested: inside the outer mask only", {450, 380}, "Back", nested},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MaskedScreen t;
    c.setup(t);
    EXPECT_EQ(t.HitName(c.point), c.hit);
    Input::For(t.scene).Click(c.point.x, c.point.y);
    t.scene.Tick(1.0 / 60);
    EXPECT_EQ(t.journal, Journal{c.hit});
  }
}

// Clicking an object clicks its centre: a row scrolled out of its mask there is not reached.
TEST(RectMask, ClickingAnObjectMaskedAtItsCentreReachesWhatIsBelow) {
  MaskedScreen t;
  RectTransform::Of(*t.row).anchoredPosition = {200, 280}; // (300, 380)-(700, 580): its centre is above the mask
  EXPECT_TRUE(Input::For(t.scene).ClickObject(*t.row));
  EXPECT_EQ(t.journal, Journal{"Back"});
  RectTransform::Of(*t.row).anchoredPosition = {0, 0}; // (100, 100)-(500, 300): inside
  t.journal.clear();
  EXPECT_TRUE(Input::For(t.scene).ClickObject(*t.row));
  EXPECT_EQ(t.journal, Journal{"Row"});
}

// The clip rectangle is the overlap of every enabled mask above, not the object's own.
TEST(RectMask, ClipRectanglesIntersectNestedMasks) {
  MaskedScreen t;
  struct Case {
    const char* label;
    Rect inner; // in the viewport, from its lower left
    bool innerEnabled;
    Rect clip;
  };
  const Case cases[] = {
      {"inside the viewport", {50, 50, 100, 100}, true, {150, 150, 100, 100}},
      {"across its right edge", {300, 100, 400, 100}, true, {400, 200, 100, 100}},
      {"around it", {-50, -50, 600, 600}, true, {100, 100, 400, 300}},
      {"apart from it: empty", {500, 0, 100, 100}, true, {600, 100, 0, 0}},
      {"the inner one disabled", {50, 50, 100, 100}, false, {100, 100, 400, 300}},
  };
  Rect untouched{1, 2, 3, 4};
  EXPECT_FALSE(RectMask::ClipRectOf(t.viewport, untouched)) << "a mask does not clip its own object";
  EXPECT_EQ(untouched, (Rect{1, 2, 3, 4}));
  EXPECT_TRUE(RectMask::IsVisibleAt(t.viewport, {900, 900}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Object& inner = t.Place("Inner", t.viewport, c.inner.x, c.inner.y, c.inner.width, c.inner.height);
    inner.AddComponent<RectMask>().SetEnabled(c.innerEnabled);
    Object& leaf = t.scene.CreateObject("Leaf", &inner);
    Rect clip;
    ASSERT_TRUE(RectMask::ClipRectOf(leaf, clip));
    EXPECT_EQ(clip, c.clip);
    EXPECT_EQ(RectMask::IsVisibleAt(leaf, {c.clip.x, c.clip.y}), c.clip.width > 0);
    t.scene.Destroy(inner);
  }
}
