#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Device.h"
#include "engine/Event.h"

namespace engine {

class Prefs;
namespace http {
class HttpClient;
}

struct AppSettings {
  // Names the default app data folder under the XDG data home.
  std::string appName = "app";
  // Writable folder of the app's own files; empty means the default.
  std::filesystem::path dataDir;
  // Read-only folder shipped with the program; empty means "package" in the working folder.
  std::filesystem::path packageDir;
};

// The process's host environment: folders, device, preferences, wall clock,
// pausing and the quit request. One is current at a time; constructing one makes it
// current and destroying it restores the previous one, so a test can scope its
// own. Scenes come and go under it.
class App {
public:
  using WallClock = std::function<std::chrono::system_clock::time_point()>;

  explicit App(AppSettings settings = {}, std::unique_ptr<Device> device = nullptr);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The current environment; a default one is made on first use when none exists.
  static App& Get();

  const std::filesystem::path& DataDir() const { return dataDir_; }
  const std::filesystem::path& PackageDir() const { return packageDir_; }

  Device& GetDevice() { return *device_; }
  // The device as a headless one, or null when another kind is installed.
  HeadlessDevice* Headless() { return dynamic_cast<HeadlessDevice*>(device_.get()); }

  // The preferences store, opened on first use under the data folder.
  Prefs& GetPrefs();
  // Writes the preferences' changes, if the store was opened and anything changed.
  void FlushPrefs();

  // The HTTP client, a CurlHttpClient made on first use; tests install their own.
  http::HttpClient& GetHttpClient();
  void SetHttpClient(std::unique_ptr<http::HttpClient> client);
  // The client when one exists (the frame loop pumps it), else null.
  http::HttpClient* HttpClientIfCreated() { return httpClient_.get(); }

  // Wall-clock date and time (file stamps, expiry); replaceable in tests.
  std::chrono::system_clock::time_point Now() const;
  void SetWallClock(WallClock clock) { wallClock_ = std::move(clock); }

  // Quitting is a request the host loop honours; nothing calls exit().
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // The application went to the background (true) or came back (false).
  Event<bool> OnApplicationPause;
  bool IsPaused() const { return paused_; }
  // What the host (or a test) reports; only a change raises OnApplicationPause.
  void SetPaused(bool paused);

  // Simulated device of the safe-area layout (0 none, 1 notched phone).
  int safeAreaSimulatedDevice = 0;

  static std::filesystem::path DefaultDataDir(const std::string& appName);

private:
  std::filesystem::path dataDir_;
  std::filesystem::path packageDir_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<http::HttpClient> httpClient_;
  WallClock wallClock_;
  bool quitRequested_ = false;
  bool paused_ = false;
  App* previous_ = nullptr;
};

} // namespace engine
