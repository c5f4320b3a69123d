#pragma once

#include <memory>

#include "engine/gfx/Sprite.h"

namespace fk {

// One shared sprite of the asset cache. The count governs the cache's own
// entry only: holders share the sprite, so it outlives the entry while shown.
struct SpriteCacheItem {
  std::shared_ptr<engine::gfx::Sprite> sprite;
  int refCnt = 0; // number of holders
};

} // namespace fk
