/*
 * Checks the page slides, the pulse, the breathing glow and the loading dots by stepping a scene's
 * clock by hand and reading object state at chosen moments. The fixture supplies an app, a scene
 * and a canvas; a test builds its rectangles under the canvas, starts an animation and lets
 * RunUntil advance to a time counted from a noted start. The clock only moves forward, so the
 * sample times in a table must ascend. AnimationUtils keeps its state in statics shared by the
 * whole binary, which is why the fixture resets its running flag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/AlphaAnimation.h"
#include "ui/AnimationUtils.h"
#include "ui/LoadingAnimation.h"
#include "ui/ScaleAnimation.h"

using namespace engine;
using namespace engine::ui;
using fk::AlphaAnimation;
using fk::AnimationUtils;
using fk::LoadingAnimation;
using fk::ScaleAnimation;

namespace {

// Absolute tolerance: wide enough for float rounding, yet well below the smallest difference the
// samples must resolve, the 0.005 between a scale of 0.995 and 1.
constexpr float kTolerance = 1e-3f;

// A 1080 x 1920 screen with one canvas.
class AnimationHelpersTest : public ::testing::Test {
protected:
  AnimationHelpersTest() {
    app.Headless()->screenWidth = 1080;
    app.Headless()->screenHeight = 1920;
    canvas.AddComponent<Canvas>();
    // The flag is static and outlives the fixture; without the reset, a slide cut short by a
    // failing test would still count as running in the next one.
    AnimationUtils::isAnimating = false;
  }

  RectTransform& Make(const std::string& name, Object& parent, Vec2 size = {100, 100}) {
    RectTransform& rt = RectTransform::Of(scene.CreateObject(name, &parent));
    rt.sizeDelta = size;
    return rt;
  }

  // Shows the object and runs the frame of its first showing; returns that frame's time.
  double Show(Object& object) {
    // The tick is what lets components of a newly shown object start, so times counted from the
    // returned value are measured from the end of that first frame.
    object.SetActive(true);
    scene.Tick(1.0 / 60);
    return scene.Time();
  }

  // Frames of at most 1/60 s up to `seconds` after `start`, landing on it.
  void RunUntil(double start, double seconds) {
    // The last step is shortened to land on the target: from 0.3 to 0.302 s it is a single tick of
    // 0.002 s. The 1e-9 slack keeps a rounding remainder from causing one more, nearly empty tick.
    // A target already passed runs no frame.
    const double target = start + seconds;
    while (scene.Time() < target - 1e-9) scene.Tick(std::min(1.0 / 60, target - scene.Time()));
  }

  // Declaration order matters: the canvas is created from the scene, and the app is built before
  // the scene and destroyed after it.
  App app;
  Scene scene;
  Object& canvas = scene.CreateObject("Canvas");
};

} // namespace

// Two pages laid out anywhere on the canvas are registered over a full-screen
// "Pages" parent, then slide; the table gives each slide's end positions.
TEST_F(AnimationHelpersTest, PagesSlideSidewaysOverTheirParent) {
  using Move = void (*)(RectTransform&, RectTransform&);
  struct Case {
    const char* label;
    Move move;
    // Final anchored positions of the page sliding out and of the one sliding in. One page is the
    // screen's width, so "next" pushes the old page to x -1080 and "previous" to x 1080.
    Vec2 hideEnd;
    Vec2 showEnd;
  };
  // Before each slide the pages sit at y 30 (toHide) and 40 (toShow): the X forms keep it.
  const Case cases[] = {
      {"MoveNext", AnimationUtils::MoveNext, {-1080, 0}, {0, 0}},
      {"MovePrevious", AnimationUtils::MovePrevious, {1080, 0}, {0, 0}},
      {"MoveNextX", AnimationUtils::MoveNextX, {-1080, 30}, {0, 40}},
      {"MovePreviousX", AnimationUtils::MovePreviousX, {1080, 30}, {0, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RectTransform& pages = Make("Pages", canvas);
    // Anchors at opposite corners with no extra size stretch the parent over the whole canvas,
    // 1080 x 1920.
    pages.anchorMin = {0, 0};
    pages.anchorMax = {1, 1};
    pages.sizeDelta = {0, 0};
    RectTransform& first = Make("First", canvas);
    first.anchoredPosition = {200, -300};
    RectTransform& second = Make("Second", canvas, {10, 20});
    // Anchors, pivot and size all differ from First's, so equal sizes afterwards show that the
    // result does not depend on how a page was laid out before.
    second.anchorMin = second.anchorMax = second.pivot = {0, 0};
    second.anchoredPosition = {-50, 70};

    AnimationUtils::SetRectTransform({&first, &second}, pages);
    for (RectTransform* page : {&first, &second}) {
      EXPECT_EQ(page->GetObject().Parent(), &pages.GetObject());
      const Rect r = page->WorldRect();
      EXPECT_NEAR(r.width, 1080, kTolerance);
      EXPECT_NEAR(r.height, 1920, kTolerance);
      if (page == &second) { // placed on the parent's position, then moved under it in place
        EXPECT_NEAR(r.x, 0, kTolerance);
        EXPECT_NEAR(r.y, 0, kTolerance);
      }
    }
    EXPECT_EQ(first.anchoredPosition, (Vec2{0, 0}));
    EXPECT_EQ(AnimationUtils::screenSize, (Vec2{1080, 1920}));
    EXPECT_EQ(AnimationUtils::leftPossition, (Vec2{-1080, 0}));
    EXPECT_EQ(AnimationUtils::rightPosition, (Vec2{1080, 0}));
    AnimationUtils::SetRectTransform({}, pages);
    EXPECT_EQ(AnimationUtils::screenSize, (Vec2{1080, 1920})) << "an empty list changes nothing";

    // Two different non-zero heights tell the forms apart: MoveNext must bring both to 0, while
    // MoveNextX must leave 30 and 40 alone.
    first.anchoredPosition = {0, 30};
    second.anchoredPosition = {0, 40};
    second.GetObject().SetActive(false);
    const double start = scene.Time();
    c.move(first, second);
    EXPECT_FALSE(AnimationUtils::IsAnimating()) << "the slide starts with the next frame";
    scene.Tick(1.0 / 60);
    EXPECT_TRUE(AnimationUtils::IsAnimating());
    EXPECT_TRUE(second.GetObject().ActiveSelf()) << "shown as the slide starts";
    RunUntil(start, 0.15);
    EXPECT_TRUE(AnimationUtils::IsAnimating());
    // Halfway through, the page must have left its place but not arrived. The bounds are loose so
    // that they do not fix the easing curve, and the absolute value serves both directions.
    EXPECT_GT(std::abs(first.anchoredPosition.x), 100.0f);
    EXPECT_LT(std::abs(first.anchoredPosition.x), 1080.0f);
    RunUntil(start, 0.3);
    EXPECT_FALSE(AnimationUtils::IsAnimating()) << "over when the slide-out ends";
    EXPECT_FALSE(first.GetObject().ActiveSelf());
    // The flag is checked at 0.3 s but the positions 2 ms later, so the pages need not have landed
    // in the very frame that clears it.
    RunUntil(start, 0.302);
    EXPECT_NEAR(first.anchoredPosition.x, c.hideEnd.x, kTolerance);
    EXPECT_NEAR(first.anchoredPosition.y, c.hideEnd.y, kTolerance);
    EXPECT_NEAR(second.anchoredPosition.x, c.showEnd.x, kTolerance);
    EXPECT_NEAR(second.anchoredPosition.y, c.showEnd.y, kTolerance);
    EXPECT_TRUE(second.GetObject().ActiveSelf());
    // Both pages were moved under this parent, so they go with it and the next case starts from an
    // empty canvas.
    scene.Destroy(pages.GetObject());
  }
}

// The pulse, sampled at multiples of its duration d: the object dips to 0.99
// and back over 1.5 d, the halo grows to ScaleVector (2, 2) and fades from 0.5 d
// on, then everything rests until 2.5 d and the cycle starts over.
TEST_F(AnimationHelpersTest, ScaleAnimationPulsesEveryTwoAndAHalfDurations) {
  struct Sample {
    double at; // in durations from the start
    float objectScale;
    float haloAlpha;
    float haloScale;
  };
  // The cycle is 2.5 d long, so 2.75, 3.5 and 5.25 repeat phases 0.25, 1.0 and 0.25. At 1.0 the
  // object is halfway back from 0.99 (0.995), and the halo halfway through its change from 0.5 d
  // to 1.5 d: alpha 0.5, scale 1.5.
  const Sample samples[] = {
      {0.25, 0.995f, 1, 1}, {0.5, 0.99f, 1, 1},        {1.0, 0.995f, 0.5f, 1.5f}, {2.0, 1, 0, 2},
      {2.75, 0.995f, 1, 1}, {3.5, 0.995f, 0.5f, 1.5f}, {5.25, 0.995f, 1, 1},
  };
  // Two durations show that every phase scales with the setting: the sample at 0.25 d is read at
  // 0.25 s, then at 0.5 s.
  for (float duration : {1.0f, 2.0f}) {
    SCOPED_TRACE("duration " + std::to_string(duration));
    RectTransform& bubble = Make("Bubble", canvas);
    bubble.GetObject().AddComponent<Image>();
    auto& halo = Make("Halo", bubble.GetObject()).GetObject().AddComponent<Image>();
    auto& pulse = bubble.GetObject().AddComponent<ScaleAnimation>();
    pulse.shadowImage = &halo;
    pulse.duration = duration;
    pulse.ScaleVector = {2, 2};
    pulse.PlayAnimationOnStart = false;
    // Gets the object's first frame over with; automatic start is off by then, so the pulse begins
    // only at the explicit call below.
    scene.Tick(1.0 / 60);

    pulse.StopAnimation(); // nothing to stop
    EXPECT_EQ(bubble.localScale, (Vec3{1, 1, 1}));
    const double start = scene.Time();
    pulse.StartAnimation();
    pulse.StartAnimation(); // a pulse runs: no second one
    for (const Sample& s : samples) {
      SCOPED_TRACE("at " + std::to_string(s.at) + " d");
      RunUntil(start, s.at * duration);
      EXPECT_NEAR(bubble.localScale.x, s.objectScale, kTolerance);
      EXPECT_NEAR(halo.color.a, s.haloAlpha, kTolerance);
      Vec3 haloScale = halo.GetRectTransform()->localScale;
      EXPECT_NEAR(haloScale.x, s.haloScale, kTolerance);
      EXPECT_NEAR(haloScale.z, 1, kTolerance);
    }

    // Stopped where it stands; the single pulse was the one stopped.
    pulse.StopAnimation();
    // The halo is what proves the stop. At 6 d a running pulse would be 1 d into its third cycle,
    // where the object is at 0.995 again, but the halo's alpha would have dropped from 1 to 0.5.
    const float alpha = halo.color.a;
    RunUntil(start, 6.0 * duration);
    EXPECT_NEAR(bubble.localScale.x, 0.995f, kTolerance);
    EXPECT_EQ(halo.color.a, alpha);
    pulse.StartAnimation();
    EXPECT_TRUE(pulse.sequence.IsActive()) << "startable again once stopped";
    scene.Destroy(bubble.GetObject());
  }
}

TEST_F(AnimationHelpersTest, ScaleAnimationStartsByItselfWhenFirstShownIfAsked) {
  for (bool playOnStart : {true, false}) {
    SCOPED_TRACE(playOnStart);
    Object& bubble = Make("Bubble", canvas).GetObject();
    // Hidden before the component is added, so the later SetActive(true) is its first showing and
    // the option can still be set in between.
    bubble.SetActive(false);
    auto& pulse = bubble.AddComponent<ScaleAnimation>();
    pulse.PlayAnimationOnStart = playOnStart;
    scene.RunFor(1);
    EXPECT_FALSE(pulse.sequence.IsActive()) << "not before it is shown";
    bubble.SetActive(true);
    scene.RunFor(0.25);
    EXPECT_EQ(pulse.sequence.IsActive(), playOnStart);
    EXPECT_EQ(RectTransform::Of(bubble).localScale.x < 1, playOnStart);
    scene.Destroy(bubble);
  }
}

// Alpha breathes 0.25 → 1 → 0.25 over 1.75 s halves from the first showing; a
// disable stops it where it stands for good.
TEST_F(AnimationHelpersTest, AlphaAnimationBreathesUntilDisabled) {
  Object& glow = Make("Glow", canvas).GetObject();
  auto& image = glow.AddComponent<Image>();
  glow.SetActive(false);
  glow.AddComponent<AlphaAnimation>();
  scene.RunFor(1);
  EXPECT_EQ(image.color.a, 1) << "untouched before it is shown";

  const double start = Show(glow);
  struct Sample {
    double at;
    float alpha;
  };
  // The change is eased, not linear: halfway through the first half, at 0.875 s, three quarters of
  // the way is done, 0.25 + 0.75 x 0.75 = 0.8125, where a linear change would give 0.625.
  const Sample samples[] = {{0, 0.25f}, {0.875, 0.8125f}, {1.75, 1}, {3.5, 0.25f}, {5.25, 1}, {7.0, 0.25f}};
  for (const Sample& s : samples) {
    RunUntil(start, s.at);
    EXPECT_NEAR(image.color.a, s.alpha, kTolerance) << "at " << s.at << " s";
  }
  // A whole breath takes 3.5 s, so 7.5 s is 0.5 s into the third. Stopping in mid-rise makes a
  // jump to either end visible.
  RunUntil(start, 7.5);
  glow.SetActive(false);
  const float stoppedAt = image.color.a;
  EXPECT_GT(stoppedAt, 0.25f);
  EXPECT_LT(stoppedAt, 1);
  glow.SetActive(true);
  scene.RunFor(2);
  EXPECT_EQ(image.color.a, stoppedAt) << "not started again";
}

TEST_F(AnimationHelpersTest, LoadingAnimationShowsItsDotsOneAfterTheOther) {
  Object& loader = Make("Loader", canvas).GetObject();
  loader.SetActive(false);
  Object& dot1 = Make("Dot1", loader).GetObject();
  Object& dot2 = Make("Dot2", loader).GetObject();
  dot1.SetActive(false);
  dot2.SetActive(false);
  auto& dots = loader.AddComponent<LoadingAnimation>();
  dots.object01 = &dot1;
  dots.object02 = &dot2;
  // A second spent hidden must not count towards the dots' delays; the times below run from the
  // first showing.
  scene.RunFor(1);

  const double start = Show(loader);
  struct Sample {
    double at;
    bool first;
    bool second;
  };
  // Each appearance is bracketed by two samples 0.05 s, or three frames, apart: the first dot
  // comes after 0.15 s and by 0.2 s, the second after 0.35 s and by 0.4 s.
  const Sample samples[] = {{0.15, false, false}, {0.2, true, false}, {0.35, true, false}, {0.4, true, true}};
  for (const Sample& s : samples) {
    RunUntil(start, s.at);
    EXPECT_EQ(dot1.ActiveSelf(), s.first) << "at " << s.at << " s";
    EXPECT_EQ(dot2.ActiveSelf(), s.second) << "at " << s.at << " s";
  }
  scene.RunFor(2);
  EXPECT_TRUE(dot1.ActiveSelf() && dot2.ActiveSelf()) << "they stay";
}
