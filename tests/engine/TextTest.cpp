/*
 * Checks the engine's UTF-8 helpers for upper-casing, repair, length in UTF-16 units, grapheme
 * starts, code point classes, trimming and filtering. Tables of fixed inputs pin down the known
 * edge cases, and a seeded random test compares the same reading rules with ICU called directly.
 * One rule runs through the tables: an ill-formed subsequence counts as one character and comes
 * back as one U+FFFD. The tests share no mutable state, so each can run alone and in any order.
 */
#include <gtest/gtest.h>

#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <random>
#include <string>

#include "engine/Text.h"

using namespace engine;

namespace {

const std::string kFFFD = "\xEF\xBF\xBD";

} // namespace

TEST(Text, ToUpperIsUnicodeAndLocaleIndependent) {
  struct Case {
    const char* in;
    const char* out;
  };
  // clang-format off
  const Case cases[] = {
      {"", ""},
      {"hello, world 42", "HELLO, WORLD 42"},
      {"straße", "STRASSE"},                 // ß grows to two letters
      {"été à Noël", "ÉTÉ À NOËL"},
      {"ça ñandú ø", "ÇA ÑANDÚ Ø"},
      {"istanbul", "ISTANBUL"},              // root locale: no Turkish dotted capital I
      {"αβγ σς", "ΑΒΓ ΣΣ"},                  // final sigma too
      {"абв", "АБВ"},
      {"\ufb01ne", "FINE"},                  // the fi ligature splits
      {"\u01c6", "\u01c4"},                  // dz digraph
      {"ALREADY UP", "ALREADY UP"},
      {"日本 😀 x", "日本 😀 X"},
      {"a\xff" "b", "A\xEF\xBF\xBD" "B"},     // ill-formed input comes back valid
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(ToUpper(c.in), c.out) << c.in;
}

TEST(Text, ToUpperOfLongTextCutsBetweenCharacters) {
  // One leading ASCII byte puts a two-byte character across every power-of-two boundary.
  std::string in = "a", expected = "A";
  // The é number i fills bytes 2i + 1 and 2i + 2, so a cut at an even offset such as 1048576 falls
  // inside one, and each half would come back as U+FFFD instead of É.
  for (int i = 0; i < 700000; ++i) {
    in += "\u00e9";
    expected += "\u00c9";
  }
  in += "\u00df";
  // ß and SS both take two bytes in UTF-8, but one UTF-16 unit becomes two, so a UTF-16 buffer
  // sized by the input would be one unit short.
  expected += "SS";
  EXPECT_EQ(ToUpper(in), expected);
}

namespace {

struct Utf8Case {
  const char* label;
  std::string in;
  // Units after repair: a U+FFFD counts one, a code point above U+FFFF two, so the mixed row gives
  // 1 + 1 + 2 = 4.
  std::size_t utf16;
  std::string valid;
};

// In the ill-formed rows a cut-off sequence that was valid so far is replaced as a whole, while a
// byte that cannot follow its lead byte is judged again on its own. So E2 82 gives one U+FFFD, but
// E0 80 AF gives three, because 80 may not follow E0.
std::vector<Utf8Case> Utf8Cases() {
  return {
      {"empty", "", 0, ""},
      {"ASCII", "abc", 3, "abc"},
      {"two-byte é", "\u00e9", 1, "\u00e9"},
      {"three-byte €", "\u20ac", 1, "\u20ac"},
      {"emoji is a surrogate pair", "\U0001F600", 2, "\U0001F600"},
      {"mixed", "a\u00e9\U0001F600", 4, "a\u00e9\U0001F600"},
      {"NUL is a character", std::string("a\0b", 3), 3, std::string("a\0b", 3)},
      {"invalid byte", "\xff", 1, kFFFD},
      {"invalid byte inside",
       "a\xff"
       "b",
       3, "a" + kFFFD + "b"},
      {"lone continuation byte", "\x80", 1, kFFFD},
      {"truncated three-byte sequence is one unit", "\xe2\x82", 1, kFFFD},
      {"truncated sequence before ASCII", "\xe2\x82z", 2, kFFFD + "z"},
      {"truncated four-byte sequence", "\xf0\x9f\x98", 1, kFFFD},
      {"overlong slash: two bad bytes", "\xc0\xaf", 2, kFFFD + kFFFD},
      {"overlong three-byte form", "\xe0\x80\xaf", 3, kFFFD + kFFFD + kFFFD},
      {"encoded surrogate", "\xed\xa0\x80", 3, kFFFD + kFFFD + kFFFD},
      {"above U+10FFFF", "\xf4\x90\x80\x80", 4, kFFFD + kFFFD + kFFFD + kFFFD},
      {"highest code point", "\xf4\x8f\xbf\xbf", 2, "\xf4\x8f\xbf\xbf"},
      {"lead byte then a new lead", "\xc3\xc3\xa9", 2, kFFFD + "\u00e9"},
      {"U+FFFD itself is valid", kFFFD, 1, kFFFD},
  };
}

} // namespace

TEST(Text, Utf16LengthAndToUtf8Valid) {
  for (const Utf8Case& c : Utf8Cases()) {
    EXPECT_EQ(Utf16Length(c.in), c.utf16) << c.label;
    EXPECT_EQ(ToUtf8Valid(c.in), c.valid) << c.label;
    EXPECT_EQ(Utf16Length(c.valid), c.utf16) << c.label << ": replacing keeps the length";
  }
}

// Random bytes, many of them near the UTF-8 boundaries, read the same way as ICU reads them.
TEST(Text, Utf8ReadingAgreesWithIcu) {
  const unsigned char interesting[] = {0x00, 0x41, 0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc0, 0xc1, 0xc2, 0xdf,
                                       0xe0, 0xe1, 0xec, 0xed, 0xee, 0xef, 0xf0, 0xf1, 0xf3, 0xf4, 0xf5, 0xff};
  // The seed is fixed and the sequence of mt19937 is set by the standard, so a failing round fails
  // again on the next run.
  std::mt19937 random(12345);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes(random() % 8, '\0');
    for (char& b : bytes)
      b = static_cast<char>(random() % 2 ? interesting[random() % sizeof interesting] : random() % 256);

    UErrorCode status = U_ZERO_ERROR;
    // No byte yields more than one UTF-16 unit, as a four-byte sequence makes two, so the size is
    // enough for the result and a final NUL.
    std::u16string utf16(bytes.size() + 1, u'\0');
    int32_t units = 0;
    u_strFromUTF8WithSub(utf16.data(), static_cast<int32_t>(utf16.size()), &units, bytes.data(),
                         static_cast<int32_t>(bytes.size()), 0xFFFD, nullptr, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    // One unit needs at most three bytes, and a surrogate pair needs four for its two units, so
    // the conversion cannot run out of room. The resize below cuts the rest off.
    std::string icuValid(units * 3, '\0');
    int32_t length = 0;
    u_strToUTF8(icuValid.data(), static_cast<int32_t>(icuValid.size()), &length, utf16.data(), units, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    icuValid.resize(length);

    std::string hex;
    for (unsigned char b : bytes) hex += std::to_string(b) + " ";
    ASSERT_EQ(Utf16Length(bytes), static_cast<std::size_t>(units)) << hex;
    ASSERT_EQ(ToUtf8Valid(bytes), icuValid) << hex;

    // The code points a filter is offered are ICU's, U+FFFD for each ill-formed subsequence.
    std::u32string offered, icuCodePoints;
    // The filter returns false to keep everything, so it only records what it is shown and the
    // result must equal the plain repair.
    EXPECT_EQ(RemoveCodePoints(bytes, [&](char32_t c) { return offered += c, false; }), icuValid) << hex;
    // U16_NEXT moves i by one or two units itself, so the loop header has no step.
    for (int32_t i = 0; i < units;) {
      UChar32 c;
      U16_NEXT(utf16.data(), i, units, c);
      icuCodePoints += static_cast<char32_t>(c);
    }
    ASSERT_EQ(offered, icuCodePoints) << hex;
  }
}

// A thumbs up with a skin tone is two code points and one character.
TEST(Utf8Graphemes, TheLastCharacterStartsWhereAReaderSeesIt) {
  EXPECT_EQ(LastGraphemeStart(""), 0u);
  EXPECT_EQ(LastGraphemeStart("a"), 0u);
  EXPECT_EQ(LastGraphemeStart("abc"), 2u);
  // The result is a byte offset: the thumb and its skin tone take eight bytes from offset 2, and
  // cutting there removes both.
  EXPECT_EQ(LastGraphemeStart("ab\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"), 2u);
  EXPECT_EQ(LastGraphemeStart("ae\xCC\x81"), 1u); // e with a combining acute
  EXPECT_EQ(LastGraphemeStart("a\xC3\xA9"), 1u);  // é as one code point
}

namespace {

// The filter a name field would run: emoji and other symbols outside the BMP, private use, unassigned.
std::string WithoutSymbols(std::string_view text) {
  // U+FFFD is in none of the three classes, so repaired bytes stay in the filtered text.
  return RemoveCodePoints(text, [](char32_t c) { return IsOutsideBmp(c) || IsPrivateUse(c) || IsUnassigned(c); });
}

} // namespace

TEST(Text, CodePointClasses) {
  struct Case {
    char32_t c;
    bool outsideBmp, privateUse, unassigned;
  };
  // clang-format off
  const Case cases[] = {
      {U'a', false, false, false},
      {U'\U0001F600', true, false, false},  // an emoji
      {U'\U0001F1EB', true, false, false},  // a regional indicator (half a flag)
      {U'\uE000', false, true, false},      // private use
      {U'\uF8FF', false, true, false},
      {U'\U000F0000', true, true, false},   // supplementary private use
      {U'\u0378', false, false, true},      // unassigned
      {U'\uFDD0', false, false, true},      // a noncharacter
      {U'\u2702', false, false, false},     // scissors: a dingbat in the BMP
      {U'\u3000', false, false, false},
      {U'\uFFFD', false, false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(IsOutsideBmp(c.c), c.outsideBmp);
    EXPECT_EQ(IsPrivateUse(c.c), c.privateUse);
    EXPECT_EQ(IsUnassigned(c.c), c.unassigned);
  }
}

// Trimming and filtering take whole characters away and keep every other one whole.
TEST(Text, TrimWhiteSpaceAndRemoveCodePoints) {
  struct Case {
    const char* label;
    std::string in, trimmed, withoutSymbols;
  };
  // The filter judges code points one at a time, not whole graphemes, so a joiner between two
  // removed emoji is left behind. Trimming stops at the first character without White_Space at
  // either end, U+FFFD included.
  const Case cases[] = {
      {"empty", "", "", ""},
      {"ASCII spaces and controls", " \t\n a b \r\n", "a b", " \t\n a b \r\n"},
      {"ideographic and no-break spaces", "\u3000\u00a0name\u00a0\u3000", "name", "\u3000\u00a0name\u00a0\u3000"},
      {"other White_Space", "\u0085\u2003\u2028x\u2029\u205f", "x", "\u0085\u2003\u2028x\u2029\u205f"},
      {"inner spaces stay", "\u3000a\u3000 \u00a0b ", "a\u3000 \u00a0b", "\u3000a\u3000 \u00a0b "},
      {"ill-formed bytes are characters, kept as U+FFFD", " \xff a\xe2\x82 ", kFFFD + " a" + kFFFD,
       " " + kFFFD + " a" + kFFFD + " "},
      {"only spaces", " \u3000\u00a0 ", "", " \u3000\u00a0 "},
      {"zero-width space and BOM are not White_Space", "\u200b x \ufeff", "\u200b x \ufeff", "\u200b x \ufeff"},
      {"emoji, private use, unassigned", " Hi \U0001F600\uE000\u0378! ", "Hi \U0001F600\uE000\u0378!", " Hi ! "},
      {"a flag and a skin tone", "\U0001F1EB\U0001F1F7 a \U0001F44D\U0001F3FD",
       "\U0001F1EB\U0001F1F7 a \U0001F44D\U0001F3FD", " a "},
      {"a BMP dingbat and a joiner stay", "\u2702 \U0001F468\u200d\U0001F469", "\u2702 \U0001F468\u200d\U0001F469",
       "\u2702 \u200d"},
      {"emoji next to the spaces are whole", " \U0001F600\u00e9 ", "\U0001F600\u00e9", " \u00e9 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimWhiteSpace(c.in), c.trimmed) << c.label;
    EXPECT_EQ(WithoutSymbols(c.in), c.withoutSymbols) << c.label;
  }
  EXPECT_EQ(RemoveCodePoints("a\xff\U0001F600", nullptr), "a" + kFFFD + "\U0001F600") << "no filter: repaired only";
  // The literal is split because \xffb would be read as one hex escape.
  EXPECT_EQ(RemoveCodePoints("a\xff"
                             "b",
                             [](char32_t c) { return c == U'\uFFFD'; }),
            "ab")
      << "a filter may drop what was ill-formed";
}
