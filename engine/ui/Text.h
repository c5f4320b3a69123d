#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine::ui {

// A text label. With rich set, the text may carry the rich-text subset
// <b> </b> <i> </i> <color=#RRGGBB> <color=#RRGGBBAA> </color> <size=N> </size>;
// anything else between angle brackets is plain text.
class Text : public Graphic {
public:
  std::string text;
  int fontSize = 14;
  bool bold = false;
  bool rich = true;

  // The text as a reader sees it: without the rich-text tags when rich is set.
  std::string PlainText() const { return rich ? StripRichText(text) : text; }
  static std::string StripRichText(std::string_view text);
};

} // namespace engine::ui
