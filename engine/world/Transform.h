#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {
class Object;
}

namespace engine::world {

// Where a world object sits: a position and a scale relative to the nearest
// Transform above it (no rotation). The world position is the parent's world
// position plus the parent's world scale times the local position; the world
// scale is the product of the scales down to this one. An object without a
// Transform (a folder object, a canvas) counts as the identity, so a chain
// may skip levels.
//
// The canvases keep their RectTransforms: the UI is laid out in screen pixels
// and is not part of the world, and a Transform never reads a RectTransform.
// Nothing is cached: every call walks the parents.
class Transform : public Component {
public:
  Vec3 localPosition{0, 0, 0};
  Vec3 localScale{1, 1, 1};

  // The object's Transform, added when it has none.
  static Transform& Of(Object& object);
  // World placement of any object, Transform or not (the identity for none on the way).
  static Vec3 WorldPositionOf(const Object& object);
  static Vec3 WorldScaleOf(const Object& object);

  // The nearest Transform above this one, or null (the world's origin).
  Transform* ParentTransform() const;

  Vec3 WorldPosition() const;
  // Sets the local position that puts the object at `position`. An axis on
  // which a parent is scaled to 0 cannot be reached: it keeps its local value.
  // A non-finite position is refused (logged).
  void SetWorldPosition(Vec3 position);
  Vec3 WorldScale() const;

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

} // namespace engine::world
