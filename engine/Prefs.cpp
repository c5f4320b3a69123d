/*
 * Keeps settings in a sorted map and mirrors them to a text file. The constructor loads what the
 * file holds; setters and deletions change only the map and raise dirty_, and Flush, also called
 * by the destructor, rewrites the whole file when that flag is up. Loading and saving share one
 * line format, so AppendEscaped and Unescape, AppendNumber and ParseNumber, and the type letters
 * in Save and ParseLine must change together.
 */
#include "engine/Prefs.h"

#include <charconv>
#include <optional>
#include <system_error>

#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/fs/Files.h"

namespace engine {

namespace {

constexpr std::string_view kFormatTag = "prefs 1";

// Escaping tab and newline keeps them free as separators. The backslash is doubled so that a
// stored backslash followed by n reads back as those two characters, not as a newline.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
    case '\\':
      out += "\\\\";
      break;
    case '\t':
      out += "\\t";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    default:
      out += c;
    }
  }
}

// Reverses AppendEscaped. An escape that function does not write, or a lone backslash at the end,
// marks the text as damaged and gives nullopt.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
    case '\\':
      out += '\\';
      break;
    case 't':
      out += '\t';
      break;
    case 'n':
      out += '\n';
      break;
    case 'r':
      out += '\r';
      break;
    default:
      return std::nullopt;
    }
  }
  return out;
}

template <class T> std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so "12x" yields 12 and is rejected only
  // by ptr != end. "2147483648" fails as an int through ec.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

template <class T> void AppendNumber(std::string& out, T value) {
  char buffer[64];
  // An int or a shortest-form float fits in 64 characters, so ec stays clear for both.
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec == std::errc()) out.append(buffer, ptr);
}

// One "type TAB key TAB value" line; nullopt when it does not parse.
std::optional<std::pair<std::string, Prefs::Value>> ParseLine(std::string_view line) {
  const auto tab1 = line.find('\t');
  // Also refuses a line with no tab or with an empty type, so line[0] below exists.
  if (tab1 != 1) return std::nullopt;
  const auto tab2 = line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos) return std::nullopt;
  const std::string_view rawValue = line.substr(tab2 + 1);
  // Save escapes tabs inside values, so a third raw one means damage.
  if (rawValue.find('\t') != std::string_view::npos) return std::nullopt;
  auto key = Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1));
  if (!key) return std::nullopt;

  switch (line[0]) {
  case 'i':
    if (auto v = ParseNumber<int>(rawValue)) return std::pair{std::move(*key), Prefs::Value{*v}};
    return std::nullopt;
  case 'f':
    if (auto v = ParseNumber<float>(rawValue)) return std::pair{std::move(*key), Prefs::Value{*v}};
    return std::nullopt;
  case 's':
    if (auto v = Unescape(rawValue)) return std::pair{std::move(*key), Prefs::Value{std::move(*v)}};
    return std::nullopt;
  default:
    return std::nullopt;
  }
}

} // namespace

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) { Load(); }

Prefs::~Prefs() { Flush(); }

void Prefs::Flush() {
  if (!dirty_) return;
  // Lowered before Save, so a failed write is not repeated at each flush; the next change writes
  // the whole map again.
  dirty_ = false;
  Save();
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // Types are not converted: a key set by SetFloat to 2 gives the default here.
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Prefs::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

void Prefs::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    // Variants holding different types are unequal, so int 1 over float 1 counts as a change.
    if (it->second == value) return; // the same value: nothing to write
    it->second = std::move(value);
  }
  dirty_ = true;
}

// Leaves dirty_ down, so skipped lines stay in the file until a later change makes Save rewrite it
// without them.
void Prefs::Load() {
  try {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return; // a first run: nothing stored yet
    const auto bytes = fs::ReadFile(file_);
    if (!bytes) {
      Log::Warning("Prefs: cannot read '" + file_.string() + "', starting empty");
      return;
    }

    std::string_view rest = *bytes;
    const auto headerEnd = rest.find('\n');
    // The header must match to the byte, so a file with CR LF line ends is refused as well.
    if (headerEnd == std::string_view::npos || rest.substr(0, headerEnd) != kFormatTag) {
      Log::Warning("Prefs: '" + file_.string() + "' is not a preferences file, starting empty");
      return;
    }
    rest.remove_prefix(headerEnd + 1);

    int lineNumber = 1;
    while (!rest.empty()) {
      ++lineNumber;
      const auto end = rest.find('\n');
      // Every entry is written with its newline: a last line without one was cut short.
      if (end == std::string_view::npos) {
        Log::Warning("Prefs: skipping truncated line " + std::to_string(lineNumber) + " of '" + file_.string() + "'");
        break;
      }
      auto entry = ParseLine(rest.substr(0, end));
      rest.remove_prefix(end + 1);
      if (!entry) {
        Log::Warning("Prefs: skipping bad line " + std::to_string(lineNumber) + " of '" + file_.string() + "'");
        continue;
      }
      // A repeated key keeps its last value.
      values_.insert_or_assign(std::move(entry->first), std::move(entry->second));
    }
  } catch (...) {
    LogException("Prefs: loading", std::current_exception());
  }
}

void Prefs::Save() const {
  // Save also runs from the destructor, where an escaping exception would end the program.
  try {
    std::string out(kFormatTag);
    out += '\n';
    for (const auto& [key, value] : values_) {
      const char type = std::holds_alternative<int>(value) ? 'i' : std::holds_alternative<float>(value) ? 'f' : 's';
      out += type;
      out += '\t';
      AppendEscaped(out, key);
      out += '\t';
      if (const int* i = std::get_if<int>(&value)) AppendNumber(out, *i);
      if (const float* f = std::get_if<float>(&value)) AppendNumber(out, *f);
      if (const std::string* s = std::get_if<std::string>(&value)) AppendEscaped(out, *s);
      out += '\n';
    }
    if (!fs::WriteFileAtomic(file_, out))
      Log::Warning("Prefs: cannot save '" + file_.string() + "', the change holds until the program ends");
  } catch (...) {
    LogException("Prefs: saving", std::current_exception());
  }
}

} // namespace engine
