/*
 * Gathers what the world draws and sorts it bottom first. Collect walks the tree from each root
 * and appends entries with their sorting order and depth; RenderersInDrawOrder sorts them in
 * place, then copies out the drawn parts. Both lists live in the caller's buffer, so the returned
 * reference holds only until that buffer is used again or destroyed.
 */
#include "engine/world/DrawOrder.h"

#include <utility>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/world/Camera.h"
#include "engine/world/Drawable.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/Transform.h"

namespace engine::world {

namespace {

void Collect(const Object& object, float cameraZ, std::vector<DrawOrderBuffer::Entry>& out) {
  // An inactive object ends the walk for its whole subtree.
  if (!object.IsAlive() || !object.ActiveInHierarchy()) return;
  object.ForEachComponent([&](Component& c) {
    if (!c.Enabled()) return;
    if (auto* renderer = dynamic_cast<const SpriteRenderer*>(&c); renderer && renderer->sprite)
      out.push_back({renderer->sortingOrder, Transform::WorldPositionOf(object).z - cameraZ, {&c, renderer, nullptr}});
    else if (auto* drawable = dynamic_cast<Drawable*>(&c); drawable && drawable->HasDrawing())
      out.push_back(
          {drawable->DrawSortingOrder(), Transform::WorldPositionOf(object).z - cameraZ, {&c, nullptr, drawable}});
  });
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i), cameraZ, out);
}

// Order and depth pairs (0, 5), (1, 9), (0, 8) sort to (0, 8), (0, 5), (1, 9). Full ties must
// return false: the insertion sort then leaves them unswapped, in tree order.
bool DrawsBefore(const DrawOrderBuffer::Entry& a, const DrawOrderBuffer::Entry& b) {
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  return a.depth > b.depth;
}

} // namespace

const std::vector<WorldDrawn>& RenderersInDrawOrder(const Scene& scene, const Camera& camera, DrawOrderBuffer& buffer) {
  auto& entries = buffer.entries;
  entries.clear();
  float cameraZ = Transform::WorldPositionOf(camera.GetObject()).z;
  for (std::size_t i = 0; i < scene.RootCount(); ++i) Collect(*scene.Root(i), cameraZ, entries);
  // Entries are in tree order, which breaks the remaining ties. An insertion sort: stable, and unlike
  // std::stable_sort it takes no memory (a stage holds a few dozen sprites).
  for (std::size_t i = 1; i < entries.size(); ++i)
    for (std::size_t j = i; j > 0 && DrawsBefore(entries[j], entries[j - 1]); --j)
      std::swap(entries[j], entries[j - 1]);
  buffer.renderers.clear();
  for (const auto& entry : entries) buffer.renderers.push_back(entry.drawn);
  return buffer.renderers;
}

} // namespace engine::world
