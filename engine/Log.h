#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The one logger. Lines go to the current sink (stderr by default); the program
// prints them into its transcript and tests capture them. Callers write the
// game's own prefixes; nothing secret (tokens, passwords, personal fields) is
// ever passed here.
class Log {
public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  // Replaces the sink and returns the previous one.
  static Sink SetSink(Sink sink);
};

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::string& Text() const { return text_; }
  bool Contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }
  void Clear() { text_.clear(); }

private:
  std::string text_;
  Log::Sink previous_;
};

} // namespace engine
