#pragma once

#include <functional>
#include <memory>

#include "engine/Color.h"
#include "engine/Ease.h"
#include "engine/Vector.h"

namespace engine {

class Object;

namespace detail {
class TweenCore;
class SequenceCore;
} // namespace detail

enum class LoopType {
  Restart, // every loop replays from the start value
  Yoyo,    // odd loops play backwards
};

// A checked weak handle to a tween. Every call on a handle whose tween has
// finished, was killed or lost its target does nothing (queries read false),
// so a screen may keep handles without tracking their lifetime. The setters
// return the handle for chaining:
//   Tween::To(panel, getAlpha, setAlpha, 1, 0.3f).SetEase(Ease::OutCubic).SetDelay(0.1f);
class TweenHandle {
public:
  TweenHandle() = default;

  TweenHandle SetEase(Ease ease) const;
  // Seconds before the tween starts (and reads its start value). Only before it runs.
  TweenHandle SetDelay(float seconds) const;
  // count -1: forever; a forever loop inside a sequence plays once. Only before it runs.
  TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
  // An explicit start value instead of the value read at the start. It must
  // match the tween's value type; only before it starts.
  TweenHandle From(float value) const;
  TweenHandle From(Vec2 value) const;
  TweenHandle From(Vec3 value) const;
  TweenHandle From(Color value) const;
  // Once, when it starts: at its first step after the delay.
  TweenHandle OnStart(std::function<void()> fn) const;
  // After every step that set the value.
  TweenHandle OnUpdate(std::function<void()> fn) const;
  // Once, after the last loop set the end value.
  TweenHandle OnComplete(std::function<void()> fn) const;

  // complete = false: stops where it is, no completion. complete = true:
  // jumps to the final value and runs OnComplete (OnStart first when it had
  // not started yet).
  void Kill(bool complete = false) const;
  // Not finished, not killed, target alive (waiting for its delay counts).
  bool IsActive() const;
  // Active and started: past its delay, animating.
  bool IsPlaying() const;

private:
  friend class Tween;
  friend class Sequence;
  explicit TweenHandle(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  std::weak_ptr<detail::TweenCore> core_;
};

// Property tweens. A tween animates a value through a getter and a setter,
// from the value it reads when it starts (or From) to `end`, over `duration`
// seconds of the target's scene clock, eased (Ease::OutQuad by default).
//
// Timing: tweens step in the scene's Tweens phase, by the frame's delta time.
// A tween created during frame N takes its first step in frame N + 1, and
// that step already moves it by the frame's delta. It completes in the frame
// where its time reaches its delay plus its duration (within the scene's time
// tolerance); duration 0 completes on its first step. Seconds given as floats
// are taken as the decimal they were written as (0.2f is 0.2 s).
//
// A tween is bound to its target object: once the target is destroyed it
// never calls its getter, setter or callbacks again. Callbacks, getters and
// setters run guarded; a tween whose getter or setter throws is killed.
class Tween {
public:
  static TweenHandle To(Object& target, std::function<float()> getter, std::function<void(float)> setter, float end,
                        float duration);
  static TweenHandle To(Object& target, std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                        float duration);
  static TweenHandle To(Object& target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                        float duration);
  static TweenHandle To(Object& target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                        float duration);

  // Kills every tween and sequence bound to `target` (children of a sequence
  // are controlled through their sequence).
  static void Kill(Object& target, bool complete = false);
  // Active tweens and sequences bound to `target`.
  static int ActiveCount(Object& target);
};

// A timeline of tweens, intervals and callbacks, itself played like a tween
// (delay, loops, ease over its whole time, callbacks, kill). Build it in the
// frame it is created: it starts in the next one, and nothing can be added
// once it has started. A tween placed in a sequence is driven by it alone; it
// must not have started, and its delay and loops must be set before it is
// placed (they fix its length on the timeline). A sequence is bound to the
// target given at creation, or else to its first tween's target.
//   auto banner = Sequence::Create(bannerObject);
//   banner.Append(fadeIn).Insert(3.0f, fadeOut).OnComplete([&] { Hide(); });
class Sequence {
public:
  Sequence() = default;
  // A sequence in the current scene; bound by its first tween.
  static Sequence Create();
  // A sequence in target's scene bound to `target`.
  static Sequence Create(Object& target);

  // At the end of the timeline.
  Sequence Append(const TweenHandle& tween) const;
  // At the start of the previous item added.
  Sequence Join(const TweenHandle& tween) const;
  // At `atTime` seconds from the timeline's start.
  Sequence Insert(float atTime, const TweenHandle& tween) const;
  Sequence AppendInterval(float seconds) const;
  Sequence AppendCallback(std::function<void()> fn) const;
  Sequence InsertCallback(float atTime, std::function<void()> fn) const;

  // Eases the sequence's own time (Ease::Linear by default) before it drives its children.
  Sequence SetEase(Ease ease) const;
  Sequence SetDelay(float seconds) const;
  // Restart rewinds every child to its start value; Yoyo plays the timeline backwards on odd loops.
  Sequence SetLoops(int count, LoopType type = LoopType::Restart) const;
  Sequence OnStart(std::function<void()> fn) const;
  Sequence OnUpdate(std::function<void()> fn) const;
  Sequence OnComplete(std::function<void()> fn) const;

  // complete = true plays the rest of the timeline at once (children complete,
  // callbacks run) and then runs OnComplete.
  void Kill(bool complete = false) const;
  bool IsActive() const;
  bool IsPlaying() const;

private:
  explicit Sequence(std::weak_ptr<detail::SequenceCore> core) : core_(std::move(core)) {}

  std::weak_ptr<detail::SequenceCore> core_;
};

} // namespace engine
