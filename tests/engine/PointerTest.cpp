#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace engine::ui;

namespace {

using Journal = std::vector<std::string>;

std::string At(Vec2 p) { return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)); }

// Journals every pointer event it gets as "<name> <event> <point>" (drags with their delta).
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
public:
  Recorder(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}

  void OnPointerDown(const PointerEventData& d) override { Note("down " + At(d.position)); }
  void OnPointerUp(const PointerEventData& d) override { Note("up " + At(d.position)); }
  void OnBeginDrag(const PointerEventData& d) override {
    Note("begin " + At(d.position) + " from " + At(d.pressPosition));
  }
  void OnDrag(const PointerEventData& d) override { Note("drag " + At(d.position) + " by " + At(d.delta)); }
  void OnEndDrag(const PointerEventData& d) override { Note("end " + At(d.position)); }

private:
  void Note(const std::string& what) { journal_.push_back(name_ + " " + what); }
  std::string name_;
  Journal& journal_;
};

// Takes presses only.
class DownOnly : public Component, public PointerDownHandler {
public:
  explicit DownOnly(Journal& journal) : journal_(journal) {}
  void OnPointerDown(const PointerEventData&) override { journal_.push_back("DownOnly down"); }

private:
  Journal& journal_;
};

// A 1000 x 2000 screen with a root canvas.
class PointerTest : public ::testing::Test {
protected:
  PointerTest() {
    app.Headless()->screenWidth = 1000;
    app.Headless()->screenHeight = 2000;
    canvas.AddComponent<Canvas>();
  }

  // An image of `size` centred on its parent, or stretched over it for size 0.
  Object& Box(const std::string& name, Object& parent, Vec2 size = {0, 0}) {
    Object& o = scene.CreateObject(name, &parent);
    o.AddComponent<Image>();
    RectTransform& rt = RectTransform::Of(o);
    if (size == Vec2{0, 0}) {
      rt.anchorMin = {0, 0};
      rt.anchorMax = {1, 1};
      rt.sizeDelta = {0, 0};
    } else {
      rt.sizeDelta = size;
    }
    return o;
  }
  Button& AddButton(Object& o) {
    auto& button = o.AddComponent<Button>();
    button.onClick.Add([this, name = o.Name()] { journal.push_back(name + " click"); });
    return button;
  }
  InputField& AddField(Object& o) {
    auto& field = o.AddComponent<InputField>();
    const std::string name = o.Name();
    field.onSelect.Add([this, name](const std::string&) { journal.push_back(name + " select"); });
    field.onDeselect.Add([this, name](const std::string&) { journal.push_back(name + " deselect"); });
    field.onEndEdit.Add([this, name](const std::string& v) { journal.push_back(name + " end edit \"" + v + "\""); });
    return field;
  }

  void Frame() { scene.Tick(1.0 / 60); }
  std::string SelectedName() {
    Object* selected = Input::For(scene).Selected();
    return selected ? selected->Name() : "";
  }

  App app;
  Journal journal; // outlives the scene
  Scene scene;
  Object& canvas = scene.CreateObject("Canvas");
};

} // namespace

// A press moved by some distance and released there: up to 10 canvas units a click, past them a drag and no
// click. The target carries a button and a drag recorder.
TEST_F(PointerTest, APressMovedPastTenCanvasUnitsIsADragAndNoClick) {
  struct Case {
    Vec2 move;
    bool click;
  } cases[] = {
      {{9, 0}, true}, {{11, 0}, false}, {{0, -9}, true}, {{0, -11}, false},
      {{7, 7}, true}, {{8, 8}, false},  {{10, 0}, true}, // exactly 10: still a click
  };
  Object& target = Box("Target", canvas);
  AddButton(target);
  target.AddComponent<Recorder>("Target", journal);
  for (const Case& c : cases) {
    SCOPED_TRACE(At(c.move));
    journal.clear();
    Input& input = Input::For(scene);
    input.PointerDown(500, 1000);
    input.MovePointer(500 + c.move.x, 1000 + c.move.y);
    input.PointerUp(500 + c.move.x, 1000 + c.move.y);
    Frame();
    const bool clicked = std::find(journal.begin(), journal.end(), "Target click") != journal.end();
    const bool dragged =
        std::find(journal.begin(), journal.end(),
                  "Target begin " + At({500 + c.move.x, 1000 + c.move.y}) + " from 500,1000") != journal.end();
    EXPECT_EQ(clicked, c.click) << ::testing::PrintToString(journal);
    EXPECT_EQ(dragged, !c.click) << ::testing::PrintToString(journal);
  }
}

// The order of one press's events and the drag's deltas, which add up to the whole movement; the release
// point is moved to first. Every event waits for the next frame's input phase.
TEST_F(PointerTest, ADragBeginsPastTheThresholdAndItsDeltasAddUpToTheMovement) {
  Object& target = Box("Target", canvas);
  target.AddComponent<Recorder>("T", journal);
  Input& input = Input::For(scene);
  input.PointerDown(500, 1000);
  input.MovePointer(505, 1000); // under the threshold: nothing
  Frame();
  EXPECT_EQ(journal, (Journal{"T down 500,1000"}));
  input.MovePointer(515, 1000);
  input.MovePointer(530, 990);
  EXPECT_EQ(journal.size(), 1u) << "not before the next frame";
  Frame();
  input.PointerUp(540, 990);
  input.MovePointer(600, 600); // after the release: nothing
  Frame();
  EXPECT_EQ(journal, (Journal{"T down 500,1000", "T begin 515,1000 from 500,1000", "T drag 515,1000 by 15,0",
                              "T drag 530,990 by 15,-10", "T drag 540,990 by 10,0", "T up 540,990", "T end 540,990"}));

  // DragObject: the press in the next frame, then one move a frame, the release with the last.
  journal.clear();
  RectTransform::Of(target).sizeDelta = {200, 200};
  RectTransform::Of(target).anchorMin = RectTransform::Of(target).anchorMax = {0.5f, 0.5f};
  ASSERT_TRUE(input.DragObject(target, {0, 60}, 3));
  EXPECT_TRUE(input.Dragging());
  EXPECT_FALSE(input.DragObject(target, {0, 60}, 3)) << "one at a time";
  std::vector<std::size_t> perFrame;
  for (int i = 0; i < 5; ++i) {
    Frame();
    perFrame.push_back(journal.size());
  }
  EXPECT_FALSE(input.Dragging());
  EXPECT_EQ(perFrame, (std::vector<std::size_t>{1, 3, 4, 7, 7}));
  EXPECT_EQ(journal,
            (Journal{"T down 500,1000", "T begin 500,1020 from 500,1000", "T drag 500,1020 by 0,20",
                     "T drag 500,1040 by 0,20", "T drag 500,1060 by 0,20", "T up 500,1060", "T end 500,1060"}));
  EXPECT_FALSE(input.DragObject(scene.CreateObject("NoRect"), {0, 60}, 3));
}

// Each kind of event goes to the nearest object at or above the pressed graphic with a handler of that kind:
// Outer > Inner > Leaf, the press on Leaf.
TEST_F(PointerTest, EventsGoToTheNearestHandlerOfTheirKind) {
  struct Case {
    const char* label;
    std::function<void(Object& outer, Object& inner)> setup;
    Journal events;
  };
  const Journal innerAll{"Inner down 500,1000", "Inner begin 500,1050 from 500,1000", "Inner drag 500,1050 by 0,50",
                         "Inner up 500,1050", "Inner end 500,1050"};
  const Case cases[] = {
      {"the inner one takes everything", [](Object&, Object&) {}, innerAll},
      {"a disabled handler is passed over",
       [](Object&, Object& inner) { inner.GetComponent<Recorder>()->SetEnabled(false); },
       {"Outer down 500,1000", "Outer begin 500,1050 from 500,1000", "Outer drag 500,1050 by 0,50", "Outer up 500,1050",
        "Outer end 500,1050"}},
      {"a press-only handler takes the press and release, the drag goes further up",
       [this](Object&, Object& inner) {
         inner.AddComponent<DownOnly>(journal);
         scene.Destroy(*inner.GetComponent<Recorder>());
       },
       {"DownOnly down", "Outer begin 500,1050 from 500,1000", "Outer drag 500,1050 by 0,50", "Outer end 500,1050"}},
      {"a graphic that is no raycast target is not pressed",
       [](Object&, Object& inner) {
         inner.Find("Leaf")->GetComponent<Image>()->raycastTarget = false;
         inner.GetComponent<Image>()->raycastTarget = false;
       },
       {"Outer down 500,1000", "Outer begin 500,1050 from 500,1000", "Outer drag 500,1050 by 0,50", "Outer up 500,1050",
        "Outer end 500,1050"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    journal.clear();
    for (std::size_t i = canvas.ChildCount(); i-- > 0;) scene.Destroy(*canvas.Child(i));
    Object& outer = Box("Outer", canvas);
    outer.AddComponent<Recorder>("Outer", journal);
    Object& inner = Box("Inner", outer);
    inner.AddComponent<Recorder>("Inner", journal);
    Box("Leaf", inner, {100, 100});
    c.setup(outer, inner);
    Input& input = Input::For(scene);
    input.PointerDown(500, 1000);
    input.PointerUp(500, 1050);
    Frame();
    EXPECT_EQ(journal, c.events);
  }
}

// One selected object: a click on a field selects it, a click on anything else (a button, a bare image,
// nothing) clears the selection; a field that is not interactable cannot be selected; a drag selects nothing.
TEST_F(PointerTest, AClickSelectsTheFieldUnderItAndAClickElsewhereDeselects) {
  Object& background = Box("Background", canvas);
  Object& a = Box("A", canvas, {300, 100});
  RectTransform::Of(a).anchoredPosition = {0, 400};
  Object& b = Box("B", canvas, {300, 100});
  RectTransform::Of(b).anchoredPosition = {0, 200};
  Object& button = Box("Button", canvas, {300, 100});
  RectTransform::Of(button).anchoredPosition = {0, -200};
  AddField(a);
  InputField& fieldB = AddField(b);
  AddButton(button);
  Box("Label", a, {50, 50}); // a graphic on the field bubbles up to it
  Input& input = Input::For(scene);

  struct Step {
    const char* label;
    std::function<bool()> act; // whether the click took it
    bool took;
    std::string selected;
    Journal events;
  };
  const Step steps[] = {
      {"a field", [&] { return input.ClickObject(a); }, true, "A", {"A select"}},
      {"the same field", [&] { return input.ClickObject(*a.Find("Label")); }, true, "A", {}},
      {"another field", [&] { return input.ClickObject(b); }, true, "B", {"A end edit \"\"", "A deselect", "B select"}},
      {"a button: deselected before its click",
       [&] { return input.ClickObject(button); },
       true,
       "",
       {"B end edit \"\"", "B deselect", "Button click"}},
      {"a field again", [&] { return input.ClickObject(b); }, true, "B", {"B select"}},
      {"a bare image", [&] { return input.ClickObject(background); }, false, "", {"B end edit \"\"", "B deselect"}},
      {"a field that is not interactable",
       [&] {
         fieldB.interactable = false;
         return input.ClickObject(b);
       },
       false,
       "",
       {}},
      {"a drag over a field",
       [&] {
         return input.DragObject(a, {0, 50}, 2);
       },
       true,
       "",
       {}},
      {"selected by code",
       [&] {
         input.SetSelected(&a);
         return true;
       },
       true,
       "A",
       {"A select"}},
      {"deselected by code",
       [&] {
         input.SetSelected(nullptr);
         return true;
       },
       true,
       "",
       {"A end edit \"\"", "A deselect"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    journal.clear();
    EXPECT_EQ(s.act(), s.took);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(SelectedName(), s.selected);
    EXPECT_EQ(journal, s.events);
  }
  scene.Destroy(a);
  input.SetSelected(&b);
  scene.Destroy(b);
  EXPECT_EQ(input.Selected(), nullptr) << "a destroyed object is no selection";
}

// PointerPressed holds from the frame a press is delivered to the frame its release is, through a drag; a tap
// given within one frame is never seen held, and a press on nothing holds all the same.
TEST_F(PointerTest, PointerPressedHoldsFromThePressToTheRelease) {
  Object& target = Box("Target", canvas, {200, 200});
  target.AddComponent<Recorder>("T", journal);
  Input& input = Input::For(scene);
  struct Step {
    const char* what;
    std::function<void()> inject;
    bool held; // after the next frame
  };
  const Step steps[] = {
      {"idle", [] {}, false},
      {"press", [&] { input.PointerDown(500, 1000); }, true},
      {"still", [] {}, true},
      {"drag", [&] { input.MovePointer(560, 1000); }, true},
      {"drag on", [&] { input.MovePointer(600, 1040); }, true},
      {"release", [&] { input.PointerUp(600, 1040); }, false},
      {"tap", [&] { input.Click(500, 1000); }, false},
      {"press on nothing", [&] { input.PointerDown(10, 10); }, true},
      {"release off", [&] { input.PointerUp(20, 20); }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.inject();
    if (std::string(s.what) == "press") {
      EXPECT_FALSE(input.PointerPressed()) << "not before the frame delivers it";
    }
    Frame();
    EXPECT_EQ(input.PointerPressed(), s.held);
  }
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "T end 600,1040"), 1) << ::testing::PrintToString(journal);

  // DragObject's press is held until its release frame.
  std::vector<bool> held;
  ASSERT_TRUE(input.DragObject(target, {80, 0}, 2));
  for (int i = 0; i < 4; ++i) {
    Frame();
    held.push_back(input.PointerPressed());
  }
  EXPECT_EQ(held, (std::vector<bool>{true, true, false, false}));
}
