// Downloaded pictures as the asset cache decodes them: PNG or JPEG by signature, whole or not at all. A picture that
// decodes has the size it claims and stays within the limits; a small one survives the PNG encoder and a second decode
// intact.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/gfx/ImageCodec.h"

namespace gfx = engine::gfx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto texture = gfx::DecodeImage(std::span(data, size), &error);
  if (!texture) return 0;
  const auto pixels = static_cast<std::int64_t>(texture->width) * texture->height;
  if (texture->Empty() || texture->width > gfx::kMaxImageSide || texture->height > gfx::kMaxImageSide ||
      pixels > gfx::kMaxImagePixels || texture->pixels.size() != static_cast<std::size_t>(pixels) * 4)
    std::abort();
  if (pixels > 1 << 16) return 0; // the encoder's round trip on small pictures only: large ones are slow, not different
  const auto png = gfx::EncodePng(*texture);
  if (!png) std::abort();
  const auto again = gfx::DecodeImage(*png);
  if (!again || again->width != texture->width || again->height != texture->height || again->pixels != texture->pixels)
    std::abort();
  return 0;
}
