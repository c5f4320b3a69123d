/*
 * Keeps the process-wide environment as a chain: each App remembers the one that was current
 * before it, and Get makes a default when there is none. Preferences and the HTTP client are built
 * on first request, so an App asked for neither creates neither.
 */
#include "engine/App.h"

#include <cstdlib>

#include "engine/Prefs.h"
#include "engine/http/CurlHttpClient.h"

namespace engine {

namespace {
App* g_current = nullptr;
std::unique_ptr<App> g_default;
} // namespace

std::filesystem::path App::DefaultDataDir(const std::string& appName) {
  // A variable that is set but empty counts as unset, here and for HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / appName;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / appName;
  return std::filesystem::current_path() / ("." + appName);
}

App::App(AppSettings settings, std::unique_ptr<Device> device)
    : dataDir_(settings.dataDir.empty() ? DefaultDataDir(settings.appName) : settings.dataDir),
      packageDir_(settings.packageDir.empty() ? std::filesystem::path("package") : settings.packageDir),
      device_(device ? std::move(device) : std::make_unique<HeadlessDevice>()), previous_(g_current) {
  g_current = this;
}

App::~App() {
  if (g_current == this) g_current = previous_;
}

App& App::Get() {
  // The constructor sets g_current, which makes the dereference below valid.
  if (!g_current) g_default = std::make_unique<App>();
  return *g_current;
}

Prefs& App::GetPrefs() {
  if (!prefs_) prefs_ = std::make_unique<Prefs>(dataDir_ / "prefs");
  return *prefs_;
}

void App::FlushPrefs() {
  if (prefs_) prefs_->Flush();
}

http::HttpClient& App::GetHttpClient() {
  if (!httpClient_) httpClient_ = std::make_unique<http::CurlHttpClient>();
  return *httpClient_;
}

void App::SetHttpClient(std::unique_ptr<http::HttpClient> client) { httpClient_ = std::move(client); }

void App::SetPaused(bool paused) {
  if (paused == paused_) return;
  // Stored before the event is raised, so a listener that reads IsPaused sees the new state.
  paused_ = paused;
  OnApplicationPause.Raise(paused);
}

std::chrono::system_clock::time_point App::Now() const {
  return wallClock_ ? wallClock_() : std::chrono::system_clock::now();
}

} // namespace engine
