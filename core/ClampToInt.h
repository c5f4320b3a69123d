#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace fk {

// Saturates instead of overflowing: arithmetic on numbers the server or a story
// sends is done in 64 bits and brought back into an int's range.
inline int ClampToInt(std::int64_t n) {
  return static_cast<int>(
      std::clamp<std::int64_t>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace fk
