#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A 1000 x 2000 screen with a root canvas.
struct Screen {
  Screen() {
    app.Headless()->screenWidth = 1000;
    app.Headless()->screenHeight = 2000;
    canvas.AddComponent<Canvas>();
  }

  // A w x h rectangle under `parent` (the canvas by default), hanging from the parent's top edge, pivot top.
  RectTransform& Box(const std::string& name, float w, float h, Object* parent = nullptr) {
    RectTransform& rt = RectTransform::Of(scene.CreateObject(name, parent ? parent : &canvas));
    rt.anchorMin = rt.anchorMax = {0.5f, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {w, h};
    return rt;
  }

  void Frame() { scene.Tick(1.0 / 60); }

  App app;
  Scene scene;
  Object& canvas = scene.CreateObject("Canvas");
};

class WidgetsTest : public ::testing::Test, public Screen {};

// ---- InputField ----

class InputFieldTest : public WidgetsTest {
protected:
  InputFieldTest() {
    label.GetObject().SetParent(&field.GetObject());
    hint.GetObject().SetParent(&field.GetObject());
    hint.text = "Your name";
    field.textComponent = &label;
    field.placeholder = &hint;
    field.onValueChanged.Add([this](const std::string& value) { raised.push_back(value); });
  }

  // The label shows the value; the hint shows only while it is empty.
  void ExpectShown(const std::string& value) {
    EXPECT_EQ(field.text(), value);
    EXPECT_EQ(label.text, value);
    EXPECT_EQ(hint.GetObject().ActiveSelf(), value.empty());
  }

  InputField& field = scene.CreateObject("Field", &canvas).AddComponent<InputField>();
  Text& label = scene.CreateObject("Text").AddComponent<Text>();
  Text& hint = scene.CreateObject("Placeholder").AddComponent<Text>();
  std::vector<std::string> raised;
};

TEST_F(InputFieldTest, SettingAndTypingShowTheValueAndRaiseOnlyOnChange) {
  struct Step {
    const char* label;
    std::function<void(InputField&)> act;
    std::string value;
    std::vector<std::string> raised; // by this step
  };
  const std::vector<Step> steps = {
      {"typed", [](InputField& f) { f.Type("Ann"); }, "Ann", {"Ann"}},
      {"typed on", [](InputField& f) { f.Type("a é"); }, "Anna é", {"Anna é"}},
      {"same value", [](InputField& f) { f.SetText("Anna é"); }, "Anna é", {}},
      {"nothing typed", [](InputField& f) { f.Type(""); }, "Anna é", {}},
      {"set", [](InputField& f) { f.SetText("Bo"); }, "Bo", {"Bo"}},
      {"set silently", [](InputField& f) { f.SetTextWithoutNotify("Cy"); }, "Cy", {}},
      {"emptied", [](InputField& f) { f.SetText(""); }, "", {""}},
      {"ill-formed bytes typed", [](InputField& f) { f.Type("a\xff"); }, "a\xEF\xBF\xBD", {"a\xEF\xBF\xBD"}},
  };
  ExpectShown("");
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    raised.clear();
    s.act(field);
    EXPECT_EQ(raised, s.raised);
    ExpectShown(s.value);
  }
}

// A listener that rewrites the value (a filter) is raised once more with the
// rewritten value; every listener of a round sees the same value.
TEST_F(InputFieldTest, AListenerMayRewriteTheValue) {
  std::vector<std::string> filterSaw;
  field.onValueChanged.Add([&](const std::string& value) {
    filterSaw.push_back(value);
    std::string kept;
    for (char c : value)
      if (c != 'x') kept += c;
    field.SetText(kept);
  });
  std::vector<std::string> laterSaw;
  field.onValueChanged.Add([&](const std::string& value) { laterSaw.push_back(value); });

  field.Type("axbx");
  ExpectShown("ab");
  EXPECT_EQ(raised, (std::vector<std::string>{"axbx", "ab"}));
  EXPECT_EQ(filterSaw, raised);
  EXPECT_EQ(laterSaw, raised);

  // Nothing to filter: one round.
  raised.clear();
  field.Type("c");
  ExpectShown("abc");
  EXPECT_EQ(raised, std::vector<std::string>{"abc"});

  // A listener that undoes the change: the value ends as it was, and the listeners hear of both.
  raised.clear();
  field.onValueChanged.Add([&](const std::string& value) {
    if (value.ends_with("!")) field.SetText("abc");
  });
  field.Type("!");
  ExpectShown("abc");
  EXPECT_EQ(raised, (std::vector<std::string>{"abc!", "abc"}));
}

TEST_F(InputFieldTest, AListenerThatNeverSettlesIsStoppedAndLogged) {
  field.onValueChanged.Add([&](const std::string& value) { field.SetText(value + "!"); });
  LogCapture log;
  field.Type("a");
  EXPECT_TRUE(field.text().starts_with("a!!"));
  EXPECT_EQ(label.text, field.text());
  EXPECT_LE(raised.size(), 20u);
  EXPECT_TRUE(log.Contains("keeps changing the value of /Canvas/Field"));
  EXPECT_FALSE(log.Contains("a!!")) << "the value itself is not logged";
  // The field takes input again afterwards.
  field.onValueChanged.Clear();
  field.SetText("b");
  ExpectShown("b");
}

TEST_F(InputFieldTest, AListenerMayDestroyTheField) {
  field.onValueChanged.Add([&](const std::string&) { scene.Destroy(field.GetObject()); });
  field.Type("a");
  EXPECT_EQ(raised, std::vector<std::string>{"a"});
  Frame();
  EXPECT_EQ(scene.Find("/Canvas/Field"), nullptr);
}

TEST_F(InputFieldTest, TheLimitCountsCodePoints) {
  field.characterLimit = 3;
  struct Step {
    const char* typed;
    const char* value;
    bool raises;
  };
  const Step steps[] = {
      {"ab", "ab", true},
      {"\U0001F600cd", "ab\U0001F600", true}, // an emoji is one code point of four bytes
      {"e", "ab\U0001F600", false},           // full: nothing changes
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.typed);
    raised.clear();
    field.Type(s.typed);
    ExpectShown(s.value);
    EXPECT_EQ(raised.size(), s.raises ? 1u : 0u);
  }
  field.SetText("é\u3042xyz");
  ExpectShown("é\u3042x");
}

TEST_F(InputFieldTest, LabelsAssignedAfterTheValueShowItFromTheFirstFrame) {
  InputField& late = scene.CreateObject("Late", &canvas).AddComponent<InputField>();
  late.SetText("kept");
  Text& lateLabel = scene.CreateObject("Text", &late.GetObject()).AddComponent<Text>();
  Text& lateHint = scene.CreateObject("Placeholder", &late.GetObject()).AddComponent<Text>();
  late.textComponent = &lateLabel;
  late.placeholder = &lateHint;
  Frame();
  EXPECT_EQ(lateLabel.text, "kept");
  EXPECT_FALSE(lateHint.GetObject().ActiveSelf());
}

// ---- Slider ----

TEST_F(WidgetsTest, SliderClampsItsValueAndSizesItsFill) {
  struct Case {
    float min, max, set;
    float value, normalized;
  };
  // clang-format off
  const Case cases[] = {
      {0, 1, 0.25f, 0.25f, 0.25f},
      {0, 1, 2, 1, 1},
      {0, 1, -1, 0, 0},
      {0, 1, kNaN, 0, 0},
      {0, 10, kInf, 10, 1},
      {10, 20, 15, 15, 0.5f},
      {10, 20, kNaN, 10, 0},
      {5, 5, 7, 5, 0},  // an empty range
      {2, 1, 1.5f, 2, 0}, // max below min counts as min
  };
  // clang-format on
  Slider& slider = Box("Slider", 400, 20).GetObject().AddComponent<Slider>();
  RectTransform& fill = Box("Fill", 0, 0, &slider.GetObject());
  fill.anchorMin = {0.3f, 0};
  fill.anchorMax = {0.3f, 1};
  slider.fillRect = &fill;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " set " + std::to_string(c.set));
    slider.minValue = c.min;
    slider.maxValue = c.max;
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.value);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), c.normalized);
    EXPECT_FLOAT_EQ(fill.anchorMin.x, 0);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, c.normalized);
    EXPECT_NEAR(fill.Width(), 400 * c.normalized, 1e-3f);
  }
}

TEST_F(WidgetsTest, SliderFillAssignedLaterFollowsFromTheFirstFrame) {
  Slider& slider = Box("Slider", 400, 20).GetObject().AddComponent<Slider>();
  slider.SetValue(0.75f);
  RectTransform& fill = Box("Fill", 0, 0, &slider.GetObject());
  slider.fillRect = &fill;
  Frame();
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.75f);
  // A range changed after the value reads the value clamped to it.
  slider.maxValue = 0.5f;
  EXPECT_FLOAT_EQ(slider.value(), 0.5f);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 1);
}

// ---- VerticalLayoutGroup ----

// A 300-wide group at the canvas's top, its padding left 10, right 20, top 5, bottom 15, spacing 4.
struct Stack : Screen {
  Stack() {
    group.padding = {10, 20, 5, 15};
    group.spacing = 4;
  }

  // A child of `h` height placed anyhow: the layout sets its anchors and place.
  RectTransform& Child(const std::string& name, float w, float h, Object* parent = nullptr) {
    RectTransform& rt = RectTransform::Of(scene.CreateObject(name, parent ? parent : &group.GetObject()));
    rt.anchorMin = {0.2f, 0.3f};
    rt.anchorMax = {0.2f, 0.3f};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {33, -7};
    rt.sizeDelta = {w, h};
    return rt;
  }

  // Checks each child's rectangle in the group, stacked from the top, and the group's height.
  void ExpectStacked(const std::vector<RectTransform*>& children, const std::vector<float>& heights, float x,
                     const std::vector<float>& widths) {
    float total = group.padding.top + group.padding.bottom;
    for (std::size_t i = 0; i < heights.size(); ++i) total += heights[i] + (i ? group.spacing : 0);
    RectTransform& own = *group.GetObject().GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(own.Height(), total);
    float top = total - group.padding.top;
    for (std::size_t i = 0; i < children.size(); ++i) {
      SCOPED_TRACE("child " + std::to_string(i));
      const Rect r = children[i]->Rect();
      EXPECT_NEAR(r.x, x, 1e-3f);
      EXPECT_NEAR(r.width, widths[i], 1e-3f);
      EXPECT_NEAR(r.y + r.height, top, 1e-3f);
      EXPECT_NEAR(r.height, heights[i], 1e-3f);
      EXPECT_FLOAT_EQ(children[i]->pivot.y, 1);
      top -= heights[i] + group.spacing;
    }
  }

  VerticalLayoutGroup& group = Box("Group", 300, 10).GetObject().AddComponent<VerticalLayoutGroup>();
};

class LayoutTest : public ::testing::Test, public Stack {};

TEST_F(LayoutTest, StacksActiveChildrenFromTheTop) {
  RectTransform& first = Child("First", 100, 50);
  RectTransform& hidden = Child("Hidden", 100, 99);
  hidden.GetObject().SetActive(false);
  scene.CreateObject("NoRect", &group.GetObject()); // not a UI object: left out
  RectTransform& second = Child("Second", 60, 30);
  second.pivot.x = 0.8f; // any pivot across
  group.childControlWidth = false;
  group.Rebuild();
  ExpectStacked({&first, &second}, {50, 30}, 10, {100, 60});
  EXPECT_FLOAT_EQ(hidden.anchoredPosition.x, 33) << "an inactive child is not touched";

  // Stretched across the padded width.
  group.childControlWidth = true;
  group.Rebuild();
  ExpectStacked({&first, &second}, {50, 30}, 10, {270, 270});
  // Left-aligned again, each keeps the width it has.
  group.childControlWidth = false;
  group.Rebuild();
  ExpectStacked({&first, &second}, {50, 30}, 10, {270, 270});

  // Without height control the group keeps its own height.
  RectTransform& own = *group.GetObject().GetComponent<RectTransform>();
  own.sizeDelta.y = 500;
  group.controlHeight = false;
  group.Rebuild();
  EXPECT_FLOAT_EQ(own.Height(), 500);
  EXPECT_NEAR(first.Rect().y + first.Rect().height, 495, 1e-3f);
}

TEST_F(LayoutTest, AnEmptyGroupIsItsPadding) {
  group.Rebuild();
  EXPECT_FLOAT_EQ(group.GetObject().GetComponent<RectTransform>()->Height(), 20);
}

// Each change to what the layout depends on is laid out in the next frame.
TEST(VerticalLayoutGroup, FramesRelayoutOnlyWhatChanged) {
  struct Case {
    const char* change;
    std::function<void(Stack&, RectTransform& a, RectTransform& b)> apply;
    std::vector<const char*> shown; // the children laid out, in order
    std::vector<float> heights;
  };
  const std::vector<Case> cases = {
      {"a child added",
       [](Stack& t, RectTransform&, RectTransform&) { t.Child("C", 10, 25); },
       {"A", "B", "C"},
       {40, 20, 25}},
      {"a height", [](Stack&, RectTransform& a, RectTransform&) { a.sizeDelta.y = 70; }, {"A", "B"}, {70, 20}},
      {"a child hidden", [](Stack&, RectTransform& a, RectTransform&) { a.GetObject().SetActive(false); }, {"B"}, {20}},
      {"a child destroyed",
       [](Stack& t, RectTransform& a, RectTransform&) { t.scene.Destroy(a.GetObject()); },
       {"B"},
       {20}},
      {"the order",
       [](Stack& t, RectTransform&, RectTransform& b) { b.GetObject().SetParent(&t.group.GetObject(), 0); },
       {"B", "A"},
       {20, 40}},
      {"the spacing", [](Stack& t, RectTransform&, RectTransform&) { t.group.spacing = 12; }, {"A", "B"}, {40, 20}},
      {"the padding", [](Stack& t, RectTransform&, RectTransform&) { t.group.padding.top = 30; }, {"A", "B"}, {40, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Stack t;
    RectTransform& a = t.Child("A", 10, 40);
    RectTransform& b = t.Child("B", 10, 20);
    t.Frame(); // laid out by its first Update
    t.ExpectStacked({&a, &b}, {40, 20}, 10, {270, 270});
    c.apply(t, a, b);
    t.Frame();
    std::vector<RectTransform*> shown;
    for (const char* name : c.shown) shown.push_back(t.group.GetObject().Find(name)->GetComponent<RectTransform>());
    t.ExpectStacked(shown, c.heights, 10, std::vector<float>(shown.size(), 270));
  }
  // A frame without a change leaves a child's place alone, even one moved by hand.
  Stack t;
  RectTransform& a = t.Child("A", 10, 40);
  t.Frame();
  a.anchoredPosition.x = 99;
  t.Frame();
  EXPECT_FLOAT_EQ(a.anchoredPosition.x, 99);
}

// A group inside a group: the inner one's height is the outer one's child height, right in the same frame.
TEST_F(LayoutTest, NestedGroupsLayOutInnerFirst) {
  RectTransform& head = Child("Head", 10, 30);
  RectTransform& innerRect = Child("Inner", 10, 0);
  auto& inner = innerRect.GetObject().AddComponent<VerticalLayoutGroup>();
  inner.spacing = 2;
  RectTransform& row = Child("Row", 10, 10, &innerRect.GetObject());
  Child("Row2", 10, 10, &innerRect.GetObject());
  group.Rebuild();
  ExpectStacked({&head, &innerRect}, {30, 22}, 10, {270, 270});
  EXPECT_NEAR(row.Width(), 270, 1e-3f);

  row.sizeDelta.y = 50;
  Frame();
  EXPECT_FLOAT_EQ(innerRect.Height(), 62);
  ExpectStacked({&head, &innerRect}, {30, 62}, 10, {270, 270});
}

// ---- ContentSizeFitter ----

// The group's height is one controller's: its fitter when it has one, else its controlHeight.
TEST(ContentSizeFitter, DecidesTheHeightOfAGroupInPlaceOfControlHeight) {
  struct Case {
    const char* label;
    bool fitter;
    ContentSizeFitter::FitMode mode;
    bool fitterEnabled, controlHeight;
    float height;
  };
  using Fit = ContentSizeFitter::FitMode;
  // clang-format off
  const Case cases[] = {
      {"no fitter, controlHeight",     false, Fit::Unconstrained, true,  true,  84},
      {"no fitter, no controlHeight",  false, Fit::Unconstrained, true,  false, 10},
      {"preferred size",               true,  Fit::PreferredSize, true,  false, 84},
      {"unconstrained",                true,  Fit::Unconstrained, true,  true,  10},
      {"a disabled fitter",            true,  Fit::PreferredSize, false, true,  10},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Stack t;
    t.group.controlHeight = c.controlHeight;
    if (c.fitter) {
      auto& fitter = t.group.GetObject().AddComponent<ContentSizeFitter>();
      fitter.verticalFit = c.mode;
      fitter.SetEnabled(c.fitterEnabled);
    }
    t.Child("A", 10, 40);
    t.Child("B", 10, 20);
    t.Frame();
    EXPECT_FLOAT_EQ(RectTransform::Of(t.group.GetObject()).Height(), c.height); // 5 + 40 + 4 + 20 + 15
  }
}

// A label fitted to its text: measured at its width, again when the text or the width changes.
TEST_F(WidgetsTest, AFittedTextTakesItsTextsHeight) {
  RectTransform& rect = Box("Label", 200, 10);
  auto& text = rect.GetObject().AddComponent<Text>();
  text.fontSize = 20;
  text.text = "one two three four five six seven eight nine ten";
  rect.GetObject().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Frame();
  const float wrapped = render::TextMeasure::HeightAt(text, 200);
  EXPECT_FLOAT_EQ(rect.Height(), wrapped);
  EXPECT_GT(wrapped, render::TextMeasure::HeightAt("one", 20, 200)) << "it wraps at this width";

  rect.sizeDelta.x = 1000;
  Frame();
  EXPECT_FLOAT_EQ(rect.Height(), render::TextMeasure::HeightAt(text, 1000));
  text.text += "\nand a line more";
  Frame();
  EXPECT_FLOAT_EQ(rect.Height(), render::TextMeasure::HeightAt(text, 1000));
  text.wrap = false;
  rect.sizeDelta.x = 50;
  Frame();
  EXPECT_FLOAT_EQ(rect.Height(), render::TextMeasure::HeightAt(text, 1000)) << "two lines, unwrapped";
  // Set by hand, the height is fitted again.
  rect.sizeDelta.y = 3;
  Frame();
  EXPECT_FLOAT_EQ(rect.Height(), render::TextMeasure::HeightAt(text, 1000));
}

// A chat thread: the list [group, fitter] of bubbles [group with padding, fitter] around a fitted text.
struct Thread : Screen {
  Thread() {
    list.GetObject().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    listGroup.spacing = 10;
    listGroup.controlHeight = false;
  }

  RectTransform& Bubble(const std::string& message) {
    RectTransform& bubble = Box("Bubble" + std::to_string(list.GetObject().ChildCount()), 300, 0, &list.GetObject());
    auto& group = bubble.GetObject().AddComponent<VerticalLayoutGroup>();
    group.padding = {20, 20, 10, 10};
    bubble.GetObject().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform& label = Box("Text", 0, 0, &bubble.GetObject());
    label.GetObject().AddComponent<Text>().text = message;
    label.GetObject().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    return bubble;
  }
  static Text& Label(RectTransform& bubble) { return *bubble.GetObject().Find("Text")->GetComponent<Text>(); }
  // The label's height at the bubble's inner width, with the bubble's padding.
  static float BubbleHeight(RectTransform& bubble) { return render::TextMeasure::HeightAt(Label(bubble), 260) + 20; }
  // Each bubble below the one before it, the list as tall as they are.
  void ExpectLaidOut() {
    float top = 0;
    for (std::size_t i = 0; i < list.GetObject().ChildCount(); ++i) {
      RectTransform& bubble = *list.GetObject().Child(i)->GetComponent<RectTransform>();
      if (!bubble.GetObject().ActiveSelf()) continue;
      SCOPED_TRACE(bubble.GetObject().Name());
      EXPECT_NEAR(bubble.Height(), BubbleHeight(bubble), 1e-3f);
      EXPECT_NEAR(bubble.anchoredPosition.y, -top, 1e-3f);
      top += bubble.Height() + listGroup.spacing;
    }
    EXPECT_NEAR(list.Height(), top > 0 ? top - listGroup.spacing : 0, 1e-3f);
  }

  RectTransform& list = Box("List", 300, 0);
  VerticalLayoutGroup& listGroup = list.GetObject().AddComponent<VerticalLayoutGroup>();
};

TEST(ContentSizeFitter, AThreadLaysOutAgainOnEachChangeButNotOnAMove) {
  struct Case {
    const char* change;
    std::function<void(Thread&, RectTransform& first)> apply;
  };
  const std::vector<Case> cases = {
      {"a bubble added", [](Thread& t, RectTransform&) { t.Bubble("new"); }},
      {"a bubble destroyed", [](Thread& t, RectTransform& first) { t.scene.Destroy(first.GetObject()); }},
      {"a bubble hidden", [](Thread&, RectTransform& first) { first.GetObject().SetActive(false); }},
      {"a text retexted",
       [](Thread&, RectTransform& first) { Thread::Label(first).text = std::string(300, 'w') + " end"; }},
      {"a text resized", [](Thread&, RectTransform& first) { Thread::Label(first).fontSize = 40; }},
      {"the list narrowed", [](Thread& t, RectTransform&) { t.list.sizeDelta.x = 150; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Thread t;
    RectTransform& first = t.Bubble("Hello there, this is a message long enough to wrap in a bubble");
    t.Bubble("Hi");
    t.Frame();
    t.ExpectLaidOut();
    const float before = t.list.Height();
    c.apply(t, first);
    t.Frame();
    if (std::string(c.change) == "the list narrowed") {
      EXPECT_NEAR(Thread::Label(first).GetObject().GetComponent<RectTransform>()->Width(), 110, 1e-3f);
      continue; // heights at another width than ExpectLaidOut's
    }
    t.ExpectLaidOut();
    EXPECT_NE(t.list.Height(), before);
  }

  // A bubble tweened in from below keeps the tween's place: moving is no change.
  Thread t;
  t.Bubble("first");
  RectTransform& moving = t.Bubble("second");
  t.Frame();
  const float placed = moving.anchoredPosition.y;
  moving.anchoredPosition.y = placed - 1000;
  Tween::To(
      moving.GetObject(), [&] { return moving.anchoredPosition; }, [&](Vec2 v) { moving.anchoredPosition = v; },
      Vec2{moving.anchoredPosition.x, placed}, 0.2f);
  t.scene.RunFor(0.1);
  EXPECT_LT(moving.anchoredPosition.y, placed - 10);
  EXPECT_GT(moving.anchoredPosition.y, placed - 1000);
  t.scene.RunFor(0.1);
  EXPECT_FLOAT_EQ(moving.anchoredPosition.y, placed);
}

// The list's group and fitter off while a new bubble slides up from below; on again, it is laid out.
TEST(ContentSizeFitter, DisabledControllersLeaveTheChildrenWhereTheyAre) {
  Thread t;
  t.Bubble("first");
  t.Frame();
  const float height = t.list.Height();
  auto& fitter = *t.list.GetObject().GetComponent<ContentSizeFitter>();
  t.listGroup.SetEnabled(false);
  fitter.SetEnabled(false);
  RectTransform& next = t.Bubble("second");
  next.anchoredPosition.y = -1000;
  t.Frame();
  LayoutRebuilder::ForceRebuild(t.list);
  EXPECT_FLOAT_EQ(next.anchoredPosition.y, -1000);
  EXPECT_FLOAT_EQ(t.list.Height(), height);
  EXPECT_NEAR(next.Height(), Thread::BubbleHeight(next), 1e-3f) << "the bubble's own controllers still size it";

  t.listGroup.SetEnabled(true);
  fitter.SetEnabled(true);
  LayoutRebuilder::ForceRebuild(t.list); // at once, before the frame
  t.ExpectLaidOut();
  t.Frame();
  t.ExpectLaidOut();
}

// The pass runs after the tweens: a height tweened this frame is laid out in this frame.
TEST_F(LayoutTest, AHeightTweenedInAFrameIsLaidOutInThatFrame) {
  RectTransform& a = Child("A", 10, 40);
  RectTransform& b = Child("B", 10, 20);
  Frame();
  Tween::To(
      a.GetObject(), [&] { return a.sizeDelta.y; }, [&](float v) { a.sizeDelta.y = v; }, 100.0f, 0.2f);
  for (int i = 0; i < 12; ++i) {
    Frame();
    ExpectStacked({&a, &b}, {a.Height(), 20}, 10, {270, 270});
  }
  EXPECT_FLOAT_EQ(a.Height(), 100);
}

// ---- ScrollRect ----

TEST_F(WidgetsTest, ScrollRectPlacesTheContentByNormalizedPosition) {
  struct Case {
    const char* label;
    float viewportScale, contentHeight, set;
    float y, get; // content anchoredPosition.y, position read back
  };
  // clang-format off
  const Case cases[] = {
      {"top",            1, 1000, 1,     0,   1},
      {"bottom",         1, 1000, 0,     800, 0},
      {"a quarter",      1, 1000, 0.25f, 600, 0.25f},
      {"above 1",        1, 1000, 2,     0,   1},
      {"below 0",        1, 1000, -1,    800, 0},
      {"NaN",            1, 1000, kNaN,  800, 0},
      {"short content",  1, 150,  0,     0,   1},
      {"scaled viewport", 2, 1000, 0,    800, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RectTransform& view = Box(c.label, 300, 200);
    view.localScale = {c.viewportScale, c.viewportScale, 1};
    auto& scroll = view.GetObject().AddComponent<ScrollRect>();
    RectTransform& content = Box("Content", 300, c.contentHeight, &view.GetObject());
    content.anchoredPosition.y = 123; // wherever it was
    scroll.content = &content;
    scroll.SetVerticalNormalizedPosition(c.set);
    EXPECT_NEAR(content.anchoredPosition.y, c.y, 1e-3f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), c.get, 1e-5f);
  }
}

// A chat thread: a laid-out list scrolled to its end shows its last row at the viewport's bottom.
TEST_F(WidgetsTest, ScrollRectShowsTheEndOfALaidOutList) {
  RectTransform& frame = Box("Scroll", 300, 400);
  auto& scroll = frame.GetObject().AddComponent<ScrollRect>();
  RectTransform& view = Box("Viewport", 300, 200, &frame.GetObject());
  scroll.viewport = &view;
  RectTransform& list = Box("List", 300, 0, &view.GetObject());
  auto& layout = list.GetObject().AddComponent<VerticalLayoutGroup>();
  scroll.content = &list;
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
  RectTransform* last = nullptr;
  for (int i = 0; i < 10; ++i) last = &Box("Row" + std::to_string(i), 300, 45, &list.GetObject());
  layout.Rebuild();
  scroll.SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(last->WorldRect().y, view.WorldRect().y, 1e-3f);
  EXPECT_NEAR(list.anchoredPosition.y, 250, 1e-3f);
  scroll.SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(list.WorldRect().y + list.WorldRect().height, view.WorldRect().y + view.WorldRect().height, 1e-3f);
  // Without content nothing moves and nothing breaks.
  scroll.content = nullptr;
  scroll.SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
}

// A 300 x 200 viewport over a 1000-high list, shown from its top.
struct Scrolled : Screen {
  Scrolled() {
    scroll.content = &content;
    scroll.SetVerticalNormalizedPosition(1);
  }
  RectTransform& view = Box("Scroll", 300, 200);
  ScrollRect& scroll = view.GetObject().AddComponent<ScrollRect>();
  RectTransform& content = Box("Content", 300, 1000, &view.GetObject());
};

// Scrolling to the end as a tween, through the position's getter and setter.
TEST(ScrollRect, TweensToTheBottomThroughItsPosition) {
  Scrolled t;
  Ref<ScrollRect> ref(&t.scroll);
  TweenHandle tween = Tween::To(
      t.scroll.GetObject(), [ref] { return ref ? ref->verticalNormalizedPosition() : 0.0f; },
      [ref](float v) {
        if (ref) ref->SetVerticalNormalizedPosition(v);
      },
      0.0f, 0.2f);
  t.scene.RunFor(0.1);
  const float halfway = t.scroll.verticalNormalizedPosition();
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 0.5f) << "out-quad: past the middle at half time";
  t.scene.RunFor(0.1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FLOAT_EQ(t.scroll.verticalNormalizedPosition(), 0);
  EXPECT_NEAR(t.content.anchoredPosition.y, 800, 1e-3f);
}

// Disabled, it leaves the content to whoever moves it; enabled again it scrolls.
TEST(ScrollRect, ADisabledScrollRectLeavesTheContentAlone) {
  Scrolled t;
  t.scroll.SetEnabled(false);
  t.content.anchoredPosition.y = 300; // moved by the screen
  t.scroll.SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(t.content.anchoredPosition.y, 300);
  EXPECT_NEAR(t.scroll.verticalNormalizedPosition(), 1 - 300.0f / 800, 1e-5f) << "it still reads";
  TweenHandle tween = Tween::To(
      t.scroll.GetObject(), [&] { return t.scroll.verticalNormalizedPosition(); },
      [&](float v) { t.scroll.SetVerticalNormalizedPosition(v); }, 0.0f, 0.2f);
  t.scene.RunFor(0.1);
  EXPECT_FLOAT_EQ(t.content.anchoredPosition.y, 300);
  t.scroll.SetEnabled(true);
  t.scene.RunFor(0.1);
  EXPECT_NEAR(t.content.anchoredPosition.y, 800, 1e-3f);
}

} // namespace
