#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Scene;

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, EndOfFrame, Until };
  Kind kind = Kind::None;
  unsigned long long frame = 0; // frame of suspension (NextFrame)
  double wakeTime = 0;          // clock time to resume at (Seconds)
  std::function<bool()> until;  // resume once true (Until)
};

// A resumable routine: a C++20 coroutine hosted by a component and run by the
// scene (Component::StartRoutine). It runs at once up to its first co_await:
//   co_await Seconds(5);      resumes in the first frame at least 5 s later
//   co_await NextFrame();     resumes in the next frame's routine step
//   co_await EndOfFrame();    resumes at the end of the current frame
//   co_await Until(pred);     resumes in the first routine step where pred() is true
// GCC 12 may destroy temporaries of a co_await expression twice: keep awaiters
// whose lambdas capture owning values (a shared_ptr) in a named local first.
class Routine {
public:
  struct promise_type {
    Scene* scene = nullptr;
    RoutineWait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }

private:
  Handle handle_;
};

namespace detail {
double SceneTime(Scene* scene);
unsigned long long SceneFrame(Scene* scene);

template <class Setup> struct WaitAwaiter {
  Setup setup;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { setup(h.promise()); }
  void await_resume() const noexcept {}
};
template <class Setup> WaitAwaiter(Setup) -> WaitAwaiter<Setup>;
} // namespace detail

inline auto Seconds(double seconds) {
  return detail::WaitAwaiter{[seconds](Routine::promise_type& p) {
    p.wait = {RoutineWait::Kind::Seconds, 0, detail::SceneTime(p.scene) + seconds, {}};
  }};
}

inline auto NextFrame() {
  return detail::WaitAwaiter{[](Routine::promise_type& p) {
    p.wait = {RoutineWait::Kind::NextFrame, detail::SceneFrame(p.scene), 0, {}};
  }};
}

inline auto EndOfFrame() {
  return detail::WaitAwaiter{[](Routine::promise_type& p) { p.wait = {RoutineWait::Kind::EndOfFrame, 0, 0, {}}; }};
}

inline auto Until(std::function<bool()> pred) {
  return detail::WaitAwaiter{[pred = std::move(pred)](Routine::promise_type& p) mutable {
    p.wait = {RoutineWait::Kind::Until, 0, 0, std::move(pred)};
  }};
}

} // namespace engine
