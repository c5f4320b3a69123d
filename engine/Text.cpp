#include "engine/Text.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>

#include <memory>

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/Log.h"

namespace engine {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// Length of the well-formed sequence at s[i], or 0 when an ill-formed
// subsequence starts there; `skip` then gets its length (at least 1).
std::size_t SequenceAt(std::string_view s, std::size_t i, std::size_t& skip) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  skip = 1;
  if (lead < 0x80) return 1;
  std::size_t length;
  unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) lo = 0xA0; // no overlong forms
    if (lead == 0xED) hi = 0x9F; // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) lo = 0x90; // no overlong forms
    if (lead == 0xF4) hi = 0x8F; // nothing above U+10FFFF
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= s.size()) return 0;
    unsigned char b = byte(i + k);
    if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return 0;
    skip = k + 1;
  }
  return length;
}

// Calls f(code point, its bytes) for each character in order; an ill-formed
// subsequence comes as U+FFFD with the bytes of U+FFFD.
template <class F> void ForEachCodePoint(std::string_view s, F&& f) {
  for (std::size_t i = 0, skip; i < s.size();) {
    const std::size_t length = SequenceAt(s, i, skip);
    if (!length) {
      f(U'\uFFFD', kReplacement);
      i += skip;
      continue;
    }
    const auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
    char32_t c = length == 1 ? byte(0) : byte(0) & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) c = c << 6 | (byte(k) & 0x3F);
    f(c, s.substr(i, length));
    i += length;
  }
}

// Upper-cases a piece of valid UTF-8 small enough for ICU's 32-bit lengths, appending to out.
bool UpperChunk(std::string_view utf8, std::string& out) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t units = 0;
  u_strFromUTF8(nullptr, 0, &units, utf8.data(), static_cast<int32_t>(utf8.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
  std::u16string source(static_cast<std::size_t>(units), u'\0');
  status = U_ZERO_ERROR;
  u_strFromUTF8(source.data(), units, nullptr, utf8.data(), static_cast<int32_t>(utf8.size()), &status);
  if (U_FAILURE(status)) return false;

  // Upper case can grow the text ("ß" -> "SS"): ask for the size first.
  status = U_ZERO_ERROR;
  int32_t upperUnits = u_strToUpper(nullptr, 0, source.data(), units, "", &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
  std::u16string upper(static_cast<std::size_t>(upperUnits), u'\0');
  status = U_ZERO_ERROR;
  u_strToUpper(upper.data(), upperUnits, source.data(), units, "", &status);
  if (U_FAILURE(status)) return false;

  status = U_ZERO_ERROR;
  int32_t bytes = 0;
  u_strToUTF8(nullptr, 0, &bytes, upper.data(), upperUnits, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(bytes));
  status = U_ZERO_ERROR;
  u_strToUTF8(out.data() + start, bytes, nullptr, upper.data(), upperUnits, &status);
  if (U_FAILURE(status)) {
    out.resize(start);
    return false;
  }
  return true;
}

} // namespace

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t i = 0, skip; i < utf8.size();) {
    std::size_t length = SequenceAt(utf8, i, skip);
    units += length == 4 ? 2 : 1;
    i += length ? length : skip;
  }
  return units;
}

std::string ToUtf8Valid(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0, skip; i < utf8.size();) {
    if (std::size_t length = SequenceAt(utf8, i, skip)) {
      out.append(utf8.substr(i, length));
      i += length;
    } else {
      out.append(kReplacement);
      i += skip;
    }
  }
  return out;
}

std::string ToUpper(std::string_view utf8) {
  const std::string valid = ToUtf8Valid(utf8);
  // Root-locale upper-casing needs no context across characters, so long text
  // goes through ICU in pieces cut between characters.
  constexpr std::size_t kChunk = 1 << 20;
  std::string out;
  out.reserve(valid.size());
  std::string_view rest = valid;
  while (!rest.empty()) {
    std::size_t cut = std::min(rest.size(), kChunk);
    while (cut < rest.size() && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80) --cut;
    if (!UpperChunk(rest.substr(0, cut), out)) {
      Log::Error("ToUpper: ICU could not convert the text; left as it was");
      return valid;
    }
    rest.remove_prefix(cut);
  }
  return out;
}

std::size_t LastGraphemeStart(std::string_view utf8) {
  if (utf8.empty()) return 0;
  UErrorCode status = U_ZERO_ERROR;
  UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
  std::unique_ptr<icu::BreakIterator> clusters(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  std::size_t start = 0;
  if (U_SUCCESS(status) && clusters) {
    clusters->setText(text, status);
    const int32_t before = U_SUCCESS(status) ? clusters->preceding(static_cast<int32_t>(utf8.size())) : 0;
    start = before == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(before);
  } else {
    // Without ICU's rules: the last code point.
    start = utf8.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80) --start;
  }
  utext_close(text);
  return start;
}

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string TrimWhiteSpace(std::string_view utf8) {
  std::string out;
  std::size_t end = 0; // just past the last character that is not white space
  ForEachCodePoint(utf8, [&](char32_t c, std::string_view bytes) {
    const bool space = u_isUWhiteSpace(static_cast<UChar32>(c));
    if (space && out.empty()) return;
    out.append(bytes);
    if (!space) end = out.size();
  });
  out.resize(end);
  return out;
}

std::string RemoveCodePoints(std::string_view utf8, const std::function<bool(char32_t)>& drop) {
  std::string out;
  out.reserve(utf8.size());
  ForEachCodePoint(utf8, [&](char32_t c, std::string_view bytes) {
    if (!drop || !drop(c)) out.append(bytes);
  });
  return out;
}

bool IsOutsideBmp(char32_t c) { return c > 0xFFFF; }

bool IsPrivateUse(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_PRIVATE_USE_CHAR; }

bool IsUnassigned(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_UNASSIGNED; }

} // namespace engine
