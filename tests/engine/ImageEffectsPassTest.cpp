#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/ImageEffectsPass.h"
#include "engine/world/Camera.h"

namespace engine::render {
namespace {

using Effects = world::ImageEffects;
using Curves = world::ImageEffects::ColorCurves;

// A frame of premultiplied ARGB32 words, rows padded as cairo's may be.
struct Frame {
  Frame(int width, int height, std::uint32_t argb = 0)
      : width(width), height(height), stride(width + 3), words(static_cast<std::size_t>(stride) * height, argb) {}
  std::uint32_t& At(int x, int y) { return words[static_cast<std::size_t>(y) * stride + x]; }
  void Apply(ImageEffectsPass& pass, const Effects& effects) {
    pass.Apply(effects, reinterpret_cast<std::uint8_t*>(words.data()), width, height,
               static_cast<std::size_t>(stride) * 4);
  }
  int width, height, stride;
  std::vector<std::uint32_t> words;
};

std::string Hex(std::uint32_t v) {
  std::ostringstream out;
  out << std::hex << v;
  return out.str();
}

// Each channel within one step of its expected value (the formulas are rounded once, at the end of a step).
bool Near(std::uint32_t actual, std::uint32_t expected, int tolerance = 1) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int(actual >> shift & 0xff) - int(expected >> shift & 0xff)) > tolerance) return false;
  return true;
}

Curves Set(Curves::Curve red, Curves::Curve green = {{0, 0}, {1, 1}}, Curves::Curve blue = {{0, 0}, {1, 1}}) {
  Curves set;
  set.enabled = true;
  set.red = std::move(red);
  set.green = std::move(green);
  set.blue = std::move(blue);
  return set;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// One colour in, one colour out, for each colour effect alone and the colour effects together; the padding past
// each row is left alone and alpha is kept.
TEST(ImageEffectsPass, ColourEffectsOnAKnownColour) {
  struct Case {
    const char* name;
    std::function<void(Effects&)> set;
    std::uint32_t in, out;
  };
  const std::vector<Case> cases = {
      {"none", [](Effects&) {}, 0xffc86432u, 0xffc86432u},
      // (200, 100, 50): 0.299 × 200 + 0.587 × 100 + 0.114 × 50 = 124.2.
      {"grayscale", [](Effects& e) { e.grayscale = true; }, 0xffc86432u, 0xff7c7c7cu},
      // (200, 100, 50): r 0.393 × 200 + 0.769 × 100 + 0.189 × 50 = 164.95, g 0.349 × 200 + 0.686 × 100 + 0.168 × 50
      // = 146.8, b 0.272 × 200 + 0.534 × 100 + 0.131 × 50 = 114.35.
      {"sepia tone", [](Effects& e) { e.sepiaTone = true; }, 0xffc86432u, 0xffa59372u},
      // White: r 1.351 × 255 and g 1.203 × 255 clamp to 255, b 0.937 × 255 = 238.9.
      {"sepia tone clamps", [](Effects& e) { e.sepiaTone = true; }, 0xffffffffu, 0xffffffefu},
      // Red through (0, 0), (0.5, 1), (1, 1): 0.2 → 0.4; green inverted: 100 → 155; blue the identity.
      {"colour curves",
       [](Effects& e) {
         e.colorCurves = {Set({{0, 0}, {0.5f, 1}, {1, 1}}, {{0, 1}, {1, 0}})};
       },
       0xff336432u, 0xff669b32u},
      {"a disabled curve set",
       [](Effects& e) {
         e.colorCurves = {Set({{0, 1}, {1, 1}})};
         e.colorCurves[0].enabled = false;
       },
       0xff336432u, 0xff336432u},
      {"a default curve set is the identity", [](Effects& e) { e.colorCurves.resize(2, Curves{true}); }, 0xff336432u,
       0xff336432u},
      {"alpha kept", [](Effects& e) { e.grayscale = true; }, 0x80402010u, 0x80282828u},
      // Gray 124.2 first, then sepia: r 1.351 × 124.2 = 167.8, g 1.203 × 124.2 = 149.4, b 0.937 × 124.2 = 116.4.
      {"grayscale, then sepia tone",
       [](Effects& e) {
         e.grayscale = true;
         e.sepiaTone = true;
       },
       0xffc86432u, 0xffa89574u},
      // Gray 124 first, then red to 0: curves after gray keep the red at 0.
      {"grayscale, then the curves",
       [](Effects& e) {
         e.grayscale = true;
         e.colorCurves = {Set({{0, 0}, {1, 0}})};
       },
       0xffc86432u, 0xff007c7cu},
      // Sepia first: red 164.95 is under the curve's step at 0.7 × 255 = 178.5 and drops to 0 (the other order
      // would step 200 up to 255 first).
      {"sepia tone, then the curves",
       [](Effects& e) {
         e.sepiaTone = true;
         e.colorCurves = {Set({{0, 0}, {0.69f, 0}, {0.71f, 1}, {1, 1}})};
       },
       0xffc86432u, 0xff009372u},
      // Red 200 halved to 100 by the first set, then doubled up to 0.5 by the second: 200 (the other order: 127).
      {"curve sets in list order",
       [](Effects& e) {
         e.colorCurves = {Set({{0, 0}, {1, 0.5f}}), Set({{0, 0}, {0.5f, 1}, {1, 1}})};
       },
       0xffc80000u, 0xffc80000u},
      {"curve sets in list order, the other way",
       [](Effects& e) {
         e.colorCurves = {Set({{0, 0}, {0.5f, 1}, {1, 1}}), Set({{0, 0}, {1, 0.5f}})};
       },
       0xffc80000u, 0xff800000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Effects effects;
    c.set(effects);
    Frame frame(3, 2, c.in);
    frame.At(3, 0) = frame.At(4, 1) = 0x12345678u; // padding
    ImageEffectsPass pass;
    frame.Apply(pass, effects);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_TRUE(Near(frame.At(x, y), c.out))
            << x << "," << y << ": " << Hex(frame.At(x, y)) << " instead of " << Hex(c.out);
    EXPECT_EQ(frame.At(3, 0), 0x12345678u);
    EXPECT_EQ(frame.At(4, 1), 0x12345678u);
  }
}

// The red curve at a few inputs, for curves in every form the game could fill.
TEST(ImageEffectsPass, CurvesArePiecewiseLinearAndTolerateOddPoints) {
  struct Case {
    const char* name;
    Curves::Curve red;
    std::vector<std::pair<int, int>> inOut; // red byte in, red byte out
  };
  const std::vector<Case> cases = {
      {"identity", {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}, {128, 128}, {254, 254}, {255, 255}}},
      // Between (0.25, 0.5) and (0.75, 1): 0.5 → 0.75; flat beyond the ends.
      {"flat beyond the ends", {{0.25f, 0.5f}, {0.75f, 1}}, {{0, 128}, {51, 128}, {128, 191}, {230, 255}}},
      {"points in any order", {{1, 0}, {0, 1}, {0.5f, 0.5f}}, {{0, 255}, {64, 191}, {255, 0}}},
      {"one point: a constant", {{0.3f, 0.2f}}, {{0, 51}, {255, 51}}},
      {"no point: the identity", {}, {{0, 0}, {77, 77}, {255, 255}}},
      {"a repeated input keeps the first", {{0, 0}, {0.5f, 1}, {0.5f, 0}, {1, 1}}, {{64, 128}, {128, 255}, {191, 255}}},
      {"points that are not finite are left out",
       {{0, 0}, {kNaN, 1}, {0.5f, kInf}, {1, 1}, {-kInf, 1}},
       {{0, 0}, {128, 128}, {255, 255}}},
      {"only points that are not finite: the identity", {{kNaN, kNaN}, {kInf, 0}}, {{0, 0}, {200, 200}}},
      {"outputs clamped", {{0, -1}, {1, 2}}, {{0, 0}, {64, 0}, {128, 128}, {191, 255}, {255, 255}}},
      {"inputs beyond [0, 1]", {{-1, 0}, {2, 1}}, {{0, 85}, {255, 170}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Effects effects;
    effects.colorCurves = {Set(c.red)};
    Frame frame(static_cast<int>(c.inOut.size()), 1);
    for (std::size_t i = 0; i < c.inOut.size(); ++i)
      frame.At(static_cast<int>(i), 0) = 0xff000000u | std::uint32_t(c.inOut[i].first) << 16 | 0x2040u;
    ImageEffectsPass pass;
    frame.Apply(pass, effects);
    for (std::size_t i = 0; i < c.inOut.size(); ++i) {
      const std::uint32_t p = frame.At(static_cast<int>(i), 0);
      EXPECT_NEAR(int(p >> 16 & 0xff), c.inOut[i].second, 1) << "red in " << c.inOut[i].first;
      EXPECT_EQ(p & 0xff00ffffu, 0xff002040u) << "other channels untouched";
    }
  }
}

// A row's red values, left to right.
std::vector<int> RedRow(Frame& frame, int y) {
  std::vector<int> reds;
  for (int x = 0; x < frame.width; ++x) reds.push_back(int(frame.At(x, y) >> 16 & 0xff));
  return reds;
}

// Frame pixels neither black nor white in a row.
int Between(const std::vector<int>& reds) {
  int n = 0;
  for (int r : reds) n += r > 2 && r < 253;
  return n;
}

// A frame black on the left, white on the right.
Frame Edge(int width = 64, int height = 16) {
  Frame frame(width, height, 0xff000000u);
  for (int y = 0; y < height; ++y)
    for (int x = width / 2; x < width; ++x) frame.At(x, y) = 0xffffffffu;
  return frame;
}

Effects Blurred(float size) {
  Effects effects;
  effects.blur = true;
  effects.blurSize = size;
  return effects;
}

// The blur softens an edge the more the larger its size, back at the frame's size, alpha still opaque; a flat
// colour stays flat.
TEST(ImageEffectsPass, BlurSoftensEdgesByItsSize) {
  ImageEffectsPass pass;
  int lastSpread = 0;
  for (float size : {0.0f, 3.0f, 8.0f}) {
    SCOPED_TRACE("blur size " + std::to_string(size));
    Frame frame = Edge(256);
    frame.Apply(pass, Blurred(size));
    for (int y = 0; y < frame.height; ++y) {
      const std::vector<int> reds = RedRow(frame, y);
      ASSERT_EQ(reds, RedRow(frame, 0)) << "row " << y;
      for (int x = 0; x + 1 < frame.width; ++x) ASSERT_LE(reds[x], reds[x + 1]) << x;
      // Symmetric about the edge: a pixel and its mirror add up to white.
      for (int x = 0; x < frame.width / 2; ++x) EXPECT_NEAR(reds[x] + reds[frame.width - 1 - x], 255, 3) << x;
      for (int x = 0; x < frame.width; ++x) ASSERT_EQ(frame.At(x, y) >> 24, 0xffu);
    }
    const std::vector<int> reds = RedRow(frame, 0);
    EXPECT_EQ(reds.front(), 0);
    EXPECT_EQ(reds.back(), 255);
    EXPECT_GT(Between(reds), lastSpread);
    lastSpread = Between(reds);
  }

  Frame flat(9, 7, 0xff336699u);
  flat.Apply(pass, Blurred(3));
  for (std::uint32_t p : flat.words) {
    if (p == 0xff336699u) continue;
    ADD_FAILURE() << Hex(p);
    break;
  }
}

TEST(ImageEffectsPass, BlurSizesThatCannotSpreadSpreadZero) {
  ImageEffectsPass pass;
  Frame zero = Edge();
  zero.Apply(pass, Blurred(0));
  for (float size : {-2.0f, kNaN, kInf, -kInf}) {
    SCOPED_TRACE(size);
    Frame frame = Edge();
    frame.Apply(pass, Blurred(size));
    EXPECT_EQ(frame.words, zero.words);
  }
  // Under the quarter-size working copy (a side under four pixels) the frame stays sharp.
  Frame thin = Edge(3, 16);
  const std::vector<std::uint32_t> before = thin.words;
  thin.Apply(pass, Blurred(3));
  EXPECT_EQ(thin.words, before);
}

// The curves come before the blur: a hard threshold before the blur leaves the blurred edge's grays, one after it
// would have taken them away.
TEST(ImageEffectsPass, TheBlurComesLast) {
  Effects effects = Blurred(3);
  effects.colorCurves = {Set({{0, 0}, {0.49f, 0}, {0.51f, 1}, {1, 1}})};
  ImageEffectsPass pass;
  Frame frame = Edge();
  frame.Apply(pass, effects);
  EXPECT_GT(Between(RedRow(frame, 0)), 4);
  // The green channel, its curve the identity, blurs alike.
  for (int x = 0; x < frame.width; ++x) EXPECT_EQ(frame.At(x, 0) >> 8 & 0xff, frame.At(x, 0) >> 16 & 0xff) << x;
}

} // namespace
} // namespace engine::render
