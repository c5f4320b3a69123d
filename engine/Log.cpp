/*
 * Routes log lines through one process-wide sink, a function that SetSink swaps and LogCapture
 * borrows while it lives.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {

namespace {

void DefaultSink(LogLevel level, std::string_view line) {
  const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
}

// A function-local static is built at first use, so logging works even from another file's static
// initializers.
Log::Sink& CurrentSink() {
  static Log::Sink sink = DefaultSink;
  return sink;
}

} // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  auto& sink = CurrentSink();
  // An empty sink drops the line.
  if (sink) sink(level, line);
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](LogLevel, std::string_view line) {
    text_.append(line);
    text_.push_back('\n');
  });
}

// Captures must end in the reverse order of their creation, since each puts back the sink it
// found.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

} // namespace engine
