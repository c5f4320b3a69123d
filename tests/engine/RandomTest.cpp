#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "engine/Random.h"
#include "engine/Scene.h"

namespace engine {
namespace {

std::vector<std::uint32_t> Draw(Random& random, int count) {
  std::vector<std::uint32_t> numbers;
  for (int i = 0; i < count; ++i) numbers.push_back(random.Next());
  return numbers;
}

// A bit of every kind of draw, as an effect would make them.
std::vector<double> Mixed(Random& random) {
  std::vector<double> out;
  for (int i = 0; i < 4; ++i) {
    out.push_back(random.Next());
    out.push_back(random.Value());
    out.push_back(random.Range(-3.0f, 7.0f));
    out.push_back(random.Range(-100, 100));
  }
  return out;
}

// The numbers are part of what a seed means: a change here changes every seeded effect on every machine.
TEST(Random, ASeedGivesTheSameNumbersEverywhere) {
  const struct {
    std::uint64_t seed;
    std::vector<std::uint32_t> first;
  } cases[] = {
      {1, {1412771199u, 1791099446u, 124312908u, 1968572995u, 1080415314u, 2578637408u}},
      {42, {3270867926u, 1795671209u, 1924641435u, 1143034755u, 4121910957u, 1757328946u}},
      {0, {3894649422u, 2055130073u, 2315086854u, 2925816488u, 3443325253u, 1644475139u}},
      {UINT64_MAX, {3643879478u, 3444271506u, 2072954526u, 2577256464u, 1548663211u, 3076993113u}},
  };
  for (const auto& c : cases) {
    Random random(c.seed);
    EXPECT_EQ(Draw(random, 6), c.first) << c.seed;
  }

  Random byDefault;
  EXPECT_EQ(Draw(byDefault, 6), cases[0].first) << "the default seed is 1";

  // The conversions are pinned too: the same bits must give the same floats and whole numbers.
  Random values(1);
  EXPECT_EQ(values.Value(), 0.328936398f);
  EXPECT_EQ(values.Value(), 0.417022824f);
  EXPECT_EQ(values.Value(), 0.0289438367f);
  Random floats(42);
  EXPECT_EQ(floats.Range(-1.0f, 1.0f), 0.523116469f);
  EXPECT_EQ(floats.Range(-1.0f, 1.0f), -0.163825512f);
  EXPECT_EQ(floats.Range(-1.0f, 1.0f), -0.103769064f);
  Random whole(42);
  std::vector<int> digits;
  for (int i = 0; i < 12; ++i) digits.push_back(whole.Range(0, 10));
  EXPECT_EQ(digits, (std::vector<int>{6, 9, 5, 5, 7, 6, 0, 1, 4, 3, 5, 5}));
}

TEST(Random, FloatsStayInTheirHalfOpenRange) {
  const float justAbove1e8 = std::nextafter(1e8f, INFINITY);
  const struct {
    float min, max;
  } cases[] = {
      {0.0f, 1.0f},         {-5.0f, 5.0f},
      {2.5f, 2.75f},        {1.0f, std::nextafter(1.0f, 2.0f)}, // one float wide: only min
      {1e8f, justAbove1e8},                                     // most draws would round up to max
      {-FLT_MAX, FLT_MAX},                                      // wider than the largest float
  };
  for (const auto& c : cases) {
    Random random(7);
    float low = INFINITY, high = -INFINITY;
    for (int i = 0; i < 10000; ++i) {
      const float value = random.Range(c.min, c.max);
      ASSERT_GE(value, c.min) << c.min << ", " << c.max;
      ASSERT_LT(value, c.max) << c.min << ", " << c.max;
      low = std::fmin(low, value);
      high = std::fmax(high, value);
    }
    // Spread over the range, not stuck at one end (the one-float ranges have one value only).
    const double width = static_cast<double>(c.max) - c.min;
    if (std::nextafter(c.min, c.max) < c.max) {
      EXPECT_LT(low, c.min + width * 0.01) << c.min << ", " << c.max;
      EXPECT_GT(high, c.max - width * 0.01) << c.min << ", " << c.max;
    }
  }

  Random random(3);
  for (int i = 0; i < 100000; ++i) {
    const float value = random.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 1.0f);
  }
}

TEST(Random, WholeNumbersCoverTheirRangeEvenly) {
  Random random(1);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    const int value = random.Range(-2, 3);
    ASSERT_GE(value, -2);
    ASSERT_LT(value, 3);
    seen.insert(value);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));

  for (int i = 0; i < 1000; ++i) {
    const int value = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(value, INT_MAX);
  }
  for (int i = 0; i < 100; ++i) ASSERT_EQ(random.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);

  // 2^32 is not a multiple of this span: taken modulo, the lowest 2^30 values would come up 3 times in 4
  // rather than 2 times in 3.
  Random wide(1);
  int low = 0;
  const int draws = 30000;
  for (int i = 0; i < draws; ++i) low += wide.Range(0, 0x60000000) < (1 << 30);
  EXPECT_NEAR(static_cast<double>(low) / draws, 2.0 / 3, 0.01);
}

TEST(Random, AnEmptyRangeGivesItsMinimumAndStillDrawsOneNumber) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float min, max;
  } floats[] = {{3.0f, 3.0f}, {5.0f, 2.0f}, {1.0f, nan}, {0.0f, INFINITY}, {-INFINITY, 0.0f}};
  const struct { int min, maxExclusive; } ints[] = {{3, 3}, {5, -2}, {INT_MAX, INT_MIN}, {0, 0}};

  Random reference(9);
  const std::vector<std::uint32_t> expected = Draw(reference, 2);
  for (const auto& c : floats) {
    Random random(9);
    const float value = random.Range(c.min, c.max);
    EXPECT_EQ(value, c.min) << c.min << ", " << c.max;
    // What follows does not depend on whether a range was empty.
    EXPECT_EQ(random.Next(), expected[1]) << c.min << ", " << c.max;
  }
  for (const auto& c : ints) {
    Random random(9);
    EXPECT_EQ(random.Range(c.min, c.maxExclusive), c.min) << c.min << ", " << c.maxExclusive;
    EXPECT_EQ(random.Next(), expected[1]) << c.min << ", " << c.maxExclusive;
  }
}

TEST(Random, ReseedingStartsTheSequenceOver) {
  Random random(42);
  const std::vector<double> first = Mixed(random);
  random.Seed(42);
  EXPECT_EQ(Mixed(random), first);
  random.Seed(43);
  EXPECT_NE(Mixed(random), first);
  Random fresh(42);
  EXPECT_EQ(Mixed(fresh), first);
}

TEST(Random, EachSceneHasItsOwnSeededSource) {
  Random seed1(1), seed42(42);
  const std::vector<double> of1 = Mixed(seed1), of42 = Mixed(seed42);

  Scene a;
  Scene b;
  b.SetRandomSeed(42);
  // Draws from one scene leave the other's sequence where it was.
  EXPECT_EQ(Mixed(a.GetRandom()), of1);
  Draw(a.GetRandom(), 100);
  EXPECT_EQ(Mixed(b.GetRandom()), of42);
  Draw(seed1, 100);
  EXPECT_EQ(Mixed(a.GetRandom()), Mixed(seed1));

  a.SetRandomSeed(1);
  EXPECT_EQ(Mixed(a.GetRandom()), of1) << "setting the seed starts the scene's sequence over";
  a.RunFrames(3);
  a.SetRandomSeed(42);
  EXPECT_EQ(Mixed(a.GetRandom()), of42);
}

} // namespace
} // namespace engine
