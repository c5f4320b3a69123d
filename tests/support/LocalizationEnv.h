/*
 * Builds a running app around the localization manager for tests, with temporary folders and a
 * local test server. Helpers plant dictionaries in the package or the cache, or overrides in the
 * cached start-up payload; Load then drives the manager through the scene's frames, and the
 * remaining helpers read back texts, the stored stamp and the requests made. The server address is
 * static configuration, set on construction and cleared on destruction.
 */
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/Utils.h"
#include "core/api/ClientServerManager.h"
#include "core/records/AppData.h"
#include "engine/App.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/fs/Files.h"
#include "support/Pump.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"

namespace test {

namespace stdfs = std::filesystem;

inline constexpr const char* kStampPref = "_localized_json_updatedAt";

inline std::string RouteOf(const std::string& locale) { return "/fenkaria/native/translations/i18n/files/" + locale; }

// An app with its own data and package folders, the project's test server and
// what the manager needs of the scene: the request pipeline and the app root
// (the start-up payload). The package holds small built-in dictionaries for
// en-US and fr-FR; the locale is fr-FR.
struct LocalizationEnv {
  LocalizationEnv() : app(engine::AppSettings{"fenkaria-test", data.Path(), package.Path()}) {
    server.Start();
    fk::Config::SetServerUrl(server.BaseUrl());
    scene.CreateObject("GameManager").AddComponent<fk::GameManager>();
    scene.CreateObject("ClientServerManager").AddComponent<fk::ClientServerManager>();
    WriteBuiltIn("en-US", R"({"SRC":"builtin-en","HELLO":"Hello"})");
    WriteBuiltIn("fr-FR", R"({"SRC":"builtin-fr","HELLO":"Bonjour"})");
    fk::Utils::SetLocale("fr-FR");
    // Load waits on this counter. The listener captures this, so the object must stay where it was
    // built, which is why copying is deleted.
    Manager().OnLocalizationInitialized.Add([this] { ++raised; });
  }
  // Keeps a later test from inheriting the address of this test's server.
  ~LocalizationEnv() { fk::Config::SetServerUrl(""); }
  LocalizationEnv(const LocalizationEnv&) = delete;
  LocalizationEnv& operator=(const LocalizationEnv&) = delete;

  static fk::LocalizationManager& Manager() { return fk::LocalizationManager::Instance(); }
  engine::Prefs& Prefs() { return engine::App::Get().GetPrefs(); }

  // ASSERT_TRUE returns from this helper only: if a write fails in the constructor, the failure is
  // recorded and construction goes on.
  void WriteBuiltIn(const std::string& locale, const std::string& text) {
    ASSERT_TRUE(engine::fs::WriteFileAtomic(package.Path() / "LangDictionaries" / (locale + ".json"), text));
  }
  stdfs::path CacheFile(const std::string& locale) const { return data.Path() / "res2" / (locale + ".json"); }
  void WriteCache(const std::string& locale, const std::string& text) {
    ASSERT_TRUE(engine::fs::WriteFileAtomic(CacheFile(locale), text));
  }
  // The key is checked first, so a stamp never stored gives nullopt while a stored empty one gives
  // an empty string.
  std::optional<std::string> StoredStamp() {
    if (!Prefs().HasKey(kStampPref)) return std::nullopt;
    return Prefs().GetString(kStampPref);
  }
  // Relies on the GameManager the constructor adds to the scene. Everything in the reply but the
  // overrides keeps its default.
  void CachePayload(const std::vector<fk::AppData::UpdatedLocalization>& overrides) {
    fk::AppData::RootObject reply;
    reply.payload.config.localizations = overrides;
    fk::GameManager::Instance()->gameData->CacheAppData(&reply);
  }
  std::size_t Downloads(const std::string& locale = "fr-FR") const { return server.RequestsTo(RouteOf(locale)).size(); }

  // Starts a load and runs frames until it has signalled completion.
  bool Load(const std::optional<std::string>& stamp) {
    // Taken before the call, so a completion signalled inside LoadDictionary counts too: with
    // raised at 1, the wait ends once it is 2. The result is false if RunUntil reaches its frame
    // or time limit first.
    const int before = raised;
    Manager().LoadDictionary(stamp);
    return test::RunUntil(scene, [&] { return raised > before; });
  }
  std::string Text(const std::string& key) { return Manager().GetValueForKey(key, false); }

  // Declaration order matters: app is built from the paths of both folders, so they come first,
  // and they are destroyed after it.
  test::TempDir data;
  test::TempDir package;
  engine::App app;
  testserver::TestServer server;
  engine::Scene scene;
  int raised = 0;
};

// GoogleTest constructs the fixture anew for each test, so folders, server and scene are not
// shared between tests.
class LocalizationTest : public ::testing::Test, public LocalizationEnv {};

} // namespace test
