/*
 * Forwards picture unloading to the static Resources calls through one shared, stateless object.
 */
#include "engine/gfx/SpriteResources.h"

#include "engine/Resources.h"

namespace engine::gfx {

namespace {

// The package picture store itself.
class PackageSpriteResources : public SpriteResources {
public:
  void Unload(std::string_view path) override { Resources::Unload(path); }
  void UnloadUnused() override { Resources::UnloadUnused(); }
};

} // namespace

SpriteResources& SpriteResources::Fallback() {
  // Built on the first call and kept until exit, so the reference stays valid.
  static PackageSpriteResources store;
  return store;
}

} // namespace engine::gfx
