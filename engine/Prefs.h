#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// A persistent key-value store of small settings (int, float, string). Changes
// are written together with an atomic replace when the store is flushed: at the
// end of every frame (the scene flushes the app's store), and when the store
// goes (at quit); setting a value a key already holds writes nothing. A crash
// loses at most the last frame's changes and never leaves a torn file. A
// missing or damaged file starts the store empty (the damaged file is left
// alone until the next successful write replaces it); a write that fails is
// logged and the value still holds in memory.
//
// File format, one entry per line, each line ending in a newline:
//   prefs 1
//   <i|f|s> TAB <key> TAB <value>
// Keys and strings escape backslash, tab, newline and CR as \\ \t \n \r; floats
// are in the shortest form that reads back exactly, independent of the locale.
class Prefs {
public:
  using Value = std::variant<int, float, std::string>;

  explicit Prefs(std::filesystem::path file);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // A key that is missing or holds another type reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string defaultValue = "") const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  const std::filesystem::path& File() const { return file_; }
  // Writes the changes since the last write, if any.
  void Flush();

private:
  void Set(std::string_view key, Value value);
  void Load();
  void Save() const;

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

} // namespace engine
