/*
 * Decodes PNG and JPEG fixtures into RGBA textures, encodes textures back to PNG, and checks what
 * a sprite made over a texture holds. Pixels read as 0xRRGGBBAA, so alpha is the low byte. Several
 * damaged inputs are built in memory: a fixture is read whole, bytes are patched at fixed PNG
 * offsets, and the chunk checksum is recomputed where the decoder has to get past it. These
 * patches depend on the exact layout of tiny.png, so replacing that fixture means updating the
 * offsets.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"

namespace engine::gfx {
namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(FK_FIXTURES_DIR) + "/assets/" + name, std::ios::binary);
  // EXPECT because ASSERT cannot be used in a function that returns a value: a missing file
  // records a failure and gives an empty string.
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

// The reflected CRC-32 that PNG uses, one bit at a time. 0u - (crc & 1u) is all ones when the low
// bit is set and zero otherwise, so it masks the polynomial in or out without a branch.
std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xffffffffu;
  // Unsigned, since a sign-extended byte of 0x80 or more would also flip the upper 24 bits of crc.
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Overwrites four bytes in place, so at + 4 must not pass the end. The value 258 is stored as 00
// 00 01 02.
void PutBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// A PNG whose header claims another size, with a valid header checksum.
std::string WithClaimedSize(std::string png, std::uint32_t width, std::uint32_t height) {
  PutBigEndian(png, 16, width);
  PutBigEndian(png, 20, height);
  PutBigEndian(png, 29, Crc32(png.substr(12, 17))); // over "IHDR" and its 13 bytes
  return png;
}

// Channel difference within what JPEG's lossy coding leaves of a flat colour.
bool Near(std::uint32_t pixel, std::uint32_t expected, int tolerance = 24) {
  for (int shift = 0; shift < 32; shift += 8) {
    // Signed, so the differences below may go negative. With tolerance 24 a channel expected at
    // 0xff accepts 0xe7 and refuses 0xe6.
    const int a = static_cast<int>((pixel >> shift) & 0xff);
    const int b = static_cast<int>((expected >> shift) & 0xff);
    if (a - b > tolerance || b - a > tolerance) return false;
  }
  return true;
}

TEST(ImageDecode, PngGivesItsExactPixels) {
  auto texture = DecodeImage(Fixture("tiny.png"));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width, 3);
  EXPECT_EQ(texture->height, 2);
  ASSERT_EQ(texture->ByteSize(), 3u * 2u * 4u);
  const std::array<std::uint32_t, 6> expected{0xff0000ff, 0x00ff00ff, 0x0000ffff, 0xffffffff, 0x000000ff, 0x80808080};
  // Row by row from y = 0: i = 4 is x 1, y 1, the opaque black pixel.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(texture->At(i % 3, i / 3), expected[i]) << "pixel " << i;
}

TEST(ImageDecode, JpegGivesOpaqueRgba) {
  auto texture = DecodeImage(Fixture("photo.jpg"));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width, 16);
  EXPECT_EQ(texture->height, 8);
  // Both samples stay away from the middle columns, where lossy coding could mix the red with the
  // blue.
  EXPECT_TRUE(Near(texture->At(2, 4), 0xff0000ff)) << std::hex << texture->At(2, 4);
  EXPECT_TRUE(Near(texture->At(13, 4), 0x0000ffff)) << std::hex << texture->At(13, 4);
  EXPECT_EQ(texture->At(0, 0) & 0xff, 0xffu); // alpha
}

TEST(ImageDecode, AnEightByEightPictureIsAPicture) {
  auto texture = DecodeImage(Fixture("eight.png"));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width, 8);
  EXPECT_EQ(texture->height, 8);
  EXPECT_EQ(texture->At(3, 3), 0xffcc00ffu);
  EXPECT_EQ(texture->At(4, 3), 0x336699ffu);
}

TEST(ImageDecode, ZerosBehindThePictureAreIgnored) {
  // The download cache reads through a zero-filled buffer longer than the file.
  for (const char* name : {"tiny.png", "photo.jpg"}) {
    const std::string file = Fixture(name);
    auto plain = DecodeImage(file);
    auto padded = DecodeImage(file + std::string(4096, '\0'));
    ASSERT_TRUE(plain && padded) << name;
    EXPECT_EQ(padded->pixels, plain->pixels) << name;
  }
}

TEST(ImageDecode, DamagedOrForeignBytesGiveNothing) {
  // tiny.png: the pixel chunk (IDAT) starts at byte 46, its data at 54 (27 bytes), its checksum at 81.
  const std::string png = Fixture("tiny.png");
  std::string badChecksum = png;
  // The second checksum byte. XOR with a nonzero value is sure to change it, while the pixel data
  // stays intact.
  badChecksum[82] = static_cast<char>(badChecksum[82] ^ 0x5a);
  std::string badData = png; // damaged compressed pixels under a checksum that matches them
  badData[60] = static_cast<char>(badData[60] ^ 0xff);
  // A chunk's checksum covers its type and data, 4 + 27 = 31 bytes from 50. Recomputing it lets
  // the damage reach the decompression instead of being caught by the checksum.
  PutBigEndian(badData, 81, Crc32(badData.substr(50, 31)));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated PNG", Fixture("truncated.png")},
      {"truncated JPEG", Fixture("truncated.jpg")}, // cut inside the pixel data: libjpeg would pad it with gray
      {"truncated PNG behind zeros", Fixture("truncated.png") + std::string(4096, '\0')},
      {"truncated JPEG behind zeros", Fixture("truncated.jpg") + std::string(4096, '\0')},
      {"JPEG cut in its tables", Fixture("photo.jpg").substr(0, 400)},
      {"PNG with a wrong pixel checksum", badChecksum},
      {"PNG with damaged pixel data", badData},
      {"PNG signature only", png.substr(0, 8)},
      {"JPEG start marker only", std::string("\xff\xd8\xff", 3)},
      {"empty", ""},
      {"a GIF", "GIF89a\x01\x00\x01\x00"},
      {"an HTML error page", "<html><body>404</body></html>"},
      {"zeros", std::string(64, '\0')},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeImage(c.bytes, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(ImageDecode, OversizedHeadersAreRefusedBeforeAllocating) {
  const std::string png = Fixture("tiny.png");
  ASSERT_TRUE(DecodeImage(WithClaimedSize(png, 3, 2))); // the rewrite itself keeps a valid file
  // The first pair spells out the type that the other brace lists take. 9000 x 9000 would need 324
  // million bytes of RGBA.
  for (auto [w, h] : {std::pair<std::uint32_t, std::uint32_t>{kMaxImageSide + 1, 1}, {1, 100000}, {9000, 9000}}) {
    std::string error;
    EXPECT_FALSE(DecodeImage(WithClaimedSize(png, w, h), &error)) << w << " x " << h;
    // The header checksum is valid, so the refusal has to be about the size.
    EXPECT_NE(error.find("large"), std::string::npos) << error;
  }
}

TEST(ImageEncode, PngRoundTripsEveryPixel) {
  // A fixed seed gives the same bytes in each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (auto [w, h] : {std::pair{1, 1}, {5, 3}, {64, 17}}) {
    Texture texture(w, h);
    // Alpha is random too, so an encoder that changed the colour of transparent pixels would fail
    // the comparison.
    for (auto& byte : texture.pixels) byte = static_cast<std::uint8_t>(random());
    auto png = EncodePng(texture);
    ASSERT_TRUE(png);
    EXPECT_EQ(DetectImageFormat(std::span(reinterpret_cast<const std::uint8_t*>(png->data()), png->size())),
              ImageFormat::Png);
    auto back = DecodeImage(*png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, h);
    EXPECT_EQ(back->pixels, texture.pixels);
  }
}

TEST(ImageEncode, NothingToEncodeGivesNothing) {
  EXPECT_FALSE(EncodePng(Texture()));
  Texture inconsistent(2, 2);
  // 2 x 2 pixels need 16 bytes; with 3, an encoder trusting width and height would read past the
  // end.
  inconsistent.pixels.resize(3);
  EXPECT_FALSE(EncodePng(inconsistent));
}

TEST(ImageSprite, CoversTheWholeTextureAndSharesIt) {
  auto texture = std::make_shared<Texture>(40, 20, 0x01020304);
  // Observes the texture without owning it, so it expires exactly when the last shared owner lets
  // go.
  std::weak_ptr<Texture> watch = texture;
  auto sprite = Sprite::Create(texture, {0.5f, 0.5f}, 100, 1, SpriteMeshType::Tight);
  texture.reset();
  EXPECT_FALSE(watch.expired()); // the sprite holds it
  EXPECT_EQ(sprite->rect, (PixelRect{0, 0, 40, 20}));
  EXPECT_EQ(sprite->pivot, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(sprite->pixelsPerUnit, 100);
  EXPECT_EQ(sprite->extrude, 1u);
  EXPECT_EQ(sprite->meshType, SpriteMeshType::Tight);
  sprite.reset();
  EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace engine::gfx
