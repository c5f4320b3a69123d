#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/Ref.h"

namespace engine {

class Object;
class Scene;
class Routine;
class RefRemap;
using RoutineId = unsigned long long;

// Behaviour attached to an object. The scene calls the hooks:
//   Awake      once, when the component exists on an object that is active in the hierarchy
//   OnEnable   every time it becomes active and enabled
//   Start      once, in the first frame it is active and enabled, before its first Update
//   Update     every frame while active and enabled
//   OnDisable  every time it stops being active and enabled (also before OnDestroy)
//   OnDestroy  once, when it or its object is destroyed
// Every hook runs guarded: an exception is logged and the frame goes on.
class Component {
public:
  Component();
  virtual ~Component();
  Component& operator=(const Component&) = delete;

  Object& GetObject() const { return *object_; }
  Scene& GetScene() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsAlive() const { return *token_; }
  const LifeToken& GetLifeToken() const { return token_; }

  // Routines hosted by this component end when it is destroyed or its object
  // leaves the active hierarchy.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Delayed calls by name.
  void Invoke(std::string name, double seconds, std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}

  // Runs right after the component is attached, before Awake; used by the
  // singleton bases to register the instance at creation. Not run for a copy
  // made by Scene::Instantiate: what it builds comes with the copy.
  virtual void OnCreated() {}

  // The copy Scene::Instantiate attaches to the copied object: the same
  // settings, none of the original's listeners, routines or delayed calls.
  // Null (the default): the component is left out of copies.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  // Called on each copy once the whole tree is copied, before its Awake: a
  // component holding Refs points those into the original tree at the copy's
  // counterparts (`field = remap(field);`).
  virtual void RemapRefs(const RefRemap&) {}

  // For Clone only: a component copied member by member keeps the enabled
  // flag and starts a life of its own, unattached and not yet awake.
  Component(const Component& other);

private:
  friend class Object;
  friend class Scene;

  Object* object_ = nullptr;
  LifeToken token_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledState_ = false; // OnEnable called, OnDisable not since
  bool destroying_ = false;   // its destroy hooks have started: a second destroy is a no-op
};

// A Clone in one line: `return CloneAs(*this);`. Null when `self` is of a
// class derived from T that has no Clone of its own: half a copy would be worse
// than none.
template <class T> std::unique_ptr<T> CloneAs(const T& self) {
  if (typeid(self) != typeid(T)) return nullptr;
  return std::make_unique<T>(self);
}

} // namespace engine
