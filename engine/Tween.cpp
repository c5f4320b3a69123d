#include "engine/Tween.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace engine {

namespace {

// The scene's tolerance for frame lengths summed up in floating point.
constexpr double kTimeEpsilon = 1e-7;
// When one frame spans more loops of a sequence than this, only the last ones play in full.
constexpr long long kMaxPassesPerStep = 64;
constexpr const char* kRunnerName = "_TweenRunner";

// Seconds as the decimal the caller wrote: 0.2f is 0.2, not 0.20000000298, so
// a tween of 0.2 s ends in the frame where the clock reaches 0.2.
double Seconds(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, seconds);
  double value = seconds;
  if (error == std::errc()) std::from_chars(text, end, value);
  return value;
}

// Where a play time falls in a run of loops of `length` seconds.
struct LoopPoint {
  long long loop;  // which loop
  double fraction; // how far into it, 0..1
};

LoopPoint Locate(double playTime, double length, int loops) {
  const long long last = loops < 0 ? LLONG_MAX : loops - 1;
  if (loops >= 0 && playTime + kTimeEpsilon >= length * loops) return {last, 1};
  if (length <= 0) return {0, 1};
  // A loop's own end belongs to it: at exactly one length, loop 0 shows its end value.
  double index = std::floor((playTime - kTimeEpsilon) / length);
  auto loop = static_cast<long long>(std::clamp(index, 0.0, 1e18));
  loop = std::min(loop, last);
  return {loop, std::clamp((playTime - static_cast<double>(loop) * length) / length, 0.0, 1.0)};
}

float Lerp(float a, float b, float e) { return a + (b - a) * e; }
Vec2 Lerp(Vec2 a, Vec2 b, float e) { return a + (b - a) * e; }
Vec3 Lerp(Vec3 a, Vec3 b, float e) { return a + (b - a) * e; }
Color Lerp(Color a, Color b, float e) {
  return {Lerp(a.r, b.r, e), Lerp(a.g, b.g, e), Lerp(a.b, b.b, e), Lerp(a.a, b.a, e)};
}

// The ends are exact: a finished tween holds exactly its end value.
template <class T> T Interpolate(const T& a, const T& b, float e) {
  if (e == 0) return a;
  if (e == 1) return b;
  return Lerp(a, b, e);
}

// Callbacks are shared so that running one holds it without copying it: it may
// replace itself while it runs, and a copy of a capturing std::function would
// allocate in every step.
using Callback = std::shared_ptr<const std::function<void()>>;

Callback MakeCallback(std::function<void()> fn) {
  return fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
}

} // namespace

namespace detail {

// A tween or a sequence: timing, loops, callbacks and the target binding.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
  virtual ~TweenCore() = default;

  void Bind(const Object& object) {
    target = &object;
    targetToken = object.GetLifeToken();
    bound = true;
    scene = &object.GetScene();
  }
  bool TargetAlive() const {
    if (!bound) return true;
    auto alive = targetToken.lock();
    return alive && *alive;
  }
  // False once it has finished; a destroyed target finishes it on the spot.
  bool Running() {
    if (finished) return false;
    if (!TargetAlive()) finished = true;
    return !finished;
  }
  bool IsActive() {
    if (!Running()) return false;
    if (!placed) return true;
    auto sequence = owner.lock();
    return sequence && sequence->IsActive();
  }
  bool IsPlaying() { return IsActive() && started && !passDone; }
  // Delay and loops fix when a tween runs: they change only before it has run or been placed.
  bool Configurable(const char* what) const {
    if (!started && elapsed == 0 && !placed) return true;
    Log::Warning(std::string("Tween: ") + what + " ignored, the tween has run already or sits in a sequence");
    return false;
  }
  void SetLoops(int count, LoopType type) {
    loops = count < 0 ? -1 : std::max(count, 1);
    loopType = type;
  }

  // One loop, in seconds.
  virtual double Length() const = 0;
  double TotalTime() const { return loops < 0 ? std::numeric_limits<double>::infinity() : Length() * loops; }
  double Span() const { return delay + TotalTime(); }

  // One step of a tween or sequence that runs on its own.
  void Advance(double dt) {
    if (!Running()) return;
    elapsed += dt;
    if (!started) {
      if (elapsed + kTimeEpsilon < delay) return;
      if (!Start()) return;
    }
    const double playTime = std::max(0.0, elapsed - delay);
    const bool atEnd = loops >= 0 && playTime + kTimeEpsilon >= TotalTime();
    PlayTo(atEnd ? TotalTime() : playTime);
    if (!Running()) return;
    Call(onUpdate, "tween OnUpdate");
    if (atEnd && Running()) Finish();
  }

  // A child of a sequence, moved to `local` seconds of its own time (its
  // delay included). It completes in each forward pass that reaches its end.
  void Drive(double local, bool forward) {
    if (!Running()) return;
    if (!started) {
      if (local + kTimeEpsilon < delay) return;
      if (!Start()) return;
    }
    const double total = TotalTime();
    double playTime = std::clamp(local - delay, 0.0, total);
    if (playTime + kTimeEpsilon >= total) playTime = total;
    if (playTime != shownTime) { // a child that waits or has ended leaves its property alone
      shownTime = playTime;
      PlayTo(playTime);
      if (!Running()) return;
      Call(onUpdate, "tween OnUpdate");
      if (!Running()) return;
    }
    if (forward && !passDone && playTime >= total) {
      passDone = true;
      Call(onComplete, "tween OnComplete");
    }
  }

  // A child back at its start value for its sequence's next loop.
  void Rewind() {
    passDone = false;
    if (!started || !Running()) return;
    ShowStart();
    shownTime = Length() > 0 ? 0 : -1; // a zero-length child has no play time for its start
  }

  void Kill(bool complete) {
    if (!Running()) return;
    if (!complete) {
      finished = true;
      return;
    }
    if (completing) return; // a callback of the completion asking again
    completing = true;
    if (started || Start()) {
      PlayTo(FinalPlayTime());
      if (Running()) Finish();
    }
    completing = false;
  }

  Scene* scene = nullptr;
  const Object* target = nullptr; // compared, never dereferenced without the token
  std::weak_ptr<bool> targetToken;
  bool bound = false;
  unsigned long long createdFrame = 0;
  bool placed = false;            // driven by a sequence
  std::weak_ptr<TweenCore> owner; // that sequence

  Ease ease = Ease::OutQuad;
  double delay = 0;
  int loops = 1; // -1: forever
  LoopType loopType = LoopType::Restart;
  Callback onStart, onUpdate, onComplete;

  double elapsed = 0; // seconds stepped, delay included
  bool started = false;
  bool finished = false; // completed, killed or target gone: never runs again
  bool completing = false;
  bool passDone = false; // a child: completed in this loop of its sequence
  double shownTime = -1; // a child: the play time its property shows

protected:
  // Reads the start value; false when that failed.
  virtual bool Begin() { return true; }
  // Shows the state at playTime, 0..TotalTime().
  virtual void PlayTo(double playTime) = 0;
  virtual void ShowStart() {}
  // Where Kill(true) jumps: the end of the last loop; the end value when looping forever.
  virtual double FinalPlayTime() const { return loops < 0 ? Length() : TotalTime(); }

  void Call(const Callback& fn, const char* where) {
    if (!fn) return;
    Callback running = fn; // the callback may replace itself
    Guarded(where, *running);
  }

  std::string Where() const { return TargetAlive() && target ? " (on " + target->Path() + ")" : std::string(); }

private:
  bool Start() {
    started = true;
    if (loops < 0 && Length() <= 0) loops = 1; // a zero-length loop would spin forever
    if (!Begin()) {
      finished = true;
      return false;
    }
    Call(onStart, "tween OnStart");
    return Running();
  }

  void Finish() {
    finished = true;
    Call(onComplete, "tween OnComplete");
  }
};

template <class T> class PropertyTween final : public TweenCore {
public:
  PropertyTween(std::function<T()> getter, std::function<void(T)> setter, T end, double length)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end), length_(length) {}

  double Length() const override { return length_; }
  void SetFrom(const T& value) {
    start_ = value;
    hasFrom_ = true;
  }

protected:
  bool Begin() override {
    if (hasFrom_ || Guarded("tween getter", [&] { start_ = getter_(); })) return true;
    Log::Warning("Tween: killed, its getter threw" + Where());
    return false;
  }

  void PlayTo(double playTime) override {
    const LoopPoint point = Locate(playTime, length_, loops);
    double fraction = point.fraction;
    if (loopType == LoopType::Yoyo && point.loop % 2 == 1) fraction = 1 - fraction;
    Apply(Interpolate(start_, end_, static_cast<float>(EvaluateDouble(ease, fraction))));
  }

  void ShowStart() override { Apply(start_); }

private:
  void Apply(const T& value) {
    if (Guarded("tween setter", [&] { setter_(value); })) return;
    Log::Warning("Tween: killed, its setter threw" + Where());
    finished = true;
  }

  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_;
  double length_;
  bool hasFrom_ = false;
};

class SequenceCore final : public TweenCore {
public:
  SequenceCore() { ease = Ease::Linear; }

  double Length() const override { return length_; }

  void Place(const std::shared_ptr<TweenCore>& child, double at);
  void AddCallback(std::function<void()> fn, double at) {
    if (!Open() || !fn) return;
    items_.push_back({at, nullptr, MakeCallback(std::move(fn))});
    lastAt_ = at;
    length_ = std::max(length_, at);
  }
  void AddInterval(double seconds) {
    if (!Open()) return;
    lastAt_ = length_;
    length_ += seconds;
  }
  double End() const { return length_; }
  double LastAt() const { return lastAt_; }

protected:
  bool Begin() override {
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
    return true;
  }

  void PlayTo(double playTime) override {
    const LoopPoint point = Locate(playTime, length_, loops);
    if (point.loop > pass_) {
      DriveTo(TimeAt(pass_, 1)); // the end of the loop it was in
      if (point.loop - pass_ > kMaxPassesPerStep) pass_ = point.loop - kMaxPassesPerStep;
      while (Running() && pass_ < point.loop) {
        NextPass();
        if (Running() && pass_ < point.loop) DriveTo(TimeAt(pass_, 1));
      }
      if (!Running()) return;
    }
    DriveTo(TimeAt(point.loop, point.fraction));
  }

  double FinalPlayTime() const override {
    if (loops >= 0) return TotalTime();
    // Forever: the end of the current forward loop (the next one when going backwards).
    const long long last = Backward(pass_) ? pass_ + 1 : pass_;
    return length_ * static_cast<double>(last + 1);
  }

private:
  struct Item {
    double at;
    std::shared_ptr<TweenCore> tween; // or a callback
    Callback callback;
    bool fired = false; // the callback, in this loop
  };

  bool Open() {
    if (!started && elapsed == 0 && Running()) return true;
    Log::Warning("Sequence: nothing can be added once it has started or ended");
    return false;
  }

  bool Backward(long long pass) const { return loopType == LoopType::Yoyo && pass % 2 == 1; }

  // The sequence's own time at a fraction of a loop, through its ease.
  double TimeAt(long long pass, double fraction) const {
    if (Backward(pass)) fraction = 1 - fraction;
    return std::clamp(EvaluateDouble(ease, fraction), 0.0, 1.0) * length_;
  }

  void NextPass() {
    ++pass_;
    // A yoyo turns where the last loop ended: a callback right there has just run.
    const double turn = Backward(pass_) ? length_ : 0;
    for (auto& item : items_)
      item.fired = loopType == LoopType::Yoyo && !item.tween && std::abs(item.at - turn) <= kTimeEpsilon;
    if (loopType == LoopType::Restart) {
      // Latest first, so the earliest child's start value is the one left showing.
      for (auto it = items_.rbegin(); it != items_.rend() && Running(); ++it)
        if (it->tween) it->tween->Rewind();
    } else {
      for (auto& item : items_)
        if (item.tween) item.tween->passDone = false;
    }
  }

  // Moves every child to `time` of the timeline; going backwards, in reverse
  // order, so earlier children have the last word on a shared property.
  void DriveTo(double time) {
    const bool forward = !Backward(pass_);
    const auto visit = [&](Item& item) {
      if (item.tween) {
        item.tween->Drive(time - item.at, forward);
      } else if (!item.fired && (forward ? time + kTimeEpsilon >= item.at : time <= item.at + kTimeEpsilon)) {
        item.fired = true;
        Call(item.callback, "sequence callback");
      }
    };
    if (forward) {
      for (std::size_t i = 0; i < items_.size() && Running(); ++i) visit(items_[i]);
    } else {
      for (std::size_t i = items_.size(); i-- > 0 && Running();) visit(items_[i]);
    }
  }

  std::vector<Item> items_;
  double length_ = 0; // the end of the last item
  double lastAt_ = 0; // where the previous item went, for Join
  long long pass_ = 0;
};

} // namespace detail

namespace {

using detail::TweenCore;

// The tweens of one scene, stepped by its Tweens frame hook. It lives on a
// persistent root object of that scene, so it goes with the scene and never
// outlives it; destroying it drops its tweens without running their callbacks.
class TweenRunner final : public Component {
public:
  ~TweenRunner() override {
    for (auto& core : active_) core->finished = true;
  }

  static TweenRunner* Find(Scene& scene) { return scene.FindService<TweenRunner>(kRunnerName); }

  static TweenRunner& Get(Scene& scene) {
    if (auto* runner = Find(scene)) return *runner;
    auto& runner = scene.CreateServiceObject(kRunnerName).AddComponent<TweenRunner>();
    runner.hook_ = scene.AddFrameHook(FramePhase::Tweens, [ref = Ref<TweenRunner>(&runner)] {
      if (auto* r = ref.Get()) r->Step();
    });
    return runner;
  }

  void Add(std::shared_ptr<TweenCore> core) { active_.push_back(std::move(core)); }
  void Remove(const TweenCore* core) {
    if (stepping_) return; // a tween placed in a sequence leaves the list when the step ends
    std::erase_if(active_, [core](const auto& c) { return c.get() == core; });
  }
  // A copy: killing with completion runs callbacks that may add tweens.
  std::vector<std::shared_ptr<TweenCore>> Snapshot() const { return active_; }

protected:
  void OnDestroy() override {
    GetScene().RemoveFrameHook(hook_);
    auto doomed = std::move(active_);
    active_.clear();
    for (auto& core : doomed) core->finished = true;
  }

private:
  void Step() {
    Scene& scene = GetScene();
    const double dt = scene.DeltaTime();
    const auto frame = scene.FrameCount();
    // By index over the list itself, not a copy (that would allocate every
    // frame). Callbacks may start tweens (appended; made this frame, they wait
    // for the next), kill them or place them in a sequence (flagged; dropped
    // after the walk), or destroy the runner (the list empties).
    stepping_ = true;
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count && i < active_.size(); ++i) {
      std::shared_ptr<TweenCore> core = active_[i]; // alive through its own callbacks
      if (!core->placed && core->createdFrame != frame) core->Advance(dt);
    }
    stepping_ = false;
    std::erase_if(active_, [](const auto& c) { return c->finished || c->placed; });
  }

  std::vector<std::shared_ptr<TweenCore>> active_;
  HookId hook_ = 0;
  bool stepping_ = false;
};

template <class T>
std::shared_ptr<TweenCore> MakeTween(Object& target, std::function<T()> getter, std::function<void(T)> setter, T end,
                                     float duration) {
  if (!target.IsAlive()) {
    Log::Warning("Tween: the target is destroyed, nothing to animate");
    return nullptr;
  }
  if (!getter || !setter) {
    Log::Warning("Tween: no getter or setter for " + target.Path());
    return nullptr;
  }
  auto core = std::make_shared<detail::PropertyTween<T>>(std::move(getter), std::move(setter), end, Seconds(duration));
  core->Bind(target);
  core->createdFrame = target.GetScene().FrameCount();
  TweenRunner::Get(target.GetScene()).Add(core);
  return core;
}

template <class T> void SetFrom(const std::weak_ptr<TweenCore>& handle, const T& value) {
  auto core = handle.lock();
  if (!core || !core->Running()) return;
  auto* tween = dynamic_cast<detail::PropertyTween<T>*>(core.get());
  if (!tween) {
    Log::Warning("Tween: From ignored, its value type is not the tween's");
    return;
  }
  if (core->started) {
    Log::Warning("Tween: From ignored, the tween has started");
    return;
  }
  tween->SetFrom(value);
}

// The running core behind a handle, or null.
template <class Core> std::shared_ptr<Core> Live(const std::weak_ptr<Core>& handle) {
  auto core = handle.lock();
  return core && core->Running() ? core : nullptr;
}

} // namespace

// ---- Tween ----

TweenHandle Tween::To(Object& target, std::function<float()> getter, std::function<void(float)> setter, float end,
                      float duration) {
  return TweenHandle(MakeTween<float>(target, std::move(getter), std::move(setter), end, duration));
}

TweenHandle Tween::To(Object& target, std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                      float duration) {
  return TweenHandle(MakeTween<Vec2>(target, std::move(getter), std::move(setter), end, duration));
}

TweenHandle Tween::To(Object& target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                      float duration) {
  return TweenHandle(MakeTween<Vec3>(target, std::move(getter), std::move(setter), end, duration));
}

TweenHandle Tween::To(Object& target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                      float duration) {
  return TweenHandle(MakeTween<Color>(target, std::move(getter), std::move(setter), end, duration));
}

void Tween::Kill(Object& target, bool complete) {
  if (!target.IsAlive()) return; // its tweens died with it
  auto* runner = TweenRunner::Find(target.GetScene());
  if (!runner) return;
  for (const auto& core : runner->Snapshot())
    if (core->bound && core->target == &target && !core->placed) core->Kill(complete);
}

int Tween::ActiveCount(Object& target) {
  if (!target.IsAlive()) return 0;
  auto* runner = TweenRunner::Find(target.GetScene());
  if (!runner) return 0;
  int count = 0;
  for (const auto& core : runner->Snapshot())
    if (core->bound && core->target == &target && !core->placed && core->IsActive()) ++count;
  return count;
}

// ---- TweenHandle ----

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (auto core = Live(core_)) core->ease = ease;
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (auto core = Live(core_); core && core->Configurable("SetDelay")) core->delay = Seconds(seconds);
  return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
  if (auto core = Live(core_); core && core->Configurable("SetLoops")) core->SetLoops(count, type);
  return *this;
}

TweenHandle TweenHandle::From(float value) const {
  SetFrom(core_, value);
  return *this;
}

TweenHandle TweenHandle::From(Vec2 value) const {
  SetFrom(core_, value);
  return *this;
}

TweenHandle TweenHandle::From(Vec3 value) const {
  SetFrom(core_, value);
  return *this;
}

TweenHandle TweenHandle::From(Color value) const {
  SetFrom(core_, value);
  return *this;
}

TweenHandle TweenHandle::OnStart(std::function<void()> fn) const {
  if (auto core = Live(core_)) core->onStart = MakeCallback(std::move(fn));
  return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> fn) const {
  if (auto core = Live(core_)) core->onUpdate = MakeCallback(std::move(fn));
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
  if (auto core = Live(core_)) core->onComplete = MakeCallback(std::move(fn));
  return *this;
}

void TweenHandle::Kill(bool complete) const {
  if (auto core = Live(core_)) core->Kill(complete);
}

bool TweenHandle::IsActive() const {
  auto core = core_.lock();
  return core && core->IsActive();
}

bool TweenHandle::IsPlaying() const {
  auto core = core_.lock();
  return core && core->IsPlaying();
}

// ---- Sequence ----

void detail::SequenceCore::Place(const std::shared_ptr<TweenCore>& child, double at) {
  if (!Open()) return;
  if (!child || !child->Running()) {
    Log::Warning("Sequence: the tween is gone, not added");
    return;
  }
  if (child->placed || child->started || child->elapsed > 0) {
    Log::Warning("Sequence: a tween that has run or sits in a sequence already cannot be added");
    return;
  }
  if (child->scene != scene) {
    Log::Warning("Sequence: the tween belongs to another scene, not added");
    return;
  }
  if (child->loops < 0) {
    Log::Warning("Sequence: a tween looping forever plays once in a sequence");
    child->loops = 1;
  }
  if (!bound) Bind(*child->target);
  if (auto* runner = TweenRunner::Find(*scene)) runner->Remove(child.get());
  child->placed = true;
  child->owner = weak_from_this();
  items_.push_back({at, child, {}});
  lastAt_ = at;
  length_ = std::max(length_, at + child->Span());
}

Sequence Sequence::Create() {
  Scene* scene = Scene::CurrentOrNull();
  if (!scene) {
    Log::Warning("Sequence: no scene to run in");
    return {};
  }
  auto core = std::make_shared<detail::SequenceCore>();
  core->scene = scene;
  core->createdFrame = scene->FrameCount();
  TweenRunner::Get(*scene).Add(core);
  return Sequence(core);
}

Sequence Sequence::Create(Object& target) {
  if (!target.IsAlive()) {
    Log::Warning("Sequence: the target is destroyed, nothing to animate");
    return {};
  }
  auto core = std::make_shared<detail::SequenceCore>();
  core->Bind(target);
  core->createdFrame = target.GetScene().FrameCount();
  TweenRunner::Get(target.GetScene()).Add(core);
  return Sequence(core);
}

Sequence Sequence::Append(const TweenHandle& tween) const {
  if (auto core = Live(core_)) core->Place(tween.core_.lock(), core->End());
  return *this;
}

Sequence Sequence::Join(const TweenHandle& tween) const {
  if (auto core = Live(core_)) core->Place(tween.core_.lock(), core->LastAt());
  return *this;
}

Sequence Sequence::Insert(float atTime, const TweenHandle& tween) const {
  if (auto core = Live(core_)) core->Place(tween.core_.lock(), Seconds(atTime));
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  if (auto core = Live(core_)) core->AddInterval(Seconds(seconds));
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
  if (auto core = Live(core_)) core->AddCallback(std::move(fn), core->End());
  return *this;
}

Sequence Sequence::InsertCallback(float atTime, std::function<void()> fn) const {
  if (auto core = Live(core_)) core->AddCallback(std::move(fn), Seconds(atTime));
  return *this;
}

Sequence Sequence::SetEase(Ease ease) const {
  if (auto core = Live(core_)) core->ease = ease;
  return *this;
}

Sequence Sequence::SetDelay(float seconds) const {
  if (auto core = Live(core_); core && core->Configurable("SetDelay")) core->delay = Seconds(seconds);
  return *this;
}

Sequence Sequence::SetLoops(int count, LoopType type) const {
  if (auto core = Live(core_); core && core->Configurable("SetLoops")) core->SetLoops(count, type);
  return *this;
}

Sequence Sequence::OnStart(std::function<void()> fn) const {
  if (auto core = Live(core_)) core->onStart = MakeCallback(std::move(fn));
  return *this;
}

Sequence Sequence::OnUpdate(std::function<void()> fn) const {
  if (auto core = Live(core_)) core->onUpdate = MakeCallback(std::move(fn));
  return *this;
}

Sequence Sequence::OnComplete(std::function<void()> fn) const {
  if (auto core = Live(core_)) core->onComplete = MakeCallback(std::move(fn));
  return *this;
}

void Sequence::Kill(bool complete) const {
  if (auto core = Live(core_)) core->Kill(complete);
}

bool Sequence::IsActive() const {
  auto core = core_.lock();
  return core && core->IsActive();
}

bool Sequence::IsPlaying() const {
  auto core = core_.lock();
  return core && core->IsPlaying();
}

} // namespace engine
