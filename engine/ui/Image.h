#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

// A picture drawn in its rectangle. Sprites are named by their path or name
// until the renderer resolves them.
class Image : public Graphic {
public:
  std::string sprite;
  std::string spriteSwap; // shown instead of sprite while pressed or selected; empty: none
  bool preserveAspect = false;
  float fillAmount = 1; // 0..1, the part of the picture shown
};

} // namespace engine::ui
