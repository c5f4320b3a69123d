/*
 * Runs tweens and sequences inside a real Scene, one 60th of a second per Tick, and checks values,
 * callback order and lifetimes at exact frame numbers. A test starts tweens with Tween::To, Fade
 * or Sequence::Create, moves the scene on with RunTo and then reads what the setters wrote. A
 * tween made between ticks takes its first step in the next frame, so one made at frame 0 has run
 * n / 60 seconds after RunTo(n). The fixture gives each of its tests a fresh scene with one object
 * and one Prop, whose counters show when the getter and setter were called.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Ease.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

// A float property on a scene object, with a count of the reads and writes.
struct Prop : Component {
  float value = 0;
  int reads = 0;
  int writes = 0;
};

class TweenTest : public ::testing::Test {
protected:
  TweenTest() : object(scene.CreateObject("Panel")), prop(object.AddComponent<Prop>()) {}

  // A float tween on prop, with a linear ease unless told otherwise.
  TweenHandle Fade(float end, float duration, Prop* on = nullptr) {
    // Passing on changes the tween's target as well as the property, so a tween ends with the
    // object that owns its Prop. That is what keeps the raw pointer in the lambdas valid for as
    // long as they are called.
    Prop* p = on ? on : &prop;
    return Tween::To(
               p->GetObject(),
               [p] {
                 ++p->reads;
                 return p->value;
               },
               [p](float v) {
                 ++p->writes;
                 p->value = v;
               },
               end, duration)
        .SetEase(Ease::Linear);
  }

  // Ticks 60 frames a second until the scene has run `frame` frames.
  void RunTo(unsigned long long frame) {
    while (scene.FrameCount() < frame) scene.Tick(kFrame);
  }
  // Counts from the creation of the scene, and inside Update or a callback it already includes the
  // frame in progress. RunTo takes the same absolute number and does nothing once it is reached.
  unsigned long long Frame() const { return scene.FrameCount(); }

  // Declared first because members are initialised in this order and both references come from the
  // scene.
  Scene scene;
  Object& object;
  Prop& prop;
};

} // namespace

// ---- eases ----

TEST(TweenEase, CurvesAtStartMiddleAndEnd) {
  struct Case {
    Ease ease;
    float middle;
  };
  // The middle values follow from the formulas: InQuad gives 0.5 * 0.5 = 0.25 and OutQuad 1 - 0.25
  // = 0.75. InBack falls below 0 and OutBack and OutElastic pass 1 on the way, so only the time
  // may be clamped, never the result.
  const Case cases[] = {
      {Ease::Linear, 0.5f},          {Ease::InQuad, 0.25f},        {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},       {Ease::InCubic, 0.125f},      {Ease::OutCubic, 0.875f},
      {Ease::InOutCubic, 0.5f},      {Ease::InBack, -0.0876975f},  {Ease::OutBack, 1.0876975f},
      {Ease::InSine, 0.29289322f},   {Ease::OutSine, 0.70710678f}, {Ease::InOutSine, 0.5f},
      {Ease::OutElastic, 1.015625f}, {Ease::OutBounce, 0.765625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_EQ(Evaluate(c.ease, 0), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1), 1.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.middle, 1e-6);
    EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f); // clamped
    EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
  }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Tween::To(
      object, [&] { return prop.value; }, [&](float v) { prop.value = v; }, 1, 1.0f);
  RunTo(30);
  EXPECT_NEAR(prop.value, 0.75f, 1e-5);
}

// ---- timing ----

TEST_F(TweenTest, HalfSecondFadeEndsExactlyInFrame30) {
  // 0.8 + (0.1 - 0.8) * 1 is not 0.1 in floats: the end value must be set as given.
  prop.value = 0.8f;
  std::vector<unsigned long long> completed;
  auto fade = Tween::To(
                  object, [&] { return prop.value; }, [&](float v) { prop.value = v; }, 0.1f, 0.5f)
                  .OnComplete([&] { completed.push_back(Frame()); });
  RunTo(1);
  EXPECT_NEAR(prop.value, 0.8f - 0.7f * Evaluate(Ease::OutQuad, 1.0f / 30), 1e-6); // the first step moves by a frame
  RunTo(29);
  EXPECT_GT(prop.value, 0.1f);
  EXPECT_TRUE(completed.empty());
  EXPECT_TRUE(fade.IsPlaying());
  RunTo(30);
  EXPECT_EQ(prop.value, 0.1f);
  EXPECT_EQ(completed, (std::vector<unsigned long long>{30}));
  EXPECT_FALSE(fade.IsActive());

  prop.value = 0.25f; // nothing writes it any more
  RunTo(90);
  EXPECT_EQ(prop.value, 0.25f);
  EXPECT_EQ(completed.size(), 1u);
  EXPECT_EQ(Tween::ActiveCount(object), 0);
}

TEST_F(TweenTest, FrameExactnessHoldsForDurationsThatFloatsRoundUp) {
  // 0.7f is 0.699999988 but 2.7f is 2.70000005: both end in their own frame.
  struct Case {
    float duration;
    unsigned long long frame;
  };
  for (Case c : {Case{0.7f, 42}, Case{2.7f, 162}, Case{7.3f, 438}}) {
    SCOPED_TRACE(c.duration);
    unsigned long long done = 0;
    const auto start = Frame();
    Fade(prop.value + 1, c.duration).OnComplete([&] { done = Frame() - start; });
    // Running five frames past the expected end lets a late completion report its own frame
    // number; 2.7 s is 162 frames, and comparing with the rounded-up float alone would give 163.
    RunTo(start + c.frame + 5);
    EXPECT_EQ(done, c.frame);
  }
}

namespace {
// Starts a fade from inside its Update, in the first frame.
struct Starter : Component {
  Prop* prop = nullptr;
  unsigned long long startedFrame = 0;
  void Update() override {
    // Zero means not started yet, which works because the count is already 1 in the first frame's
    // Update.
    if (startedFrame) return;
    startedFrame = GetScene().FrameCount();
    Prop* p = prop;
    Tween::To(
        GetObject(),
        [p] {
          ++p->reads;
          return p->value;
        },
        [p](float v) { p->value = v; }, 1, 0.5f)
        .SetEase(Ease::Linear);
  }
};
} // namespace

TEST_F(TweenTest, TweenMadeDuringAFrameFirstStepsInTheNext) {
  auto& starter = object.AddComponent<Starter>();
  starter.prop = &prop;
  RunTo(1);
  EXPECT_EQ(starter.startedFrame, 1u);
  EXPECT_EQ(prop.reads, 0); // the Tweens phase of frame 1 leaves it alone
  EXPECT_EQ(prop.value, 0.0f);
  prop.value = 0.5f; // the start value is read in frame 2
  RunTo(2);
  EXPECT_EQ(prop.reads, 1);
  EXPECT_NEAR(prop.value, 0.5f + 0.5f / 30, 1e-6);
  RunTo(31);
  EXPECT_EQ(prop.value, 1.0f);
}

TEST_F(TweenTest, DelayRunsBeforeTheStartValueIsRead) {
  std::vector<unsigned long long> started, completed;
  Fade(1, 0.5f).SetDelay(0.5f).OnStart([&] { started.push_back(Frame()); }).OnComplete([&] {
    completed.push_back(Frame());
  });
  RunTo(15);
  prop.value = 0.5f; // changed during the delay: this is the start value
  RunTo(29);
  EXPECT_EQ(prop.reads, 0);
  EXPECT_TRUE(started.empty());
  // The delay of 30 frames is used up exactly here, so the tween starts at progress 0 and writes
  // the 0.5 it has just read. Its own 30 frames follow: 0.5 + 0.5 * 0.5 = 0.75 at frame 45 and 1
  // at frame 60.
  RunTo(30);
  EXPECT_EQ(started, (std::vector<unsigned long long>{30}));
  EXPECT_EQ(prop.reads, 1);
  EXPECT_EQ(prop.value, 0.5f);
  RunTo(45);
  EXPECT_NEAR(prop.value, 0.75f, 1e-6);
  RunTo(60);
  EXPECT_EQ(prop.value, 1.0f);
  EXPECT_EQ(completed, (std::vector<unsigned long long>{60}));
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstStep) {
  std::vector<std::string> events;
  // With no duration to divide by, the first step has to go straight to the end value, still
  // calling OnStart before OnComplete.
  Fade(3, 0).OnStart([&] { events.push_back("start"); }).OnComplete([&] { events.push_back("complete"); });
  RunTo(1);
  EXPECT_EQ(prop.value, 3.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TweenTest, FromGivesTheStartValueWithoutReadingIt) {
  prop.value = 5;
  Fade(10, 1.0f).From(0.0f);
  RunTo(30);
  EXPECT_NEAR(prop.value, 5.0f, 1e-5);
  EXPECT_EQ(prop.reads, 0);

  LogCapture log;
  Fade(1, 1.0f).From(Vec2{1, 2}); // not a float tween: ignored
  EXPECT_TRUE(log.Contains("From ignored"));
}

TEST_F(TweenTest, VectorAndColourTweensInterpolateEachComponent) {
  Vec2 position{0, 10};
  Vec3 scale{1, 1, 1};
  Color colour{0, 0, 0, 1};
  Tween::To(
      object, [&] { return position; }, [&](Vec2 v) { position = v; }, Vec2{10, 0}, 1.0f)
      .SetEase(Ease::Linear);
  Tween::To(
      object, [&] { return scale; }, [&](Vec3 v) { scale = v; }, Vec3{2, 3, 0}, 1.0f)
      .SetEase(Ease::Linear);
  Tween::To(
      object, [&] { return colour; }, [&](Color c) { colour = c; }, Color{1, 0.5f, 0, 0}, 1.0f)
      .SetEase(Ease::Linear);
  RunTo(30);
  EXPECT_NEAR(position.x, 5, 1e-5);
  EXPECT_NEAR(position.y, 5, 1e-5);
  EXPECT_NEAR(scale.x, 1.5f, 1e-5);
  EXPECT_NEAR(scale.y, 2, 1e-5);
  EXPECT_NEAR(scale.z, 0.5f, 1e-5);
  EXPECT_NEAR(colour.r, 0.5f, 1e-5);
  EXPECT_NEAR(colour.g, 0.25f, 1e-5);
  EXPECT_NEAR(colour.a, 0.5f, 1e-5);
  RunTo(60);
  EXPECT_EQ(position, (Vec2{10, 0}));
  EXPECT_EQ(scale, (Vec3{2, 3, 0}));
  EXPECT_EQ(colour, (Color{1, 0.5f, 0, 0}));
}

// ---- loops ----

TEST_F(TweenTest, LoopsRestartAndYoyo) {
  struct Case {
    LoopType type;
    std::map<unsigned long long, float> values; // frame -> value
  };
  // A loop's last frame still shows that loop's end, so frame 30 reads 1 in both rows. Frame 31 is
  // one step into the second loop: 1 / 30 when restarting, 29 / 30 when running back. Two yoyo
  // loops therefore finish at the start value.
  const Case cases[] = {
      {LoopType::Restart, {{15, 0.5f}, {30, 1}, {31, 1.0f / 30}, {45, 0.5f}, {60, 1}}},
      {LoopType::Yoyo, {{15, 0.5f}, {30, 1}, {31, 29.0f / 30}, {45, 0.5f}, {60, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    prop.value = 0;
    const auto start = Frame();
    int completions = 0;
    auto tween = Fade(1, 0.5f).SetLoops(2, c.type).OnComplete([&] { ++completions; });
    // The map hands out its frames in ascending order, which RunTo needs because the scene cannot
    // go back.
    for (auto [frame, value] : c.values) {
      RunTo(start + frame);
      EXPECT_NEAR(prop.value, value, 1e-5) << "frame " << frame;
      EXPECT_EQ(completions, frame == 60 ? 1 : 0) << "frame " << frame;
    }
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST_F(TweenTest, InfiniteLoopsOnlyEndByKillWithCompletion) {
  int completions = 0;
  auto tween = Fade(1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
  RunTo(60 * 10 + 45); // halfway through loop 21, a backward one
  EXPECT_TRUE(tween.IsActive());
  EXPECT_NEAR(prop.value, 0.5f, 1e-5);
  EXPECT_EQ(completions, 0);
  // An endless tween has no last loop to play out, so completing it means the end value 1, even
  // from a backward loop.
  tween.Kill(true);
  EXPECT_EQ(prop.value, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsActive());
}

// ---- kill ----

TEST_F(TweenTest, KillInPlaceAndKillWithCompletion) {
  int completions = 0;
  auto tween = Fade(1, 1.0f).OnComplete([&] { ++completions; });
  RunTo(30);
  tween.Kill();
  const float stopped = prop.value;
  RunTo(120);
  EXPECT_NEAR(stopped, 0.5f, 1e-5);
  EXPECT_EQ(prop.value, stopped);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(tween.IsActive());
  tween.Kill(true); // a dead handle does nothing
  // Calls on a dead handle can still be chained but have no effect; the added 10 would show up if
  // the callback were kept and run.
  tween.SetDelay(1).OnComplete([&] { completions += 10; });
  EXPECT_EQ(completions, 0);

  prop.value = 0;
  auto other = Fade(1, 1.0f).OnComplete([&] { ++completions; });
  // The second fade began at frame 120, so this is halfway, and the later run to 300 goes past its
  // natural end at 180 to catch a second completion.
  RunTo(150);
  other.Kill(true);
  EXPECT_EQ(prop.value, 1.0f);
  EXPECT_EQ(completions, 1);
  RunTo(300);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillWithCompletionBeforeTheStartRunsStartThenCompletion) {
  std::vector<std::string> events;
  auto tween = Fade(4, 1.0f).SetDelay(2).OnStart([&] { events.push_back("start"); }).OnComplete([&] {
    events.push_back("complete");
  });
  RunTo(10);
  tween.Kill(true);
  EXPECT_EQ(prop.value, 4.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TweenTest, KillAllTweensOfATarget) {
  Object& other = scene.CreateObject("Other");
  Prop& otherProp = other.AddComponent<Prop>();
  int completions = 0;
  Fade(1, 1.0f).OnComplete([&] { ++completions; });
  Fade(1, 2.0f).SetDelay(1).OnComplete([&] { ++completions; });
  Fade(1, 1.0f, &otherProp);
  // A tween still in its delay counts as active, and killing by target has to reach it too.
  EXPECT_EQ(Tween::ActiveCount(object), 2);
  EXPECT_EQ(Tween::ActiveCount(other), 1);
  RunTo(30);

  Tween::Kill(object);
  EXPECT_EQ(Tween::ActiveCount(object), 0);
  EXPECT_EQ(Tween::ActiveCount(other), 1);
  RunTo(120);
  EXPECT_NEAR(prop.value, 0.5f, 1e-5);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(otherProp.value, 1.0f);

  prop.value = 0;
  Fade(2, 1.0f).OnComplete([&] { ++completions; });
  Fade(3, 1.0f).SetDelay(5).OnComplete([&] { ++completions; });
  Tween::Kill(object, true); // both complete, in creation order, before their first step
  // The fade to 2 completes first and the fade to 3 overwrites it; the other order would leave 2.
  EXPECT_EQ(prop.value, 3.0f);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(Tween::ActiveCount(object), 0);
}

// ---- targets that die ----

TEST_F(TweenTest, DestroyedTargetStopsItsTweensWithoutTouchingIt) {
  // The setters write through raw pointers into the component, freed at the
  // end of the frame it is destroyed in: a late call is a use after free.
  int writes = 0, callbacks = 0;
  Prop* p = &prop;
  auto plain = Tween::To(
                   object, [p] { return p->value; },
                   [p, &writes](float v) {
                     ++writes;
                     p->value = v;
                   },
                   1, 1.0f)
                   .OnUpdate([&] { ++callbacks; })
                   .OnComplete([&] { callbacks += 100; });
  auto sequence = Sequence::Create(object).Append(Fade(1, 1.0f)).OnComplete([&] { callbacks += 100; });
  RunTo(10);
  const int writesBefore = writes, callbacksBefore = callbacks;
  scene.Destroy(object);
  // Destroying takes effect for tweens at once, before the next Tick, although the component's
  // memory stays until the end of the frame.
  EXPECT_FALSE(plain.IsActive());
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_EQ(Tween::ActiveCount(object), 0);
  plain.Kill(true); // neither completes on a dead target
  sequence.Kill(true);
  RunTo(200);
  EXPECT_EQ(writes, writesBefore);
  EXPECT_EQ(callbacks, callbacksBefore);
}

TEST_F(TweenTest, TargetDestroyedByItsOwnCallbackIsNotWrittenAgain) {
  Object& doomed = scene.CreateObject("Doomed");
  Prop* p = &doomed.AddComponent<Prop>(); // freed at the end of frame 5
  int writes = 0, completions = 0;
  Tween::To(
      doomed, [p] { return p->value; },
      [p, &writes](float v) {
        ++writes;
        p->value = v;
      },
      1, 1.0f)
      .OnUpdate([&] {
        if (scene.FrameCount() == 5) scene.Destroy(doomed);
      })
      .OnComplete([&] { ++completions; });
  RunTo(100);
  EXPECT_EQ(writes, 5); // frame 5 wrote, then its callback destroyed the target
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ChildOfASequenceWhoseTargetDiesIsSkipped) {
  Object& label = scene.CreateObject("Label");
  Prop& labelProp = label.AddComponent<Prop>();
  int completions = 0;
  Sequence::Create(object).Append(Fade(1, 0.5f, &labelProp)).Append(Fade(1, 0.5f)).OnComplete([&] { ++completions; });
  RunTo(10);
  // The sequence is bound to object, not to label, so only the first child is lost: the second
  // fade still reaches 1 and the sequence still completes by frame 60.
  scene.Destroy(label);
  RunTo(60);
  EXPECT_EQ(prop.value, 1.0f);
  EXPECT_EQ(completions, 1);
}

TEST(TweenScene, EachSceneStepsItsOwnTweensAndDropsThemWithIt) {
  TweenHandle handle;
  int completions = 0;
  float a = 0, b = 0;
  {
    Scene first;
    Object& ofFirst = first.CreateObject("A");
    handle = Tween::To(
                 ofFirst, [&] { return a; }, [&](float v) { a = v; }, 1, 1.0f)
                 .SetEase(Ease::Linear)
                 .OnComplete([&] { ++completions; });
    {
      Scene second;
      Object& ofSecond = second.CreateObject("B");
      Tween::To(
          ofSecond, [&] { return b; }, [&](float v) { b = v; }, 1, 1.0f)
          .SetEase(Ease::Linear);
      for (int i = 0; i < 30; ++i) second.Tick(kFrame);
      EXPECT_NEAR(b, 0.5f, 1e-5);
      EXPECT_EQ(a, 0.0f);
      EXPECT_EQ(Tween::ActiveCount(ofFirst), 1);
    }
    for (int i = 0; i < 15; ++i) first.Tick(kFrame);
    EXPECT_NEAR(a, 0.25f, 1e-5);
    EXPECT_TRUE(handle.IsActive());
  } // torn down with a tween running
  // With its scene gone the handle has nothing left to act on: it reports inactive, and Kill(true)
  // does not call OnComplete.
  EXPECT_FALSE(handle.IsActive());
  handle.Kill(true);
  EXPECT_EQ(completions, 0);

  // A new scene, likely at the same address, starts clean.
  Scene third;
  Object& o = third.CreateObject("C");
  EXPECT_EQ(Tween::ActiveCount(o), 0);
  Tween::To(
      o, [&] { return a; }, [&](float v) { a = v; }, 2, 0.5f);
  third.RunFor(0.5);
  EXPECT_EQ(a, 2.0f);
}

TEST_F(TweenTest, UnloadSceneKeepsTheRunner) {
  Object& keeper = scene.CreateObject("Keeper");
  keeper.DontDestroyOnLoad();
  Prop& keptProp = keeper.AddComponent<Prop>();
  Fade(1, 1.0f, &keptProp);
  // The kept fade is moved by the runner, an object in the scene itself, which therefore has to
  // survive the unload along with keeper. The fixture's own object was not marked to stay, so
  // nothing touches prop from here on.
  scene.UnloadScene();
  RunTo(60);
  EXPECT_EQ(keptProp.value, 1.0f);
}

// ---- callbacks during the step ----

TEST_F(TweenTest, CallbacksMayKillAndStartTweensDuringTheStep) {
  Object& other = scene.CreateObject("Other");
  Prop& otherProp = other.AddComponent<Prop>();
  TweenHandle later;
  TweenHandle started;
  unsigned long long startedFirstWrite = 0;
  Fade(1, 0.5f).OnComplete([&] {
    later.Kill(); // steps after this one in the same frame
    started = Fade(5, 1.0f, &otherProp).OnUpdate([&] {
      if (!startedFirstWrite) startedFirstWrite = Frame();
    });
  });
  // Made after the first fade, so it steps after it in each frame. The kill in frame 30 comes
  // before its 30th step, which leaves 29 steps of 1 / 60.
  later = Fade(1, 1.0f, &otherProp);
  RunTo(30);
  const float otherAt30 = otherProp.value;
  EXPECT_NEAR(otherAt30, 29.0f / 60, 1e-5); // frame 30 did not step it
  EXPECT_FALSE(later.IsActive());
  EXPECT_TRUE(started.IsActive());
  RunTo(31);
  EXPECT_EQ(startedFirstWrite, 31u);
}

TEST_F(TweenTest, CallbackThatDestroysTheRunnerEndsEveryTween) {
  int starts = 0;
  auto first = Fade(1, 1.0f).OnStart([&] {
    ++starts;
    // Destroys the runner from inside its own step, before the first write, so the step has to
    // stop at once: prop.writes stays 0 although OnStart ran.
    scene.Destroy(*scene.Find("/_TweenRunner"));
  });
  auto second = Fade(1, 1.0f);
  RunTo(3);
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(prop.writes, 0);
  Fade(2, 0.5f); // a new runner takes over
  RunTo(40);
  EXPECT_EQ(prop.value, 2.0f);
}

TEST_F(TweenTest, ThrowingSetterKillsItsTweenAndThrowingCallbacksAreLogged) {
  LogCapture log;
  int writes = 0;
  auto broken = Tween::To(
      object, [] { return 0.0f; },
      [&](float) {
        // The count rises before the throw, so a fourth call would show as 4. An exception in a
        // setter ends the tween, while one in a callback is only logged.
        if (++writes == 3) throw std::runtime_error("bad setter");
      },
      1, 1.0f);
  int updates = 0;
  auto noisy = Fade(1, 0.5f).OnUpdate([&] {
    ++updates;
    throw std::runtime_error("bad callback");
  });
  RunTo(30);
  EXPECT_EQ(writes, 3);
  EXPECT_FALSE(broken.IsActive());
  EXPECT_TRUE(log.Contains("bad setter"));
  EXPECT_TRUE(log.Contains("Tween: killed, its setter threw (on /Panel)"));
  EXPECT_TRUE(log.Contains("bad callback"));
  EXPECT_EQ(updates, 30); // a throwing callback does not stop its tween
  EXPECT_EQ(prop.value, 1.0f);
}

TEST_F(TweenTest, CallbackMayReplaceItselfWhileRunning) {
  std::vector<std::string> seen;
  TweenHandle tween;
  const std::string tag(64, 'x'); // large enough to live on the heap with the callback
  tween = Fade(1, 0.5f).OnUpdate([&, tag] {
    tween.OnUpdate([&] { seen.push_back("second"); });
    seen.push_back(tag.substr(0, 1)); // its captures are still there
  });
  RunTo(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"x", "second"}));
}

// ---- sequences ----

TEST_F(TweenTest, BannerTimelineFadesInWaitsAndFadesOut) {
  std::map<unsigned long long, float> shown; // frame -> alpha after the frame
  std::vector<unsigned long long> completed;
  // Append puts the fade-in at frames 0 to 12 and Insert puts the fade-out at 3 s, whatever came
  // before. The length is the end of the last item, 3.5 s or frame 210.
  auto banner = Sequence::Create(object)
                    .Append(Fade(1, 0.2f))
                    .Insert(3.0f, Fade(0, 0.5f))
                    .OnUpdate([&] { shown[Frame()] = prop.value; })
                    .OnComplete([&] { completed.push_back(Frame()); });
  RunTo(120);
  prop.value = 0.8f; // the fade-out reads its start when it starts
  RunTo(240);
  EXPECT_NEAR(shown[6], 0.5f, 1e-5); // 0.1 s
  EXPECT_EQ(shown[12], 1.0f);        // 0.2 s
  EXPECT_EQ(shown[179], 0.8f);
  EXPECT_FLOAT_EQ(shown[180], 0.8f);   // 3.0 s
  EXPECT_NEAR(shown[195], 0.4f, 1e-5); // 3.25 s
  EXPECT_GT(shown[209], 0.0f);
  EXPECT_EQ(shown[210], 0.0f); // 3.5 s
  EXPECT_EQ(completed, (std::vector<unsigned long long>{210}));
  EXPECT_FALSE(banner.IsActive());
}

TEST_F(TweenTest, SequenceAppendJoinInsertIntervalAndCallbacksFollowTheTimeline) {
  std::vector<std::string> events;
  // Makes a callback that records its label with the frame it runs in, as in b end@30. The label
  // is copied because the callbacks outlive the call, while events is shared by reference.
  const auto note = [&](std::string what) {
    return [&events, what, this] { events.push_back(what + "@" + std::to_string(Frame())); };
  };
  Prop& b = scene.CreateObject("B").AddComponent<Prop>();
  Prop& c = scene.CreateObject("C").AddComponent<Prop>();
  // Join starts b together with a, the item before it, at 0 s; the next Append goes after a at 1
  // s, so c runs to 1.5 s and the interval moves the end to 2 s. InsertCallback at 0.25 s does not
  // move that end. Frames are seconds times 60, and where items meet, a end comes before c start.
  Sequence::Create(object)
      .OnStart(note("seq start"))
      .AppendCallback(note("callback at 0"))
      .Append(Fade(1, 1.0f).OnStart(note("a start")).OnComplete(note("a end")))
      .Join(Fade(1, 0.5f, &b).OnStart(note("b start")).OnComplete(note("b end")))
      .Append(Fade(1, 0.5f, &c).OnStart(note("c start")).OnComplete(note("c end")))
      .AppendInterval(0.5f)
      .AppendCallback(note("callback at 2"))
      .InsertCallback(0.25f, note("callback at 0.25"))
      .OnComplete(note("seq end"));
  RunTo(200);
  EXPECT_EQ(events, (std::vector<std::string>{"seq start@1", "callback at 0@1", "a start@1", "b start@1",
                                              "callback at 0.25@15", "b end@30", "a end@60", "c start@60", "c end@90",
                                              "callback at 2@120", "seq end@120"}));
}

TEST_F(TweenTest, TweenInASequenceDoesNotRunOnItsOwn) {
  auto child = Fade(1, 0.5f);
  auto sequence = Sequence::Create(object).AppendInterval(1).Append(child);
  EXPECT_EQ(Tween::ActiveCount(object), 1); // the sequence
  RunTo(59);
  EXPECT_EQ(prop.writes, 0);
  EXPECT_TRUE(child.IsActive());
  // Waiting for its turn at 1 s, the child is active but not playing; at frame 75 it is 15 of its
  // 30 frames in.
  EXPECT_FALSE(child.IsPlaying());
  RunTo(75);
  EXPECT_NEAR(prop.value, 0.5f, 1e-5);
  EXPECT_TRUE(child.IsPlaying());
  RunTo(90);
  EXPECT_EQ(prop.value, 1.0f);
  EXPECT_FALSE(child.IsActive());
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, SequenceEaseShapesItsWholeTime) {
  // The ease bends the sequence's clock, not the child's curve: at 0.5 s InQuad puts it at 0.25 s,
  // where the linear child shows 0.25.
  Sequence::Create(object).Append(Fade(1, 1.0f)).SetEase(Ease::InQuad);
  RunTo(30);
  EXPECT_NEAR(prop.value, 0.25f, 1e-5);
  RunTo(60);
  EXPECT_EQ(prop.value, 1.0f);
}

TEST_F(TweenTest, SequenceLoopsRestartAndYoyo) {
  struct Case {
    LoopType type;
    std::map<unsigned long long, float> values; // frame -> value
    std::vector<unsigned long long> callbackFrames;
  };
  // A 0.5 s fade then 0.5 s of waiting and a callback, twice.
  const Case cases[] = {
      {LoopType::Restart, {{15, 0.5f}, {30, 1}, {60, 1}, {61, 1.0f / 30}, {75, 0.5f}, {90, 1}, {120, 1}}, {60, 120}},
      // The callback sits where the yoyo turns: it runs once there.
      {LoopType::Yoyo, {{15, 0.5f}, {30, 1}, {60, 1}, {90, 1}, {105, 0.5f}, {120, 0}}, {60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    prop.value = 0;
    const auto start = Frame();
    std::vector<unsigned long long> callbacks;
    int childCompletions = 0, completions = 0;
    auto sequence = Sequence::Create(object)
                        .Append(Fade(1, 0.5f).OnComplete([&] { ++childCompletions; }))
                        .AppendInterval(0.5f)
                        .AppendCallback([&] { callbacks.push_back(Frame() - start); })
                        .SetLoops(2, c.type)
                        .OnComplete([&] { ++completions; });
    for (auto [frame, value] : c.values) {
      RunTo(start + frame);
      EXPECT_NEAR(prop.value, value, 1e-5) << "frame " << frame;
    }
    EXPECT_EQ(callbacks, c.callbackFrames);
    EXPECT_EQ(childCompletions, c.type == LoopType::Restart ? 2 : 1); // once per forward loop
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(sequence.IsActive());
  }
}

TEST_F(TweenTest, RestartLoopRewindsToTheFirstStartValue) {
  // Both fades write the same property; after the rewind the earliest start value shows.
  Sequence::Create(object).AppendInterval(0.5f).Append(Fade(1, 0.5f)).Append(Fade(0.5f, 0.5f)).SetLoops(2);
  // One loop waits for 30 frames, rises from 0 to 1 by frame 60 and falls to 0.5 by frame 90.
  RunTo(90);
  EXPECT_EQ(prop.value, 0.5f);
  RunTo(91); // the second loop, still in its opening interval
  // Putting back only the last fade's start value would leave 1 here; the first fade's start, 0,
  // has to be written last.
  EXPECT_EQ(prop.value, 0.0f);
  RunTo(180);
  EXPECT_EQ(prop.value, 0.5f);
}

TEST_F(TweenTest, CallbackKillingItsOwnSequence) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    prop.value = 0;
    std::vector<std::string> events;
    // Exists before the chain is built, because the callback refers to it and the handle is
    // assigned only when the chain is done.
    Sequence sequence;
    sequence = Sequence::Create(object)
                   .Append(Fade(1, 0.5f))
                   .AppendCallback([&] {
                     events.push_back("kill");
                     // Runs at 0.5 s from inside the sequence's own step. A plain kill drops what
                     // follows, so prop stays at 1; with completion the rest runs once, up to the
                     // value 2, and the callback itself is not called again.
                     sequence.Kill(complete);
                   })
                   .Append(Fade(2, 0.5f).OnStart([&] { events.push_back("second start"); }))
                   .AppendCallback([&] { events.push_back("last callback"); })
                   .OnComplete([&] { events.push_back("complete"); });
    RunTo(Frame() + 120);
    if (complete) {
      EXPECT_EQ(events, (std::vector<std::string>{"kill", "second start", "last callback", "complete"}));
      EXPECT_EQ(prop.value, 2.0f);
    } else {
      EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
      EXPECT_EQ(prop.value, 1.0f);
    }
    EXPECT_FALSE(sequence.IsActive());
  }
}

TEST_F(TweenTest, SequenceKilledWithCompletionPlaysTheRestAtOnce) {
  Prop& b = scene.CreateObject("B").AddComponent<Prop>();
  std::vector<std::string> events;
  auto sequence = Sequence::Create(object)
                      .Append(Fade(1, 1.0f).OnComplete([&] { events.push_back("a end"); }))
                      .Append(Fade(3, 1.0f, &b).OnComplete([&] { events.push_back("b end"); }))
                      .AppendCallback([&] { events.push_back("callback"); })
                      .OnComplete([&] { events.push_back("complete"); });
  RunTo(30);
  // At this point a is halfway and b has not started. Completion walks the timeline in order,
  // finishing a, then b, then the callback, and calls the sequence's own OnComplete last.
  sequence.Kill(true);
  EXPECT_EQ(prop.value, 1.0f);
  EXPECT_EQ(b.value, 3.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"a end", "b end", "callback", "complete"}));
}

TEST_F(TweenTest, SequenceTakesNoItemsOnceStartedOrTweensThatRan) {
  LogCapture log;
  auto sequence = Sequence::Create(object).Append(Fade(1, 1.0f));
  auto running = Fade(1, 1.0f, &scene.CreateObject("B").AddComponent<Prop>());
  RunTo(2);
  Prop& b = scene.CreateObject("C").AddComponent<Prop>();
  // The sequence has been stepped, so its timeline is fixed: the call logs a message and the
  // original fade still ends at frame 60.
  sequence.Append(Fade(5, 0.1f, &b));
  EXPECT_TRUE(log.Contains("nothing can be added"));
  Sequence::Create(object).Append(running);
  EXPECT_TRUE(log.Contains("cannot be added"));
  EXPECT_TRUE(running.IsPlaying()); // still on its own
  RunTo(60);
  EXPECT_EQ(prop.value, 1.0f);
}

TEST_F(TweenTest, UnboundSequenceTakesItsFirstTweensTarget) {
  auto sequence = Sequence::Create().AppendInterval(0.5f).Append(Fade(1, 0.5f));
  // Create was given no target and the interval has none, so the sequence binds to the target of
  // the first tween appended. The count of 1 is the sequence, since a child is not counted.
  EXPECT_EQ(Tween::ActiveCount(object), 1);
  Tween::Kill(object);
  EXPECT_FALSE(sequence.IsActive());
}
