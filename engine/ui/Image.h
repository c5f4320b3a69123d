#pragma once

#include <memory>
#include <string>

#include "engine/gfx/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A picture drawn in its rectangle. Sprites are named by their path or name
// until the renderer resolves them; a decoded picture (a downloaded one) is
// held in loadedSprite instead.
class Image : public Graphic {
public:
  std::string sprite;
  // Shown instead of the named sprite when set. The image shares the sprite and
  // its texture, so they stay valid for as long as the image shows them.
  std::shared_ptr<gfx::Sprite> loadedSprite;
  std::string spriteSwap; // shown instead of sprite while pressed or selected; empty: none
  bool preserveAspect = false;
  float fillAmount = 1; // 0..1, the part of the picture shown

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

} // namespace engine::ui
