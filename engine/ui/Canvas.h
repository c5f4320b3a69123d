#pragma once

#include <vector>

#include "engine/Component.h"

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace engine::ui {

class Graphic;

// The root of a drawn and clickable UI tree. A root canvas covers the screen.
// Canvases sort by sortingOrder (higher on top), ties by their order in the
// scene tree (later on top). A canvas inside another one belongs to it and
// draws in tree order with its graphics, unless it sets overrideSorting: then
// it sorts on its own with its own sortingOrder, like a root. For drawing and
// hit-testing a disabled canvas component counts as no canvas; for layout it
// still makes the canvases under it nested ones.
class Canvas : public Component {
public:
  int sortingOrder = 0;
  bool overrideSorting = false;

  // No canvas on any object above this one.
  bool IsRootCanvas() const;

  // Every enabled graphic on an active object under an enabled canvas, bottom
  // first: canvases in sorting order, and inside one canvas depth first (later
  // siblings on top). Hit-testing walks this list from the end.
  static std::vector<Graphic*> GraphicsInDrawOrder(Scene& scene);
  // The same into lists that keep their storage from call to call.
  struct DrawOrderBuffer {
    std::vector<Graphic*> graphics;
    std::vector<std::vector<Graphic*>> layers;      // per canvas, in tree order
    std::vector<std::pair<int, std::size_t>> order; // sortingOrder, layer index
  };
  static void GraphicsInDrawOrder(Scene& scene, DrawOrderBuffer& buffer);

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
  void OnCreated() override;
};

} // namespace engine::ui
