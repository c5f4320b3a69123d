/*
 * Manages a component's life token and enabled flag, and forwards routines and delayed calls to
 * the scene. The scene is reached through the owning object, so the forwarding needs an attached
 * component.
 */
#include "engine/Component.h"

#include "engine/Object.h"
#include "engine/Scene.h"

namespace engine {

Component::Component() : token_(std::make_shared<bool>(true)) {}

// A token of its own: with a shared one, destroying the original would mark the copy dead too.
Component::Component(const Component& other) : token_(std::make_shared<bool>(true)), enabled_(other.enabled_) {}

// Others may still hold the token, so it is set to false, not just released.
Component::~Component() { *token_ = false; }

Scene& Component::GetScene() const { return object_->GetScene(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before attachment only the flag changes, as there is no object to refresh.
  if (object_ && IsAlive()) object_->RefreshComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
  return IsAlive() && enabled_ && object_ && object_->IsAlive() && object_->ActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) { return GetScene().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { GetScene().StopRoutine(id); }
void Component::StopAllRoutines() { GetScene().StopAllRoutines(*this); }

void Component::Invoke(std::string name, double seconds, std::function<void()> fn) {
  GetScene().Invoke(*this, std::move(name), seconds, std::move(fn));
}
void Component::CancelInvoke(std::string_view name) { GetScene().CancelInvoke(*this, name); }
void Component::CancelInvoke() { GetScene().CancelInvoke(*this); }
bool Component::IsInvoking(std::string_view name) const { return GetScene().IsInvoking(*this, name); }

} // namespace engine
