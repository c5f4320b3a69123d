#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/http/ScriptedTransport.h"
#include "support/TempDir.h"

namespace fuzz {

// What the targets over the client run in: an app environment whose data folder is a fresh
// temporary folder (under TMPDIR, which scripts/fuzz.sh points into the build
// tree), a scripted transport in place of the network, and no log output: a
// damaged input logs by the line, and a run is millions of inputs.
class Env {
public:
  Env() : app_(engine::AppSettings{"fenkaria-fuzz", dir_.Path(), FK_PACKAGE_DIR}) {
    NewTransport();
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  }
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;

  engine::App& App() { return app_; }
  engine::http::ScriptedTransport& Transport() { return *transport_; }
  // A transport with nothing scripted and nothing recorded, for the next input; call it only while nothing is in
  // flight.
  engine::http::ScriptedTransport& NewTransport() {
    auto owned = std::make_unique<engine::http::ScriptedTransport>();
    transport_ = owned.get();
    app_.SetHttpClient(std::move(owned));
    return *transport_;
  }
  // Replaces a file of the data folder with the input; plain writes, as a run has no use for the product's fsync.
  static void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // Frames of half a second: a retry's delay passes in ten of them rather than three hundred.
  static void Coarse(engine::Scene& scene) { scene.SetTargetFrameRate(2); }
  static engine::http::ScriptedTransport::Headers Json() { return {{"Content-Type", "application/json"}}; }

private:
  test::TempDir dir_;
  engine::App app_;
  engine::http::ScriptedTransport* transport_ = nullptr;
};

inline std::string_view Bytes(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz
