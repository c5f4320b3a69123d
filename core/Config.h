#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"

namespace fk {

// The compiled-in settings: text keys with text values, built once on first
// use and read through typed getters. A missing key reads as empty text, 0,
// false or transparent black; nothing here throws for a bad key or value.
class Config {
public:
  Config() = delete;

  // Builds the table when it does not exist yet; every getter calls it first.
  static void InitJsonDict();

  static std::string GetString(std::string_view key);
  // Decimal 32-bit integer; 0 when missing or not convertible.
  static int GetInt(std::string_view key);
  // "." is the decimal separator whatever the process locale; 0 when missing or unparsable.
  static float GetFloat(std::string_view key);
  // "true"/"false" in any case; false otherwise.
  static bool GetBool(std::string_view key);
  // #RGB, #RGBA, #RRGGBB or #RRGGBBAA, the "#" optional; transparent black otherwise.
  static engine::Color GetColor(std::string_view key);

  static bool IS_DEV_MODE() { return GetBool("devMode"); }

  // The device ids allowed to open the developer console; a deployment sets them, a build has none.
  static inline const std::vector<std::string> debugConsoleIdsAllowed;

  // The conversions behind the getters, for a value text (a missing key reads
  // as empty text, which converts to the missing-key result).
  static int ParseInt(std::string_view value);
  static float ParseFloat(std::string_view value);
  static bool ParseBool(std::string_view value);
  static engine::Color ParseColor(std::string_view value);

  // Seconds a player or narrator line stays before autoplay moves on.
  static float GetMeOrNarrativeReadText(std::string_view text);
  static float GetNPCTypingTime(std::string_view text);

  // Points "apiUrlBase" and "apiUrlReporting" at another server for this run
  // (the --server flag). The base path is appended when missing, so
  // "http://127.0.0.1:8080" becomes "http://127.0.0.1:8080/fenkaria/native/".
  // An empty URL restores the compiled-in values.
  static void SetServerUrl(std::string url);

  // A setting changed for the life of the object, then restored (missing
  // again when it was missing): tests of the behaviour a setting switches.
  class ScopedOverride {
  public:
    ScopedOverride(std::string key, std::string value);
    ~ScopedOverride();
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

  private:
    std::string key_;
    std::optional<std::string> old_;
  };
};

} // namespace fk
