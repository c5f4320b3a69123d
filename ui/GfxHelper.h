#pragma once

#include <memory>
#include <string_view>

#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/world/SpriteRenderer.h"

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
  // A stage renderer lets go of its picture; a package picture no one else holds is unloaded with every unused one.
  static void DestroyResSpriteRender(engine::world::SpriteRenderer& renderer);
  // Lets go of a picture made in code.
  static void DestroySprite(std::shared_ptr<engine::gfx::Sprite>& sprite);
  // Scales the renderer so its picture fills the main camera's view: the full height, and the full width too unless
  // keepAspect (then the width follows the height). Nothing without a camera or a picture.
  static void ResizeSprite(engine::world::SpriteRenderer& renderer, bool keepAspect);
  // The full width times fScale for both axes with keepAspect; else the full width and height.
  static void ResizeSpriteScale(engine::world::SpriteRenderer& renderer, float fScale, bool keepAspect);
};

} // namespace fk
