/*
 * Computes the world rectangle an orthographic camera shows, and finds a scene's main camera by a
 * depth-first walk of its roots.
 */
#include "engine/world/Camera.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/world/Transform.h"

namespace engine::world {

namespace {

float Extent(float value) { return std::isfinite(value) && value > 0 ? value : 0; }

} // namespace

void Camera::OnCreated() { Transform::Of(GetObject()); }

Transform& Camera::GetTransform() const { return Transform::Of(GetObject()); }

engine::Rect Camera::VisibleRect(float aspect) const {
  Vec3 centre = Transform::WorldPositionOf(GetObject());
  // Size 5 at aspect 1.5 gives height 10 and width 15, so a centre at (0, 0) puts the corner at
  // (-7.5, -5). A height of 0 makes the width 0 too.
  float height = Extent(2 * orthographicSize);
  float width = Extent(height * aspect);
  return {centre.x - width / 2, centre.y - height / 2, width, height};
}

namespace {

const Camera* FirstIn(const Object& object) {
  if (!object.IsAlive() || !object.ActiveInHierarchy()) return nullptr;
  const Camera* found = nullptr;
  object.ForEachComponent([&](Component& c) {
    // The visit goes on after a match, so the test of found keeps the first camera.
    if (auto* camera = dynamic_cast<const Camera*>(&c); camera && !found && camera->Enabled()) found = camera;
  });
  for (std::size_t i = 0; !found && i < object.ChildCount(); ++i) found = FirstIn(*object.Child(i));
  return found;
}

} // namespace

const Camera* Camera::Main(const Scene& scene) {
  const Camera* found = nullptr;
  for (std::size_t i = 0; !found && i < scene.RootCount(); ++i) found = FirstIn(*scene.Root(i));
  return found;
}

} // namespace engine::world
