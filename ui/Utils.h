#pragma once

namespace fk {

// Static helpers shared by the screens.
class Utils {
public:
  // A notched phone: an "iPhone" model whose screen width / height lies in [2.1, 2.2].
  static bool IsNotchExists();
};

} // namespace fk
