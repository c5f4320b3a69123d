#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Text.h"

namespace fk {

// A label that shortens its text with "..." to fit the width of its rectangle,
// measured as the renderer lays the label out (its size, weight and rich flag).
class TextTruncExt : public engine::ui::Text {
public:
  float maxTextWidth = 210; // kept with the label; the width that counts is the rectangle's
  std::string updatedText;

  // Shows s whole when it is narrower than the rectangle. Otherwise shows s
  // without its last characters followed by "...": starting from all but the
  // last, each measure is followed by one more removal (so the text shown is
  // one character shorter than the first that fits). Characters are what a
  // reader sees as one (an emoji with its modifiers stays whole); with nothing
  // left before it, "..." alone.
  void SetTextWithEllipsis(std::string_view s);
};

} // namespace fk
