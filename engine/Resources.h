#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/gfx/Sprite.h"

namespace engine {

// Pictures shipped in the package folder, by path: "GamePlay/blood" is
// "Resources/GamePlay/blood.png". One sprite per path, shared by every holder
// and decoded on first use; a picture that is missing or does not decode is
// warned about once and reads as null until unloaded.
class Resources {
public:
  static std::shared_ptr<gfx::Sprite> Load(std::string_view path);
  // Forgets the path; holders keep their sprite, the next Load reads the file again.
  static void Unload(std::string_view path);
  // Forgets every sprite that nothing else holds.
  static void UnloadUnused();
  static std::size_t LoadedCount();
};

} // namespace engine
