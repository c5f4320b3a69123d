#pragma once

#include <memory>

#include "engine/gfx/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A whole texture drawn stretched over its rectangle, tinted by its colour: a
// render texture's (a video) or any picture in memory. The texture is shared
// with its owner; one changed in place (its version bumped) is drawn again.
// Without a texture, or with an empty one, a flat rectangle of the colour.
class RawImage : public Graphic {
public:
  std::shared_ptr<const gfx::Texture> texture;

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

} // namespace engine::ui
