#pragma once

#include <cstdint>

namespace engine {

// An RGBA colour with channels from 0 to 1.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  bool operator==(const Color&) const = default;
};

} // namespace engine
