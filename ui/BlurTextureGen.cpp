/*
 * Blurs a picture by handing the generator's current settings to the engine's blur.
 */
#include "ui/BlurTextureGen.h"

#include "engine/gfx/Blur.h"

namespace fk {

std::optional<engine::gfx::Texture> BlurTextureGen::GenerateBlurredTexture(const engine::gfx::Texture& source) const {
  return engine::gfx::Blur(source, {downsample, blurSize, blurIterations});
}

} // namespace fk
