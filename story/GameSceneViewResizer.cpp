/*
 * Compares the screen size with the one last seen and, when it differs or the check is forced,
 * rewrites the owning object's local scale and world position.
 */
#include "story/GameSceneViewResizer.h"

#include "engine/App.h"
#include "engine/Object.h"
#include "engine/world/Transform.h"

namespace fk {

void GameSceneViewResizer::Check(bool force) {
  const engine::Device& device = engine::App::Get().GetDevice();
  const int width = device.ScreenWidth(), height = device.ScreenHeight();
  if (!force && width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  auto& place = engine::world::Transform::Of(GetObject());
  // A square screen counts as portrait.
  const bool landscape = width > height;
  place.localScale = landscape ? landscapeScale : portraitScale;
  place.SetWorldPosition(landscape ? landscapePosition : portraitPosition);
}

} // namespace fk
