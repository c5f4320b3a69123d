/*
 * Converts between PNG or JPEG bytes in memory and RGBA textures. DecodeImage chooses a decoder
 * from the leading bytes, and both decoders check the size in the header before they allocate
 * pixels. libpng's simplified calls report failure by their return value, while libjpeg jumps out
 * of its error handler. Each JPEG direction is therefore split in two: a guarded function that
 * sets the jump target and makes the calls that may fail, and a wrapper that owns the codec and
 * its error record and destroys the codec afterwards.
 */
#include "engine/gfx/ImageCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

// libjpeg's headers need FILE and size_t declared first.
#include <jpeglib.h>

#include <jerror.h>
#include <png.h>

namespace engine::gfx {

namespace {

// Callers may pass null when they don't want the reason. It is written on failure only, so a
// successful decode leaves the string as it was.
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// The sides are tested before the product, so the multiplication only runs on values already
// within kMaxImageSide.
bool SizeAllowed(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

// ---- PNG ----

std::optional<Texture> DecodePng(std::span<const std::uint8_t> bytes, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // Only the header is parsed here, which gives the dimensions without decoding any pixels.
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    SetError(error, std::string("png: ") + image.message);
    png_image_free(&image);
    return std::nullopt;
  }
  if (!SizeAllowed(image.width, image.height)) {
    SetError(error, "png: the picture is too large");
    png_image_free(&image);
    return std::nullopt;
  }
  // Set after the header is read, since that call fills in the file's own format. libpng then
  // converts whatever the file holds to 8-bit RGBA, and PNG_IMAGE_SIZE below is computed from this
  // format.
  image.format = PNG_FORMAT_RGBA;
  Texture texture;
  texture.width = static_cast<int>(image.width);
  texture.height = static_cast<int>(image.height);
  try {
    texture.pixels.resize(PNG_IMAGE_SIZE(image));
  } catch (const std::bad_alloc&) {
    SetError(error, "png: out of memory");
    png_image_free(&image);
    return std::nullopt;
  }
  // A row stride of 0 means tightly packed rows from the top, matching the buffer just sized. No
  // background is needed because the alpha channel is kept.
  if (!png_image_finish_read(&image, nullptr, texture.pixels.data(), 0, nullptr)) {
    SetError(error, std::string("png: ") + image.message);
    png_image_free(&image);
    return std::nullopt;
  }
  // A warning (an ancillary chunk dropped) leaves a complete picture.
  png_image_free(&image);
  return texture;
}

// ---- JPEG ----

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to the decode. A truncated file is only a warning to libjpeg
// (it pads the picture with gray); here it is a failure.
struct JpegErrors {
  // Must stay the first member: the handlers receive a pointer to this manager and cast it back to
  // the whole JpegErrors.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool truncated;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  // Makes the guarded function's setjmp return 1. The message is formatted before this, while the
  // error's code and parameters are at hand.
  std::longjmp(errors->jump, 1);
}

void JpegEmitMessage(j_common_ptr cinfo, int level) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  // Negative levels are warnings. Only a premature end of the data is remembered; other warnings
  // are dropped and the picture is accepted.
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) errors->truncated = true;
}

// A decoder or encoder, cleared, reporting to `errors`.
template <class Codec> void PrepareJpeg(Codec& cinfo, JpegErrors& errors) {
  // Zeroing first means the destroy call in the wrapper finds null pointers, not garbage, if
  // creation itself fails.
  std::memset(&cinfo, 0, sizeof cinfo);
  std::memset(&errors, 0, sizeof errors);
  cinfo.err = jpeg_std_error(&errors.manager);
  // jpeg_std_error fills in all the handlers, so replacements have to be assigned after it. The
  // default error_exit would end the process.
  errors.manager.error_exit = JpegErrorExit;
}

// Everything that may jump back lives in this function, which keeps no state
// of its own: the decoder, the errors and the texture belong to the caller.
bool DecodeJpegGuarded(jpeg_decompress_struct* cinfo, JpegErrors* errors, std::span<const std::uint8_t> bytes,
                       Texture* out) {
  // Returns 0 when first reached and nonzero after a jump. It has to come before the first libjpeg
  // call, or an error would jump to an unset target.
  if (setjmp(errors->jump)) return false;
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) {
    std::strcpy(errors->message, "no picture in the file");
    return false;
  }
  if (!SizeAllowed(cinfo->image_width, cinfo->image_height)) {
    std::strcpy(errors->message, "the picture is too large");
    return false;
  }
  // jpeg_read_header picks a default output colour space, so this has to follow it. The extended
  // format makes libjpeg write four bytes per pixel with an opaque fourth one, which the stride
  // below relies on.
  cinfo->out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(cinfo);
  out->width = static_cast<int>(cinfo->output_width);
  out->height = static_cast<int>(cinfo->output_height);
  const std::size_t stride = static_cast<std::size_t>(out->width) * 4;
  out->pixels.resize(stride * static_cast<std::size_t>(out->height)); // bad_alloc reaches the caller
  // jpeg_read_scanlines advances output_scanline itself, so the counter both ends the loop and
  // selects the destination row.
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = out->pixels.data() + stride * cinfo->output_scanline;
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
      std::strcpy(errors->message, "the picture ends early");
      return false;
    }
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

std::optional<Texture> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string* error) {
  jpeg_decompress_struct cinfo;
  JpegErrors errors;
  PrepareJpeg(cinfo, errors);
  errors.manager.emit_message = JpegEmitMessage;

  Texture texture;
  bool ok = false;
  try {
    ok = DecodeJpegGuarded(&cinfo, &errors, bytes, &texture);
  } catch (const std::bad_alloc&) {
    std::strcpy(errors.message, "out of memory");
  }
  // Reached after success, a jump and a failed allocation alike, so the decoder's memory is
  // released on each path.
  jpeg_destroy_decompress(&cinfo);
  // A cut-off file still decodes to the last row, so ok alone can't reveal it; the flag set by
  // JpegEmitMessage does.
  if (ok && errors.truncated) {
    ok = false;
    std::strcpy(errors.message, "the file ends before the picture does");
  }
  if (!ok) {
    SetError(error, std::string("jpeg: ") + errors.message);
    return std::nullopt;
  }
  return texture;
}

// The encoders read width * height * 4 bytes without knowing the vector's length, so the two must
// agree: a 2 by 3 texture needs exactly 24 bytes.
bool WellFormed(const Texture& texture) {
  return !texture.Empty() && texture.pixels.size() ==
                                 static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4;
}

// As for decoding, everything that may jump back lives here; the encoder, its
// errors and the output buffer belong to the caller.
bool EncodeJpegGuarded(jpeg_compress_struct* cinfo, JpegErrors* errors, const Texture& texture, int quality,
                       unsigned char** buffer, unsigned long* size) {
  if (setjmp(errors->jump)) return false;
  jpeg_create_compress(cinfo);
  jpeg_mem_dest(cinfo, buffer, size);
  cinfo->image_width = static_cast<JDIMENSION>(texture.width);
  cinfo->image_height = static_cast<JDIMENSION>(texture.height);
  // Read as RGB with a fourth byte ignored: the picture is written as RGB24.
  cinfo->input_components = 4;
  cinfo->in_color_space = JCS_EXT_RGBX;
  // The defaults depend on in_color_space, so it is set before this call, and the quality after
  // it, as the defaults would overwrite it.
  jpeg_set_defaults(cinfo);
  // Out-of-range values are pulled in, not rejected: 0 becomes 1 and 150 becomes 100.
  jpeg_set_quality(cinfo, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(cinfo, TRUE);
  const std::size_t stride = static_cast<std::size_t>(texture.width) * 4;
  while (cinfo->next_scanline < cinfo->image_height) {
    // libjpeg takes rows as non-const but only reads them.
    JSAMPROW row = const_cast<JSAMPLE*>(texture.pixels.data() + stride * cinfo->next_scanline);
    jpeg_write_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_compress(cinfo);
  return true;
}

} // namespace

ImageFormat DetectImageFormat(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The length is tested before the bytes are read, so empty or very short input falls through to
  // Unknown.
  if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0) return ImageFormat::Png;
  if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return ImageFormat::Jpeg;
  return ImageFormat::Unknown;
}

std::optional<Texture> DecodeImage(std::span<const std::uint8_t> bytes, std::string* error) {
  switch (DetectImageFormat(bytes)) {
  case ImageFormat::Png:
    return DecodePng(bytes, error);
  case ImageFormat::Jpeg:
    return DecodeJpeg(bytes, error);
  case ImageFormat::Unknown:
    break;
  }
  SetError(error, "not a PNG or JPEG picture");
  return std::nullopt;
}

std::optional<Texture> DecodeImage(std::string_view bytes, std::string* error) {
  return DecodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), error);
}

std::optional<std::string> EncodePng(const Texture& texture) {
  if (!WellFormed(texture)) return std::nullopt;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(texture.width);
  image.height = static_cast<png_uint_32>(texture.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // This runs the encoder without an output buffer to learn the size, so the picture is compressed
  // twice but the string is allocated once.
  if (!png_image_write_get_memory_size(image, size, 0, texture.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, texture.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  // size went in as the buffer's capacity and came back as the bytes written; the string is cut to
  // that.
  out.resize(size);
  return out;
}

std::optional<std::string> EncodeJpeg(const Texture& texture, int quality) {
  // JPEG output is held to the same side limit as decoding, though not to the pixel total.
  if (!WellFormed(texture) || texture.width > kMaxImageSide || texture.height > kMaxImageSide) return std::nullopt;
  jpeg_compress_struct cinfo;
  JpegErrors errors;
  PrepareJpeg(cinfo, errors);
  // Starting from null makes jpeg_mem_dest allocate the buffer with malloc, which is why it is
  // released with std::free and not delete.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool ok = EncodeJpegGuarded(&cinfo, &errors, texture, quality, &buffer, &size);
  jpeg_destroy_compress(&cinfo);
  std::optional<std::string> out;
  // Copies the bytes into the string, so the result doesn't depend on libjpeg's buffer.
  if (ok && buffer) out.emplace(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

} // namespace engine::gfx
