/*
 * Checks the way from a drawn frame to a picture that can be sent: cutting out a rectangle,
 * converting its pixels, encoding it as JPEG and writing it as Base64 text. Frames hold 32-bit
 * words with alpha in the top byte and premultiplied colours; captures are textures with straight
 * colours and alpha in the lowest byte, so expected values differ in byte order between the two.
 * JPEG loses detail, so those tests allow a mean error, while Base64 must give back the exact
 * bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Base64.h"
#include "engine/gfx/FrameCapture.h"
#include "engine/gfx/FrameSource.h"
#include "engine/gfx/ImageCodec.h"

namespace engine::gfx {
namespace {

// A 4 × 3 frame with padded rows; pixel (x, y) is opaque with red x*60, green y*80, blue 10.
struct SmallFrame {
  // Rows are six words long although only four are pixels. Code that took the width for the stride
  // would start row 1 at word 4, which is padding, and read the filler value.
  static constexpr int kWidth = 4, kHeight = 3, kStrideWords = 6;
  std::vector<std::uint32_t> words = std::vector<std::uint32_t>(kStrideWords * kHeight, 0xdeadbeefu);
  SmallFrame() {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) words[y * kStrideWords + x] = Opaque(x, y);
  }
  // Pixel (1, 2) is 0xff3ca00a: red 60, green 160, blue 10. Within this small frame no channel
  // exceeds 255, and each pixel differs from the others, so a shifted capture is noticed.
  static std::uint32_t Opaque(int x, int y) {
    return 0xff000000u | static_cast<std::uint32_t>(x * 60) << 16 | static_cast<std::uint32_t>(y * 80) << 8 | 10;
  }
  // The view points into `words` and copies nothing, so it is valid only while this object lives.
  // The stride is passed in bytes, hence the factor of 4.
  FrameBuffer View() const {
    return {kWidth, kHeight, kStrideWords * 4, reinterpret_cast<const std::uint8_t*>(words.data())};
  }
};

TEST(FrameCapture, RectanglesAreClampedToTheFrameAndNoneOffIt) {
  SmallFrame frame;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Left and top edges round down, right and bottom edges up, and the result is cut to the frame.
  // For the fractional case x runs from 1.5 to 2.5, which widens to 1 to 3, and y from 0.25 to
  // 1.75, which widens to 0 to 2: an area of 2 x 2.
  struct Case {
    const char* name;
    Rect rect;
    int left, top, width, height; // expected area of the frame; width 0: nothing
  } cases[] = {
      {"whole frame", {0, 0, 4, 3}, 0, 0, 4, 3},
      {"inside", {1, 1, 2, 1}, 1, 1, 2, 1},
      {"fractional edges widen", {1.5f, 0.25f, 1.0f, 1.5f}, 1, 0, 2, 2},
      {"straddles top left", {-2, -1, 4, 3}, 0, 0, 2, 2},
      {"straddles bottom right", {3, 2, 10, 10}, 3, 2, 1, 1},
      {"covers more than all", {-100, -100, 1000, 1000}, 0, 0, 4, 3},
      {"left of the frame", {-5, 0, 5, 3}, 0, 0, 0, 0},
      {"below the frame", {0, 3, 4, 1}, 0, 0, 0, 0},
      {"far away", {1e9f, 1e9f, 10, 10}, 0, 0, 0, 0},
      {"empty", {1, 1, 0, 0}, 0, 0, 0, 0},
      {"negative size", {2, 2, -1, -1}, 0, 0, 0, 0},
      {"infinite", {0, 0, kInf, 3}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Texture> capture = CaptureRect(frame.View(), c.rect);
    if (c.width == 0) {
      EXPECT_FALSE(capture);
      continue;
    }
    ASSERT_TRUE(capture);
    ASSERT_EQ(capture->width, c.width);
    ASSERT_EQ(capture->height, c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        // Capture pixels count from the area's corner, so its left and top are added back to find
        // the frame pixel they came from.
        const int fx = c.left + x, fy = c.top + y;
        // The same colour in the texture's order: frame pixel (1, 1), 0xff3c500a, becomes
        // 0x3c500aff.
        const std::uint32_t rgba =
            static_cast<std::uint32_t>(fx * 60) << 24 | static_cast<std::uint32_t>(fy * 80) << 16 | 10u << 8 | 0xffu;
        EXPECT_EQ(capture->At(x, y), rgba) << x << "," << y;
      }
  }
}

TEST(FrameCapture, PremultipliedPixelsComeOutStraight) {
  // Each colour is multiplied by 255, divided by alpha and rounded: 0x40 at alpha 0x80 is 64 * 255
  // / 128 = 127.5, which gives 0x80. Results above 255 are capped, and alpha 0 gives zero, as
  // there is nothing to divide by.
  struct Case {
    std::uint32_t argb; // premultiplied, as drawn
    std::uint32_t rgba; // straight
  } cases[] = {
      {0xffffffffu, 0xffffffffu}, {0x00000000u, 0x00000000u},
      {0x80800000u, 0xff000080u}, {0x80402010u, 0x80402080u}, // 0x40 at alpha 0x80 is 0x80
      {0x01010101u, 0xffffff01u}, {0x40ff0000u, 0xff000040u}, // a colour beyond its alpha saturates
      {0x00ffffffu, 0x00000000u},                             // nothing shows through alpha 0
  };
  for (const Case& c : cases) {
    const std::uint32_t word = c.argb;
    const FrameBuffer frame{1, 1, 4, reinterpret_cast<const std::uint8_t*>(&word)};
    const std::optional<Texture> capture = CaptureFrame(frame);
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->At(0, 0), c.rgba) << std::hex << c.argb;
  }
}

TEST(FrameCapture, WithoutARendererTheFrameIsBlackAtTheScreenSize) {
  App app;
  app.Headless()->screenWidth = 6;
  app.Headless()->screenHeight = 10;
  FrameBuffer frame = FrameSource::Get().CurrentFrame();
  ASSERT_EQ(frame.width, 6);
  ASSERT_EQ(frame.height, 10);
  const std::optional<Texture> capture = CaptureFrame(frame);
  ASSERT_TRUE(capture);
  // The last pixel of the 6 x 10 frame, opaque black with alpha in the lowest byte. The frame
  // itself, read further down, has the same black as 0xff000000.
  EXPECT_EQ(capture->At(5, 9), 0x000000ffu);

  app.Headless()->screenWidth = 3; // a changed screen gives a frame of its new size
  // The frame is fetched again, as the view from before describes the old size.
  frame = FrameSource::Get().CurrentFrame();
  EXPECT_EQ(frame.width, 3);
  EXPECT_EQ(frame.At(2, 9), 0xff000000u);
}

// A picture with smooth colour ramps and a hard edge, the kind a screen has.
Texture Ramps(int width, int height) {
  Texture texture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Runs from 0 at the left edge to 255 at the right. The max keeps a picture one pixel wide,
      // which a case below uses, from dividing by zero.
      const std::uint32_t r = static_cast<std::uint32_t>(x * 255 / std::max(1, width - 1));
      const std::uint32_t g = static_cast<std::uint32_t>(y * 255 / std::max(1, height - 1));
      const std::uint32_t b = x < width / 2 ? 40 : 200;
      texture.Set(x, y, r << 24 | g << 16 | b << 8 | 0x7f); // alpha is dropped by JPEG
    }
  return texture;
}

TEST(JpegEncoding, RoundTripsThroughTheDecoderWithinJpegLoss) {
  struct Case {
    // 17 x 9 is not a multiple of JPEG's 8-pixel blocks, so the partly filled blocks at the edges
    // are covered too.
    int width, height, quality;
    int meanTolerance; // mean absolute error per channel, in 1/100 of a level
  } cases[] = {
      {64, 48, kDefaultJpegQuality, 300}, {17, 9, kDefaultJpegQuality, 650}, {1, 1, 75, 100}, {64, 48, 100, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " q" + std::to_string(c.quality));
    const Texture source = Ramps(c.width, c.height);
    const std::optional<std::string> jpeg = EncodeJpeg(source, c.quality);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(DetectImageFormat(std::span(reinterpret_cast<const std::uint8_t*>(jpeg->data()), jpeg->size())),
              ImageFormat::Jpeg);
    std::string error;
    const std::optional<Texture> decoded = DecodeImage(*jpeg, &error);
    ASSERT_TRUE(decoded) << error;
    ASSERT_EQ(decoded->width, c.width);
    ASSERT_EQ(decoded->height, c.height);
    long long totalError = 0;
    // Four bytes per pixel: the three colours add to the error, while the source's alpha of 0x7f
    // is lost and must come back as 255.
    for (std::size_t i = 0; i < source.pixels.size(); i += 4) {
      EXPECT_EQ(decoded->pixels[i + 3], 255); // RGB24: opaque once decoded
      for (int k = 0; k < 3; ++k) totalError += std::abs(int(decoded->pixels[i + k]) - int(source.pixels[i + k]));
    }
    // The error is scaled by 100 before the integer division to keep two decimals. For 64 x 48
    // there are 9216 colour values, so a tolerance of 300 allows a mean of 3 levels.
    EXPECT_LE(totalError * 100 / static_cast<long long>(source.pixels.size() / 4 * 3), c.meanTolerance);
  }
}

TEST(JpegEncoding, QualitySetsTheSizeAndEmptyTexturesEncodeNothing) {
  const Texture source = Ramps(64, 48);
  EXPECT_LT(EncodeJpeg(source, 10)->size(), EncodeJpeg(source, 75)->size());
  EXPECT_LT(EncodeJpeg(source, 75)->size(), EncodeJpeg(source, 100)->size());
  EXPECT_FALSE(EncodeJpeg(Texture{}));
  // A 4 x 4 texture needs 64 bytes. With 10 left, an encoder that trusted the width and height
  // would read past the end.
  Texture broken(4, 4);
  broken.pixels.resize(10); // fewer bytes than its size says
  EXPECT_FALSE(EncodeJpeg(broken));
}

TEST(Base64, EncodesAndDecodesTheStandardAlphabet) {
  // RFC 4648's test vectors, and bytes that use "+" and "/".
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xfb\xff\xbf\x00", 4), "+/+/AA=="},
  };
  // The last pair is binary: fb ff bf splits into the six-bit values 62, 63, 62, 63, the two
  // symbols in question, and the single zero byte left over needs two padding signs.
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Base64Encode(bytes), text);
    EXPECT_EQ(Base64Decode(text), bytes) << text;
  }
  // Decoding is strict: it refuses a length that is not a multiple of four, padding that is too
  // long or not at the end, and characters outside the alphabet, spaces included.
  for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zg==", "A=B=", "Zm 9v"})
    EXPECT_FALSE(Base64Decode(bad)) << bad;
}

TEST(Base64, AJpegSurvivesTheRoundTrip) {
  std::string bytes;
  // As 37 is odd, the first 256 steps give every byte value once. The length of 1000 leaves one
  // byte over after groups of three, so padding is covered too.
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 37 % 256);
  EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes);
  const std::optional<std::string> jpeg = EncodeJpeg(Ramps(32, 32));
  ASSERT_TRUE(jpeg);
  const std::optional<std::string> back = Base64Decode(Base64Encode(*jpeg));
  ASSERT_TRUE(back);
  EXPECT_TRUE(DecodeImage(*back));
}

} // namespace
} // namespace engine::gfx
