#pragma once

#include <optional>

#include "engine/gfx/Texture.h"

namespace engine::gfx {

struct BlurSettings {
  int downsample = 1; // the working size is the source's shifted right by this many bits
  float blurSize = 3; // spread of the blur, in source pixels (scaled to the working size)
  int blurIterations = 2;
};

// A blurred copy at the working size, on the processor: the source averaged
// over 2^downsample squares, then per iteration i a vertical and a horizontal
// pass of a 7-tap Gaussian whose taps lie k * (blurSize / 2^downsample + i)
// pixels apart, sampled bilinearly with the edges clamped. Each channel is
// blurred on its own, alpha included. nullopt for an empty source, a working
// size of 0 or a negative downsample.
std::optional<Texture> Blur(const Texture& source, const BlurSettings& settings = {});

} // namespace engine::gfx
