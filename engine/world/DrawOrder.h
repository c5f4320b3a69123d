#pragma once

#include <vector>

namespace engine {
class Scene;
}

namespace engine::world {

class Camera;
class SpriteRenderer;

// Lists that keep their storage from call to call: ordering the world with the
// same buffer each frame allocates nothing once it has grown.
struct DrawOrderBuffer {
  struct Entry {
    int sortingOrder;
    float depth; // world z from the camera's: larger is farther
    const SpriteRenderer* renderer;
  };
  std::vector<const SpriteRenderer*> renderers;
  std::vector<Entry> entries;
};

// The one place that orders the world: every enabled sprite renderer with a
// sprite on an active object, bottom first, by sortingOrder, then farther
// from the camera first, then in tree order (depth first, later on top).
const std::vector<const SpriteRenderer*>& RenderersInDrawOrder(const Scene& scene, const Camera& camera,
                                                               DrawOrderBuffer& buffer);

} // namespace engine::world
