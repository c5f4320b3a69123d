#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gfx/Texture.h"
#include "engine/world/Camera.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine::render {

// Draws a camera's image effects over a drawn world, in place, in their order:
// - grayscale: r = g = b = 0.299 r + 0.587 g + 0.114 b (Rec. 601 luma);
// - sepia tone: r' = 0.393 r + 0.769 g + 0.189 b, g' = 0.349 r + 0.686 g + 0.168 b,
//   b' = 0.272 r + 0.534 g + 0.131 b, clamped to 1;
// - each enabled colour-curve set in list order, each channel through its curve;
// - blur: gfx::Blur at a quarter of the frame's size with two cycles and blurSize
//   as its spread in frame pixels (one that is not finite or below 0 spreads 0),
//   scaled back up to the frame bilinearly; a frame under 4 pixels on a side
//   stays sharp.
// The pixels are the renderer's premultiplied ARGB32; the world is opaque (its
// clear colour is), so its colours are taken as they are and alpha is kept.
// Scratch buffers are kept between frames.
class ImageEffectsPass {
public:
  // Applies the effects to `height` rows of `width` pixels, `stride` bytes apart.
  void Apply(const world::ImageEffects& effects, std::uint8_t* pixels, int width, int height, std::size_t stride);
  // The same on a cairo image surface of format ARGB32 (flushed before, marked dirty after).
  void Apply(const world::ImageEffects& effects, cairo_surface_t* surface);

private:
  using Table = std::array<std::uint8_t, 256>;

  void MakeCurveTables(const world::ImageEffects& effects);
  void Blur(float blurSize, std::uint8_t* pixels, int width, int height, std::size_t stride);

  // The enabled curve sets composed, per channel red, green, blue.
  std::array<Table, 3> curves_{};
  gfx::Texture source_;
  // Per frame column: the two blurred columns it lies between and the second's weight.
  std::vector<int> left_, right_;
  std::vector<float> weight_;
  std::vector<float> line_;
};

} // namespace engine::render
