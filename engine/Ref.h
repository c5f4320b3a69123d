#pragma once

#include <memory>
#include <type_traits>

namespace engine {

// The liveness token every object and component carries: true while alive,
// false from the moment it is destroyed. The token outlives the memory, so a
// handle can always ask.
using LifeToken = std::shared_ptr<bool>;

// A checked weak handle to an object or component. Get() is null once the
// target has been destroyed (even before its memory is freed at the end of the
// frame), so code that outlives its target never touches freed memory.
template <class T> class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      ptr_ = target;
      alive_ = target->GetLifeToken();
    }
  }
  Ref(T* target, const LifeToken& token) : ptr_(target), alive_(token) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.Unchecked()), alive_(other.Token()) {}

  T* Get() const {
    auto alive = alive_.lock();
    return alive && *alive ? ptr_ : nullptr;
  }
  T* operator->() const { return Get(); }
  // Only on a handle known to be alive.
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  void Reset() { *this = Ref(); }

  bool operator==(const Ref& other) const { return Get() == other.Get(); }

  T* Unchecked() const { return ptr_; }
  const std::weak_ptr<bool>& Token() const { return alive_; }

private:
  T* ptr_ = nullptr;
  std::weak_ptr<bool> alive_;
};

} // namespace engine
