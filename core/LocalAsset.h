#pragma once

#include <string>

#include "engine/DateTime.h"
#include "engine/gfx/Sprite.h"

namespace fk {

// One entry of the asset cache's index: a file the cache holds.
struct LocalAsset {
  // The file inside the cache folder, or the packaged copy "GameAssets/" + fileName.
  std::string fileName;
  engine::DateTime timeCreated;    // when the download was stored or the packaged entry made
  int expirationDays = 0;          // -1 never expires, -2 always expired, N >= 0 days
  bool isAsStreamingAsset = false; // true: the packaged copy
  engine::gfx::SpriteMeshType meshType = engine::gfx::SpriteMeshType::FullRect;

  bool operator==(const LocalAsset&) const = default;
};

} // namespace fk
