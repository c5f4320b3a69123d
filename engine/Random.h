#pragma once

#include <cstdint>

namespace engine {

// A seedable source of pseudo-random numbers (PCG32: 64-bit state, 32-bit
// output). Ours, not the standard library's engines and distributions, so that
// a seed gives the same numbers on every machine and compiler.
class Random {
public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }

  // Starts the sequence of `seed` over.
  void Seed(std::uint64_t seed);
  // The next 32 bits.
  std::uint32_t Next();
  // In [0, 1).
  float Value();
  // The ranges draw a number even when empty, so that what follows does not depend on the bounds.
  // In [min, max); min when max <= min or a bound is not finite.
  float Range(float min, float max);
  // In [min, maxExclusive), each value equally likely; min when the range is empty.
  int Range(int min, int maxExclusive);

private:
  std::uint64_t state_ = 0;
};

} // namespace engine
