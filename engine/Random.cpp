#include "engine/Random.h"

#include <cmath>

namespace engine {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// The generator's one stream (an odd increment).
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
} // namespace

void Random::Seed(std::uint64_t seed) {
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

std::uint32_t Random::Next() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const auto xorShifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
  const auto rotation = static_cast<std::uint32_t>(old >> 59);
  return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
}

// 24 bits: every value is exact in a float, and the largest is below 1.
float Random::Value() { return static_cast<float>(Next() >> 8) * 0x1.0p-24f; }

float Random::Range(float min, float max) {
  const float value = Value();
  if (!std::isfinite(min) || !std::isfinite(max) || !(max > min)) return min;
  // In double, so that a range wider than the largest float does not overflow.
  const auto result = static_cast<float>(min + static_cast<double>(value) * (static_cast<double>(max) - min));
  // Rounding to float may reach max itself.
  return result < max ? result : std::nextafter(max, min);
}

int Random::Range(int min, int maxExclusive) {
  std::uint32_t bits = Next();
  if (maxExclusive <= min) return min;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Numbers below 2^32 mod span would make the low values likelier: they are drawn again.
  const std::uint32_t threshold = (0u - span) % span;
  while (bits < threshold) bits = Next();
  return static_cast<int>(static_cast<std::int64_t>(min) + bits % span);
}

} // namespace engine
