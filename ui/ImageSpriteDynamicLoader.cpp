/*
 * Ties a package picture's lifetime to the enabled state of its object: enabling writes the path
 * to the image, and creation and disabling both release whatever picture the image holds.
 */
#include "ui/ImageSpriteDynamicLoader.h"

#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "ui/GfxHelper.h"

namespace fk {

engine::ui::Image* ImageSpriteDynamicLoader::Target() {
  // The lookup repeats on each call until an image is found; without one, enabling and releasing
  // do nothing.
  if (!image) image = GetObject().GetComponent<engine::ui::Image>();
  return image.Get();
}

void ImageSpriteDynamicLoader::Release() {
  if (engine::ui::Image* target = Target()) GfxHelper::DestroyResImageSprite(*target);
}

void ImageSpriteDynamicLoader::OnCreated() { Release(); }

void ImageSpriteDynamicLoader::OnDisable() { Release(); }

void ImageSpriteDynamicLoader::OnEnable() {
  // The renderer loads the picture the image names from the package.
  if (engine::ui::Image* target = Target()) target->sprite = ResourceName;
}

} // namespace fk
