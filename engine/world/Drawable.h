#pragma once

namespace engine::world {

// A world component drawn by its own means rather than through a sprite (a
// skeletal character). RenderersInDrawOrder orders it among the sprite
// renderers by the same rules; it takes part while enabled on an active object
// and while it has something to draw.
class Drawable {
public:
  virtual ~Drawable() = default;

  // As SpriteRenderer::sortingOrder.
  virtual int DrawSortingOrder() const = 0;
  virtual bool HasDrawing() const = 0;
};

} // namespace engine::world
