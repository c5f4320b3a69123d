// The typed text of the play screens' bubbles and the tap-to-continue hint, on virtual time.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/LocalizationManager.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/TapAnimation.h"
#include "player/TextTypewriterEffect.h"

using namespace engine;
using fk::Config;
using fk::TapAnimation;
using fk::TypeWriter::TextTypewriterEffect;

namespace {

constexpr double kFrame = 1.0 / 60;
// Absorbs the rounding of times built up from steps of 1/60 s, which may land just below the
// moment they stand for.
constexpr double kTimeTolerance = 1e-6;

// A typed label on a canvas, with the typewriter switched on; every
// PrintCompleted is written down with its time.
class TypewriterTest : public ::testing::Test {
protected:
  TypewriterTest() { canvas.AddComponent<ui::Canvas>(); }

  // Without a label the member label keeps its old value, so a caller that makes several typers
  // has to reset it itself.
  TextTypewriterEffect& Make(bool withLabel = true) {
    Object& line = scene.CreateObject("Line", &canvas);
    if (withLabel) {
      label = &line.AddComponent<ui::Text>();
      label->text = "designed";
    }
    TextTypewriterEffect& typer = line.AddComponent<TextTypewriterEffect>();
    // The listener is attached before any text can be typed, so a completion raised inside
    // TypeText is caught too.
    typer.PrintCompleted.Add([this] { completions.push_back(scene.Time()); });
    return typer;
  }
  // Made and through its first frame.
  TextTypewriterEffect& MakeReady() {
    // A typer gets ready in its first frame, so tests that type at once start from here; those
    // about the time before it use Make.
    TextTypewriterEffect& typer = Make();
    scene.Tick(kFrame);
    EXPECT_TRUE(typer.IsReady());
    return typer;
  }

  App app;
  // Switched on for the whole test; UnreadyNeverTypes lays its own override over this one.
  std::optional<Config::ScopedOverride> enabled{std::in_place, "gamePlay-textTyperEnabled", "true"};
  // The canvas below is created from the scene, so the scene has to be declared first.
  Scene scene;
  Object& canvas = scene.CreateObject("Canvas");
  ui::Text* label = nullptr;
  std::vector<double> completions;
};

// Every frame of a print: the label shows what the units printed so far make, a
// character outside the BMP whole at its second unit, and the text is complete
// one interval after its last unit.
TEST_F(TypewriterTest, PrintsOneUnitPerIntervalAndCompletesAfterTheWholeSpeed) {
  struct Case {
    const char* label;
    std::string text;
    // The time for the whole text, not for one character: the interval is this divided by the
    // number of units, as 0.5 / 10 = 0.05 or 0.9 / 9 = 0.1.
    const char* speed;
    float interval;
    // Entry k is the label once unit k is out, counted from 0, and the size is the number of units
    // the test expects.
    std::vector<std::string> shownAfterUnit; // one per UTF-16 unit
  };
  const std::string emoji = "\xF0\x9F\x98\x80"; // U+1F600, two units
  const std::string replacement = "\xEF\xBF\xBD";
  // An emoji takes two entries, and the first repeats the text before it because half a pair shows
  // nothing. The ill-formed text is written as two literals: in one, the b would be read as a
  // further hex digit of \xFF.
  const Case cases[] = {
      {"ten characters",
       "0123456789",
       "0.5",
       0.05f,
       {"0", "01", "012", "0123", "01234", "012345", "0123456", "01234567", "012345678", "0123456789"}},
      {"markup is printed character by character",
       "<b>hi</b>",
       "0.9",
       0.1f,
       {"<", "<b", "<b>", "<b>h", "<b>hi", "<b>hi<", "<b>hi</", "<b>hi</b", "<b>hi</b>"}},
      {"a surrogate pair appears whole at its second unit",
       "a" + emoji + "b",
       "0.4",
       0.1f,
       {"a", "a", "a" + emoji, "a" + emoji + "b"}},
      {"two pairs in a row", emoji + emoji, "0.4", 0.1f, {"", emoji, emoji, emoji + emoji}},
      {"an ill-formed byte is printed as U+FFFD",
       "a\xFF"
       "b",
       "0.3",
       0.1f,
       {"a", "a" + replacement, "a" + replacement + "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Set before the typer is made and kept to the end of the case, so the typer sees this speed
    // throughout.
    Config::ScopedOverride speed("gamePlay-typingSpeed", c.speed);
    completions.clear();
    TextTypewriterEffect& typer = MakeReady();
    EXPECT_EQ(label->text, "") << "the label is cleared when it gets ready";

    // Taken after the frame that made the typer ready, so elapsed time counts from TypeText alone.
    const double start = scene.Time();
    typer.TypeText(c.text);
    const int units = static_cast<int>(c.shownAfterUnit.size());
    EXPECT_NEAR(typer.interval, c.interval, 1e-6);
    EXPECT_NEAR(typer.GetTimeToPrint(), typer.speed, 1e-6);
    EXPECT_EQ(label->text, c.shownAfterUnit[0]) << "the first unit is shown at once";

    // The last unit is due one interval earlier than this: ten units at 0.05 s end with the last
    // character at 0.45 s and complete at 0.5 s.
    const double total = units * static_cast<double>(c.interval);
    // The 0.3 s beyond the end would show a second completion or a label that changes afterwards.
    while (scene.Time() - start < total + 0.3) {
      const double elapsed = scene.Time() - start;
      // After three frames of the first case, 0.050001 / 0.05 is just over 1 and gives unit 1;
      // without the tolerance a sum slightly under 0.05 would give 0. The minimum holds the last
      // unit through the time after the print.
      const int unit = std::min(units - 1, static_cast<int>(std::floor((elapsed + kTimeTolerance) / c.interval)));
      SCOPED_TRACE(elapsed);
      EXPECT_EQ(typer.n, unit);
      EXPECT_EQ(label->text, c.shownAfterUnit[unit]);
      EXPECT_EQ(typer.t1, c.shownAfterUnit[unit]);
      EXPECT_EQ(ToUtf8Valid(label->text), label->text) << "never half a character";
      // Nothing is raised while the last unit waits out its interval, and exactly one completion
      // stands from the total on.
      EXPECT_EQ(completions.size(), elapsed + kTimeTolerance < total ? 0u : 1u);
      scene.Tick(kFrame);
    }
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_NEAR(completions[0] - start, total, kTimeTolerance);
    EXPECT_EQ(label->text, c.shownAfterUnit.back());
    // The next case makes its own line and label, so this one is removed with its typer.
    scene.Destroy(typer.GetObject());
  }
}

TEST_F(TypewriterTest, TheDefaultSpeedPrintsTenCharactersInHalfASecond) {
  TextTypewriterEffect& typer = MakeReady();
  const double start = scene.Time();
  typer.TypeText("0123456789");
  EXPECT_NEAR(typer.GetTimeToPrint(), 0.5, 1e-6);
  // The tenth character is due at 9 x 0.05 = 0.45 s, so the text is whole here while the
  // completion is still one interval away.
  scene.RunFor(0.45);
  EXPECT_EQ(label->text, "0123456789");
  EXPECT_TRUE(completions.empty());
  scene.RunFor(0.05);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_NEAR(completions[0] - start, 0.5, kTimeTolerance);
}

TEST_F(TypewriterTest, AnEmptyTextCompletesAtOnceAndOnlyOnce) {
  TextTypewriterEffect& typer = MakeReady();
  // The completion comes before TypeText returns, with no frame run in between, so a listener must
  // be attached by then.
  typer.TypeText("");
  EXPECT_EQ(completions.size(), 1u) << "at the routine's first run";
  EXPECT_EQ(typer.interval, 0);
  EXPECT_EQ(typer.GetTimeToPrint(), 0);
  scene.RunFor(1);
  EXPECT_EQ(completions.size(), 1u);
  EXPECT_EQ(label->text, "");
  // No unit was printed, so the index stays at its idle value, the same one a disabled or unready
  // typer has.
  EXPECT_EQ(typer.n, -1);
}

TEST_F(TypewriterTest, SkipShowsTheWholeTextAndCompletesOnce) {
  TextTypewriterEffect& typer = MakeReady();
  typer.TypeText("0123456789");
  // Four intervals of 0.05 s: units 0 to 4 are out, which makes five characters.
  scene.RunFor(0.2);
  ASSERT_EQ(label->text, "01234");
  // Skip completes inside the call; the second that follows runs past 0.5 s, when the print would
  // have ended by itself.
  typer.Skip();
  EXPECT_EQ(label->text, "0123456789");
  EXPECT_EQ(typer.t1, "0123456789");
  EXPECT_EQ(completions.size(), 1u);
  scene.RunFor(1);
  EXPECT_EQ(completions.size(), 1u) << "the routine raises nothing more";
  EXPECT_EQ(label->text, "0123456789");
}

TEST_F(TypewriterTest, ANewTextInterruptsThePrintWithoutCompletingIt) {
  TextTypewriterEffect& typer = MakeReady();
  typer.TypeText("0123456789");
  scene.RunFor(0.2);
  // Two characters share the default 0.5 s, so x shows at once, y after 0.25 s and the completion
  // comes 0.5 s after this moment. The first print would have completed 0.3 s after it, well
  // within the second run below.
  const double restart = scene.Time();
  typer.TypeText("xy");
  EXPECT_EQ(label->text, "x");
  EXPECT_EQ(typer.n, 0);
  EXPECT_TRUE(completions.empty());
  scene.RunFor(1);
  EXPECT_EQ(label->text, "xy") << "nothing of the first text comes back";
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_NEAR(completions[0] - restart, 0.5, kTimeTolerance);
}

// Created disabled, the component has not had its first frame: the print waits
// for it frame by frame and then runs its whole course.
TEST_F(TypewriterTest, TypeTextBeforeReadyWaitsForIt) {
  TextTypewriterEffect& typer = Make();
  // Disabled before any frame has run, which is why this test uses Make and not MakeReady.
  typer.SetEnabled(false);
  typer.TypeText("abcde");
  scene.RunFor(1);
  EXPECT_FALSE(typer.IsReady());
  // The designed text is still there: clearing belongs to getting ready, not to TypeText.
  EXPECT_EQ(label->text, "designed");
  EXPECT_FALSE(typer.t1.has_value());
  EXPECT_TRUE(completions.empty());

  typer.SetEnabled(true);
  scene.Tick(kFrame);
  EXPECT_TRUE(typer.IsReady());
  EXPECT_EQ(label->text, "a") << "the first unit at the end of the frame it became ready";
  // The print counts from the frame that made the typer ready, not from TypeText a second earlier:
  // five characters at 0.1 s, the last at 0.4 s, completion at 0.5 s.
  const double start = scene.Time();
  scene.RunFor(0.5);
  EXPECT_EQ(label->text, "abcde");
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_NEAR(completions[0] - start, 0.5, kTimeTolerance);
}

// Unready, the component never types and Skip does nothing.
TEST_F(TypewriterTest, UnreadyNeverTypes) {
  struct Case {
    const char* label;
    const char* setting;
    bool withLabel;
    // The two causes differ here: with the setting off the component ends up disabled, while a
    // missing label leaves it enabled and logs a message.
    bool enabledAfterStart;
    const char* logged;
  };
  const Case cases[] = {
      {"the setting off", "false", true, false, nullptr},
      {"no label", "true", false, true, "This object does not contain text component!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Config::ScopedOverride setting("gamePlay-textTyperEnabled", c.setting);
    completions.clear();
    // The second case makes no label, so without this the checks below would follow the pointer to
    // the one destroyed with the first case.
    label = nullptr;
    // Opened before the typer is made, so a message from its making or its first frame is caught.
    LogCapture log;
    TextTypewriterEffect& typer = Make(c.withLabel);
    scene.Tick(kFrame);
    EXPECT_FALSE(typer.IsReady());
    EXPECT_EQ(typer.Enabled(), c.enabledAfterStart);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
    if (label) {
      EXPECT_EQ(label->text, "designed") << "a label is cleared only when it is typed into";
    }

    typer.TypeText("hello");
    scene.RunFor(2);
    // Skip comes after a TypeText that had two seconds to start, so it must not show or complete
    // the waiting text either.
    typer.Skip();
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(typer.n, -1);
    EXPECT_FALSE(typer.t1.has_value());
    if (label) {
      EXPECT_EQ(label->text, "designed");
    }
    scene.Destroy(typer.GetObject());
  }
}

TEST_F(TypewriterTest, TheLayoutsLabelIsUsedBeforeTheObjectsOwn) {
  Object& bubble = scene.CreateObject("Bubble", &canvas);
  ui::Text& own = bubble.AddComponent<ui::Text>();
  own.text = "own";
  ui::Text& other = scene.CreateObject("Label", &bubble).AddComponent<ui::Text>();
  TextTypewriterEffect& typer = bubble.AddComponent<TextTypewriterEffect>();
  // Assigned before the first frame, in which the typer gets ready and clears its label.
  typer.textComponent = &other;
  scene.Tick(kFrame);
  typer.TypeText("hi");
  scene.RunFor(1);
  EXPECT_EQ(other.text, "hi");
  // Neither typed into nor cleared, so the typer left the object's own label alone altogether.
  EXPECT_EQ(own.text, "own");
}

// Disabling the component or its object stops the print and forgets how far it
// got; its delayed calls go with it. Enabled again, it stays idle.
TEST_F(TypewriterTest, DisablingMidPrintResetsIt) {
  struct Case {
    const char* label;
    // The flag is true to switch off and false to switch on again, so one function serves both
    // halves of a case.
    void (*disable)(TextTypewriterEffect&, bool);
  };
  const Case cases[] = {
      {"the component", [](TextTypewriterEffect& t, bool off) { t.SetEnabled(!off); }},
      {"its object", [](TextTypewriterEffect& t, bool off) { t.GetObject().SetActive(!off); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    completions.clear();
    TextTypewriterEffect& typer = MakeReady();
    typer.TypeText("0123456789");
    bool delayedCallRan = false;
    // Due at 0.5 s, the same time as the print's completion, and both are cut off at 0.2 s.
    typer.Invoke("Later", 0.5, [&] { delayedCallRan = true; });
    scene.RunFor(0.2);
    ASSERT_EQ(typer.n, 4);

    c.disable(typer, true);
    EXPECT_FALSE(typer.t1.has_value());
    EXPECT_EQ(typer.n, -1);
    // Enabled again before either was due, so a print or a delayed call that had merely been
    // paused or kept would show up in the next second.
    c.disable(typer, false);
    scene.RunFor(1);
    EXPECT_FALSE(delayedCallRan);
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(typer.n, -1);
    EXPECT_EQ(label->text, "01234") << "the label keeps what it showed";
    scene.Destroy(typer.GetObject());
  }
}

// The hint under a canvas, with a French dictionary loaded.
class TapHintTest : public ::testing::Test {
protected:
  // Returns a value so that it can run as a member initializer, between the canvas and the hint.
  static bool LoadFrench() {
    fk::LocalizationManager::Instance().localTextDictionary =
        fk::LocalizationManager::Dictionary{{"TAP_TO_CONTINUE", "Touchez pour continuer"}};
    return true;
  }
  static Object& MakeCanvas(Scene& scene) {
    Object& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    return canvas;
  }
  float HandAlpha() const { return hint.handMe->color.a; }
  // The object that carries the pulse's tweens, which the tests count to see whether a sequence is
  // left running.
  Object& Hand() const { return hint.handMe->GetObject(); }

  App app;
  Scene scene;
  Object& canvas = MakeCanvas(scene);
  const bool french = LoadFrench(); // before the hint: it reads its text when it is made
  TapAnimation& hint = TapAnimation::Create(scene, canvas);
};

TEST_F(TapHintTest, StartsHiddenAndTheLatestIsTheInstance) {
  ASSERT_TRUE(hint.handMe && hint.handText);
  EXPECT_EQ(TapAnimation::instance(), &hint);
  EXPECT_FALSE(hint.IsShown());
  EXPECT_FALSE(hint.handText->GetObject().ActiveSelf());

  TapAnimation& second = TapAnimation::Create(scene, canvas);
  EXPECT_EQ(TapAnimation::instance(), &second);
  // Destroying the latest hint clears the instance; it does not fall back to the first one, which
  // still exists.
  scene.Destroy(second.GetObject());
  EXPECT_EQ(TapAnimation::instance(), nullptr);
}

TEST_F(TapHintTest, ShowsTheLocalisedTextInCapitalsAndHides) {
  hint.EnableDisableObject(true);
  EXPECT_TRUE(hint.IsShown());
  EXPECT_TRUE(hint.handText->GetObject().ActiveSelf());
  EXPECT_EQ(hint.handText->text, "TOUCHEZ POUR CONTINUER");
  // Showing sets the hand transparent at once, before any frame, so the pulse has a known start.
  EXPECT_EQ(hint.handMe->color, TapAnimation::STARTING_INVISIBLE);
  // Half a second is inside the 0.7 s fade in, so the hide below has to stop a running sequence.
  scene.RunFor(0.5);
  EXPECT_TRUE(hint.mySequence.IsActive());

  hint.EnableDisableObject(false);
  EXPECT_FALSE(hint.IsShown());
  EXPECT_FALSE(hint.handText->GetObject().ActiveSelf());
  EXPECT_FALSE(hint.mySequence.IsActive());
  EXPECT_EQ(Tween::ActiveCount(Hand()), 0);
}

// The hand's alpha along two loops: in-quad up for 0.7 s, 0.2 s at full, out-quad
// down for 0.7 s, again from transparent. The text stays fully visible and nothing moves.
TEST_F(TapHintTest, OnlyTheHandPulsesInLoopsOfOnePointSixSeconds) {
  struct Sample {
    // Frames are counted from the showing, not from the previous sample.
    int frame; // after the hint was shown, at 60 frames a second
    float alpha;
  };
  const Sample samples[] = {
      {21, 0.25f},      // 0.35 s: (0.5)^2
      {42, 1},          // 0.7 s: full
      {48, 1},          // 0.8 s: the pause
      {54, 1},          // 0.9 s: the fade out begins
      {75, 0.25f},      // 1.25 s: 1 - (1 - (1 - 0.5)^2)
      {96, 0},          // 1.6 s: the end of the first loop
      {96 + 21, 0.25f}, // the second loop starts from transparent
      {96 + 42 + 6, 1}, // its pause
      {96 + 75, 0.25f}, // its fade out
  };
  ui::RectTransform& handRect = ui::RectTransform::Of(Hand());
  // Read before the hint is shown, so a move made by the showing itself would be noticed as well.
  const Vec2 handPosition = handRect.anchoredPosition;
  hint.EnableDisableObject(true);
  EXPECT_EQ(HandAlpha(), 0);
  int frame = 0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.frame);
    // Runs just the frames since the last sample: from 21 to 42 that is 21 more.
    scene.RunFrames(s.frame - frame);
    frame = s.frame;
    EXPECT_NEAR(HandAlpha(), s.alpha, 1e-3);
    EXPECT_EQ(hint.handText->color.a, 1);
    EXPECT_EQ(handRect.anchoredPosition, handPosition);
  }
  EXPECT_EQ(hint.rectHand1.Get(), &handRect);
}

// Shown again while it pulses, the hint restarts the pulse: one sequence runs,
// from transparent, on the new timeline.
TEST_F(TapHintTest, ShownTwiceRunsOnePulse) {
  struct Case {
    const char* label;
    void (*again)(TapAnimation&);
  };
  const Case cases[] = {
      {"EnableDisableObject", [](TapAnimation& h) { h.EnableDisableObject(true); }},
      {"StartAnim", [](TapAnimation& h) { h.StartAnim(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    hint.EnableDisableObject(true);
    scene.RunFrames(30); // 0.5 s: alpha about 0.51
    // The number of tweens one pulse takes, measured and not assumed; a second pulse beside the
    // first would raise it.
    const int onePulse = Tween::ActiveCount(Hand());
    ASSERT_GT(onePulse, 0);
    c.again(hint);
    EXPECT_EQ(HandAlpha(), 0);
    // Had the old pulse gone on, it would be at frame 51, or 0.85 s, in its pause with alpha 1;
    // the new one is at 0.35 s with 0.25.
    scene.RunFrames(21);
    EXPECT_EQ(Tween::ActiveCount(Hand()), onePulse);
    EXPECT_NEAR(HandAlpha(), 0.25f, 1e-3);
    // 21 + 54 = 75 frames, or 1.25 s: halfway down. The old timeline would be 0.15 s into its
    // second loop, at about 0.05.
    scene.RunFrames(54);
    EXPECT_NEAR(HandAlpha(), 0.25f, 1e-3) << "fading out on the new timeline";
    // Both cases share one hint, so it is hidden again for the next.
    hint.EnableDisableObject(false);
  }
}

} // namespace
