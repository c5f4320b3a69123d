#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 text helpers. Ill-formed input is read the way the Unicode standard
// recommends: each maximal ill-formed subsequence (a lone byte, or the valid
// start of a sequence cut short) stands for one U+FFFD.

// Unicode upper case in the root locale, the same on every system ("straße" -> "STRASSE").
std::string ToUpper(std::string_view utf8);

// The length in UTF-16 code units: 2 for a character outside the BMP, 1 for
// every other character and for every ill-formed subsequence.
std::size_t Utf16Length(std::string_view utf8);

// The text with every ill-formed subsequence replaced by U+FFFD; valid text comes back unchanged.
std::string ToUtf8Valid(std::string_view utf8);

// Where the last user-perceived character (grapheme cluster: an emoji with its
// modifiers and joiners, a letter with its accents) starts, in bytes; 0 for an
// empty text. Valid UTF-8 expected (ToUtf8Valid first).
std::size_t LastGraphemeStart(std::string_view utf8);

// True when the text holds nothing but ASCII white space (or nothing at all): a server text that says nothing.
bool IsBlank(std::string_view text);

// The text without the leading and trailing code points of the Unicode
// White_Space property (U+00A0 and U+3000 among them); inner ones stay.
// Ill-formed subsequences come back as U+FFFD, as ToUtf8Valid gives them.
std::string TrimWhiteSpace(std::string_view utf8);

// The text without every code point for which `drop` is true. An ill-formed
// subsequence is offered to `drop` as U+FFFD and, when kept, comes back as
// U+FFFD: the result is always valid.
std::string RemoveCodePoints(std::string_view utf8, const std::function<bool(char32_t)>& drop);

// Classes of code points for such filters (general categories as ICU has them).
bool IsOutsideBmp(char32_t c); // above U+FFFF: four bytes in UTF-8, two UTF-16 units
bool IsPrivateUse(char32_t c); // Co
bool IsUnassigned(char32_t c); // Cn (noncharacters included)

} // namespace engine
