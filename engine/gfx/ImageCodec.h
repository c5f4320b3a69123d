#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/gfx/Texture.h"

// PNG and JPEG pictures to and from RGBA textures. Decoding either succeeds
// completely or gives nothing: a truncated or damaged file never yields a
// partly decoded picture.
namespace engine::gfx {

enum class ImageFormat { Unknown, Png, Jpeg };

// The largest picture decoded, per side and in pixels; bigger headers are
// refused before any memory is taken for them.
inline constexpr int kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = 8192LL * 8192LL;

// The format by the file's signature.
ImageFormat DetectImageFormat(std::span<const std::uint8_t> bytes);

// A PNG or JPEG picture (told apart by signature) as an RGBA texture. Bytes
// after the picture's end (a zero-filled read buffer) are ignored. nullopt when
// the bytes are neither format, the picture is damaged or truncated, or it is
// too large; `error` (when given) then says why.
std::optional<Texture> DecodeImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
std::optional<Texture> DecodeImage(std::string_view bytes, std::string* error = nullptr);

// The texture as an 8-bit RGBA PNG file; nullopt for an empty texture or when encoding fails.
std::optional<std::string> EncodePng(const Texture& texture);

// The texture's colour as a baseline JPEG file (RGB, alpha dropped) at the
// given quality (1..100); nullopt for an empty texture or when encoding fails.
inline constexpr int kDefaultJpegQuality = 75;
std::optional<std::string> EncodeJpeg(const Texture& texture, int quality = kDefaultJpegQuality);

} // namespace engine::gfx
