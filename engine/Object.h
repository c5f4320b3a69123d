#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Guard.h"
#include "engine/Ref.h"

namespace engine {

class Scene;

// A named scene object: an active flag, a parent, ordered children and
// components. Objects are made by Scene::CreateObject and owned by their parent
// (or the scene for roots). Destroy marks the object dead at once (it reads as
// gone and leaves its parent); its memory is freed at the end of the frame.
class Object {
public:
  Object(Scene& scene, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Scene& GetScene() const { return *scene_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  bool IsAlive() const { return *token_; }
  const LifeToken& GetLifeToken() const { return token_; }

  Object* Parent() const { return parent_; }
  // Moves the object under another parent (null: a root), at `index` or last.
  void SetParent(Object* parent, int index = -1);
  std::size_t ChildCount() const { return children_.size(); }
  Object* Child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // A descendant by relative path ("Child/Grandchild"); null when missing.
  Object* Find(std::string_view path) const;
  // "/Root/Child/Name".
  std::string Path() const;

  // Survives Scene::UnloadScene. Only for root objects.
  void DontDestroyOnLoad() { persistent_ = true; }
  bool Persistent() const { return persistent_; }

  template <class T, class... Args> T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  template <class T> T* GetComponent() const {
    for (const auto& c : components_)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  std::vector<Component*> Components() const;
  // The living components in order, without making a list (the per-frame walks).
  template <class F> void ForEachComponent(F&& f) const {
    for (const auto& c : components_)
      if (c->IsAlive()) f(*c);
  }

private:
  friend class Scene;
  friend class Component;

  void Attach(std::unique_ptr<Component> component);
  // Recomputes activeInHierarchy for this subtree and runs the hooks it implies.
  void RefreshActivation();
  void RefreshComponent(Component& component);

  Scene* scene_;
  std::string name_;
  LifeToken token_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine
