#pragma once

#include <string_view>

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace engine::ui {
class Text;
}

// Text laid out by pango in the program's own fonts: DejaVu Sans and DejaVu
// Sans Bold from a private font configuration (italic is the same faces slanted
// by a fixed matrix), no hinting, unrounded glyph positions, so widths and
// pixels are the same on every machine and scale linearly. Sizes are pixels.
namespace engine::render {

// The one pango context every layout is made in.
PangoContext* FontContext();

// A layout of the text (the rich-text subset as attributes when rich is set);
// wrapWidth < 0: lines break only at line breaks. The caller unrefs it.
PangoLayout* MakeLayout(std::string_view text, int fontSize, bool bold, bool italic, bool rich, float wrapWidth);

// The layout a Text shows in a rectangle of that size, best fit applied; fontSize
// receives the size used. Lines that do not fit are still in it.
PangoLayout* MakeTextLayout(const ui::Text& text, float width, float height, int& fontSize);

// Logical size of a layout in pixels.
float LayoutWidth(PangoLayout* layout);
float LayoutHeight(PangoLayout* layout);

} // namespace engine::render
