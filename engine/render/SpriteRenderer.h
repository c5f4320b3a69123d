#pragma once

#include <memory>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/gfx/Sprite.h"

namespace engine::render {

// A sprite on the stage, outside every canvas: its picture, a tint (colour
// tweens run on it through Tween::To), and its place among the stage's
// sprites (higher on top). Shown while enabled on an active object, like any
// component. The renderer does not draw these yet; the stage holds them with
// their state until it does.
class SpriteRenderer : public Component {
public:
  std::shared_ptr<gfx::Sprite> sprite;
  Color color{1, 1, 1, 1};
  int sortingOrder = 0;

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

} // namespace engine::render
