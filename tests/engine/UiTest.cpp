/*
 * Tests the UI layer's layout arithmetic, opacity and raycast flags, draw order and rich-text
 * stripping. Most tests share a fixture that builds a fresh headless app, scene and root canvas
 * each time, then hang objects below that canvas and compare rectangles in y-up coordinates.
 * Layout fields are written directly, and the next query must reflect them, because no test calls
 * a layout pass. Expected numbers are worked out by hand from the screen and panel sizes, so
 * changing either invalidates them across several tests. The rich-text test stands alone and needs
 * neither screen nor canvas.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A 1000 x 2000 screen and a root canvas covering it.
class UiTest : public ::testing::Test {
protected:
  UiTest() {
    app.Headless()->screenWidth = 1000;
    app.Headless()->screenHeight = 2000;
    canvasObject.AddComponent<Canvas>();
  }

  // The new object has no RectTransform yet, so callers rely on the defaults: anchors at the
  // parent's centre and scale 1. Tests override just the fields they are about.
  RectTransform& Make(const std::string& name, Object& parent) {
    return RectTransform::Of(scene.CreateObject(name, &parent));
  }

  // A 400 x 200 panel centred on the screen.
  RectTransform& Panel() {
    // Only the size is set; the default anchors and pivot do the centring. On the full screen that
    // gives x = (1000 - 400) / 2 = 300 and y = (2000 - 200) / 2 = 900. Every call creates another
    // panel, so a test keeps the reference instead of calling again.
    RectTransform& panel = Make("Panel", canvasObject);
    panel.sizeDelta = {400, 200};
    return panel;
  }

  // Declaration order matters: members are built top to bottom and destroyed in reverse, so the
  // app outlives the scene, and the scene exists before canvasObject is bound to an object created
  // in it.
  App app;
  Scene scene;
  Object& canvasObject = scene.CreateObject("Canvas");
};

std::string Str(const Rect& r) {
  return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
         std::to_string(r.height) + "}";
}

// EXPECT rather than ASSERT lets all four components be checked, and each failure prints the whole
// actual rectangle, which shows whether position, size or both went wrong.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
  constexpr float kTolerance = 1e-3f;
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << label << ": " << Str(actual);
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << label << ": " << Str(actual);
  EXPECT_NEAR(actual.width, expected.width, kTolerance) << label << ": " << Str(actual);
  EXPECT_NEAR(actual.height, expected.height, kTolerance) << label << ": " << Str(actual);
}

void ExpectVec(Vec2 actual, Vec2 expected, const std::string& label) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
}

} // namespace

// Rectangles inside the 400 x 200 panel, y-up from its lower-left corner.
TEST_F(UiTest, RectFromAnchorsPivotSizeAndPosition) {
  // Aggregate, so the table rows depend on the field order: changing it would silently swap values
  // of the same type.
  struct Case {
    const char* label;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
  };
  // clang-format off
  const Case cases[] = {
      // label                       anchorMin   anchorMax    pivot       position  sizeDelta   expected
      {"point anchors, centred",     {.5f, .5f}, {.5f, .5f},  {.5f, .5f}, {0, 0},   {100, 50},  {150, 75, 100, 50}},
      {"pivot lower-left",           {.5f, .5f}, {.5f, .5f},  {0, 0},     {10, 20}, {100, 50},  {210, 120, 100, 50}},
      {"at lower-left, pivot 1,1",   {0, 0},     {0, 0},      {1, 1},     {0, 0},   {100, 50},  {-100, -50, 100, 50}},
      {"at upper-right corner",      {1, 1},     {1, 1},      {1, 1},     {-5, -5}, {40, 40},   {355, 155, 40, 40}},
      {"stretched with a margin",    {0, 0},     {1, 1},      {.5f, .5f}, {0, 0},   {-20, -40}, {10, 20, 380, 160}},
      {"stretched, pivot 0,0",       {0, 0},     {1, 1},      {0, 0},     {5, 5},   {0, 0},     {5, 5, 400, 200}},
      {"top strip (y-up: top = 200)", {0, 1},    {1, 1},      {.5f, 1},   {0, -5},  {0, 30},    {0, 165, 400, 30}},
      {"part-stretched region",      {.25f, 0},  {.75f, .5f}, {.5f, .5f}, {0, 0},   {10, 0},    {95, 0, 210, 100}},
      {"margin wider than parent",   {0, 0},     {1, 1},      {.5f, .5f}, {0, 0},   {-500, 0},  {250, 0, -100, 200}},
  };
  // clang-format on
  RectTransform& panel = Panel();
  // Size is the anchor span plus sizeDelta, and the pivot sits at its fraction of the anchor span
  // plus anchoredPosition. For "part-stretched region" the anchors span x 100 to 300, so the width
  // is 200 + 10 = 210, the pivot is at 200 and the left edge at 200 - 105 = 95. In the last row
  // the width is 400 - 500 = -100 and stays negative instead of being clamped, which puts x at 200
  // + 50 = 250.
  for (const Case& c : cases) {
    RectTransform& rt = Make(c.label, panel.GetObject());
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    Rect r = rt.Rect();
    ExpectRect(r, c.expected, c.label);
    EXPECT_FLOAT_EQ(rt.Width(), c.expected.width) << c.label;
    EXPECT_FLOAT_EQ(rt.Height(), c.expected.height) << c.label;
    // The offsets are the corners' distances from their anchors.
    Vec2 anchorMinPos{400 * c.anchorMin.x, 200 * c.anchorMin.y};
    // Each corner is measured from its own anchor. For the top strip both anchors are at y = 200,
    // so offsetMin.y is 165 - 200 = -35 and offsetMax.y is 195 - 200 = -5.
    Vec2 anchorMaxPos{400 * c.anchorMax.x, 200 * c.anchorMax.y};
    ExpectVec(rt.OffsetMin(), Vec2{r.x, r.y} - anchorMinPos, std::string(c.label) + " offsetMin");
    ExpectVec(rt.OffsetMax(), Vec2{r.x + r.width, r.y + r.height} - anchorMaxPos, std::string(c.label) + " offsetMax");
  }
}

TEST_F(UiTest, OffsetSettersMoveOneCornerAndKeepTheOther) {
  const Vec2 pivots[] = {{.5f, .5f}, {0, 0}, {.2f, .7f}, {1, 1}};
  RectTransform& panel = Panel();
  // The expected rectangles are the same for every pivot, so the setters have to adjust
  // anchoredPosition along with sizeDelta. Offsets (50, 10) and (-30, -20) need sizeDelta (-80,
  // -30) in each case, but anchoredPosition (50, 10) with pivot (0, 0) and (-30, -20) with pivot
  // (1, 1).
  for (Vec2 pivot : pivots) {
    const std::string label = "pivot " + std::to_string(pivot.x) + "," + std::to_string(pivot.y);
    RectTransform& rt = Make(label, panel.GetObject());
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = pivot;
    // A starting position off zero shows that the setters replace the old placement rather than
    // add to it.
    rt.anchoredPosition = {7, -3};
    rt.SetOffsetMin({50, 10});
    rt.SetOffsetMax({-30, -20});
    // Width is 400 - 50 - 30 = 320 and height is 200 - 10 - 20 = 170.
    ExpectRect(rt.Rect(), {50, 10, 320, 170}, label);
    ExpectVec(rt.OffsetMin(), {50, 10}, label);
    ExpectVec(rt.OffsetMax(), {-30, -20}, label);

    rt.SetOffsetMin({0, 0}); // the upper-right corner stays
    // Moving the lower-left corner to the panel's own corner leaves the right edge at 400 - 30 =
    // 370 and the top at 200 - 20 = 180.
    ExpectRect(rt.Rect(), {0, 0, 370, 180}, label);
    rt.SetOffsetMax({0, 0});
    ExpectRect(rt.Rect(), {0, 0, 400, 200}, label);
  }
}

TEST_F(UiTest, RootCanvasCoversTheScreenAndFollowsItsSize) {
  RectTransform& canvas = *canvasObject.GetComponent<RectTransform>();
  canvas.sizeDelta = {10, 10}; // a root canvas ignores its own layout
  canvas.anchoredPosition = {300, 300};
  canvas.localScale = {2, 2, 1};
  ExpectRect(canvas.Rect(), {0, 0, 1000, 2000}, "root canvas");
  ExpectRect(canvas.WorldRect(), {0, 0, 1000, 2000}, "root canvas on screen");
  // Its anchors are points, yet its size is the screen's, not its sizeDelta.
  EXPECT_FLOAT_EQ(canvas.Width(), 1000);
  EXPECT_FLOAT_EQ(canvas.Height(), 2000);

  RectTransform& panel = Panel();
  ExpectRect(panel.WorldRect(), {300, 900, 400, 200}, "panel");
  // Nothing is notified of the new size; the panel must still recentre at (600 - 400) / 2 = 100 on
  // the next query.
  app.Headless()->screenWidth = 600; // layout is computed on demand
  ExpectRect(canvas.Rect(), {0, 0, 600, 2000}, "narrower screen");
  EXPECT_FLOAT_EQ(canvas.Width(), 600);
  ExpectRect(panel.WorldRect(), {100, 900, 400, 200}, "panel on the narrower screen");

  // A nested canvas lays out like any child.
  RectTransform& nested = Make("Nested", panel.GetObject());
  // Having a Canvas component is not enough to be a root: this one sits below another canvas, so
  // its anchors and sizeDelta count. It is 400 - 100 by 200 - 100, centred in the panel, which now
  // starts at (100, 900).
  nested.GetObject().AddComponent<Canvas>();
  nested.anchorMin = {0, 0};
  nested.anchorMax = {1, 1};
  nested.sizeDelta = {-100, -100};
  EXPECT_FALSE(nested.IsRootCanvas());
  ExpectRect(nested.WorldRect(), {150, 950, 300, 100}, "nested canvas");

  // A UI object outside every canvas lays out against the screen.
  RectTransform& loose = RectTransform::Of(scene.CreateObject("Loose"));
  loose.anchorMin = {0, 0};
  loose.anchorMax = {1, 0};
  loose.pivot = {.5f, 0};
  loose.sizeDelta = {0, 100};
  ExpectRect(loose.WorldRect(), {0, 0, 600, 100}, "loose strip");
}

TEST_F(UiTest, WorldRectAppliesScalesAroundPivots) {
  RectTransform& panel = Panel();
  // Scaling happens about the pivot, here the panel's centre at (500, 1000). The 400 x 200
  // rectangle becomes 800 x 100, so its corner moves to (500 - 400, 1000 - 50).
  panel.localScale = {2, .5f, 1};
  ExpectRect(panel.Rect(), {300, 900, 400, 200}, "the parent-space rect is unscaled");
  ExpectRect(panel.WorldRect(), {100, 950, 800, 100}, "scaled about the centre");

  RectTransform& child = Make("Child", panel.GetObject());
  // With anchors and pivot at the lower-left, the child's corner is the panel's screen corner plus
  // its scaled position: 100 + 10 * 2 = 120 and 950 + 20 * 0.5 = 960. Its size scales likewise to
  // 100 x 25.
  child.anchorMin = child.anchorMax = child.pivot = {0, 0};
  child.anchoredPosition = {10, 20};
  child.sizeDelta = {50, 50};
  ExpectRect(child.WorldRect(), {120, 960, 100, 25}, "inherits the parent's scale");
  // The lower and left edges belong to the rectangle while the right edge does not, so neighbours
  // that share a vertical edge do not both claim a point on it.
  EXPECT_TRUE(child.ContainsScreenPoint({120, 960}));
  EXPECT_FALSE(child.ContainsScreenPoint({220, 970})) << "the right edge is outside";
  EXPECT_FALSE(child.ContainsScreenPoint({119.9f, 970}));

  // Mirrored by a negative scale: the rectangle flips about the pivot, its size stays positive.
  child.localScale = {-1, 1, 1};
  // The pivot stays at x = 120, so the box that covered 120 to 220 now covers 20 to 120.
  ExpectRect(child.WorldRect(), {20, 960, 100, 25}, "mirrored");
  child.localScale = {0, 1, 1};
  EXPECT_FALSE(child.ContainsScreenPoint({120, 970})) << "zero width hits nothing";
}

// A 300 x 100 box at the lower-left of a scaled 400 x 200 panel moves under
// another parent; its screen rectangle stays.
TEST_F(UiTest, ReparentingInPlaceKeepsTheScreenRectangle) {
  // Both callbacks are deferred because each round builds its own box and target. The shape is
  // applied before the rectangle is measured, and the new parent is created just before the move.
  struct Case {
    const char* label;
    std::function<void(RectTransform& box)> shape; // of the box, before it moves
    std::function<Object*()> newParent;
  };
  const auto plain = [](RectTransform&) {};
  // Combines stretching, an off-centre pivot, an offset and unequal scales, so a conversion that
  // ignores one of them shifts or resizes the box.
  const auto other = [this] {
    RectTransform& target = Make("Target", canvasObject);
    target.anchorMin = {0, 0};
    target.anchorMax = {0.5f, 1};
    target.pivot = {1, 0};
    target.sizeDelta = {-40, -100};
    target.anchoredPosition = {30, 70};
    target.localScale = {2, 4, 1};
    return &target.GetObject();
  };
  // clang-format off
  const Case cases[] = {
      {"to the canvas", plain, [this] { return &canvasObject; }},
      {"to a scaled, stretched, offset parent", plain, other},
      {"a stretched box to that parent", [](RectTransform& box) {
         box.anchorMin = {0, 0};
         box.anchorMax = {1, 1};
         box.sizeDelta = {-100, -100};
         box.anchoredPosition = {-50, -50};
         box.pivot = {0.25f, 0.75f};
       }, other},
      {"a mirrored box to that parent", [](RectTransform& box) { box.localScale = {-1, 1, 1}; }, other},
      {"out of every canvas, to a root", plain, [] { return static_cast<Object*>(nullptr); }},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RectTransform& panel = Panel();
    panel.localScale = {0.5f, 0.5f, 1};
    RectTransform& box = Make("Box", panel.GetObject());
    box.anchorMin = box.anchorMax = box.pivot = {0, 0};
    box.anchoredPosition = {20, 40};
    box.sizeDelta = {300, 100};
    c.shape(box);
    // Must be read after shaping and before the move, since it is the reference for the
    // comparison. The plain box gives (410, 970, 150, 50): the half-scaled panel starts at (400,
    // 950), and 20, 40, 300 and 100 are each halved.
    const Rect before = box.WorldRect();
    // Copies, because the move rewrites the box's layout. Anchors and pivot are to survive it,
    // leaving the other layout fields to absorb the change of parent.
    const Vec2 anchorMin = box.anchorMin, anchorMax = box.anchorMax, pivot = box.pivot;
    Object* parent = c.newParent();

    // Goes through the RectTransform, whose version keeps the screen rectangle. Null makes the box
    // a root, laid out against the screen.
    box.SetParent(parent);
    EXPECT_EQ(box.GetObject().Parent(), parent);
    ExpectRect(box.WorldRect(), before, c.label);
    EXPECT_EQ(box.anchorMin, anchorMin);
    EXPECT_EQ(box.anchorMax, anchorMax);
    EXPECT_EQ(box.pivot, pivot);
    // The box keeps its place when the new parent moves later: it is laid out in the parent's space.
    if (parent && parent != &canvasObject) {
      // The target's own parent is the unscaled root canvas, so a shift of 10 is 10 on the screen.
      // The target's x scale of 2 applies only to what is inside it.
      RectTransform::Of(*parent).anchoredPosition.x += 10;
      EXPECT_NEAR(box.WorldRect().x, before.x + 10, 1e-3f);
    }
    // Clears this round's objects so the next starts with the canvas alone. The parent may be null
    // in the last case, and may be the fixture's canvas, which later rounds still need.
    for (Object* o : {&box.GetObject(), &panel.GetObject(), parent})
      if (o && o->IsAlive() && o != &canvasObject) scene.Destroy(*o);
  }
}

TEST_F(UiTest, LocalPositionIsThePivotRelativeToTheParentsPivot) {
  RectTransform& panel = Panel();
  RectTransform& child = Make("Child", panel.GetObject());
  child.anchorMin = child.anchorMax = child.pivot = {0, 0};
  child.anchoredPosition = {10, 20};
  child.sizeDelta = {50, 50};
  // The child's pivot is at (10, 20) from the panel's lower-left corner and the panel's pivot at
  // (200, 100), so the difference is (-190, -80).
  Vec3 p = child.LocalPosition();
  EXPECT_FLOAT_EQ(p.x, -190);
  EXPECT_FLOAT_EQ(p.y, -80);
  EXPECT_FLOAT_EQ(p.z, 0);

  // x and y are turned back into anchoredPosition: zero means the parent's pivot, which is (200,
  // 100) from the lower-left anchor. z has no part in the rectangle and is simply kept.
  child.SetLocalPosition({0, 0, -0.2f});
  EXPECT_EQ(child.anchoredPosition, (Vec2{200, 100}));
  EXPECT_FLOAT_EQ(child.LocalPosition().z, -0.2f);
  ExpectRect(child.Rect(), {200, 100, 50, 50}, "pivot on the parent's pivot");
}

// The pivot's screen point under a panel scaled 2 x 0.5 (on the screen at 100, 950, 800 x 100), and the
// setter's move of anchoredPosition: the screen change divided by the parents' scales.
TEST_F(UiTest, WorldPositionIsThePivotOnTheScreenThroughTheParentsScales) {
  struct Case {
    const char* label;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 world;         // WorldPosition as placed
    Vec2 target;        // set to
    Vec2 movedPosition; // anchoredPosition afterwards
  };
  // In the "centred" row the pivot goes from (500, 1000) to (300, 990), a screen change of (-200,
  // -10). Divided by the panel's scale (2, 0.5), anchoredPosition changes by (-100, -20).
  const Case cases[] = {
      {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}, {120, 960}, {200, 1000}, {50, 100}},
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {50, 50}, {500, 1000}, {300, 990}, {-100, -20}},
      {"stretched, pivot top right", {0, 0}, {1, 1}, {1, 1}, {0, 0}, {-20, -20}, {900, 1050}, {880, 1045}, {-10, -10}},
  };
  RectTransform& panel = Panel();
  panel.localScale = {2, .5f, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RectTransform& rt = Make(c.label, panel.GetObject());
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    ExpectVec(rt.WorldPosition(), c.world, "placed");
    // Taken before the setter runs, so the later check can tell a pure shift from a change of
    // size.
    const Rect before = rt.WorldRect();
    rt.SetWorldPosition(c.target);
    ExpectVec(rt.anchoredPosition, c.movedPosition, "anchoredPosition");
    ExpectVec(rt.WorldPosition(), c.target, "moved");
    const Rect after = rt.WorldRect();
    ExpectRect(after,
               {before.x + c.target.x - c.world.x, before.y + c.target.y - c.world.y, before.width, before.height},
               "the rectangle moves with its pivot, its size kept");
  }

  // Two scaled parents multiply; a parent flattened on an axis leaves that axis where it is.
  RectTransform& middle = Make("Middle", panel.GetObject());
  // The leaf's scale on the screen is the product along the chain, 2 * 3 = 6 across and 0.5 * 3 =
  // 1.5 up, so a move of (60, 30) becomes (10, 20).
  middle.localScale = {3, 3, 1};
  RectTransform& leaf = Make("Leaf", middle.GetObject());
  leaf.SetWorldPosition(leaf.WorldPosition() + Vec2{60, 30});
  ExpectVec(leaf.anchoredPosition, {10, 20}, "divided by 6 x 1.5");
  // With a zero x scale no anchoredPosition.x could produce the requested move, and dividing by it
  // would give a non-finite value. x keeps its 10, while y still gains 30 / 1.5 = 20 and reaches
  // 40.
  middle.localScale = {0, 3, 1};
  const Vec2 flat = leaf.WorldPosition();
  leaf.SetWorldPosition(flat + Vec2{60, 30});
  ExpectVec(leaf.anchoredPosition, {10, 40}, "x kept under the flat parent");
  ExpectVec(leaf.WorldPosition(), flat + Vec2{0, 30}, "only y moved");

  // A rotation is drawn only: the layout and the hit-test stay upright.
  leaf.rotation = 45;
  ExpectVec(leaf.WorldPosition(), flat + Vec2{0, 30}, "rotated");
}

TEST_F(UiTest, WidgetsBringTheirRectTransform) {
  Object& o = scene.CreateObject("Widget", &canvasObject);
  auto& image = o.AddComponent<Image>();
  // ASSERT, because the lines below dereference this pointer and would crash if the widget had not
  // brought one.
  ASSERT_NE(image.GetRectTransform(), nullptr);
  EXPECT_EQ(&RectTransform::Of(o), image.GetRectTransform()) << "Of does not add a second one";
  // The two are the Image and the RectTransform that came with it.
  EXPECT_EQ(o.Components().size(), 2u);
  EXPECT_EQ(image.GetRectTransform()->localScale, (Vec3{1, 1, 1}));
  EXPECT_EQ(image.GetRectTransform()->anchorMin, (Vec2{.5f, .5f}));
}

TEST_F(UiTest, CanvasGroupsCombineDownTheHierarchy) {
  Object& outer = scene.CreateObject("Outer", &canvasObject);
  Object& middle = scene.CreateObject("Middle", &outer);
  Object& inner = scene.CreateObject("Inner", &middle);
  auto& outerGroup = outer.AddComponent<CanvasGroup>();
  auto& middleGroup = middle.AddComponent<CanvasGroup>();
  auto& image = inner.AddComponent<Image>();
  outerGroup.alpha = .5f;
  middleGroup.alpha = .5f;
  image.color.a = .8f;

  // Alphas multiply from the object up through its ancestors: 0.5 * 0.5 = 0.25. The graphic's own
  // colour alpha comes on top, giving 0.8 * 0.25 = 0.2.
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaInHierarchy(inner), .25f);
  EXPECT_FLOAT_EQ(image.EffectiveAlpha(), .2f);
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaInHierarchy(outer), .5f) << "groups below do not count";

  middleGroup.SetEnabled(false);
  EXPECT_FLOAT_EQ(image.EffectiveAlpha(), .4f) << "a disabled group has no effect";
  middleGroup.SetEnabled(true);
  outerGroup.alpha = 1.5f; // a tween overshooting
  // Each group's alpha is limited to 1 before multiplying: 1 * 0.5 = 0.5. Unlimited, the outer
  // group would brighten the inner one to 0.75.
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaInHierarchy(inner), .5f);
  outerGroup.alpha = 0;
  EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0);

  EXPECT_TRUE(CanvasGroup::InteractableInHierarchy(inner));
  EXPECT_TRUE(CanvasGroup::BlocksRaycastsInHierarchy(inner));
  // The flags are set on different groups to show that they are tracked separately and that either
  // level is enough to switch off the inner object.
  outerGroup.interactable = false;
  middleGroup.blocksRaycasts = false;
  EXPECT_FALSE(CanvasGroup::InteractableInHierarchy(inner));
  EXPECT_FALSE(CanvasGroup::BlocksRaycastsInHierarchy(inner));
  // The middle group's false flag acts on itself and what is below it, not on its parent.
  EXPECT_TRUE(CanvasGroup::BlocksRaycastsInHierarchy(outer));
  middleGroup.blocksRaycasts = true;
  outerGroup.blocksRaycasts = false; // a false flag anywhere above holds, whatever the groups below say
  EXPECT_FALSE(CanvasGroup::BlocksRaycastsInHierarchy(inner));
}

namespace {

// Names stand in for graphic pointers so that a failed comparison prints a readable order. Later
// entries are drawn on top.
std::vector<std::string> DrawOrder(Scene& scene) {
  std::vector<std::string> names;
  for (Graphic* g : Canvas::GraphicsInDrawOrder(scene)) names.push_back(g->GetObject().Name());
  return names;
}

using Names = std::vector<std::string>;

} // namespace

// Canvases by sorting order then tree order; inside one, depth first; only what is active and enabled.
TEST_F(UiTest, DrawOrderFollowsCanvasesAndHierarchyActivity) {
  auto& rootCanvas = *canvasObject.GetComponent<Canvas>();
  Object& a = scene.CreateObject("A", &canvasObject);
  a.AddComponent<Image>();
  Object& a1 = scene.CreateObject("A1", &a);
  a1.AddComponent<Text>();
  Object& b = scene.CreateObject("B", &canvasObject);
  b.AddComponent<Image>();

  Object& top = scene.CreateObject("TopCanvas");
  auto& topCanvas = top.AddComponent<Canvas>();
  topCanvas.sortingOrder = 1;
  scene.CreateObject("T", &top).AddComponent<Image>();
  scene.CreateObject("Outside").AddComponent<Image>(); // under no canvas

  EXPECT_EQ(DrawOrder(scene), (Names{"A", "A1", "B", "T"}));
  // Ordering is by canvas first, so a negative value puts all of TopCanvas's graphics beneath the
  // root canvas, although it comes later in the tree.
  topCanvas.sortingOrder = -1;
  EXPECT_EQ(DrawOrder(scene), (Names{"T", "A", "A1", "B"}));
  topCanvas.sortingOrder = 0;
  EXPECT_EQ(DrawOrder(scene), (Names{"A", "A1", "B", "T"})) << "ties: later in the tree on top";
  rootCanvas.sortingOrder = 0;

  // A nested canvas joins its parent's order unless it overrides the sorting.
  Object& nested = scene.CreateObject("Nested", &a);
  auto& nestedCanvas = nested.AddComponent<Canvas>();
  // Has no effect yet: without overrideSorting, N is drawn at its place in A's subtree, after A1
  // and before B.
  nestedCanvas.sortingOrder = 5;
  scene.CreateObject("N", &nested).AddComponent<Image>();
  EXPECT_EQ(DrawOrder(scene), (Names{"A", "A1", "N", "B", "T"}));
  // From here the nested canvas sorts on its own, and its 5 beats the 0 of the other two, so N
  // leaves A's subtree order and comes last.
  nestedCanvas.overrideSorting = true;
  EXPECT_EQ(DrawOrder(scene), (Names{"A", "A1", "B", "T", "N"}));

  // Activity: an inactive object hides its subtree until it is active again.
  a.SetActive(false);
  EXPECT_EQ(DrawOrder(scene), (Names{"B", "T"}));
  a.SetActive(true);
  // Hides A1 alone; N is under A1's sibling and stays.
  a1.SetActive(false);
  EXPECT_EQ(DrawOrder(scene), (Names{"A", "B", "T", "N"}));
  a1.SetActive(true);
  // Disabling the component removes one graphic, whereas deactivating an object removes its whole
  // subtree.
  b.GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(DrawOrder(scene), (Names{"A", "A1", "T", "N"}));
  b.GetComponent<Image>()->SetEnabled(true);
  b.SetParent(&canvasObject, 0); // siblings reordered
  EXPECT_EQ(DrawOrder(scene), (Names{"B", "A", "A1", "T", "N"}));
  // Disabling the canvas component leaves its objects active, so N survives: the nested canvas is
  // still enabled and sorts by itself. A, A1 and B have no other canvas.
  rootCanvas.SetEnabled(false); // its graphics are under no canvas now
  EXPECT_EQ(DrawOrder(scene), (Names{"T", "N"}));
  rootCanvas.SetEnabled(true);
  // Takes the subtree along, including A1 and the nested canvas with N. The references to those
  // objects must not be used after this.
  scene.Destroy(a);
  EXPECT_EQ(DrawOrder(scene), (Names{"B", "T"}));
}

TEST(UiText, PlainTextStripsTheRichTextSubsetOnly) {
  struct Case {
    const char* text;
    const char* plain;
  };
  // A tag is removed only if it matches exactly: lower case, six or eight hex digits for a colour,
  // digits for a size. Tags are judged one by one without pairing, so "<color=red>named</color>"
  // keeps its unrecognised opening tag but loses the closing one. In "<<b>x" the first bracket
  // stays as text and matching resumes at the next character, leaving "<x".
  const Case cases[] = {
      {"plain", "plain"},
      {"<b>bold</b> and <i>italic</i>", "bold and italic"},
      {"<color=#FF8800>orange</color>", "orange"},
      {"<color=#ff880080>see-through</color>", "see-through"},
      {"<size=42>big</size>", "big"},
      {"<b><i><color=#123456><size=10>all</size></color></i></b>", "all"},
      {"<color=red>named</color>", "<color=red>named"},
      {"<color=#12345>short</color>", "<color=#12345>short"},
      {"<size=>x</size>", "<size=>x"},
      {"<size=-3>x", "<size=-3>x"},
      {"<u>under</u> <B>caps</B>", "<u>under</u> <B>caps</B>"},
      {"a < b > c", "a < b > c"},
      {"<<b>x", "<x"},
      {"unclosed <b", "unclosed <b"},
      {"", ""},
  };
  Scene scene;
  auto& text = scene.CreateObject("Label").AddComponent<Text>();
  // One component serves all rows, so PlainText must follow the current text and rich values and
  // not hold on to an earlier result.
  for (const Case& c : cases) {
    text.text = c.text;
    text.rich = true;
    EXPECT_EQ(text.PlainText(), c.plain) << c.text;
    // With rich off the markup is ordinary text and must come back unchanged, even where the tags
    // are valid.
    text.rich = false;
    EXPECT_EQ(text.PlainText(), c.text) << "not rich: " << c.text;
  }
}
