/*
 * Keeps the player's language as two preferences, a code and an id, that SetLocale writes
 * together; one table links both to the language, and the device's language stands in while no
 * code is stored. The other helpers hold no state: they read files into a buffer the caller lends,
 * build and clear scene objects, format times, hash and strip text, parse colours and grey
 * graphics. Unusable times, colours and language codes fall back to a default, while a file that
 * cannot be read throws.
 */
#include "core/Utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/Config.h"
#include "engine/App.h"
#include "engine/Md5.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/fs/Files.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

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

// English has to stay in the first row: EntryOf returns that row for a language without one, such
// as Other.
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
  if (device.Model().find("iPhone") == std::string::npos || device.ScreenHeight() == 0) return false;
  // Width over height, so the width has to be the longer side: 2436 x 1125 gives 2.165 and passes,
  // 1125 x 2436 gives 0.46 and fails.
  float ratio = static_cast<float>(device.ScreenWidth()) / static_cast<float>(device.ScreenHeight());
  return ratio >= 2.1f && ratio <= 2.2f;
}

bool Utils::IsLocaleAvailable() { return engine::App::Get().GetPrefs().HasKey(kLocalePref); }

std::string Utils::GetLocale() {
  if (IsLocaleAvailable()) return engine::App::Get().GetPrefs().GetString(kLocalePref, "en-US");
  return GetLocale(GetSystemLanguage());
}

std::string Utils::GetLocale(SystemLanguage language) { return EntryOf(language).code; }

SystemLanguage Utils::GetLanguage(std::string_view locale) {
  // The table has only "pt-PT" for Portuguese, so without this line "pt-BR" would fall through to
  // English.
  if (locale == "pt-BR") return SystemLanguage::Portuguese;
  for (const auto& entry : kLocales)
    if (locale == entry.code) return entry.language;
  return SystemLanguage::English;
}

std::string Utils::GetLanguageName(std::string_view locale) { return EntryOf(GetLanguage(locale)).name; }

void Utils::SetLocale(std::string_view code) {
  // The code is stored as given, even when the table lacks it: "pt-BR" stays "pt-BR" with id 6,
  // and an unknown code is kept while its id becomes 1, the English one.
  engine::App::Get().GetPrefs().SetString(kLocalePref, code);
  SetLocaleID(GetLanguage(code));
}

void Utils::SetLocale(SystemLanguage language) {
  SetLocale(GetLocale(language));
  SetLocaleID(language);
}

void Utils::SetLocaleID(SystemLanguage language) {
  engine::App::Get().GetPrefs().SetInt(kLocaleIdPref, EntryOf(language).id);
}

int Utils::GetLocaleID() { return engine::App::Get().GetPrefs().GetInt(kLocaleIdPref, 1); }

SystemLanguage Utils::GetSystemLanguage() {
  std::string tag = engine::App::Get().GetDevice().SystemLanguage();
  // Without a separator find_first_of gives npos and substr keeps the whole tag, so "fr", "fr-FR"
  // and "fr_CA" all leave "fr".
  tag = tag.substr(0, tag.find_first_of("-_"));
  std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const auto& entry : kLocales)
    if (tag == entry.tag) return entry.language;
  return SystemLanguage::Other;
}

// ---- Download cache helpers: URL keys, the disk-full test, the buffered file read ----

namespace {

[[noreturn]] void ThrowErrno(int error, const std::filesystem::path& path) {
  throw std::system_error(error, std::generic_category(), "cannot read '" + path.string() + "'");
}

// Reads until `size` bytes are in or the file ends; the count read.
std::size_t ReadUpTo(int fd, std::uint8_t* into, std::size_t size, const std::filesystem::path& path) {
  std::size_t total = 0;
  while (total < size) {
    // One read may deliver fewer bytes than asked before the end of the file, so the loop goes on
    // until a read returns 0 or the range is full.
    const ssize_t got = ::read(fd, into + total, size - total);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, path);
    }
    total += static_cast<std::size_t>(got);
  }
  return total;
}

} // namespace

std::string Utils::UrlAsKey(std::string_view url) {
  if (url.starts_with("http://")) url.remove_prefix(7);
  if (url.starts_with("https://")) url.remove_prefix(8);
  std::string key(url);
  std::replace(key.begin(), key.end(), '/', '_');
  return key;
}

bool Utils::IsDiskFull(const std::error_code& error) {
  const auto& category = error.category();
  // An error number is an errno value only in these two categories; in another one the same number
  // may stand for something else.
  return (category == std::generic_category() || category == std::system_category()) &&
         engine::fs::IsDiskFullError(error.value());
}

bool Utils::IsDiskFull(const std::exception& error) {
  const auto* system = dynamic_cast<const std::system_error*>(&error);
  return system && IsDiskFull(system->code());
}

Utils::FileBytes Utils::File_ReadAllBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowErrno(errno, path);
  engine::fs::FdCloser closer(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) ThrowErrno(errno, path);
  // Opening a directory read-only succeeds, so the kind is checked before reading; a pipe or
  // device is refused with the same code.
  if (!S_ISREG(info.st_mode)) ThrowErrno(EISDIR, path);
  const auto length = static_cast<std::size_t>(info.st_size);

  FileBytes result;
  // The first pass reads at most the buffer's size. With a 4096-byte buffer, a file of 1000 bytes
  // is complete here, while one of 10000 stops at 4096, falls short of its length and is read
  // again from the start.
  const std::size_t read = ReadUpTo(fd, buffer.data(), buffer.size(), path);
  if (read < length) {
    // Larger than the buffer: the whole file in an array of its own.
    result.own_.resize(length);
    // The first pass moved the file offset; without going back to 0 the array would miss the
    // beginning.
    if (::lseek(fd, 0, SEEK_SET) != 0) ThrowErrno(errno, path);
    // The count read sets the final size, so a file cut shorter since its size was taken leaves no
    // zero tail.
    result.own_.resize(ReadUpTo(fd, result.own_.data(), length, path));
    return result;
  }
  // A reused buffer still holds the previous file's bytes behind this one's last byte; they are
  // cleared here.
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(read), buffer.end(), std::uint8_t{0});
  // The result points at the caller's vector rather than copying it, so its bytes last until that
  // vector is refilled or destroyed.
  result.buffer_ = &buffer;
  return result;
}

// ---- Scene objects, time texts, text helpers, colours, store links ----

namespace {

// At local position 0 and scale 1, for the objects that have a rectangle.
void ResetPlacement(engine::Object& object) {
  if (auto* rect = object.GetComponent<engine::ui::RectTransform>()) {
    rect->SetLocalPosition({0, 0, 0});
    rect->localScale = {1, 1, 1};
  }
}

engine::Scene& SceneOf(engine::Object* parent) { return parent ? parent->GetScene() : engine::Scene::Current(); }

std::string TimeString(long long hours, long long minutes, long long seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, seconds);
  return text;
}

// The text as ASCII: every character outside it (one UTF-8 sequence, or one stray byte) becomes "?".
std::string ToAscii(std::string_view text) {
  std::string ascii;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i++]);
    if (byte < 0x80) {
      ascii.push_back(static_cast<char>(byte));
      continue;
    }
    ascii.push_back('?');
    // A lead byte takes up to three continuation bytes with it, the most a UTF-8 sequence has: 61
    // C3 A9 becomes "a?", while a lone A9 gives a "?" and skips nothing.
    if (byte >= 0xC0)
      for (int more = 0; more < 3 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++more)
        ++i;
  }
  return ascii;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr engine::Color kGray{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color kGrayedOut{0.4f, 0.4f, 0.4f, 1};

} // namespace

engine::Object& Utils::Instantiate(const ObjectTemplate& objectTemplate, engine::Object* parent, int siblingIndex) {
  engine::Object& object = objectTemplate(SceneOf(parent), parent);
  if (object.Parent() != parent || siblingIndex != -1) object.SetParent(parent, siblingIndex);
  ResetPlacement(object);
  return object;
}

engine::Object& Utils::CreateAd(const ObjectTemplate& objectTemplate, engine::Object* parent, int siblingIndex) {
  engine::Object& object = objectTemplate(SceneOf(parent), nullptr);
  object.SetParent(parent, siblingIndex);
  ResetPlacement(object);
  return object;
}

void Utils::RemoveAllChildren(engine::Object& parent) {
  // The children are listed before the first is destroyed, so the index loop cannot skip one if
  // destroying changes the child list.
  std::vector<engine::Object*> children;
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) children.push_back(parent.Child(i));
  for (engine::Object* child : children) parent.GetScene().Destroy(*child);
}

std::string Utils::GetObjectPath(const engine::Object& object) { return object.Path(); }

std::string Utils::ConvertSecondsToTimeString(float seconds) {
  // A count-down past its end reads as zero, not as negative components.
  if (!(seconds > 0) || !std::isfinite(seconds)) return TimeString(0, 0, 0);
  constexpr double kDayMs = 86400000.0;
  // Rounding comes before the split, so 59.9996 s becomes 60000 ms and reads 00:01:00; 90061.5 s
  // leaves 3661500 ms after the day is dropped and reads 01:01:01. The remainder is taken as a
  // double because a huge count would not fit the integer.
  const auto ms = static_cast<long long>(std::fmod(std::round(static_cast<double>(seconds) * 1000.0), kDayMs));
  return TimeString(ms / 3600000, ms / 60000 % 60, ms / 1000 % 60);
}

std::string Utils::GetRemainingTime(float seconds) {
  // The negated test also catches NaN, for which the comparison is false.
  if (!(seconds > 0) || !std::isfinite(seconds)) return TimeString(0, 0, 0);
  using namespace std::chrono;
  // Whole days are dropped anyway; this keeps the clock arithmetic in range.
  double span = seconds;
  if (span > 1e9) span = std::fmod(span, 86400.0);
  const auto end = engine::App::Get().Now() + round<microseconds>(duration<double>(span));
  const auto left = end - engine::App::Get().Now();
  if (left <= left.zero()) return TimeString(0, 0, 0);
  // The clock may have moved since `end` was computed, and the fraction is cut off: 60 s with a
  // few microseconds gone reads 00:00:59.
  const long long total = duration_cast<std::chrono::seconds>(left).count() % 86400;
  return TimeString(total / 3600, total / 60 % 60, total % 60);
}

std::string Utils::CreateMD5(std::string_view text) {
  std::string hex = engine::Md5Hex(ToAscii(text));
  std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return std::toupper(c); });
  return hex;
}

std::string Utils::RemoveHTMLTagsFromText(std::string text) {
  for (std::string_view opening : {"<span", "<div"}) {
    for (std::size_t start = text.find(opening); start != std::string::npos; start = text.find(opening)) {
      const std::size_t end = text.find('>', start);
      // An opening without its ">" stays in the text; going on would find the same one for ever.
      if (end == std::string::npos) break;
      text.erase(start, end - start + 1);
    }
  }
  for (std::string_view closing : {"</span>", "</div>"})
    for (std::size_t at = text.find(closing); at != std::string::npos; at = text.find(closing, at))
      text.erase(at, closing.size());
  return text;
}

bool Utils::IsEmailValid(const std::string& inputEmail, std::string&) { return !inputEmail.empty(); }

bool Utils::IsPasswordValid(const std::string& inputPassword, std::string&) { return !inputPassword.empty(); }

engine::Color Utils::GetColor(std::string_view text) {
  if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); })) return kGray;
  std::string html = text.starts_with('#') ? std::string(text) : "#" + std::string(text);
  const std::string_view digits = std::string_view(html).substr(1);
  const std::size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return kGray;
  const std::size_t width = n <= 4 ? 1 : 2;
  std::array<int, 4> channel{255, 255, 255, 255};
  for (std::size_t i = 0; i < n / width; ++i) {
    int value = 0;
    for (std::size_t d = 0; d < width; ++d) {
      const int digit = HexDigit(digits[i * width + d]);
      if (digit < 0) return kGray;
      value = value * 16 + digit;
    }
    // A single digit is doubled, as 17 is 0x11: "#f80" gives 255, 136 and 0, and the alpha it does
    // not name keeps its 255.
    channel[i] = width == 1 ? value * 17 : value;
  }
  return engine::Color::FromBytes(static_cast<std::uint8_t>(channel[0]), static_cast<std::uint8_t>(channel[1]),
                                  static_cast<std::uint8_t>(channel[2]), static_cast<std::uint8_t>(channel[3]));
}

// Nothing remembers the colour overwritten here, so the caller has to keep the normal one and pass
// it in to undo the greying.
void Utils::EnableDisableGrayscale(bool value, engine::ui::Image& image, engine::Color normalColor) {
  image.color = value ? kGrayedOut : normalColor;
  image.material = value ? engine::ui::Material::GrayScale : engine::ui::Material::None;
}

void Utils::EnableDisableGrayscale(bool value, std::span<engine::ui::Image* const> images,
                                   std::span<const engine::Color> normalColors) {
  // The shorter span ends the loop, so a graphic without a colour keeps its look; a null entry is
  // skipped but still uses up its index.
  for (std::size_t i = 0; i < images.size() && i < normalColors.size(); ++i)
    if (images[i]) EnableDisableGrayscale(value, *images[i], normalColors[i]);
}

void Utils::EnableDisableGrayscale(bool value, engine::ui::Text& label, engine::Color normalColor) {
  label.color = value ? kGrayedOut : normalColor;
  label.material = value ? engine::ui::Material::GrayScale : engine::ui::Material::None;
}

void Utils::EnableDisableGrayscale(bool value, std::span<engine::ui::Text* const> labels,
                                   std::span<const engine::Color> normalColors) {
  for (std::size_t i = 0; i < labels.size() && i < normalColors.size(); ++i)
    if (labels[i]) EnableDisableGrayscale(value, *labels[i], normalColors[i]);
}

std::string Utils::GetStoreLink() { return "market://details?id=" + engine::App::Get().GetDevice().PackageId(); }

std::string Utils::GetStoreLinkForFB() { return Config::GetString("androidStorePage"); }

} // namespace fk
