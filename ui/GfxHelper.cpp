/*
 * Releases pictures and scales stage renderers to the camera's view. On the release side the
 * reference is dropped first and the unused package pictures are unloaded after it, since a
 * picture still held would not count as unused. On the resize side both methods take their sizes
 * from one helper and leave the scale alone when it fails.
 */
#include "ui/GfxHelper.h"

#include <string>

#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/gfx/SpriteResources.h"
#include "engine/world/Camera.h"
#include "engine/world/Transform.h"

namespace fk {

void GfxHelper::DestroyResImageSprite(engine::ui::Image& image) {
  if (image.loadedSprite) {
    // A decoded picture is dealt with first and ends the call, so a package path set on the same
    // image stays as it is.
    image.loadedSprite.reset();
    return;
  }
  // The path is taken out before the unload, so the image no longer names the picture when it
  // goes. A moved-from string has no certain content, hence the clear.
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

void GfxHelper::DestroyResSpriteRender(engine::world::SpriteRenderer& renderer) {
  renderer.sprite.reset();
  engine::gfx::SpriteResources::Get().UnloadUnused();
}

namespace {

// The main camera's view (w, h) and the picture's size (sx, sy), in world units; false when either is missing.
bool ViewAndPicture(const engine::world::SpriteRenderer& renderer, float& w, float& h, float& sx, float& sy) {
  const engine::world::Camera* camera = engine::world::Camera::Main(renderer.GetScene());
  const engine::gfx::Sprite* sprite = renderer.sprite.get();
  // Sizes of zero or less are refused because the callers divide by sx and sy.
  if (!camera || !sprite || sprite->pixelsPerUnit <= 0 || sprite->rect.width <= 0 || sprite->rect.height <= 0)
    return false;
  const engine::Device& device = engine::App::Get().GetDevice();
  h = 2 * camera->orthographicSize;
  // With an orthographic size of 5 on a 1080 by 1920 screen, h is 10 and w is 10 / 1920 * 1080 =
  // 5.625.
  w = h / static_cast<float>(device.ScreenHeight()) * static_cast<float>(device.ScreenWidth());
  sx = sprite->rect.width / sprite->pixelsPerUnit;
  sy = sprite->rect.height / sprite->pixelsPerUnit;
  return true;
}

} // namespace

void GfxHelper::ResizeSprite(engine::world::SpriteRenderer& renderer, bool keepAspect) {
  float w = 0, h = 0, sx = 0, sy = 0;
  if (!ViewAndPicture(renderer, w, h, sx, sy)) return;
  const float y = h / sy;
  // A picture 4 wide and 5 high in a view of 5.625 by 10 gets y = 2, and x = 2 with keepAspect or
  // about 1.41 without.
  engine::world::Transform::Of(renderer.GetObject()).localScale = {keepAspect ? y : w / sx, y, 1};
}

void GfxHelper::ResizeSpriteScale(engine::world::SpriteRenderer& renderer, float fScale, bool keepAspect) {
  float w = 0, h = 0, sx = 0, sy = 0;
  if (!ViewAndPicture(renderer, w, h, sx, sy)) return;
  auto& scale = engine::world::Transform::Of(renderer.GetObject()).localScale;
  // Here the width leads, where ResizeSprite lets the height lead; fScale counts in this branch
  // only.
  if (keepAspect)
    scale = {w * fScale / sx, w * fScale / sx, 1};
  else
    scale = {w / sx, h / sy, 1};
}

} // namespace fk
