#pragma once

#include <string_view>

#include "engine/Installable.h"

namespace engine::gfx {

// The package pictures held by path, as those letting go of them see the
// store: engine::Resources unless a test installs its own.
class SpriteResources : public Installable<SpriteResources> {
public:
  virtual ~SpriteResources() = default;
  // Drops the store's picture at this path ("Resources/<path>.png").
  virtual void Unload(std::string_view path) = 0;
  // Drops every picture that nothing shows any more.
  virtual void UnloadUnused() = 0;

  static SpriteResources& Fallback();
};

} // namespace engine::gfx
