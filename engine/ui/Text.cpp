/*
 * Strips recognised rich-text tags from a string in one pass and copies everything else through
 * unchanged.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>

namespace engine::ui {

namespace {

bool AllOf(std::string_view s, int (*pred)(int)) {
  // The ctype functions are undefined for a negative char, which a byte of non-ASCII text can be,
  // hence the cast.
  return std::all_of(s.begin(), s.end(), [pred](char c) { return pred(static_cast<unsigned char>(c)) != 0; });
}

// `tag` is what stands between '<' and '>'.
bool IsRichTag(std::string_view tag) {
  if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/color" || tag == "/size") return true;
  if (tag.starts_with("color=#")) {
    std::string_view hex = tag.substr(7);
    return (hex.size() == 6 || hex.size() == 8) && AllOf(hex, std::isxdigit);
  }
  if (tag.starts_with("size=")) {
    std::string_view digits = tag.substr(5);
    return !digits.empty() && AllOf(digits, std::isdigit);
  }
  return false;
}

} // namespace

std::string Text::StripRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // In "a<<b>c" the first '<' is tested with "<b", fails and is copied; the second opens a real
    // tag, giving "a<c".
    if (text[i] == '<') {
      std::size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos && IsRichTag(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

} // namespace engine::ui
