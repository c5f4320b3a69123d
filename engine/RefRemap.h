#pragma once

#include <type_traits>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {

// What Scene::Instantiate hands each copied component's RemapRefs: the copy of
// every object and component of the original tree. remap(ref) is the copy's
// counterpart of a target inside the original tree and the ref itself for one
// outside it. A component inside that was left out of the copy (it has no
// Clone) has no counterpart: null, so that the copy never drives the original.
class RefRemap {
public:
  template <class T> Ref<T> operator()(const Ref<T>& ref) const {
    T* target = ref.Get();
    if (!target) return ref;
    if constexpr (std::is_base_of_v<Component, T>) {
      const Component& original = *target;
      if (Component* copy = CopyOf(original)) {
        if (T* typed = dynamic_cast<T*>(copy)) return Ref<T>(typed);
        return Ref<T>();
      }
      return Inside(original.GetObject()) ? Ref<T>() : ref;
    } else {
      static_assert(std::is_same_v<T, Object>, "a Ref to an object or a component");
      Object* copy = CopyOf(*target);
      return copy ? Ref<T>(copy) : ref;
    }
  }

private:
  friend class Scene;

  void Add(const Object& original, Object& copy) { objects_[&original] = &copy; }
  void Add(const Component& original, Component& copy) { components_[&original] = &copy; }
  Object* CopyOf(const Object& original) const;
  Component* CopyOf(const Component& original) const;
  bool Inside(const Object& original) const { return objects_.contains(&original); }

  std::unordered_map<const Object*, Object*> objects_;
  std::unordered_map<const Component*, Component*> components_;
};

} // namespace engine
