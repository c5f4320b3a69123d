#pragma once

#include <string_view>

namespace engine::ui {
class Text;
}

namespace engine::render {

// Sizes of texts as the renderer lays them out, in pixels at scale 1; no
// renderer or window needed. Rich text is measured without its tags.
class TextMeasure {
public:
  // The width of the text on one line (line breaks still break it: the widest line).
  static float LineWidth(std::string_view text, int fontSize, bool bold = false, bool rich = true, bool italic = false);
  // The height of the text wrapped at `width`.
  static float HeightAt(std::string_view text, int fontSize, float width, bool bold = false, bool rich = true,
                        bool italic = false);

  // The same for a label with its own size, weight, slant and rich flag.
  static float LineWidth(const ui::Text& text);
  static float HeightAt(const ui::Text& text, float width);
  // The height a label takes at `width`: wrapped there when it wraps, else its lines as they are.
  static float PreferredHeight(const ui::Text& text, float width);
};

} // namespace engine::render
