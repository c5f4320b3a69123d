#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/Blur.h"

namespace engine::gfx {
namespace {

constexpr double kWeights[7] = {0.0205, 0.0855, 0.232, 0.324, 0.232, 0.0855, 0.0205};

TEST(Blur, WorkingSizeAndFailures) {
  struct Case {
    const char* name;
    int width, height;
    BlurSettings settings;
    int outWidth, outHeight; // 0: nothing
  } cases[] = {
      {"defaults halve", 1024, 512, {}, 512, 256},
      {"odd sides round down", 9, 7, {}, 4, 3},
      {"downsample 0 keeps the size", 5, 3, {0, 3, 2}, 5, 3},
      {"downsample 3", 64, 40, {3, 3, 2}, 8, 5},
      {"empty source", 0, 0, {}, 0, 0},
      {"working width 0", 1, 8, {}, 0, 0},
      {"working height 0", 16, 3, {2, 3, 2}, 0, 0},
      {"negative downsample", 8, 8, {-1, 3, 2}, 0, 0},
      {"downsample past every bit", 8, 8, {40, 3, 2}, 0, 0},
      {"spread not a number", 8, 8, {1, std::numeric_limits<float>::quiet_NaN(), 2}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Texture> out = Blur(Texture(c.width, c.height, 0x336699ffu), c.settings);
    if (c.outWidth == 0) {
      EXPECT_FALSE(out);
      continue;
    }
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width, c.outWidth);
    EXPECT_EQ(out->height, c.outHeight);
    // A flat picture stays flat: the weights sum to one, and the edges are clamped, not dark.
    for (int y = 0; y < out->height; ++y)
      for (int x = 0; x < out->width; ++x) ASSERT_EQ(out->At(x, y), 0x336699ffu) << x << "," << y;
  }
}

TEST(Blur, NoIterationsGivesTheBlockAverages) {
  Texture source(4, 2);
  // Left 2 × 2 block: red 0, 100, 200, 255 → 138.75; right block: green 8 each.
  source.Set(0, 0, 0x000000ffu);
  source.Set(1, 0, 0x640000ffu);
  source.Set(0, 1, 0xc80000ffu);
  source.Set(1, 1, 0xff000000u);
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x) source.Set(x, y, 0x00080010u);
  const std::optional<Texture> out = Blur(source, {1, 3, 0});
  ASSERT_TRUE(out);
  ASSERT_EQ(out->width, 2);
  ASSERT_EQ(out->height, 1);
  EXPECT_EQ(out->At(0, 0), 0x8b0000bfu); // 138.75 → 139; alpha (255 * 3 + 0) / 4 → 191
  EXPECT_EQ(out->At(1, 0), 0x00080010u);
}

// One bright pixel in the middle of a black picture, blurred once without downsampling.
Texture Spot(int side, int x, int y) {
  Texture texture(side, side, 0x000000ffu);
  texture.Set(x, y, 0xff0000ffu);
  return texture;
}

TEST(Blur, OneBrightPixelSpreadsAlongTheKernel) {
  struct Case {
    const char* name;
    float blurSize;
    int iterations;
  } cases[] = {{"spread 1: taps on whole pixels", 1, 1}, {"spread 2: taps two apart", 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int spread = static_cast<int>(c.blurSize);
    const std::optional<Texture> out = Blur(Spot(21, 10, 10), {0, c.blurSize, c.iterations});
    ASSERT_TRUE(out);
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 21; ++x) {
        const int dx = x - 10, dy = y - 10;
        double expected = 0;
        if (dx % spread == 0 && dy % spread == 0 && std::abs(dx / spread) <= 3 && std::abs(dy / spread) <= 3)
          expected = 255 * kWeights[dx / spread + 3] * kWeights[dy / spread + 3];
        ASSERT_EQ(out->At(x, y) >> 24, static_cast<std::uint32_t>(std::lround(expected))) << x << "," << y;
        ASSERT_EQ(out->At(x, y) & 0x00ffffffu, 0xffu) << "green and blue stay black, alpha opaque";
      }
  }
}

TEST(Blur, FractionalSpreadSamplesBilinearly) {
  // Spread 1.5: the tap at +1.5 falls half on +1 and half on +2.
  const std::optional<Texture> out = Blur(Spot(21, 10, 10), {0, 1.5f, 1});
  ASSERT_TRUE(out);
  // Along one axis the bright pixel at 0 is seen by output i through tap k when
  // i + 1.5k lies within a pixel of 0: weight w_k × (1 − |i + 1.5k|).
  double along[21] = {};
  for (int i = -10; i <= 10; ++i)
    for (int k = -3; k <= 3; ++k) {
      const double distance = std::abs(i + 1.5 * k);
      if (distance < 1) along[i + 10] += kWeights[k + 3] * (1 - distance);
    }
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x)
      ASSERT_EQ(out->At(x, y) >> 24, static_cast<std::uint32_t>(std::lround(255 * along[x] * along[y])))
          << x << "," << y;
  EXPECT_GT(out->At(9, 10) >> 24, 0u); // the neighbour is reached only by the split taps
}

TEST(Blur, EdgesAreClampedAndLaterIterationsSpreadFurther) {
  // A bright left column stays bright at the edge: samples beyond it repeat it.
  Texture column(16, 4, 0x000000ffu);
  for (int y = 0; y < 4; ++y) column.Set(0, y, 0xff0000ffu);
  const std::optional<Texture> edge = Blur(column, {0, 1, 1});
  ASSERT_TRUE(edge);
  // Output 0 sees taps at -3..0 on the column: 0.0205 + 0.0855 + 0.232 + 0.324.
  EXPECT_EQ(edge->At(0, 0) >> 24, static_cast<std::uint32_t>(std::lround(255 * 0.662)));

  // The second iteration spreads by one pixel more, so two reach further than one.
  const std::optional<Texture> once = Blur(Spot(41, 20, 20), {0, 1, 1});
  const std::optional<Texture> twice = Blur(Spot(41, 20, 20), {0, 1, 2});
  EXPECT_EQ(once->At(20 + 4, 20) >> 24, 0u);
  EXPECT_GT(twice->At(20 + 6, 20) >> 24, 0u);
}

// The blur as its definition reads: every tap sampled bilinearly from a copy
// of the whole plane, edges clamped, vertical then horizontal, per iteration.
std::vector<double> ReferenceBlur(std::vector<double> plane, int width, int height, float base, int iterations) {
  auto sample = [&](const std::vector<double>& from, double x, double y, int c) {
    auto at = [&](int px, int py) {
      px = std::clamp(px, 0, width - 1);
      py = std::clamp(py, 0, height - 1);
      return from[(static_cast<std::size_t>(py) * width + px) * 4 + c];
    };
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
           (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
  };
  for (int i = 0; i < iterations; ++i) {
    const double spread = base + i;
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<double> next(plane.size());
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = -3; k <= 3; ++k)
              sum += kWeights[k + 3] *
                     (pass == 0 ? sample(plane, x, y + k * spread, c) : sample(plane, x + k * spread, y, c));
            next[(static_cast<std::size_t>(y) * width + x) * 4 + c] = sum;
          }
      plane = std::move(next);
    }
  }
  return plane;
}

TEST(Blur, MatchesItsDefinitionOnAnUnevenPicture) {
  struct Case {
    const char* name;
    int width, height;
    float blurSize;
    int iterations;
  } cases[] = {
      {"the default spreads", 23, 17, 1.5f, 2},
      {"taps far beyond the edges", 9, 5, 4.0f, 2},
      {"one row", 12, 1, 1.5f, 2},
      {"one column", 1, 12, 2.5f, 1},
      {"three cycles", 16, 16, 0.7f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Texture source(c.width, c.height);
    std::vector<double> plane;
    std::uint32_t seed = 12345;
    for (std::uint8_t& value : source.pixels) {
      seed = seed * 1103515245u + 12345u;
      value = static_cast<std::uint8_t>(seed >> 24);
      plane.push_back(value);
    }
    const std::optional<Texture> out = Blur(source, {0, c.blurSize, c.iterations});
    ASSERT_TRUE(out);
    const std::vector<double> expected = ReferenceBlur(plane, c.width, c.height, c.blurSize, c.iterations);
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_NEAR(out->pixels[i], expected[i], 1.0) << "value " << i;
  }
}

} // namespace
} // namespace engine::gfx
