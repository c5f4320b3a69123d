#include "app/Program.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/StartScene.h"
#include "core/Config.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/http/HttpClient.h"

namespace fk {

namespace {

constexpr const char* kUsage = "usage: fenkaria [options]\n"
                               "  --seconds S      run S seconds of game time (default 5)\n"
                               "  --frames N       run N frames instead\n"
                               "  --data-dir DIR   the app data folder (default: the XDG data home's fenkaria folder)\n"
                               "  --package-dir D  the read-only package folder (default: ./package)\n"
                               "  --server URL     the game server for this run, e.g. http://127.0.0.1:8080\n"
                               "  --help           this text\n";

struct Options {
  double seconds = 5;
  long frames = -1;
  std::string dataDir;
  std::string packageDir;
  std::string server;
};

template <class T> bool ParseNumber(std::string_view text, T& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// Returns 0 to run, 1 after --help, 2 on a usage error.
int ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::fputs(kUsage, stdout);
      return 1;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "fenkaria: %s needs a value\n%s", argv[i], kUsage);
      return 2;
    }
    std::string_view value = argv[++i];
    bool ok = true;
    if (flag == "--seconds")
      ok = ParseNumber(value, options.seconds) && options.seconds >= 0 && std::isfinite(options.seconds);
    else if (flag == "--frames")
      ok = ParseNumber(value, options.frames) && options.frames >= 0;
    else if (flag == "--data-dir")
      options.dataDir = value;
    else if (flag == "--package-dir")
      options.packageDir = value;
    else if (flag == "--server") {
      options.server = value;
      ok = value.starts_with("http://") || value.starts_with("https://");
    } else {
      std::fprintf(stderr, "fenkaria: unknown option %s\n%s", argv[i - 1], kUsage);
      return 2;
    }
    if (!ok) {
      std::fprintf(stderr, "fenkaria: bad value for %s: %s\n", argv[i - 1], argv[i]);
      return 2;
    }
  }
  return 0;
}

} // namespace

int RunProgram(int argc, char** argv) {
  Options options;
  if (int status = ParseOptions(argc, argv, options); status != 0) return status == 1 ? 0 : status;

  engine::App app(engine::AppSettings{"fenkaria", options.dataDir, options.packageDir});
  engine::Scene scene;
  // The transcript: every log line, stamped with the frame and game time.
  auto previousSink = engine::Log::SetSink([&scene](engine::LogLevel level, std::string_view line) {
    const char* tag = level == engine::LogLevel::Error ? "error " : level == engine::LogLevel::Warning ? "warn " : "";
    std::printf("[%6llu %8.3fs] %s%.*s\n", scene.FrameCount(), scene.Time(), tag, static_cast<int>(line.size()),
                line.data());
    std::fflush(stdout);
  });
  if (!options.server.empty()) Config::SetServerUrl(options.server);

  engine::Log::Info("fenkaria: data folder " + app.DataDir().string() + ", server " + Config::GetString("apiUrlBase"));
  ComposeStartScene(scene);
  const double step = 1.0 / scene.TargetFrameRate();
  long frames = options.frames >= 0 ? options.frames : std::lround(options.seconds * scene.TargetFrameRate());
  for (long i = 0; i < frames && !app.QuitRequested(); ++i) {
    // Game time is virtual: while requests are out, a frame waits (briefly) for
    // the network rather than racing ahead of it.
    if (auto* http = app.HttpClientIfCreated(); http && http->InFlight() > 0) http->WaitForActivity(10);
    scene.Tick(step);
  }
  engine::Log::Info(app.QuitRequested() ? "fenkaria: quit requested" : "fenkaria: stopped");
  engine::Log::SetSink(std::move(previousSink));
  return 0;
}

} // namespace fk
