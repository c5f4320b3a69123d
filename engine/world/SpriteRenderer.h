#pragma once

#include <memory>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/gfx/Sprite.h"

namespace engine::world {

// A sprite in the world, outside every canvas: its picture, a tint (colour
// tweens run on it through Tween::To), and its place among the world's
// sprites (higher on top; RenderersInDrawOrder settles ties). Shown while
// enabled on an active object, like any component; it sits where its
// object's Transform puts it.
class SpriteRenderer : public Component {
public:
  std::shared_ptr<gfx::Sprite> sprite;
  Color color{1, 1, 1, 1};
  int sortingOrder = 0;

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

} // namespace engine::world
