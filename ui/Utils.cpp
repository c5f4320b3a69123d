/*
 * Maps between device languages, locale codes, numeric ids and display names through one table,
 * and keeps the chosen locale in the preferences. The code and the id are stored under separate
 * keys, and both SetLocale overloads write the two together. Until a code is stored, GetLocale
 * follows the device's language. A notch check based on model and screen ratio sits beside these.
 */
#include "ui/Utils.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/App.h"
#include "engine/Prefs.h"

namespace fk {

namespace {

constexpr const char* kLocalePref = "_locale";
constexpr const char* kLocaleIdPref = "_localeId";

struct LocaleEntry {
  SystemLanguage language;
  const char* code;
  int id;
  const char* name;
  const char* tag; // the primary language subtag of a device language
};

// English has to stay first, because EntryOf falls back to kLocales[0]. The ids are saved in the
// preferences, so renumbering them would change what a stored id means.
constexpr std::array<LocaleEntry, 7> kLocales{{
    {SystemLanguage::English, "en-US", 1, "English", "en"},
    {SystemLanguage::French, "fr-FR", 2, "French", "fr"},
    {SystemLanguage::German, "de-DE", 3, "German", "de"},
    {SystemLanguage::Spanish, "es-ES", 4, "Spanish", "es"},
    {SystemLanguage::Italian, "it-IT", 5, "Italian", "it"},
    {SystemLanguage::Portuguese, "pt-PT", 6, "Portuguese", "pt"},
    {SystemLanguage::Russian, "ru-RU", 7, "Russian", "ru"},
}};

// The entry of a language; Other reads as English.
const LocaleEntry& EntryOf(SystemLanguage language) {
  for (const auto& entry : kLocales)
    if (entry.language == language) return entry;
  return kLocales[0];
}

} // namespace

bool Utils::IsNotchExists() {
  engine::Device& device = engine::App::Get().GetDevice();
  // The zero height test also protects the division below.
  if (device.Model().find("iPhone") == std::string::npos || device.ScreenHeight() == 0) return false;
  float ratio = static_cast<float>(device.ScreenWidth()) / static_cast<float>(device.ScreenHeight());
  // A 2436 by 1125 screen gives about 2.17 and passes.
  return ratio >= 2.1f && ratio <= 2.2f;
}

bool Utils::IsLocaleAvailable() { return engine::App::Get().GetPrefs().HasKey(kLocalePref); }

std::string Utils::GetLocale() {
  if (IsLocaleAvailable()) return engine::App::Get().GetPrefs().GetString(kLocalePref, "en-US");
  return GetLocale(GetSystemLanguage());
}

std::string Utils::GetLocale(SystemLanguage language) { return EntryOf(language).code; }

SystemLanguage Utils::GetLanguage(std::string_view locale) {
  // "pt-BR" has no row of its own and would otherwise end up as English. The codes below must
  // match exactly, so "fr-CA" or "fr" gives English.
  if (locale == "pt-BR") return SystemLanguage::Portuguese;
  for (const auto& entry : kLocales)
    if (locale == entry.code) return entry.language;
  return SystemLanguage::English;
}

std::string Utils::GetLanguageName(std::string_view locale) { return EntryOf(GetLanguage(locale)).name; }

void Utils::SetLocale(std::string_view code) {
  // The code is stored as given, while the id comes from its language: "pt-BR" is kept as "pt-BR"
  // with id 6.
  engine::App::Get().GetPrefs().SetString(kLocalePref, code);
  SetLocaleID(GetLanguage(code));
}

void Utils::SetLocale(SystemLanguage language) {
  // GetLocale returns a string, so this calls the overload above and not itself.
  SetLocale(GetLocale(language));
  SetLocaleID(language);
}

void Utils::SetLocaleID(SystemLanguage language) {
  engine::App::Get().GetPrefs().SetInt(kLocaleIdPref, EntryOf(language).id);
}

// The default 1 is the id of English.
int Utils::GetLocaleID() { return engine::App::Get().GetPrefs().GetInt(kLocaleIdPref, 1); }

SystemLanguage Utils::GetSystemLanguage() {
  std::string tag = engine::App::Get().GetDevice().SystemLanguage();
  // Without a separator the search gives npos and substr keeps the whole tag; "fr_CA" becomes
  // "fr".
  tag = tag.substr(0, tag.find_first_of("-_"));
  // The unsigned char parameter matters: std::tolower is undefined for negative char values.
  std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const auto& entry : kLocales)
    if (tag == entry.tag) return entry.language;
  return SystemLanguage::Other;
}

} // namespace fk
