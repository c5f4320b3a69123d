#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::gfx {

// A view of drawn pixels in the renderer's own layout: rows from the top,
// `stride` bytes apart, each pixel one native-endian 32-bit word 0xAARRGGBB
// with the colour premultiplied by alpha (cairo's ARGB32). The view owns
// nothing: it is valid while whoever drew the pixels keeps them.
struct FrameBuffer {
  int width = 0;
  int height = 0;
  std::size_t stride = 0; // bytes per row, at least width * 4
  const std::uint8_t* pixels = nullptr;

  bool Empty() const { return width <= 0 || height <= 0 || pixels == nullptr; }
  // The pixel at (x, y) as 0xAARRGGBB, premultiplied.
  std::uint32_t At(int x, int y) const;
};

} // namespace engine::gfx
