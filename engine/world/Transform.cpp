#include "engine/world/Transform.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Object.h"

namespace engine::world {

namespace {

struct Placement {
  Vec3 position{0, 0, 0};
  Vec3 scale{1, 1, 1};
};

Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// The placement of `object`'s own space in the world: every Transform from it up to the root applied.
Placement Resolve(const Object* object) {
  Placement p;
  for (const Object* o = object; o; o = o->Parent()) {
    if (const auto* t = o->GetComponent<Transform>()) {
      p.position = t->localPosition + Mul(t->localScale, p.position);
      p.scale = Mul(t->localScale, p.scale);
    }
  }
  return p;
}

// The local value that lands on `world` in a parent space at `origin` scaled by `scale`; `current` where unreachable.
float LocalFor(float world, float origin, float scale, float current) {
  return scale == 0 ? current : (world - origin) / scale;
}

} // namespace

Transform& Transform::Of(Object& object) {
  if (auto* existing = object.GetComponent<Transform>()) return *existing;
  return object.AddComponent<Transform>();
}

Vec3 Transform::WorldPositionOf(const Object& object) { return Resolve(&object).position; }

Vec3 Transform::WorldScaleOf(const Object& object) { return Resolve(&object).scale; }

Transform* Transform::ParentTransform() const {
  for (Object* o = GetObject().Parent(); o; o = o->Parent())
    if (auto* t = o->GetComponent<Transform>()) return t;
  return nullptr;
}

Vec3 Transform::WorldPosition() const { return WorldPositionOf(GetObject()); }

Vec3 Transform::WorldScale() const { return WorldScaleOf(GetObject()); }

void Transform::SetWorldPosition(Vec3 position) {
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
    Log::Error("Transform.SetWorldPosition: not a finite position on " + GetObject().Path());
    return;
  }
  Placement parent = Resolve(GetObject().Parent());
  localPosition = {LocalFor(position.x, parent.position.x, parent.scale.x, localPosition.x),
                   LocalFor(position.y, parent.position.y, parent.scale.y, localPosition.y),
                   LocalFor(position.z, parent.position.z, parent.scale.z, localPosition.z)};
}

} // namespace engine::world
