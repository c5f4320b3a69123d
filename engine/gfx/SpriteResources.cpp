#include "engine/gfx/SpriteResources.h"

namespace engine::gfx {

namespace {

class NoSpriteResources : public SpriteResources {
public:
  void Unload(std::string_view) override {}
  void UnloadUnused() override {}
};

} // namespace

SpriteResources& SpriteResources::Fallback() {
  static NoSpriteResources none;
  return none;
}

} // namespace engine::gfx
