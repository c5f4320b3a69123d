#pragma once

#include <string>
#include <string_view>

namespace fk {

// The device languages the app tells apart; every other one is Other and reads as English.
enum class SystemLanguage { English, French, German, Spanish, Italian, Portuguese, Russian, Other };

// Static helpers shared by the screens.
class Utils {
public:
  // A notched phone: an "iPhone" model whose screen width / height lies in [2.1, 2.2].
  static bool IsNotchExists();

  // The player's locale, kept in the preferences "_locale" (code) and "_localeId" (the server's language id).
  static bool IsLocaleAvailable();
  // The stored locale, else the code of the device's language.
  static std::string GetLocale();
  static std::string GetLocale(SystemLanguage language);
  // "pt-BR" and "pt-PT" are both Portuguese; an empty or unknown code is English.
  static SystemLanguage GetLanguage(std::string_view locale);
  static std::string GetLanguageName(std::string_view locale);
  static void SetLocale(std::string_view code);
  static void SetLocale(SystemLanguage language);
  static void SetLocaleID(SystemLanguage language);
  static int GetLocaleID();
  // The device's language, from its language tag ("fr-FR", "fr_CA", "fr").
  static SystemLanguage GetSystemLanguage();
};

} // namespace fk
