#include "ui/GfxHelper.h"

#include <string>

#include "engine/gfx/SpriteResources.h"

namespace fk {

void GfxHelper::DestroyResImageSprite(engine::ui::Image& image) {
  if (image.loadedSprite) {
    image.loadedSprite.reset();
    return;
  }
  const std::string sprite = std::move(image.sprite);
  image.sprite.clear();
  DestroyResSprite(sprite);
}

void GfxHelper::DestroyResSprite(std::string_view sprite) {
  auto& resources = engine::gfx::SpriteResources::Get();
  if (!sprite.empty()) resources.Unload(sprite);
  resources.UnloadUnused();
}

void GfxHelper::DestroySprite(std::shared_ptr<engine::gfx::Sprite>& sprite) { sprite.reset(); }

} // namespace fk
