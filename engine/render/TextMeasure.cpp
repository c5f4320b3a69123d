/*
 * Measures a text by building a throwaway layout, reading its extents and releasing it, so each
 * call pays for a full layout. The label overloads pass on the label's own fields; best fit is not
 * applied, and fontSize is taken as it stands.
 */
#include "engine/render/TextMeasure.h"

#include <pango/pangocairo.h>

#include "engine/render/TextLayout.h"
#include "engine/ui/Text.h"

namespace engine::render {

float TextMeasure::LineWidth(std::string_view text, int fontSize, bool bold, bool rich, bool italic) {
  PangoLayout* layout = MakeLayout(text, fontSize, bold, italic, rich, -1);
  float width = LayoutWidth(layout);
  g_object_unref(layout);
  return width;
}

float TextMeasure::HeightAt(std::string_view text, int fontSize, float width, bool bold, bool rich, bool italic) {
  // MakeLayout reads a negative width as no wrapping, so it is raised to 0 to keep this measure
  // wrapped.
  PangoLayout* layout = MakeLayout(text, fontSize, bold, italic, rich, width < 0 ? 0 : width);
  float height = LayoutHeight(layout);
  g_object_unref(layout);
  return height;
}

float TextMeasure::LineWidth(const ui::Text& text) {
  return LineWidth(text.text, text.fontSize, text.bold, text.rich, text.italic);
}

float TextMeasure::HeightAt(const ui::Text& text, float width) {
  return HeightAt(text.text, text.fontSize, width, text.bold, text.rich, text.italic);
}

float TextMeasure::PreferredHeight(const ui::Text& text, float width) {
  if (text.wrap) return HeightAt(text, width);
  PangoLayout* layout = MakeLayout(text.text, text.fontSize, text.bold, text.italic, text.rich, -1);
  const float height = LayoutHeight(layout);
  g_object_unref(layout);
  return height;
}

} // namespace engine::render
