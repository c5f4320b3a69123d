/*
 * Stores each pixel as four bytes in R, G, B, A order and converts them to and from 0xRRGGBBAA
 * numbers by shifting, whatever the machine's byte order.
 */
#include "engine/gfx/Texture.h"

namespace engine::gfx {

Texture::Texture(int w, int h, std::uint32_t rgba) : width(w < 0 ? 0 : w), height(h < 0 ? 0 : h) {
  // Widened before multiplying, so large sides do not overflow int.
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Set(x, y, rgba);
}

std::uint32_t Texture::At(int x, int y) const {
  // Requires x and y inside the picture; with width 10, (3, 2) starts at byte (2 * 10 + 3) * 4 =
  // 92.
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return static_cast<std::uint32_t>(pixels[at]) << 24 | static_cast<std::uint32_t>(pixels[at + 1]) << 16 |
         static_cast<std::uint32_t>(pixels[at + 2]) << 8 | static_cast<std::uint32_t>(pixels[at + 3]);
}

void Texture::Set(int x, int y, std::uint32_t rgba) {
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  pixels[at] = static_cast<std::uint8_t>(rgba >> 24);
  pixels[at + 1] = static_cast<std::uint8_t>(rgba >> 16);
  pixels[at + 2] = static_cast<std::uint8_t>(rgba >> 8);
  pixels[at + 3] = static_cast<std::uint8_t>(rgba);
}

} // namespace engine::gfx
