#pragma once

#include <memory>
#include <string_view>

#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"

namespace fk {

// Letting go of pictures. A package picture is named by its path (an image's
// `sprite`); a decoded one (downloaded) is held by pointer (`loadedSprite`).
class GfxHelper {
public:
  // A downloaded picture: the image lets go of it, nothing more (the asset
  // cache counts its own). Otherwise the image's package picture is cleared and
  // unloaded, and then every unused package picture.
  static void DestroyResImageSprite(engine::ui::Image& image);
  // Unloads the package picture at this path when there is one, then every unused one.
  static void DestroyResSprite(std::string_view sprite);
  // Lets go of a picture made in code.
  static void DestroySprite(std::shared_ptr<engine::gfx::Sprite>& sprite);
};

} // namespace fk
