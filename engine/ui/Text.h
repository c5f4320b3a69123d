#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine::ui {

// A text label. With rich set, the text may carry the rich-text subset
// <b> </b> <i> </i> <color=#RRGGBB> <color=#RRGGBBAA> </color> <size=N> </size>;
// anything else between angle brackets is plain text.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
// Lines below the rectangle: cut off (whole lines only) or drawn past it.
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
  std::string text;
  int fontSize = 14; // pixels
  bool bold = false;
  bool italic = false; // the whole text slanted, as <i> slants a part
  bool rich = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true; // lines break at the rectangle's width; false: one line per line of text
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // Best fit: the largest size from minSize to maxSize at which the text fits
  // its rectangle (fontSize is then unused); minSize when none does.
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;

  // The text as a reader sees it: without the rich-text tags when rich is set.
  std::string PlainText() const { return rich ? StripRichText(text) : text; }
  static std::string StripRichText(std::string_view text);

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

} // namespace engine::ui
