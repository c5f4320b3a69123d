#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

struct Layer {
  int sortingOrder;
  std::vector<Graphic*> graphics;
};

Canvas* EnabledCanvas(const Object& object) {
  for (Component* c : object.Components())
    if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && canvas->Enabled()) return canvas;
  return nullptr;
}

// Depth first; `layer` is the index of the layer the object's graphics join, -1 outside any canvas.
void Collect(const Object& object, int layer, std::vector<Layer>& layers) {
  if (!object.IsAlive() || !object.ActiveInHierarchy()) return;
  if (Canvas* canvas = EnabledCanvas(object); canvas && (layer < 0 || canvas->overrideSorting)) {
    layers.push_back({canvas->sortingOrder, {}});
    layer = static_cast<int>(layers.size()) - 1;
  }
  if (layer >= 0)
    for (Component* c : object.Components())
      if (auto* graphic = dynamic_cast<Graphic*>(c); graphic && graphic->Enabled())
        layers[layer].graphics.push_back(graphic);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i), layer, layers);
}

} // namespace

void Canvas::OnCreated() { RectTransform::Of(GetObject()); }

bool Canvas::IsRootCanvas() const {
  for (Object* o = GetObject().Parent(); o; o = o->Parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder(Scene& scene) {
  std::vector<Layer> layers; // in tree order, which breaks ties of sortingOrder
  for (std::size_t i = 0; i < scene.RootCount(); ++i) Collect(*scene.Root(i), -1, layers);
  std::stable_sort(layers.begin(), layers.end(),
                   [](const Layer& a, const Layer& b) { return a.sortingOrder < b.sortingOrder; });
  std::vector<Graphic*> out;
  for (const Layer& layer : layers) out.insert(out.end(), layer.graphics.begin(), layer.graphics.end());
  return out;
}

} // namespace engine::ui
