#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/Color.h"

namespace engine {
class Object;
class Scene;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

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

  // ---- Download cache helpers: URL keys, the disk-full test, the buffered file read ----

  // What File_ReadAllBytes read: the caller's buffer itself, or an array of the file's own.
  class FileBytes {
  public:
    // The buffer whole (zeros behind the file's bytes) or exactly the file's bytes.
    std::span<const std::uint8_t> Bytes() const { return buffer_ ? std::span(*buffer_) : std::span(own_); }
    bool IsBuffer() const { return buffer_ != nullptr; }

  private:
    friend class Utils;
    const std::vector<std::uint8_t>* buffer_ = nullptr;
    std::vector<std::uint8_t> own_;
  };

  // The cache key of a URL: a leading "http://", then a leading "https://",
  // dropped, and every "/" made "_" (https://h/a/b.png -> h_a_b.png).
  static std::string UrlAsKey(std::string_view url);
  // Whether a failed file operation failed because the disk or the user's quota is full.
  static bool IsDiskFull(const std::exception& error);
  static bool IsDiskFull(const std::error_code& error);
  // Reads a file through a reusable buffer: one read of at most the buffer's
  // length. When the file fits, the buffer itself with every byte after the
  // file's set to 0 (a picture decoder must accept the zeros); otherwise a new
  // array of the file's exact size. Throws std::system_error when the file
  // cannot be read.
  static FileBytes File_ReadAllBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& buffer);

  // ---- Scene objects, time texts, text helpers, colours, store links ----

  // Builds a new object under the given parent (null: at the top level). The
  // engine cannot copy objects, so a template is a function that makes one.
  using ObjectTemplate = std::function<engine::Object&(engine::Scene& scene, engine::Object* parent)>;
  // A new object from the template under `parent` (null: at the top level),
  // moved to siblingIndex unless it is -1, at local position 0 and scale 1.
  static engine::Object& Instantiate(const ObjectTemplate& objectTemplate, engine::Object* parent, int siblingIndex);
  // Made at the top level, then moved under `parent` at siblingIndex, at local position 0 and scale 1.
  static engine::Object& CreateAd(const ObjectTemplate& objectTemplate, engine::Object* parent, int siblingIndex);
  static void RemoveAllChildren(engine::Object& parent);
  // "/" + the names from the root down to the object, joined by "/".
  static std::string GetObjectPath(const engine::Object& object);

  // "HH:MM:SS" of the seconds rounded to the millisecond; whole days are
  // dropped (90000 s is 01:00:00). Anything below 0 (or not a number) is 00:00:00.
  static std::string ConvertSecondsToTimeString(float seconds);
  // The same format for the time left until the clock now plus `seconds`, as
  // a second reading of the clock finds it; the components are truncated.
  static std::string GetRemainingTime(float seconds);

  // MD5 of the text's ASCII bytes (every other character counts as "?"), 32 uppercase hex digits.
  static std::string CreateMD5(std::string_view text);
  // Removes the "<span..." and "<div..." opening tags through their ">" and every "</span>" and "</div>".
  static std::string RemoveHTMLTagsFromText(std::string text);
  // Only emptiness is tested; errorMessage is left as it is.
  static bool IsEmailValid(const std::string& inputEmail, std::string& errorMessage);
  static bool IsPasswordValid(const std::string& inputPassword, std::string& errorMessage);

  // A server colour: "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA", the "#" optional;
  // empty, blank or unreadable text is gray (0.5, 0.5, 0.5, 1).
  static engine::Color GetColor(std::string_view text);
  // value true greys the graphic out (colour 0.4 gray, drawn in gray levels);
  // false gives it back its normal colour and drawing. The array forms pair each graphic with the colour at its index.
  static void EnableDisableGrayscale(bool value, engine::ui::Image& image, engine::Color normalColor);
  static void EnableDisableGrayscale(bool value, std::span<engine::ui::Image* const> images,
                                     std::span<const engine::Color> normalColors);
  static void EnableDisableGrayscale(bool value, engine::ui::Text& label, engine::Color normalColor);
  static void EnableDisableGrayscale(bool value, std::span<engine::ui::Text* const> labels,
                                     std::span<const engine::Color> normalColors);

  // "market://details?id=" + the app's package id.
  static std::string GetStoreLink();
  // The configuration's "androidStorePage".
  static std::string GetStoreLinkForFB();
};

} // namespace fk
