#include "engine/ui/Canvas.h"

#include <utility>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

Canvas* EnabledCanvas(const Object& object) {
  Canvas* found = nullptr;
  object.ForEachComponent([&found](Component& c) {
    if (auto* canvas = dynamic_cast<Canvas*>(&c); !found && canvas && canvas->Enabled()) found = canvas;
  });
  return found;
}

// Depth first; `layer` is the index of the layer the object's graphics join, -1 outside any canvas.
// `used` counts the layers in use; the buffer's lists beyond it keep their storage.
void Collect(const Object& object, int layer, Canvas::DrawOrderBuffer& buffer, std::size_t& used) {
  if (!object.IsAlive() || !object.ActiveInHierarchy()) return;
  if (Canvas* canvas = EnabledCanvas(object); canvas && (layer < 0 || canvas->overrideSorting)) {
    if (buffer.layers.size() <= used) buffer.layers.emplace_back();
    buffer.layers[used].clear();
    buffer.order.emplace_back(canvas->sortingOrder, used);
    layer = static_cast<int>(used++);
  }
  if (layer >= 0)
    object.ForEachComponent([&](Component& c) {
      if (auto* graphic = dynamic_cast<Graphic*>(&c); graphic && graphic->Enabled())
        buffer.layers[layer].push_back(graphic);
    });
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i), layer, buffer, used);
}

} // namespace

void Canvas::OnCreated() { RectTransform::Of(GetObject()); }

bool Canvas::IsRootCanvas() const {
  for (Object* o = GetObject().Parent(); o; o = o->Parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder(Scene& scene) {
  DrawOrderBuffer buffer;
  GraphicsInDrawOrder(scene, buffer);
  return std::move(buffer.graphics);
}

void Canvas::GraphicsInDrawOrder(Scene& scene, DrawOrderBuffer& buffer) {
  buffer.graphics.clear();
  buffer.order.clear();
  std::size_t used = 0;
  for (std::size_t i = 0; i < scene.RootCount(); ++i) Collect(*scene.Root(i), -1, buffer, used);
  // Layers are in tree order, which breaks ties of sortingOrder.
  // An insertion sort: stable, and unlike std::stable_sort it takes no memory (a few canvases).
  for (std::size_t i = 1; i < buffer.order.size(); ++i)
    for (std::size_t j = i; j > 0 && buffer.order[j].first < buffer.order[j - 1].first; --j)
      std::swap(buffer.order[j], buffer.order[j - 1]);
  for (const auto& [sortingOrder, index] : buffer.order)
    buffer.graphics.insert(buffer.graphics.end(), buffer.layers[index].begin(), buffer.layers[index].end());
}

} // namespace engine::ui
