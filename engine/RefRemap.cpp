/*
 * Answers RefRemap's lookups from the maps that Scene::Instantiate fills through Add; null means
 * the original has no registered copy.
 */
#include "engine/RefRemap.h"

namespace engine {

namespace {

template <class Map, class Key> auto Lookup(const Map& map, const Key* key) -> typename Map::mapped_type {
  auto it = map.find(key);
  return it == map.end() ? nullptr : it->second;
}

} // namespace

Object* RefRemap::CopyOf(const Object& original) const { return Lookup(objects_, &original); }

Component* RefRemap::CopyOf(const Component& original) const { return Lookup(components_, &original); }

} // namespace engine
