#include "engine/world/Camera.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/world/Transform.h"

namespace engine::world {

namespace {

float Extent(float value) { return std::isfinite(value) && value > 0 ? value : 0; }

} // namespace

void Camera::OnCreated() { Transform::Of(GetObject()); }

Transform& Camera::GetTransform() const { return Transform::Of(GetObject()); }

engine::Rect Camera::VisibleRect(float aspect) const {
  Vec3 centre = Transform::WorldPositionOf(GetObject());
  float height = Extent(2 * orthographicSize);
  float width = Extent(height * aspect);
  return {centre.x - width / 2, centre.y - height / 2, width, height};
}

} // namespace engine::world
