/*
 * Turns a rectangle of a premultiplied frame view into a texture with straight alpha and its own
 * pixels. CaptureFrame hands the full frame to CaptureRect, which clips the rectangle, reads each
 * pixel through FrameBuffer::At and divides the alpha back out with Unpremultiply.
 */
#include "engine/gfx/FrameCapture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::gfx {

std::uint32_t FrameBuffer::At(int x, int y) const {
  std::uint32_t word;
  // Copied bytewise because the pointer promises no alignment for a 32-bit read. Nothing checks x
  // and y here; the caller keeps them inside the frame.
  std::memcpy(&word, pixels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4, 4);
  return word;
}

namespace {

// Premultiplied back to straight, rounded; a colour beyond its alpha (not
// premultiplied after all) saturates.
std::uint8_t Unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
  // alpha must not be 0. Adding half of it rounds to nearest: channel 64 at alpha 128 gives (16320
  // + 64) / 128 = 128.
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

} // namespace

std::optional<Texture> CaptureRect(const FrameBuffer& frame, Rect rect) {
  if (frame.Empty()) return std::nullopt;
  // Clamped in double so that huge or non-finite rectangles cannot overflow an int.
  const auto clampX = [&](double v) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(frame.width))); };
  const auto clampY = [&](double v) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(frame.height))); };
  // This must precede the clamps: a NaN passes through std::clamp, and casting it to int is
  // undefined.
  if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
    return std::nullopt;
  const int left = clampX(std::floor(static_cast<double>(rect.x)));
  const int top = clampY(std::floor(static_cast<double>(rect.y)));
  // With x 1.5 and width 2, left is 1 and right is ceil(3.5) = 4, so three columns are taken.
  const int right = clampX(std::ceil(static_cast<double>(rect.x) + rect.width));
  const int bottom = clampY(std::ceil(static_cast<double>(rect.y) + rect.height));
  if (right <= left || bottom <= top) return std::nullopt;

  Texture texture;
  texture.width = right - left;
  texture.height = bottom - top;
  texture.pixels.resize(static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4);
  std::uint8_t* out = texture.pixels.data();
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x, out += 4) {
      const std::uint32_t p = frame.At(x, y);
      const std::uint32_t a = p >> 24;
      // Fully transparent pixels carry no colour to recover, and dividing by their alpha would be
      // a division by zero.
      if (a == 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        continue;
      }
      out[0] = Unpremultiply((p >> 16) & 0xff, a);
      out[1] = Unpremultiply((p >> 8) & 0xff, a);
      out[2] = Unpremultiply(p & 0xff, a);
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
  return texture;
}

std::optional<Texture> CaptureFrame(const FrameBuffer& frame) {
  return CaptureRect(frame, {0, 0, static_cast<float>(frame.width), static_cast<float>(frame.height)});
}

} // namespace engine::gfx
