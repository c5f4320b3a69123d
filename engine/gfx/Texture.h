#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::gfx {

// A picture in memory: RGBA, 8 bits per channel, rows from the top, no padding.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels; // width * height * 4 bytes
  // Bumped by whoever changes the pixels of a shown texture in place (a render
  // texture's frames): the renderer reads them again when it differs.
  std::uint64_t version = 0;

  Texture() = default;
  // Every pixel set to rgba (0xRRGGBBAA).
  Texture(int w, int h, std::uint32_t rgba = 0);

  bool Empty() const { return width <= 0 || height <= 0; }
  std::size_t ByteSize() const { return pixels.size(); }
  // The pixel at (x, y) as 0xRRGGBBAA.
  std::uint32_t At(int x, int y) const;
  void Set(int x, int y, std::uint32_t rgba);
};

} // namespace engine::gfx
