/*
 * Sends clicks through the input system at a headless 1000 x 2000 screen and checks which handlers
 * run, and in what order. Handlers append a line to the fixture's journal, so a test compares that
 * list with the expected one. The first test builds a fresh tree of nested images for each case
 * and clicks its middle; the second walks one group of three toggles through a list of steps,
 * where each step starts from the state the one before it left. A click takes effect only once the
 * scene has ticked, which the fixture's click helper does itself.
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
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;
using namespace engine::ui;

namespace {

using Journal = std::vector<std::string>;

// A 1000 x 2000 screen with one canvas. Handlers write what they did to the journal.
class ClickHandlersTest : public ::testing::Test {
public: // the case tables' functions take the fixture by reference
  ClickHandlersTest() {
    app.Headless()->screenWidth = 1000;
    app.Headless()->screenHeight = 2000;
    canvas.AddComponent<Canvas>();
  }

  // An image of `size` at `x` (from the centre) under `parent`.
  Object& MakeImage(const std::string& name, Object& parent, Vec2 size = {200, 200}, float x = 0) {
    // The image gives the object something for a click to land on; the handlers are added
    // separately by the helpers below, so a test decides which objects take clicks.
    Object& o = scene.CreateObject(name, &parent);
    o.AddComponent<Image>();
    RectTransform& rt = RectTransform::Of(o);
    rt.sizeDelta = size;
    rt.anchoredPosition = {x, 0};
    return o;
  }

  Button& AddButton(Object& o, const std::string& entry) {
    auto& button = o.AddComponent<Button>();
    // The entry is captured by value because callers pass temporaries made from literals, while
    // the handler runs later, during a click.
    button.onClick.Add([this, entry] { journal.push_back(entry); });
    return button;
  }

  Toggle& AddToggle(Object& o, const std::string& name) {
    auto& toggle = o.AddComponent<Toggle>();
    // The suffix comes from the value the toggle reports, so one click on a toggle that is off
    // writes "toggle on" for the name "toggle".
    toggle.onValueChanged.Add([this, name](bool on) { journal.push_back(name + (on ? " on" : " off")); });
    return toggle;
  }

  EventTrigger& AddTrigger(Object& o, const std::string& entry) {
    // Returns the trigger so that a case can chain further entries on it or clear the ones it has.
    auto& trigger = o.AddComponent<EventTrigger>();
    trigger.AddPointerClick([this, entry] { journal.push_back(entry); });
    return trigger;
  }

  // A click through the input system at a screen point, delivered in the next frame.
  void ClickAt(float x, float y = 1000) {
    // The click is only handed over here; the handlers run in the tick, so the journal may be read
    // after it and not between the two lines.
    Input::For(scene).Click(x, y);
    scene.Tick(1.0 / 60);
  }

  // Members are destroyed in reverse order, so the app is made before the scene and goes after it.
  App app;
  Journal journal; // outlives the scene
  Scene scene;
  Object& canvas = scene.CreateObject("Canvas");
};

} // namespace

// "Panel" (a button) holds "Row" (an image), which holds "Label" (a smaller
// image); the click lands on Label, in the middle of the screen.
TEST_F(ClickHandlersTest, ClickRunsEveryHandlerOfTheNearestObjectInComponentOrder) {
  // What a case's setup gets to work on. Handlers may keep a reference to it, as the destroying
  // button does, so it has to live until the click has been delivered.
  struct Tree {
    ClickHandlersTest& t;
    Object& row;
    Object& label;
  };
  struct Case {
    // The journal must match the expected list exactly, so an empty list means that no handler
    // wrote anything, the panel's button included.
    const char* label;
    std::function<void(Tree&)> setup;
    Journal expected;
  };
  // clang-format off
  const Case cases[] = {
      {"button, toggle and trigger on the row, in their order",
       [](Tree& r) { r.t.AddButton(r.row, "button"); r.t.AddToggle(r.row, "toggle"); r.t.AddTrigger(r.row, "trigger"); },
       {"button", "toggle on", "trigger"}},
      {"another order",
       [](Tree& r) { r.t.AddTrigger(r.row, "trigger"); r.t.AddToggle(r.row, "toggle"); r.t.AddButton(r.row, "button"); },
       {"trigger", "toggle on", "button"}},
      {"a trigger's entries run in order",
       [](Tree& r) { r.t.AddTrigger(r.row, "first").AddPointerClick([&t = r.t] { t.journal.push_back("second"); }); },
       {"first", "second"}},
      {"the nearest object with a handler takes the click alone",
       [](Tree& r) { r.t.AddButton(r.row, "row button"); r.t.AddTrigger(r.label, "label trigger"); },
       {"label trigger"}},
      {"a disabled handler is passed over on the way up",
       [](Tree& r) { r.t.AddTrigger(r.row, "row trigger"); r.t.AddToggle(r.label, "label").SetEnabled(false); },
       {"row trigger"}},
      {"a non-interactable toggle drops the click, the trigger beside it runs, nothing above",
       [](Tree& r) { r.t.AddToggle(r.row, "toggle").interactable = false; r.t.AddTrigger(r.row, "trigger"); },
       {"trigger"}},
      {"a trigger with no entries swallows the click", [](Tree& r) { r.row.AddComponent<EventTrigger>(); }, {}},
      {"cleared entries run nothing",
       [](Tree& r) { r.t.AddTrigger(r.row, "trigger").triggers.clear(); }, {}},
      {"an entry that clears the entries still lets the others of this click run",
       [](Tree& r) {
         // The first entry empties the very list that is being run, its own closure included. The
         // second entry must still be reached, so the click cannot depend on the live list.
         auto& trigger = r.row.AddComponent<EventTrigger>();
         trigger.AddPointerClick([&trigger] { trigger.triggers.clear(); });
         trigger.AddPointerClick([&t = r.t] { t.journal.push_back("second"); });
       },
       {"second"}},
      {"a handler destroying its object stops the handlers after it",
       [](Tree& r) {
         // The toggle comes after the button on the same object, so it would write "toggle on" if
         // the click went on after the row was destroyed. The panel must not receive the click in
         // its place either.
         r.row.AddComponent<Button>().onClick.Add([&r] { r.t.scene.Destroy(r.row); });
         r.t.AddToggle(r.row, "toggle");
       },
       {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    journal.clear();
    // The panel covers the whole screen and its button writes "panel", so a click that wrongly
    // climbs past the row shows up in the journal.
    Object& panel = MakeImage("Panel", canvas, {1000, 2000});
    AddButton(panel, "panel");
    Object& row = MakeImage("Row", panel, {400, 200});
    Object& label = MakeImage("Label", row, {100, 50});
    // Declared before the click and in the same scope, so that the references handlers hold to it
    // are still valid when they run.
    Tree tree{*this, row, label};
    c.setup(tree);
    // Screen point (500, 1000) is the centre, inside the 100 x 50 label that lies on the row and
    // the panel.
    ClickAt(500);
    EXPECT_EQ(journal, c.expected);
    // The next case builds the same tree in the same place, so this one has to go first, unless a
    // handler has already destroyed it.
    if (panel.IsAlive()) scene.Destroy(panel);
  }
}

// Three toggles A, B, C side by side in one group, clicked through the input system.
TEST_F(ClickHandlersTest, ToggleGroupIsExclusiveAndLosesDisabledOrDestroyedTogglesAtOnce) {
  // Shared by all the steps. The step that destroys C leaves its reference dangling, so no step
  // after it may use `c`.
  struct Row {
    ClickHandlersTest& t;
    ToggleGroup& group;
    Toggle& a;
    Toggle& b;
    Toggle& c;
  };
  // Steps cannot be reordered or run alone: "click B" expects "A off" only because the step before
  // it turned A on.
  struct Step {
    const char* label;
    std::function<void(Row&)> act;
    std::vector<const char*> active; // the group's toggles that are on, in order
    Journal events;
  };
  // The x is captured by value, since the click happens long after this call has returned.
  const auto click = [](float x) { return [x](Row& r) { r.t.ClickAt(x); }; };
  const auto clickA = click(300), clickB = click(500), clickC = click(700);
  // clang-format off
  const Step steps[] = {
      {"click A", clickA, {"A"}, {"A on"}},
      {"click B: A turns off first", clickB, {"B"}, {"A off", "B on"}},
      {"click B again: the one on stays on", clickB, {"B"}, {}},
      {"B disabled: it leaves at once, still on", [](Row& r) { r.b.SetEnabled(false); }, {}, {}},
      {"a click on disabled B does nothing", clickB, {}, {}},
      {"click A: B is no member, stays on", clickA, {"A"}, {"A on"}},
      {"B enabled again: joins last, on, turns A off", [](Row& r) { r.b.SetEnabled(true); }, {"B"}, {"A off"}},
      {"B's object hidden: it leaves", [](Row& r) { r.b.GetObject().SetActive(false); }, {}, {}},
      {"B's object shown: back", [](Row& r) { r.b.GetObject().SetActive(true); }, {"B"}, {}},
      {"click C", clickC, {"C"}, {"B off", "C on"}},
      {"C destroyed: gone in the same frame", [](Row& r) { r.t.scene.Destroy(r.c.GetObject()); }, {}, {}},
      {"set A on in code", [](Row& r) { r.a.SetIsOn(true); }, {"A"}, {"A on"}},
      {"set B on without notifying: A turns off silently too", [](Row& r) { r.b.SetIsOnWithoutNotify(true); },
       {"B"}, {}},
      {"switch-off allowed: click B turns it off", [&](Row& r) { r.group.allowSwitchOff = true; r.t.ClickAt(500); },
       {}, {"B off"}},
      {"A leaves the group: on alone, B stays on", [&](Row& r) { r.a.SetGroup(nullptr); r.a.SetIsOn(true); r.t.ClickAt(500); },
       {"B"}, {"A on", "B on"}},
      {"A joins while on: B turns off", [](Row& r) { r.a.SetGroup(&r.group); }, {"A"}, {"B off"}},
  };
  // clang-format on
  Object& groupObject = scene.CreateObject("Group", &canvas);
  auto& group = groupObject.AddComponent<ToggleGroup>();
  // Pointers, because a reference cannot be left unset until the loop fills it.
  Toggle* toggles[3];
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    // The offsets -200, 0 and 200 from the centre at 500 put the toggles at x = 300, 500 and 700,
    // the points clicked above. Each is 100 wide, so A covers 250 to 350 and none overlaps
    // another.
    toggles[i] = &AddToggle(MakeImage(names[i], groupObject, {100, 100}, -200.0f + 200.0f * i), names[i]);
    toggles[i]->SetGroup(&group);
  }
  Row row{*this, group, *toggles[0], *toggles[1], *toggles[2]};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    // Cleared before each step, so the events compared are those of this step alone and a silent
    // change must leave the list empty.
    journal.clear();
    step.act(row);
    std::vector<std::string> active;
    for (Toggle* t : group.ActiveToggles()) active.push_back(t->GetObject().Name());
    // The expected names are turned into strings first, so that the text is compared and not the
    // addresses of the literals.
    EXPECT_EQ(active, std::vector<std::string>(step.active.begin(), step.active.end()));
    // The group's two answers must agree: some toggle is on exactly when the list of active ones
    // is not empty.
    EXPECT_EQ(group.AnyTogglesOn(), !step.active.empty());
    EXPECT_EQ(journal, step.events);
  }
}
