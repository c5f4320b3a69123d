/*
 * Keeps the object tree and drives component hooks from it. SetActive, SetParent and Attach change
 * the tree or its flags, then a refresh compares the wanted state with what each component was
 * last told and runs only the hooks that differ. Those hooks may change the tree again, so
 * liveness is checked anew around them.
 */
#include "engine/Object.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

namespace {

std::string_view NextSegment(std::string_view& path) {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  return head;
}

} // namespace

Object::Object(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), token_(std::make_shared<bool>(true)) {}

// The flag is shared, so holders of the token still read false after the object is gone.
Object::~Object() { *token_ = false; }

void Object::SetActive(bool active) {
  if (!IsAlive() || activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivation();
}

void Object::RefreshActivation() {
  activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  // Hooks can add or destroy components and children, so the walks go over lists of Refs instead
  // of the live vectors.
  std::vector<Ref<Component>> components;
  for (auto& c : components_) components.emplace_back(c.get());
  for (auto& ref : components)
    if (auto* c = ref.Get(); c && IsAlive()) RefreshComponent(*c);
  std::vector<Ref<Object>> children;
  for (auto& child : children_) children.emplace_back(child.get());
  for (auto& ref : children)
    if (auto* child = ref.Get(); child && child->parent_ == this) child->RefreshActivation();
}

void Object::RefreshComponent(Component& c) {
  if (!IsAlive() || !c.IsAlive()) return;
  if (activeInHierarchy_ && !c.awoken_) {
    // Set before the call, so a refresh triggered from within Awake does not run it again.
    c.awoken_ = true;
    Guarded("Awake", [&] { c.Awake(); });
  }
  if (!IsAlive() || !c.IsAlive()) return;
  bool wanted = activeInHierarchy_ && c.enabled_;
  if (wanted && !c.enabledState_) {
    c.enabledState_ = true;
    Guarded("OnEnable", [&] { c.OnEnable(); });
  } else if (!wanted && c.enabledState_) {
    c.enabledState_ = false;
    Guarded("OnDisable", [&] { c.OnDisable(); });
  }
  if (!activeInHierarchy_) scene_->StopAllRoutines(c);
}

void Object::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  // A dead object still stores the component, so the reference AddComponent returns is not left
  // dangling, but no hook runs.
  if (!IsAlive()) {
    *c.token_ = false;
    return;
  }
  Guarded("OnCreated", [&] { c.OnCreated(); });
  RefreshComponent(c);
}

std::vector<Component*> Object::Components() const {
  std::vector<Component*> out;
  for (const auto& c : components_)
    if (c->IsAlive()) out.push_back(c.get());
  return out;
}

void Object::SetParent(Object* parent, int index) {
  if (!IsAlive() || (parent && !parent->IsAlive())) return;
  for (Object* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("SetParent: an object cannot become its own descendant: " + Path());
      return;
    }
  }
  std::unique_ptr<Object> self = scene_->Detach(*this);
  if (!self) return;
  auto& siblings = parent ? parent->children_ : scene_->roots_;
  // The index applies to the list as Detach left it; a negative or too large one appends.
  auto at = index < 0 || static_cast<std::size_t>(index) > siblings.size() ? siblings.end() : siblings.begin() + index;
  parent_ = parent;
  siblings.insert(at, std::move(self));
  RefreshActivation();
}

// "A/B" takes the first living child named A, then looks for B only under it. One trailing slash
// is ignored, while a leading one asks for a child with an empty name.
Object* Object::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const Object* current = this;
  while (!path.empty()) {
    std::string_view name = NextSegment(path);
    const Object* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->IsAlive() && child->name_ == name) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Object*>(current);
}

std::string Object::Path() const {
  std::string path;
  for (const Object* o = this; o; o = o->parent_) path.insert(0, "/" + o->name_);
  return path;
}

} // namespace engine
