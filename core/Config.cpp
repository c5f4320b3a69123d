/*
 * Keeps the settings as text in one process-wide table and converts a value each time it is read.
 * The getters reach the table through Find, which builds it on demand, and then pass a copy of the
 * text to the matching Parse function. SetServerUrl and ScopedOverride change the same table in
 * place, so a later read sees the new value at once. The table has no lock, which is why it
 * belongs to the main thread.
 */
#include "core/Config.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/App.h"
#include "engine/Text.h"

namespace fk {

namespace {

// Already ends in kApiBasePath, the shape NormaliseServerUrl gives to other servers' URLs.
constexpr std::string_view kApiUrl = "https://api.fenkaria.example/fenkaria/native/";
constexpr std::string_view kApiBasePath = "fenkaria/native/";
constexpr std::string_view kAndroidStorePage = "https://play.example.com/store/apps/dev?id=0000000000000000000";

// The whole compiled-in table, in the order the keys are added.
std::vector<std::pair<std::string, std::string>> CompiledInTable() {
  // The version is asked of the device while the table is being built, so the App has to exist
  // before the first setting is read.
  return {
      {"apiUrlBase", std::string(kApiUrl)},
      {"apiUrlReporting", std::string(kApiUrl)},
      {"devMode", "false"},
      {"screenTransitionAnim", "false"},
      {"retryDelay", "5"},
      {"buildVersion", engine::App::Get().GetDevice().AppVersion()},
      {"appleID", "1234567890"},
      {"androidStorePage", std::string(kAndroidStorePage)},
      {"iOSStorePage", "https://apps.example.com/developer/id0000000000"},
      {"otherStorePage", std::string(kAndroidStorePage)},
      {"oneSignalAppId", "3f2a6c1e-8b4d-4e7a-9c05-1d2e3f4a5b6c"},
      {"adjust_appKey", "k3x9m2p7q4w8"},
      {"localizationInStreamingAssets", "2019-08-25 23:20:00"},
      {"assets_expiration_default", "30"},
      {"assets_expiration_days_game_assets", "3"},
      {"assets_expiration_days_ui", "1"},
      {"assets_expiration_days_for_thumbs", "7"},
      {"termsOfService", "https://www.fenkaria.example/terms"},
      {"privacyPolicy", "https://www.fenkaria.example/privacy"},
      {"enableGDPR", "false"},
      {"MopubInterstital_android", "0a1b2c3d4e5f60718293a4b5c6d7e8f9"},
      {"MopubInterstital_ios", "1b2c3d4e5f60718293a4b5c6d7e8f90a"},
      {"MopubRewardedVideo_android", "2c3d4e5f60718293a4b5c6d7e8f90a1b"},
      {"MopubRewardedVideo_ios", "3d4e5f60718293a4b5c6d7e8f90a1b2c"},
      {"MopubBanner_android", ""},
      {"MopubBanner_ios", ""},
      {"enableAutoplay", "false"},
      {"gamePlay-inGameShopping", "true"},
      {"GDPR-enableRefuse", "false"},
      {"gamePlay-textTyperEnabled", "false"},
      {"gamePlay-textBubbleFadeIn", "0.0025"},
      {"gamePlay-textBubbleFadeOut", "0.0012"},
      {"gamePlay-typingSpeed", "0.5"},
      {"gamePlay-inputDialogOKButton", "FFFFFF"},
      {"gamePlay-smsIn-labelHeader", "808080"},
      {"gamePlay-smsOut-labelHeader", "2B9BE0"},
      {"gamePlay-answer-background", "870E0E"},
      {"gamePlay-paidAnswer-background", "ea8800"},
      {"gamePlay-labelMe", "true"},
      {"gamePlay-roundedBubbles", "false"},
      {"gamePlay-headerTextSkewAngles", "0"},
      {"gamePlay-animationsEnable", "true"},
      {"gamePlay-localSaveGame", "true"},
      {"gamePlay-bubbleFontSize", "42"},
      {"gamePlay-tapDelayOnUser", "0.025"},
      {"gamePlay-tapDelayOnCollection", "0.5"},
      {"gamePlay-avatarsInSmsMode", "true"},
      {"gamePlayRoom-bubbleFontSize", "42"},
      {"gamePlay-handTapDelay", "8"},
      {"chatPlay-answersFadeIn", "0.5"},
      {"chatPlay-answersFadeOut", "0.5"},
  };
}

using Dict = std::map<std::string, std::string, std::less<>>;
// Built on first use and kept for the life of the process; main thread only.
std::unique_ptr<Dict> jsonDict;

// The pointer leads into the map itself: it stays valid while other keys are added, but not once
// its own entry is erased.
const std::string* Find(std::string_view key) {
  Config::InitJsonDict();
  auto it = jsonDict->find(key);
  return it == jsonDict->end() ? nullptr : &it->second;
}

// Spelled out instead of calling std::isspace, which depends on the locale and is undefined for
// negative char values.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars takes "-" but not "+"; drop one "+" unless a second sign follows.
bool StripPlus(std::string_view& text) {
  // "+5" becomes "5" and "+-5" is refused. A lone "+" passes as empty text, which ParseNumber then
  // rejects.
  if (text.empty() || text.front() != '+') return true;
  text.remove_prefix(1);
  return text.empty() || text.front() != '-';
}

// Whole-text conversion: trailing characters make the value unconvertible.
template <class T, class... Args> bool ParseNumber(std::string_view text, T& out, Args... args) {
  // Trimming comes first so that " +42 " shows its sign at the front; it then converts as "42".
  text = Trim(text);
  if (!StripPlus(text) || text.empty()) return false;
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), last, out, args...);
  // Both tests are needed: "12abc" converts without an error but stops at "a", and a number too
  // large for the type reaches the end but reports an error.
  return ec == std::errc() && ptr == last;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Negative, because 0 is a valid digit value.
  return -1;
}

bool ParseHtmlColor(std::string_view digits, engine::Color& out) {
  const std::size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  // All digits are checked before any is converted, so the arithmetic below never meets -1 and a
  // refused text leaves out untouched.
  for (char c : digits)
    if (HexDigit(c) < 0) return false;
  const bool shortForm = n <= 4;
  const std::size_t channels = shortForm ? n : n / 2;
  // Alpha starts at 255, so the forms with three channels come out opaque.
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < channels; ++i) {
    if (shortForm) {
      const int d = HexDigit(digits[i]);
      // Multiplying by 17 repeats the digit: "8" gives 8 * 17 = 136, which is 0x88, and "F" gives
      // 255.
      bytes[i] = static_cast<std::uint8_t>(d * 17);
    } else {
      // Two digits make one byte: "2B" gives 2 * 16 + 11 = 43.
      bytes[i] = static_cast<std::uint8_t>(HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1]));
    }
  }
  out = engine::Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

// The URL must not be empty, because back() is undefined on an empty string; SetServerUrl handles
// that case before calling. The slash is added first so that a URL ending in "fenkaria/native" is
// recognised and does not get the base path twice.
std::string NormaliseServerUrl(std::string url) {
  if (url.back() != '/') url += '/';
  if (!url.ends_with(kApiBasePath)) url += kApiBasePath;
  return url;
}

} // namespace

void Config::InitJsonDict() {
  if (jsonDict) return;
  // Filled as a local and published last, so an exception while building leaves jsonDict null and
  // the next call starts afresh.
  auto dict = std::make_unique<Dict>();
  for (auto& [key, value] : CompiledInTable()) dict->emplace(std::move(key), std::move(value));
  jsonDict = std::move(dict);
}

std::string Config::GetString(std::string_view key) {
  const std::string* value = Find(key);
  return value ? *value : std::string();
}

// A setting with a decimal point does not read as an integer: "0.5" stops at the point and gives
// 0, not a rounded value.
int Config::GetInt(std::string_view key) { return ParseInt(GetString(key)); }
float Config::GetFloat(std::string_view key) { return ParseFloat(GetString(key)); }
bool Config::GetBool(std::string_view key) { return ParseBool(GetString(key)); }
engine::Color Config::GetColor(std::string_view key) { return ParseColor(GetString(key)); }

int Config::ParseInt(std::string_view value) {
  std::int32_t result = 0;
  // A number outside the 32-bit range gives 0 and is not clamped: "2147483648" is one too many.
  return ParseNumber(value, result, 10) ? result : 0;
}

// from_chars ignores the process locale, so a comma-decimal device still reads "0.5".
float Config::ParseFloat(std::string_view value) {
  float result = 0;
  return ParseNumber(value, result, std::chars_format::general) ? result : 0.0f;
}

bool Config::ParseBool(std::string_view value) {
  const std::string_view text = Trim(value);
  constexpr std::string_view kTrue = "true";
  // Equal lengths keep the index into kTrue in range below. " True " passes after trimming, while
  // "1" and "yes" are false.
  if (text.size() != kTrue.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != kTrue[i]) return false;
  }
  return true;
}

engine::Color Config::ParseColor(std::string_view value) {
  // One "#" is dropped and nothing is trimmed, so a space around the digits makes the colour
  // unreadable.
  if (value.starts_with('#')) value.remove_prefix(1);
  engine::Color color;
  return ParseHtmlColor(value, color) ? color : engine::Color{};
}

float Config::GetMeOrNarrativeReadText(std::string_view text) {
  // Half a second plus half a second per 80 UTF-16 units: 160 units give 0.5 + 0.5 * 2 = 1.5
  // seconds, and empty text gives 0.5.
  return 0.5f + 0.5f * (static_cast<float>(engine::Utf16Length(text)) / 80.0f);
}

float Config::GetNPCTypingTime(std::string_view text) {
  // The same formula with 20 units per step, so 40 units already give 1.5 seconds.
  return 0.5f + 0.5f * (static_cast<float>(engine::Utf16Length(text)) / 20.0f);
}

void Config::SetServerUrl(std::string url) {
  // The assignments below dereference jsonDict directly, so the table must exist by then.
  InitJsonDict();
  const std::string base = url.empty() ? std::string(kApiUrl) : NormaliseServerUrl(std::move(url));
  (*jsonDict)["apiUrlBase"] = base;
  (*jsonDict)["apiUrlReporting"] = base;
}

Config::ScopedOverride::ScopedOverride(std::string key, std::string value) : key_(std::move(key)) {
  InitJsonDict();
  auto it = jsonDict->find(key_);
  // old_ stays unset for a missing key, which the destructor needs to tell from a key whose value
  // was empty text.
  if (it != jsonDict->end()) old_ = std::move(it->second);
  (*jsonDict)[key_] = std::move(value);
}

// Overrides of the same key have to end in reverse order, as nested scopes do; otherwise an older
// value would overwrite one still in use.
Config::ScopedOverride::~ScopedOverride() {
  if (old_)
    (*jsonDict)[key_] = std::move(*old_);
  else
    jsonDict->erase(key_);
}

} // namespace fk
