#pragma once

#include <cstddef>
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

} // namespace engine
