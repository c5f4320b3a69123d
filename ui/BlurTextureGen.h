#pragma once

#include <optional>

#include "engine/gfx/Texture.h"

namespace fk {

// Makes a blurred copy of a picture, by default at half size (the stage's
// blurred background).
class BlurTextureGen {
public:
  enum class BlurType { StandardGauss = 0, SgxGauss = 1 };

  // Shared by every generator: the stage scales its blurred copy by 2^downsample.
  static inline int downsample = 1;
  float blurSize = 3.0f;
  int blurIterations = 2;
  BlurType blurType = BlurType::StandardGauss; // both blur alike here

  // nullopt on any failure (an empty source, a working size of 0, a negative downsample).
  std::optional<engine::gfx::Texture> GenerateBlurredTexture(const engine::gfx::Texture& source) const;
};

} // namespace fk
