/*
 * Checks how Config turns text into values, what its keyed getters return, and how overrides
 * change them for a while. The parser tests feed tables of text straight to the static parsers,
 * while the other tests read settings by key, as the program does. Both the settings and the
 * locales belong to the whole process, so a test that changes them has to put them back. A fixture
 * resets the server URL, a scoped object gives back single keys, and LocaleGuard returns the
 * locales and the environment.
 */
#include "core/Config.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <locale>
#include <optional>
#include <regex>
#include <string>

#include <unistd.h>

#include "engine/App.h"

namespace fk {
namespace {

using engine::Color;

// Blanks around the number and one sign are accepted, but the whole remaining text must be digits.
// Rejected text gives 0, the same result as a real "0", so a caller can't tell the two apart. At
// the edge, "2147483647" is kept and "2147483648" becomes 0.
TEST(ConfigParseTest, IntAcceptsOnlyWholeDecimal32BitText) {
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"42", 42},
      {"0", 0},
      {" \t42\n ", 42},
      {"-7", -7},
      {"+15", 15},
      {"2147483647", std::numeric_limits<int>::max()},
      {"-2147483648", std::numeric_limits<int>::min()},
      // Overflow is not convertible, not clamped or wrapped.
      {"2147483648", 0},
      {"-2147483649", 0},
      {"99999999999999999999", 0},
      {"", 0},
      {"   ", 0},
      {"+", 0},
      {"-", 0},
      {"+-3", 0},
      {"--3", 0},
      {"12abc", 0},
      {"1 2", 0},
      {"3.5", 0},
      {"0x10", 0},
  };
  // The quotes around the text make rows that hold only blanks, or nothing, visible in a failure
  // message.
  for (const Case& c : cases) EXPECT_EQ(Config::ParseInt(c.text), c.expected) << '"' << c.text << '"';
}

// A valid start is not enough: "1.5x" gives 0 and not 1.5. A number too large for a float, such as
// "1e999", also gives 0 and not infinity.
TEST(ConfigParseTest, FloatUsesPointDecimalAndRejectsRest) {
  struct Case {
    const char* text;
    float expected;
  };
  const Case cases[] = {
      {"5", 5.0f},    {"0.0025", 0.0025f}, {" 0.5\t", 0.5f}, {".5", 0.5f},  {"-1.25", -1.25f},
      {"+2.5", 2.5f}, {"1e3", 1000.0f},    {"", 0.0f},       {"abc", 0.0f}, {"0,5", 0.0f},
      {"1.5x", 0.0f}, {"+-1", 0.0f},       {"1e999", 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Config::ParseFloat(c.text), c.expected) << '"' << c.text << '"';
}

// Blanks at the ends are dropped and case is ignored, then the whole word has to match. Numeric or
// other spellings of yes, such as "1", therefore read as false.
TEST(ConfigParseTest, BoolIsTrueOnlyForTrueInAnyCase) {
  struct Case {
    const char* text;
    bool expected;
  };
  const Case cases[] = {
      {"true", true}, {"TRUE", true}, {" True \t", true}, {"tRuE", true},   {"false", false}, {"FALSE", false},
      {"", false},    {"yes", false}, {"1", false},       {"truex", false}, {"t rue", false}, {"tru", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Config::ParseBool(c.text), c.expected) << '"' << c.text << '"';
}

// Short forms double each digit, so "#F0a" becomes FF 00 AA. With three or six digits the alpha is
// FF; with four or eight the last part is the alpha, so "1234" becomes 11 22 33 with alpha 44. One
// leading # is optional, a second one is an error.
TEST(ConfigParseTest, ColorReadsEveryHtmlHexForm) {
  struct Case {
    const char* text;
    Color expected;
  };
  // This is both the result for bad text and the proper value of "#00000000", so the result alone
  // does not show whether parsing worked.
  const Color none{0, 0, 0, 0};
  const Case cases[] = {
      {"FFF", Color::FromBytes(0xFF, 0xFF, 0xFF)},
      {"#F0a", Color::FromBytes(0xFF, 0x00, 0xAA)},
      {"1234", Color::FromBytes(0x11, 0x22, 0x33, 0x44)},
      {"#8c0F", Color::FromBytes(0x88, 0xCC, 0x00, 0xFF)},
      {"ea8800", Color::FromBytes(0xEA, 0x88, 0x00, 0xFF)},
      {"#2B9BE0", Color::FromBytes(0x2B, 0x9B, 0xE0, 0xFF)},
      {"2B9BE080", Color::FromBytes(0x2B, 0x9B, 0xE0, 0x80)},
      {"#00000000", none},
      // Everything else is transparent black.
      {"", none},
      {"#", none},
      {"FF", none},
      {"12345", none},
      {"1234567", none},
      {"123456789", none},
      {"GGGGGG", none},
      {"##FFF", none},
      {"FF FF FF", none},
      {"red", none},
  };
  for (const Case& c : cases) EXPECT_EQ(Config::ParseColor(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ConfigTest, GettersOfMissingKeysGiveDefaults) {
  EXPECT_EQ(Config::GetString("no-such-key"), "");
  EXPECT_EQ(Config::GetInt("no-such-key"), 0);
  EXPECT_EQ(Config::GetFloat("no-such-key"), 0.0f);
  EXPECT_FALSE(Config::GetBool("no-such-key"));
  // The extra parentheses are needed because the preprocessor would otherwise split the braced
  // Color at its commas into further macro arguments.
  EXPECT_EQ(Config::GetColor("no-such-key"), (Color{0, 0, 0, 0}));
  // Keys are case-sensitive.
  EXPECT_EQ(Config::GetString("RETRYDELAY"), "");
}

// Pins keys that have no entry: the getters fall back to the default of their type. Giving one of
// these keys a different value in the table would change behaviour and fail here.
TEST(ConfigTest, KeysReadButNotInTheTableGiveDefaults) {
  EXPECT_EQ(Config::GetString("chatMode-bubbleFadeIn"), "");
  EXPECT_EQ(Config::GetFloat("chatMode-bubbleFadeIn"), 0.0f);
  EXPECT_EQ(Config::GetColor("chatMode-smsOut-labelHeaderColor"), (Color{0, 0, 0, 0}));
  EXPECT_FALSE(Config::GetBool("ratingScreen-enableComments"));
}

TEST(ConfigTest, CompiledInValues) {
  // The same entry is read as a float and as an int, so its text has to stay convertible by both
  // getters.
  EXPECT_EQ(Config::GetFloat("retryDelay"), 5.0f);
  EXPECT_EQ(Config::GetInt("retryDelay"), 5);
  EXPECT_EQ(Config::GetInt("assets_expiration_default"), 30);
  EXPECT_EQ(Config::GetInt("assets_expiration_days_game_assets"), 3);
  EXPECT_EQ(Config::GetInt("assets_expiration_days_ui"), 1);
  EXPECT_EQ(Config::GetInt("assets_expiration_days_for_thumbs"), 7);
  EXPECT_EQ(Config::GetInt("gamePlay-bubbleFontSize"), 42);
  EXPECT_EQ(Config::GetInt("gamePlay-handTapDelay"), 8);
  // 0.0025 and 0.025 have no exact binary form, hence the comparison with a small tolerance; 5.0
  // above is exact and can be compared directly.
  EXPECT_FLOAT_EQ(Config::GetFloat("gamePlay-textBubbleFadeIn"), 0.0025f);
  EXPECT_FLOAT_EQ(Config::GetFloat("gamePlay-tapDelayOnUser"), 0.025f);
  EXPECT_FALSE(Config::GetBool("enableAutoplay"));
  EXPECT_FALSE(Config::GetBool("devMode"));
  EXPECT_FALSE(Config::IS_DEV_MODE());
  EXPECT_TRUE(Config::GetBool("gamePlay-inGameShopping"));
  EXPECT_TRUE(Config::GetBool("gamePlay-localSaveGame"));
  EXPECT_EQ(Config::GetString("localizationInStreamingAssets"), "2019-08-25 23:20:00");
  EXPECT_EQ(Config::GetString("MopubBanner_android"), "");
  EXPECT_EQ(Config::GetColor("gamePlay-paidAnswer-background"), Color::FromBytes(0xEA, 0x88, 0x00, 0xFF));
  EXPECT_EQ(Config::GetColor("gamePlay-inputDialogOKButton"), Color::FromBytes(0xFF, 0xFF, 0xFF, 0xFF));
}

TEST(ConfigTest, BuildVersionIsTheDeviceAppVersion) {
  EXPECT_EQ(Config::GetString("buildVersion"), engine::App::Get().GetDevice().AppVersion());
}

// Most of these values are checked by form and not by literal, so an ID or address can change
// without touching the test as long as its shape stays. The pairs compared with each other must
// keep changing together.
TEST(ConfigTest, ServiceValuesHaveTheirForms) {
  const std::string base = Config::GetString("apiUrlBase");
  EXPECT_TRUE(base.starts_with("https://")) << base;
  EXPECT_TRUE(base.ends_with("/fenkaria/native/")) << base;
  EXPECT_EQ(Config::GetString("apiUrlReporting"), base);
  EXPECT_EQ(Config::GetString("otherStorePage"), Config::GetString("androidStorePage"));

  struct Case {
    const char* key;
    const char* pattern;
  };
  const Case cases[] = {
      {"appleID", "[0-9]+"},
      {"androidStorePage", "https://.+"},
      {"iOSStorePage", "https://.+"},
      {"termsOfService", "https://.+"},
      {"privacyPolicy", "https://.+"},
      {"oneSignalAppId", "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"},
      {"adjust_appKey", "[0-9a-z]{12}"},
      {"MopubInterstital_android", "[0-9a-f]{32}"},
      {"MopubInterstital_ios", "[0-9a-f]{32}"},
      {"MopubRewardedVideo_android", "[0-9a-f]{32}"},
      {"MopubRewardedVideo_ios", "[0-9a-f]{32}"},
  };
  for (const Case& c : cases) {
    const std::string value = Config::GetString(c.key);
    // regex_match has to cover the whole value, so an empty value, or one with extra characters at
    // either end, fails.
    EXPECT_TRUE(std::regex_match(value, std::regex(c.pattern))) << c.key << " = \"" << value << '"';
  }
}

TEST(ConfigTest, ReadingTimeCountsUtf16Units) {
  struct Case {
    const char* name;
    std::string text;
    float expected;
  };
  std::string emojis;
  for (int i = 0; i < 80; ++i) emojis += "\xF0\x9F\x98\x80"; // U+1F600, a surrogate pair
  std::string accents;
  for (int i = 0; i < 80; ++i) accents += "\xC3\xA9"; // U+00E9, two bytes, one unit
  // In malformed text, a sequence that is valid so far but cut short counts once, as with F0 9F
  // 98. ED A0 80 counts three times, because A0 may not follow ED and neither A0 nor 80 can start
  // a character.
  const Case cases[] = {
      {"empty", "", 0.5f},
      {"160 ascii", std::string(160, 'a'), 1.5f},
      {"80 ascii", std::string(80, 'a'), 1.0f},
      {"80 emoji", emojis, 1.5f},
      {"80 two-byte letters", accents, 1.0f},
      {"one emoji", "\xF0\x9F\x98\x80", 0.5f + 0.5f * (2 / 80.0f)},
      {"three-byte letter", "\xE2\x82\xAC", 0.5f + 0.5f * (1 / 80.0f)},
      // Each byte that starts no well-formed sequence is one unit.
      {"stray bytes", "\xFF\x80", 0.5f + 0.5f * (2 / 80.0f)},
      {"truncated emoji", "\xF0\x9F\x98", 0.5f + 0.5f * (1 / 80.0f)}, // one replacement character
      {"encoded surrogate", "\xED\xA0\x80", 0.5f + 0.5f * (3 / 80.0f)},
      {"overlong slash", "\xC0\xAF", 0.5f + 0.5f * (2 / 80.0f)},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Config::GetMeOrNarrativeReadText(c.text), c.expected) << c.name;

  EXPECT_FLOAT_EQ(Config::GetNPCTypingTime(""), 0.5f);
  EXPECT_FLOAT_EQ(Config::GetNPCTypingTime(std::string(20, 'a')), 1.0f);
  // 40 bytes are ten whole emojis of four bytes, so 20 units. The typing time adds 0.5 per 20
  // units, which gives 1.0 as for the 20 letters above.
  EXPECT_FLOAT_EQ(Config::GetNPCTypingTime(emojis.substr(0, 40)), 1.0f);
}

// Leaves the compiled-in server whatever a test sets.
class ConfigServerUrlTest : public ::testing::Test {
protected:
  // Googletest also runs this after a failed fatal assertion, so an override can't leak into later
  // tests.
  void TearDown() override { Config::SetServerUrl(""); }
};

TEST_F(ConfigServerUrlTest, OverrideIsNormalisedAndEmptyRestores) {
  // Has to be read before the first override, as it is what the empty URL must bring back at the
  // end.
  const std::string compiledIn = Config::GetString("apiUrlBase");
  struct Case {
    const char* url;
    const char* expected;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/fenkaria/native/"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/fenkaria/native/"},
      {"http://host/fenkaria/native", "http://host/fenkaria/native/"},
      {"http://host/fenkaria/native/", "http://host/fenkaria/native/"},
      {"http://host/api", "http://host/api/fenkaria/native/"},
  };
  for (const Case& c : cases) {
    // Each override replaces the one before without a reset in between, so this also shows that
    // they don't build on each other.
    Config::SetServerUrl(c.url);
    EXPECT_EQ(Config::GetString("apiUrlBase"), c.expected) << c.url;
    EXPECT_EQ(Config::GetString("apiUrlReporting"), c.expected) << c.url;
  }
  Config::SetServerUrl("");
  EXPECT_EQ(Config::GetString("apiUrlBase"), compiledIn);
  EXPECT_EQ(Config::GetString("apiUrlReporting"), compiledIn);
}

// Affects C++ streams and facets only. Functions such as strtod follow the C locale, which
// SetCommaCLocale changes separately.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

// Restores the C++ global locale, the C locale and LOCPATH, and removes a
// locale generated for the test.
class LocaleGuard {
public:
  // With nullptr, setlocale only asks for the current name. The returned buffer may be overwritten
  // by a later call, so it is copied into a string.
  LocaleGuard() : cxx_(std::locale()), c_(std::setlocale(LC_ALL, nullptr)) {
    if (const char* path = std::getenv("LOCPATH")) locPath_ = path;
  }
  ~LocaleGuard() {
    // The order matters: setting a named C++ locale as global also sets the C locale, so the saved
    // C locale has to be put back last.
    std::locale::global(cxx_);
    std::setlocale(LC_ALL, c_.c_str());
    if (locPath_) {
      setenv("LOCPATH", locPath_->c_str(), 1);
    } else {
      unsetenv("LOCPATH");
    }
    // The path stays empty when an installed locale was good enough, and then nothing is deleted.
    // The error_code overload is used because an exception leaving a destructor would end the
    // process.
    if (!generated_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(generated_, ignored);
    }
  }
  // A copy would restore the locales and delete the generated folder a second time.
  LocaleGuard(const LocaleGuard&) = delete;
  LocaleGuard& operator=(const LocaleGuard&) = delete;

  // Sets a C locale whose decimal point is a comma; false when none can be had.
  bool SetCommaCLocale() {
    // A name that isn't installed makes setlocale return null and leaves the locale as it was, so
    // the next name can simply be tried. The decimal point is checked as well, not just the name.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
      if (std::setlocale(LC_ALL, name) && HasCommaDecimal()) return true;
    // The process ID keeps test processes running at the same time apart. The path is stored
    // before anything is created, so the destructor also cleans up when localedef fails.
    generated_ = std::filesystem::temp_directory_path() / ("fk-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(generated_);
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (generated_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    // glibc looks for locales under LOCPATH, so the variable must be set before setlocale asks for
    // the generated one.
    setenv("LOCPATH", generated_.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") && HasCommaDecimal();
  }

private:
  static bool HasCommaDecimal() { return std::localeconv()->decimal_point[0] == ','; }

  std::locale cxx_;
  std::string c_;
  // Empty means that the variable was not set at all, in which case it is removed again and not
  // set to an empty string.
  std::optional<std::string> locPath_;
  std::filesystem::path generated_;
};

TEST(ConfigLocaleTest, FloatsIgnoreCommaDecimalLocales) {
  // Created before any change, so that its destructor also runs when an assertion or the skip
  // below leaves the test early.
  LocaleGuard guard;
  Config::InitJsonDict();

  // The locale takes ownership of the facet and deletes it, so the bare new does not leak.
  std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  // Proves that the comma is really in force; without it the checks below could pass in an
  // unchanged locale.
  ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
  EXPECT_EQ(Config::GetFloat("retryDelay"), 5.0f);
  EXPECT_FLOAT_EQ(Config::GetFloat("gamePlay-textBubbleFadeIn"), 0.0025f);
  EXPECT_FLOAT_EQ(Config::ParseFloat("0.5"), 0.5f);
  // Ends the C++ half, so the second half tests the C locale alone.
  std::locale::global(std::locale::classic());

  if (!guard.SetCommaCLocale()) GTEST_SKIP() << "no comma-decimal C locale installed or buildable with localedef";
  ASSERT_EQ(std::strtod("0,5", nullptr), 0.5) << "the C locale in force does not read a comma decimal";
  EXPECT_EQ(Config::GetFloat("retryDelay"), 5.0f);
  EXPECT_FLOAT_EQ(Config::GetFloat("gamePlay-textBubbleFadeIn"), 0.0025f);
  EXPECT_FLOAT_EQ(Config::ParseFloat("0.5"), 0.5f);
  // strtod has just read this text as 0.5, so a result of 0 shows that ParseFloat does not follow
  // the C locale.
  EXPECT_EQ(Config::ParseFloat("0,5"), 0.0f);
}

// The inner block ends the life of both overrides before the final checks. One key had a value
// before and must get it back; the other had none and must vanish again.
TEST(ConfigTest, ScopedOverrideRestoresTheValueOrTheMissingKey) {
  {
    Config::ScopedOverride typer("gamePlay-textTyperEnabled", "true");
    Config::ScopedOverride added("test-onlyKey", "7");
    EXPECT_TRUE(Config::GetBool("gamePlay-textTyperEnabled"));
    EXPECT_EQ(Config::GetInt("test-onlyKey"), 7);
  }
  // Read as a string on purpose: GetBool would return false for a lost key too.
  EXPECT_EQ(Config::GetString("gamePlay-textTyperEnabled"), "false");
  EXPECT_EQ(Config::GetString("test-onlyKey"), "");
}

} // namespace
} // namespace fk
