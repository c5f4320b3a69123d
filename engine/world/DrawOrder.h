#pragma once

#include <vector>

namespace engine {
class Component;
class Scene;
} // namespace engine

namespace engine::world {

class Camera;
class Drawable;
class SpriteRenderer;

// One thing the world draws: a sprite renderer or another drawable, each a component.
struct WorldDrawn {
  const Component* component = nullptr;
  const SpriteRenderer* sprite = nullptr; // null for a drawable
  Drawable* drawable = nullptr;           // null for a sprite renderer
};

// Lists that keep their storage from call to call: ordering the world with the
// same buffer each frame allocates nothing once it has grown.
struct DrawOrderBuffer {
  struct Entry {
    int sortingOrder;
    float depth; // world z from the camera's: larger is farther
    WorldDrawn drawn;
  };
  std::vector<WorldDrawn> renderers;
  std::vector<Entry> entries;
};

// The one place that orders the world: every enabled sprite renderer with a
// sprite and every enabled Drawable with something to draw, on active objects,
// bottom first, by sortingOrder, then farther from the camera first, then in
// tree order (depth first, later on top).
const std::vector<WorldDrawn>& RenderersInDrawOrder(const Scene& scene, const Camera& camera, DrawOrderBuffer& buffer);

} // namespace engine::world
