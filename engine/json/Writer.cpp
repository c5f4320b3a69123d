#include "engine/json/Json.h"

#include <charconv>
#include <cmath>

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

void Escape(std::string& out, unsigned char c) {
  switch (c) {
  case '"':
    out += "\\\"";
    return;
  case '\\':
    out += "\\\\";
    return;
  case '\b':
    out += "\\b";
    return;
  case '\f':
    out += "\\f";
    return;
  case '\n':
    out += "\\n";
    return;
  case '\r':
    out += "\\r";
    return;
  case '\t':
    out += "\\t";
    return;
  default:
    break;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
  out.append(escaped, sizeof escaped);
}

template <class N> void AppendNumber(std::string& out, N value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

} // namespace

void Writer::String(std::string_view text) {
  out_.reserve(out_.size() + text.size() + 2);
  out_.push_back('"');
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  const auto* run = p; // start of the bytes still to copy as they are
  const auto flush = [&] { out_.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run)); };
  while (p < end) {
    const unsigned char c = *p;
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      ++p;
    } else if (c < 0x80) {
      flush();
      Escape(out_, c);
      run = ++p;
    } else {
      bool valid = false;
      const std::size_t length = SequenceAt(p, end, valid);
      if (valid) {
        p += length;
      } else {
        flush();
        out_.append(kReplacement);
        p += length;
        run = p;
      }
    }
  }
  flush();
  out_.push_back('"');
}

void Writer::Signed(long long value) { AppendNumber(out_, value); }

void Writer::Unsigned(unsigned long long value) { AppendNumber(out_, value); }

void Writer::Double(double value) {
  if (!std::isfinite(value)) value = 0;
  AppendNumber(out_, value);
}

void Writer::Float(float value) {
  if (!std::isfinite(value)) value = 0;
  AppendNumber(out_, value);
}

} // namespace engine::json::detail
