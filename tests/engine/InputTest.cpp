/*
 * Builds small canvas trees on a headless screen and checks how clicks and the back key travel
 * through the scene's Input. A queued click is hit-tested when the next Tick delivers it, before
 * the Updates; the topmost graphic takes it, and the click then climbs the parents to the first
 * enabled button. ClickObject skips the queue but uses the same hit test. Buttons write their
 * names to a shared journal, so its content and order show which ones raised onClick. Tests clear
 * that journal between steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace engine::ui;

namespace {

using Journal = std::vector<std::string>;

// A 1000 x 2000 screen. Clicks in the journal are the names of the buttons that raised onClick.
class InputTest : public ::testing::Test {
public: // the case table's setup functions take the fixture by reference
  // The size is set before a test makes its canvases; the coordinates used in the tests rely on
  // it, with 500, 1000 as the centre.
  InputTest() {
    app.Headless()->screenWidth = 1000;
    app.Headless()->screenHeight = 2000;
  }

  // Without a parent this is a root canvas. With one it is nested and stretched over the parent,
  // and its sortingOrder counts only once overrideSorting is set.
  Canvas& MakeCanvas(const std::string& name, int sortingOrder, Object* parent = nullptr) {
    auto& canvas = scene.CreateObject(name, parent).AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    if (parent) Stretch(RectTransform::Of(canvas.GetObject()));
    return canvas;
  }

  // Anchors on opposite corners of the parent with no extra size make the rect equal to the
  // parent's.
  static void Stretch(RectTransform& rt) {
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
  }

  // An image with a button, centred on its parent; size 0 stretches over the parent.
  Button& MakeButton(const std::string& name, Object& parent, Vec2 size = {200, 200}) {
    Object& o = scene.CreateObject(name, &parent);
    o.AddComponent<Image>();
    auto& button = o.AddComponent<Button>();
    RectTransform& rt = RectTransform::Of(o);
    if (size == Vec2{0, 0})
      Stretch(rt);
    else
      rt.sizeDelta = size;
    // Captures the name by value, since the listener outlives the parameter. It is the first
    // listener added, so the journal entry precedes whatever listeners a test adds later do.
    button.onClick.Add([this, name] { journal.push_back(name); });
    return button;
  }

  // Has no button of its own, so a click that hits it either climbs to a button among its parents
  // or is swallowed.
  Image& MakeImage(const std::string& name, Object& parent) {
    auto& image = scene.CreateObject(name, &parent).AddComponent<Image>();
    Stretch(RectTransform::Of(image.GetObject()));
    return image;
  }

  // An empty name stands for no hit, which is how the case table writes it.
  std::string HitName(float x, float y) {
    Object* hit = Input::For(scene).HitTest(x, y);
    return hit ? hit->Name() : "";
  }

  // Declared before the scene, so it is constructed first and destroyed last.
  App app;
  Journal journal; // outlives the scene
  Scene scene;
};

} // namespace

// Two canvases: "High" (sorting order 1, made first) holds the 200 x 200 button
// "Front" in the middle of the screen; "Low" (order 0) holds "Back", covering the screen.
TEST_F(InputTest, ClickGoesToTheTopmostReachableGraphic) {
  // What a setup function may change. The references are valid for one case only, as each case
  // builds new objects.
  struct Layout {
    InputTest& t;
    Canvas& high;
    Canvas& low;
    Button& front;
  };
  struct Case {
    const char* label;
    Vec2 point;
    // This and raised can differ: a hit on "Label" raises "Front", and a hit on a blocker raises
    // nothing.
    const char* hit; // what HitTest finds
    Journal raised;  // buttons that raised onClick
    std::function<void(Layout&)> setup;
  };
  // Front covers x 400 to 600 and y 900 to 1100 around this point. The lower edge belongs to it
  // and the upper does not, so y = 900 hits Front and y = 1100 falls through to Back.
  const Vec2 centre{500, 1000};
  const auto nothing = [](Layout&) {};
  // clang-format off
  const Case cases[] = {
      {"higher sorting order on top", centre, "Front", {"Front"}, nothing},
      {"outside the front button", {10, 10}, "Back", {"Back"}, nothing},
      {"just outside its top edge", {500, 1100}, "Back", {"Back"}, nothing},
      {"just inside its bottom edge", {500, 900}, "Front", {"Front"}, nothing},
      {"a positive anchored y moves up the screen (y-up)", {500, 1550}, "Front", {"Front"},
       [](Layout& l) { l.front.GetObject().GetComponent<RectTransform>()->anchoredPosition = {0, 500}; }},
      {"lower sorting order below", centre, "Back", {"Back"}, [](Layout& l) { l.high.sortingOrder = -1; }},
      {"equal orders: the later canvas in the tree on top", centre, "Back", {"Back"},
       [](Layout& l) { l.high.sortingOrder = 0; }},
      {"inactive object skipped", centre, "Back", {"Back"}, [](Layout& l) { l.front.GetObject().SetActive(false); }},
      {"inactive canvas skipped", centre, "Back", {"Back"}, [](Layout& l) { l.high.GetObject().SetActive(false); }},
      {"disabled canvas component skipped", centre, "Back", {"Back"}, [](Layout& l) { l.high.SetEnabled(false); }},
      {"raycastTarget false passes through", centre, "Back", {"Back"},
       [](Layout& l) { l.front.GetObject().GetComponent<Image>()->raycastTarget = false; }},
      {"disabled image passes through", centre, "Back", {"Back"},
       [](Layout& l) { l.front.GetObject().GetComponent<Image>()->SetEnabled(false); }},
      {"canvas group not blocking raycasts passes through", centre, "Back", {"Back"},
       [](Layout& l) { l.high.GetObject().AddComponent<CanvasGroup>().blocksRaycasts = false; }},
      {"non-interactable canvas group swallows", centre, "Front", {},
       [](Layout& l) { l.high.GetObject().AddComponent<CanvasGroup>().interactable = false; }},
      {"non-interactable button swallows without raising", centre, "Front", {},
       [](Layout& l) { l.front.interactable = false; }},
      {"a disabled button is passed over on the way up", centre, "Front", {"High"},
       [](Layout& l) {
         // Disabling differs from interactable = false: the click climbs past a disabled button to
         // the canvas object's own, while a non-interactable one ends the climb.
         l.front.SetEnabled(false);
         l.high.GetObject().AddComponent<Button>().onClick.Add([&t = l.t] { t.journal.push_back("High"); });
       }},
      {"a blocker on a higher canvas swallows", {10, 10}, "BlockerCanvas", {},
       [](Layout& l) { l.t.MakeCanvas("BlockerCanvas", 5).GetObject().AddComponent<InputBlocker>(); }},
      {"an inactive blocker lets clicks through", centre, "Front", {"Front"},
       [](Layout& l) {
         // Order 5 would put the blocker above High's 1, so only its being inactive lets the click
         // reach Front.
         Canvas& c = l.t.MakeCanvas("BlockerCanvas", 5);
         c.GetObject().AddComponent<InputBlocker>();
         c.GetObject().SetActive(false);
       }},
      {"a blocker below the button does not swallow", centre, "Front", {"Front"},
       [](Layout& l) { l.t.MakeCanvas("BlockerCanvas", 0).GetObject().AddComponent<InputBlocker>(); }},
      {"later sibling on top", centre, "Sibling", {"Sibling"},
       [](Layout& l) { l.t.MakeButton("Sibling", l.high.GetObject(), {50, 50}); }},
      {"earlier sibling below", centre, "Front", {"Front"},
       [](Layout& l) {
         // Index 0 places it before Front among the children of High, and later siblings lie on
         // top.
         l.t.MakeButton("Sibling", l.high.GetObject(), {50, 50}).GetObject().SetParent(&l.high.GetObject(), 0);
       }},
      {"a plain image on top swallows", centre, "Cover", {},
       [](Layout& l) { l.t.MakeImage("Cover", l.high.GetObject()); }},
      {"a label on the button bubbles to it", centre, "Label", {"Front"},
       [](Layout& l) { l.t.MakeImage("Label", l.front.GetObject()); }},
      {"bubbling stops at the first button", centre, "Inner", {"Inner"},
       [](Layout& l) { l.t.MakeButton("Inner", l.front.GetObject(), {20, 20}); }},
      {"bubbling reaches a button on an object without a graphic", centre, "RowImage", {"Row"},
       [](Layout& l) {
         // Row gets no Image, so it can't be hit itself; it receives the click only through its
         // child RowImage. The climb ends at Row, and Front, its parent, raises nothing.
         Object& row = l.t.scene.CreateObject("Row", &l.front.GetObject());
         row.AddComponent<Button>().onClick.Add([&t = l.t] { t.journal.push_back("Row"); });
         l.t.MakeImage("RowImage", row);
         l.front.GetObject().GetComponent<Image>()->raycastTarget = false;
       }},
      {"a nested canvas belongs to its parent's order", centre, "Front", {"Front"},
       [](Layout& l) { l.t.MakeButton("InNested", l.t.MakeCanvas("Nested", 3, &l.low.GetObject()).GetObject()); }},
      {"a nested canvas that overrides the sorting sorts on its own", centre, "InNested", {"InNested"},
       [](Layout& l) {
         // With the override, order 3 beats High's 1 although the parent canvas Low has 0. Without
         // it, as in the case before, the nested canvas stays at Low's level under Front.
         Canvas& nested = l.t.MakeCanvas("Nested", 3, &l.low.GetObject());
         nested.overrideSorting = true;
         l.t.MakeButton("InNested", nested.GetObject());
       }},
      {"a group that does not block raycasts covers nested overriding canvases too", centre, "Front", {"Front"},
       [](Layout& l) {
         // The group sits between Low and the nested canvas. Order 3 would win over Front, but the
         // group's blocksRaycasts = false reaches through the overriding canvas and takes InNested
         // out of the hit test.
         Object& panel = l.t.scene.CreateObject("Panel", &l.low.GetObject());
         Stretch(RectTransform::Of(panel));
         panel.AddComponent<CanvasGroup>().blocksRaycasts = false;
         Canvas& nested = l.t.MakeCanvas("Nested", 3, &panel);
         nested.overrideSorting = true;
         l.t.MakeButton("InNested", nested.GetObject());
       }},
      {"nothing under the point", {10, 10}, "", {}, [](Layout& l) { l.low.GetObject().SetActive(false); }},
  };
  // clang-format on

  for (const Case& c : cases) {
    // The roots are destroyed from the last index down, so one leaving the list doesn't shift
    // those still to come. "_Input" is spared because it carries the scene's Input.
    SCOPED_TRACE(c.label);
    journal.clear();
    // Every case starts from a fresh tree.
    for (std::size_t i = scene.RootCount(); i-- > 0;)
      if (Object* root = scene.Root(i); root->Name() != "_Input") scene.Destroy(*root);
    // High must be made before Low: the case with equal orders expects the later canvas, Low, on
    // top.
    Canvas& high = MakeCanvas("High", 1);
    Button& front = MakeButton("Front", high.GetObject());
    Canvas& low = MakeCanvas("Low", 0);
    MakeButton("Back", low.GetObject(), {0, 0});
    Layout layout{*this, high, low, front};
    c.setup(layout);

    // No frame has run since the tree was built, so the hit test has to see new, changed and
    // destroyed objects at once.
    EXPECT_EQ(HitName(c.point.x, c.point.y), c.hit);
    // Uses the same point as the hit test; the Tick below delivers the click, and an empty raised
    // list means that it was swallowed or hit nothing.
    Input::For(scene).Click(c.point.x, c.point.y);
    EXPECT_TRUE(journal.empty()) << "clicks wait for the next frame";
    scene.Tick(1.0 / 60);
    EXPECT_EQ(journal, c.raised);
  }
}

namespace {

// Runs a function in every Update.
class Probe : public Component {
public:
  // Takes the function by value and moves it in. Whatever it captures by reference must live as
  // long as the component is updated.
  explicit Probe(std::function<void()> fn) : fn_(std::move(fn)) {}

protected:
  void Update() override { fn_(); }

private:
  std::function<void()> fn_;
};

} // namespace

TEST_F(InputTest, ClicksArriveInTheNextFramesInputPhase) {
  Canvas& canvas = MakeCanvas("Canvas", 0);
  Button& button = MakeButton("Button", canvas.GetObject());
  Canvas& blockerCanvas = MakeCanvas("BlockerCanvas", 10);
  blockerCanvas.GetObject().AddComponent<InputBlocker>();
  blockerCanvas.GetObject().SetActive(false);
  Journal seenInUpdate;
  // Records how many clicks had been journalled by the time of Update; "1" shows that the delivery
  // came first.
  scene.CreateObject("Probe").AddComponent<Probe>([&] { seenInUpdate.push_back(std::to_string(journal.size())); });
  Input& input = Input::For(scene);

  // The first click opens a blocker (as a screen push does): the second click of the same frame meets it.
  auto listener = button.onClick.Add([&] { blockerCanvas.GetObject().SetActive(true); });
  // Both clicks are queued while the blocker is still inactive. The second is swallowed all the
  // same, because its target is looked up on delivery, after the first click's listener has
  // activated the blocker.
  input.Click(500, 1000);
  input.Click(500, 1000);
  scene.Tick(1.0 / 60);
  EXPECT_EQ(journal, (Journal{"Button"}));
  EXPECT_EQ(seenInUpdate, (Journal{"1"})) << "delivered before Update";
  // Without this the next step would open the blocker again and its later clicks would be
  // swallowed.
  button.onClick.Remove(listener);
  blockerCanvas.GetObject().SetActive(false);

  // A click queued by a click handler waits for the following frame.
  journal.clear();
  listener = button.onClick.Add([&] {
    // The journalling listener runs first, so the size is 1 on the first click, which queues
    // another, and 2 on the second, which ends the chain. The third Tick confirms that nothing is
    // left queued.
    if (journal.size() < 2) input.Click(500, 1000);
  });
  input.Click(500, 1000);
  scene.Tick(1.0 / 60);
  EXPECT_EQ(journal, (Journal{"Button"}));
  scene.Tick(1.0 / 60);
  EXPECT_EQ(journal, (Journal{"Button", "Button"}));
  scene.Tick(1.0 / 60);
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(InputTest, BackKeyIsDownForExactlyOneFrame) {
  Input& input = Input::For(scene);
  std::vector<bool> seen;
  scene.CreateObject("Probe").AddComponent<Probe>([&] { seen.push_back(input.BackKeyDown()); });
  scene.Tick(1.0 / 60);
  input.PressBack();
  EXPECT_FALSE(input.BackKeyDown()) << "not before the next frame";
  // The press shows in the first of these frames and is gone in the second. The leading false in
  // the list below comes from the Tick before the press.
  scene.RunFrames(3);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, false}));

  // Pressed twice before a frame: still one frame down. Pressed from an Update: down in the next frame.
  seen.clear();
  input.PressBack();
  input.PressBack();
  scene.RunFrames(2);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));

  seen.clear();
  auto& presser = scene.CreateObject("Presser").AddComponent<Probe>([&] { input.PressBack(); });
  scene.Tick(1.0 / 60); // Presser starts: presses in this frame's Update
  // Removed after one frame, or it would press again in each Update and the key would not come up.
  // The probe sees false in the pressing frame, true in the next, then false.
  scene.Destroy(presser);
  scene.RunFrames(2);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(InputTest, HandlerDestroyingItsOwnButtonIsSafe) {
  // Lies under Front to catch the second click once Front is gone.
  Canvas& low = MakeCanvas("Low", 0);
  MakeButton("Back", low.GetObject(), {0, 0});
  Canvas& high = MakeCanvas("High", 1);
  Button& front = MakeButton("Front", high.GetObject());
  // A Ref tests false once its button is destroyed, which a plain reference could not tell.
  Ref<Button> frontRef(&front);
  Object& frontObject = front.GetObject();
  // Runs between the journalling listener and the one below, so the button is destroyed in the
  // middle of its own raise.
  front.onClick.Add([&] { scene.Destroy(frontObject); });
  front.onClick.Add([&] { journal.push_back("second listener"); }); // the raise goes on from its copy

  Input& input = Input::For(scene);
  // Both are queued while Front exists. The first destroys it, and the second, hit-tested after
  // that, lands on Back.
  input.Click(500, 1000);
  input.Click(500, 1000);
  scene.Tick(1.0 / 60);
  EXPECT_EQ(journal, (Journal{"Front", "second listener", "Back"})) << "the second click finds the button gone";
  EXPECT_FALSE(frontRef);

  // The same from a direct click outside any frame; the memory is freed at the end of the next frame.
  journal.clear();
  Button& again = MakeButton("Again", high.GetObject());
  Object& againObject = again.GetObject();
  again.onClick.Add([this, &againObject] { scene.Destroy(againObject); });
  // Returns true although the listener destroys the object during the call: the click was taken.
  EXPECT_TRUE(input.ClickObject(againObject));
  // Must come before the next Tick, while the memory behind againObject still exists.
  EXPECT_FALSE(input.ClickObject(againObject)) << "a destroyed object takes no click";
  EXPECT_EQ(journal, (Journal{"Again"}));
  scene.Tick(1.0 / 60);
  EXPECT_EQ(journal, (Journal{"Again"}));
}

TEST_F(InputTest, ClickObjectGoesThroughTheHitTest) {
  Canvas& low = MakeCanvas("Low", 0);
  Button& back = MakeButton("Back", low.GetObject(), {0, 0});
  Canvas& high = MakeCanvas("High", 1);
  Button& front = MakeButton("Front", high.GetObject());
  // Moves Front's centre to 700, 1300, so it covers x 600 to 800 and y 1200 to 1400 and leaves
  // Back's centre at 500, 1000 uncovered.
  front.GetObject().GetComponent<RectTransform>()->anchoredPosition = {200, 300};
  Input& input = Input::For(scene);

  EXPECT_TRUE(input.ClickObject(front.GetObject()));
  EXPECT_EQ(journal, (Journal{"Front"})) << "delivered at once";
  EXPECT_TRUE(input.ClickObject(back.GetObject()));
  EXPECT_EQ(journal, (Journal{"Front", "Back"}));

  // Back's centre under Front: whoever covers the centre gets the click.
  front.GetObject().GetComponent<RectTransform>()->anchoredPosition = {0, 0};
  journal.clear();
  // True tells that a button took the click, not that it was the one asked for: here Front raised
  // and Back did not.
  EXPECT_TRUE(input.ClickObject(back.GetObject()));
  EXPECT_EQ(journal, (Journal{"Front"}));

  journal.clear();
  front.interactable = false;
  // Front still gets the hit but swallows it, so no button raises and the result is false.
  EXPECT_FALSE(input.ClickObject(front.GetObject()));
  front.interactable = true;
  // Order 2 lies above High's 1, so the blocker covers Front's centre.
  Canvas& blocker = MakeCanvas("Blocker", 2);
  blocker.GetObject().AddComponent<InputBlocker>();
  EXPECT_FALSE(input.ClickObject(front.GetObject()));
  // Covers both refusals above, as the journal was last cleared before them.
  EXPECT_TRUE(journal.empty());
  blocker.GetObject().SetActive(false);
  EXPECT_TRUE(input.ClickObject(front.GetObject()));

  // This object is made without a RectTransform, so there is no centre to click.
  EXPECT_FALSE(input.ClickObject(scene.CreateObject("NoRect"))) << "nothing to aim at";
}

TEST_F(InputTest, OneInputPerSceneSurvivingSceneUnloads) {
  Input& input = Input::For(scene);
  EXPECT_EQ(&Input::For(scene), &input);
  EXPECT_EQ(input.GetObject().Name(), "_Input");
  scene.UnloadScene();
  // Destroyed objects are freed at the end of a frame, so a Tick has to pass before the check
  // shows that the Input survived.
  scene.Tick(1.0 / 60);
  EXPECT_EQ(&Input::For(scene), &input);
  {
    Scene other;
    EXPECT_NE(&Input::For(other), &input);
    // Pressed only in the other scene. Its Tick brings the key down there, and the state can still
    // be read after the Tick returns.
    Input::For(other).PressBack();
    other.Tick(1.0 / 60);
    EXPECT_TRUE(Input::For(other).BackKeyDown());
  }
  // This scene needs a frame of its own first, since a press shows only after the next Tick; a
  // leaked one would appear now.
  scene.Tick(1.0 / 60);
  EXPECT_FALSE(input.BackKeyDown()) << "each scene has its own keys";
}
