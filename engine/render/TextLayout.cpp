/*
 * Builds pango layouts from a string and its style, and finds the font size at which a label fits
 * its rectangle. MakeTextLayout goes through MakeLayout, once at a fixed size or repeatedly while
 * it bisects for best fit. MakeLayout sends rich text through ParseRich, which turns the tags into
 * attributes over byte ranges of the text that remains. The layouts share one context, built on
 * first request, so the font setup is paid once. A layout handed out is a reference its caller
 * must release.
 */
#include "engine/render/TextLayout.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ui/Text.h"

namespace engine::render {

namespace {

// Looked up among the faces loaded from the files below, so it has to be the family name those
// files carry.
constexpr const char* kFontFamily = "DejaVu Sans";
constexpr const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

// Italic text is the regular face slanted: there is no italic face of our own.
constexpr const char* kSlantRule = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="font">
    <test name="slant" compare="eq"><const>roman</const></test>
    <test target="pattern" name="slant" compare="not_eq"><const>roman</const></test>
    <edit name="matrix" mode="assign">
      <times><name>matrix</name><matrix><double>1</double><double>0.2</double><double>0</double><double>1</double></matrix></times>
    </edit>
    <edit name="slant" mode="assign"><const>oblique</const></edit>
  </match>
</fontconfig>
)";

PangoContext* CreateContext() {
  // A configuration of our own: only the two faces, none of the machine's
  // fonts or rules, so nothing installed elsewhere changes a pixel.
  FcConfig* config = FcConfigCreate();
  // A rule or font that fails to load is logged and the context is still made.
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kSlantRule), FcTrue))
    Log::Warning("render: the font rules do not load");
  for (const char* file : kFontFiles)
    if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file)))
      Log::Warning(std::string("render: font missing: ") + file);
  // The FreeType kind is asked for explicitly because the fontconfig call below needs such a map,
  // which the platform's default need not be.
  PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
  // The map holds its own reference to the configuration, as the context does to the map, so the
  // local ones are dropped.
  FcConfigDestroy(config);
  PangoContext* context = pango_font_map_create_context(map);
  g_object_unref(map);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
  return context;
}

// The cast matters: ctype predicates are undefined for negative values, which UTF-8 bytes become
// where char is signed. An empty view passes, so callers check the length themselves.
bool AllOf(std::string_view s, int (*pred)(int)) {
  return std::all_of(s.begin(), s.end(), [pred](char c) { return pred(static_cast<unsigned char>(c)) != 0; });
}

enum class Tag { Bold, Italic, Color, Size };

// A tag waiting for its end; start is a byte offset into the text without tags, not into the
// source.
struct Open {
  Tag tag;
  std::size_t start;
  unsigned value; // colour 0xRRGGBBAA or size
};

// Covers the bytes from open.start up to but not including end; an empty range adds nothing. The
// list takes ownership of the attributes.
void AddAttribute(PangoAttrList* list, const Open& open, std::size_t end) {
  if (end <= open.start) return;
  PangoAttribute* attr = nullptr;
  switch (open.tag) {
  case Tag::Bold:
    attr = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
    break;
  case Tag::Italic:
    attr = pango_attr_style_new(PANGO_STYLE_ITALIC);
    break;
  case Tag::Color: {
    // Widens 8 bits to pango's 16 so that full stays full: 0xff * 257 = 0xffff, 0x80 * 257 =
    // 0x8080.
    auto channel = [&](int shift) { return static_cast<guint16>(((open.value >> shift) & 0xff) * 257); };
    PangoAttribute* alpha = pango_attr_foreground_alpha_new(channel(0));
    alpha->start_index = static_cast<guint>(open.start);
    alpha->end_index = static_cast<guint>(end);
    pango_attr_list_change(list, alpha);
    attr = pango_attr_foreground_new(channel(24), channel(16), channel(8));
    break;
  }
  case Tag::Size:
    attr = pango_attr_size_new_absolute(static_cast<int>(open.value) * PANGO_SCALE);
    break;
  }
  attr->start_index = static_cast<guint>(open.start);
  attr->end_index = static_cast<guint>(end);
  pango_attr_list_change(list, attr);
}

// What stands between '<' and '>' as a tag of the subset, if it is one.
bool ParseTag(std::string_view tag, bool& closing, Tag& kind, unsigned& value) {
  // The outputs count only when true is returned, and value only for an opening color or size.
  closing = tag.starts_with('/');
  if (closing) tag.remove_prefix(1);
  if (tag == "b") return kind = Tag::Bold, true;
  if (tag == "i") return kind = Tag::Italic, true;
  if (closing) {
    if (tag == "color") return kind = Tag::Color, true;
    if (tag == "size") return kind = Tag::Size, true;
    return false;
  }
  if (tag.starts_with("color=#")) {
    std::string_view hex = tag.substr(7);
    // Checking length and digits first keeps stoul from throwing; eight digits just fill 32 bits.
    if ((hex.size() != 6 && hex.size() != 8) || !AllOf(hex, std::isxdigit)) return false;
    value = static_cast<unsigned>(std::stoul(std::string(hex), nullptr, 16));
    // Six digits get full opacity: ff8800 becomes 0xff8800ff.
    if (hex.size() == 6) value = value << 8 | 0xff;
    return kind = Tag::Color, true;
  }
  if (tag.starts_with("size=")) {
    std::string_view digits = tag.substr(5);
    if (digits.empty() || digits.size() > 4 || !AllOf(digits, std::isdigit)) return false;
    value = static_cast<unsigned>(std::stoul(std::string(digits)));
    return kind = Tag::Size, true;
  }
  return false;
}

// The text without its tags, and the tags as attributes over it. A closing tag
// ends the latest open one of its kind; a stray one is dropped like Text's
// stripping drops it; tags left open run to the end.
std::string ParseRich(std::string_view text, PangoAttrList* list) {
  std::string plain;
  plain.reserve(text.size());
  std::vector<Open> open;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      std::size_t close = text.find('>', i + 1);
      bool closing = false;
      Tag kind{};
      unsigned value = 0;
      // A '<' that starts no known tag is copied like any other character and the scan goes on
      // right after it, so a real tag further along is still found.
      if (close != std::string_view::npos && ParseTag(text.substr(i + 1, close - i - 1), closing, kind, value)) {
        if (!closing) {
          open.push_back({kind, plain.size(), value});
        } else {
          // Matching by kind lets tags overlap: with bold opened at 0, italic at 1 and bold closed
          // at 2, bold covers bytes 0 and 1 while italic stays open.
          auto it = std::find_if(open.rbegin(), open.rend(), [kind](const Open& o) { return o.tag == kind; });
          if (it != open.rend()) {
            AddAttribute(list, *it, plain.size());
            // A reverse iterator's base() is one element further on, so stepping by next first
            // makes erase hit the found tag itself.
            open.erase(std::next(it).base());
          }
        }
        i = close + 1;
        continue;
      }
    }
    plain += text[i++];
  }
  for (const Open& o : open) AddAttribute(list, o, plain.size());
  return plain;
}

// A wrapped layout breaks inside a word too wide for its width, so only its height can overflow.
bool Fits(PangoLayout* layout, float width, float height, bool wrap) {
  // The hundredth of a pixel absorbs rounding: a layout 20.005 high still fits a height of 20.
  return LayoutHeight(layout) <= height + 0.01f && (wrap || LayoutWidth(layout) <= width + 0.01f);
}

} // namespace

// Callers borrow this pointer and must not unref it.
PangoContext* FontContext() {
  // Released at exit with its font map and font configuration, so nothing of them reads as leaked.
  static const std::unique_ptr<PangoContext, void (*)(PangoContext*)> context(
      CreateContext(), [](PangoContext* c) { g_object_unref(c); });
  return context.get();
}

PangoLayout* MakeLayout(std::string_view text, int fontSize, bool bold, bool italic, bool rich, float wrapWidth) {
  PangoLayout* layout = pango_layout_new(FontContext());
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family_static(font, kFontFamily);
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_absolute_size(font, std::max(fontSize, 1) * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  if (rich) {
    PangoAttrList* list = pango_attr_list_new();
    std::string plain = ParseRich(text, list);
    pango_layout_set_text(layout, plain.data(), static_cast<int>(plain.size()));
    // The layout copies the text and holds its own reference to the list, so both locals can go.
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
  } else {
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  }
  // Zero still wraps, as narrowly as possible; a negative width keeps pango's default of no
  // wrapping.
  if (wrapWidth >= 0) {
    pango_layout_set_width(layout, static_cast<int>(wrapWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  return layout;
}

PangoLayout* MakeTextLayout(const ui::Text& text, float width, float height, int& fontSize) {
  const float wrapWidth = text.wrap ? std::max(width, 0.0f) : -1;
  auto make = [&](int size) { return MakeLayout(text.text, size, text.bold, text.italic, text.rich, wrapWidth); };
  if (!text.bestFit) {
    fontSize = text.fontSize;
    return make(fontSize);
  }
  // The largest size that fits, by bisection: fitting only gets harder as the size grows.
  int low = std::max(1, text.minSize), high = std::max(low, text.maxSize);
  while (low < high) {
    // Rounding up makes the loop end: with low 10 and high 11, mid is 11, so either low rises or
    // high falls, whereas a mid of 10 that fits would repeat forever. From 10 to 20 with 13 the
    // largest fit, it tries 15, 12, 13, 14.
    int mid = (low + high + 1) / 2;
    PangoLayout* layout = make(mid);
    bool fits = Fits(layout, width, height, text.wrap);
    g_object_unref(layout);
    if (fits)
      low = mid;
    else
      high = mid - 1;
  }
  // The minimum itself may never have been tested, so it is used even when the text overflows at
  // that size.
  fontSize = low;
  return make(low);
}

// Pango reports extents in units of 1/PANGO_SCALE pixel. The logical box is read rather than the
// ink box, so the result follows glyph advances, not the painted shapes.
float LayoutWidth(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return static_cast<float>(logical.width) / PANGO_SCALE;
}

float LayoutHeight(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return static_cast<float>(logical.height) / PANGO_SCALE;
}

} // namespace engine::render
