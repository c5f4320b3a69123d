#include "engine/json/Json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace engine::json::detail {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// The length of the UTF-8 sequence at p; valid is false for an ill-formed one,
// whose length is then that of its maximal subpart (each becomes one U+FFFD).
std::size_t SequenceAt(const unsigned char* p, const unsigned char* end, bool& valid) {
  const unsigned char lead = p[0];
  std::size_t trailing = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
  } else if (lead == 0xE0) {
    trailing = 2;
    low = 0xA0; // no overlongs
  } else if (lead == 0xED) {
    trailing = 2;
    high = 0x9F; // no surrogates
  } else if (lead >= 0xE1 && lead <= 0xEF) {
    trailing = 2;
  } else if (lead == 0xF0) {
    trailing = 3;
    low = 0x90;
  } else if (lead >= 0xF1 && lead <= 0xF3) {
    trailing = 3;
  } else if (lead == 0xF4) {
    trailing = 3;
    high = 0x8F; // nothing above U+10FFFF
  } else {
    valid = false;
    return 1;
  }
  for (std::size_t i = 1; i <= trailing; ++i) {
    if (p + i >= end || p[i] < low || p[i] > high) {
      valid = false;
      return i;
    }
    low = 0x80;
    high = 0xBF;
  }
  valid = true;
  return trailing + 1;
}

// Bytes written as they are: printable ASCII but the quote and the backslash. Others are escaped or checked as UTF-8.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

// The escape of an ASCII byte that cannot stand as it is.
std::string_view Escape(unsigned char c, char (&hex)[6]) {
  switch (c) {
  case '"':
    return "\\\"";
  case '\\':
    return "\\\\";
  case '\b':
    return "\\b";
  case '\f':
    return "\\f";
  case '\n':
    return "\\n";
  case '\r':
    return "\\r";
  case '\t':
    return "\\t";
  default:
    break;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  hex[0] = '\\';
  hex[1] = 'u';
  hex[2] = '0';
  hex[3] = '0';
  hex[4] = kHex[c >> 4];
  hex[5] = kHex[c & 0xF];
  return {hex, sizeof hex};
}

} // namespace

void Writer::Grow(std::size_t n) {
  // Room in steps of at most a page: the string's own capacity still grows geometrically, and resize's zero fill
  // stays next to the bytes about to be written rather than touching pages a long text never reaches.
  const std::size_t step = std::clamp<std::size_t>(size_, 64, 4096);
  buffer_.resize(size_ + std::max(n, step));
}

void Writer::String(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  const auto* run = p; // start of the bytes still to copy as they are
  while (p < end && kPlain[*p]) ++p;
  if (p == end) { // the common case: one copy between the quotes
    Raw('"');
    Raw(text);
    Raw('"');
    return;
  }
  Raw('"');
  const auto flush = [&] {
    Raw(std::string_view(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run)));
  };
  while (p < end) {
    const unsigned char c = *p;
    if (kPlain[c]) {
      ++p;
    } else if (c < 0x80) {
      flush();
      char hex[6];
      Raw(Escape(c, hex));
      run = ++p;
    } else {
      bool valid = false;
      const std::size_t length = SequenceAt(p, end, valid);
      if (valid) {
        p += length;
      } else {
        flush();
        Raw(kReplacement);
        p += length;
        run = p;
      }
    }
  }
  flush();
  Raw('"');
}

void Writer::Signed(long long value) {
  char* at = Room(24);
  size_ += static_cast<std::size_t>(std::to_chars(at, at + 24, value).ptr - at);
}

void Writer::Unsigned(unsigned long long value) {
  char* at = Room(24);
  size_ += static_cast<std::size_t>(std::to_chars(at, at + 24, value).ptr - at);
}

void Writer::Double(double value) {
  if (!std::isfinite(value)) value = 0;
  char buffer[64];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  Raw(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void Writer::Float(float value) {
  if (!std::isfinite(value)) value = 0;
  char buffer[64];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  Raw(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

} // namespace engine::json::detail
