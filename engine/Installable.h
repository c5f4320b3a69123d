#pragma once

namespace engine {

// A service that a layer declares and a layer above it implements: the lower
// layer calls Get(), the program installs the implementation when it composes
// the scene. Until then Get() is the interface's own Fallback(), so a layer
// runs, and is tested, without the layers above it.
//   class ScreenRequests : public engine::Installable<ScreenRequests> { ... static ScreenRequests& Fallback(); };
template <class Interface> class Installable {
public:
  static Interface& Get() { return installed_ ? *installed_ : Interface::Fallback(); }
  static bool IsInstalled() { return installed_ != nullptr; }
  // Null puts the fallback back. The implementation must outlive its installation.
  static void Install(Interface* implementation) { installed_ = implementation; }

  // Installs for the lifetime of this object, then restores what was there before.
  class Scoped {
  public:
    explicit Scoped(Interface& implementation) : previous_(installed_) { installed_ = &implementation; }
    ~Scoped() { installed_ = previous_; }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

  private:
    Interface* previous_;
  };

protected:
  ~Installable() = default;

private:
  static inline Interface* installed_ = nullptr;
};

} // namespace engine
