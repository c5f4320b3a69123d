#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/ActionEvents.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "core/records/AppData.h"
#include "engine/App.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/json/Json.h"
#include "story/GameDataWrapper.h"
#include "support/Pump.h"
#include "support/Reports.h"
#include "support/StoryScene.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"

namespace test {

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Signs in as the boot does, with the device's id and language, and loads the payload's texts.
inline void SignIn() {
  fk::Config::InitJsonDict();
  fk::AppData::InputParams body;
  body.udid = engine::App::Get().GetDevice().DeviceId();
  body.language_id = engine::App::Get().GetPrefs().GetInt("_localeId", 1);
  body.platform = fk::RestApi::GetPlatform();
  body.app_version = fk::Config::GetString("buildVersion");
  fk::CSRequestHelper request;
  request.Uri = fk::RestApi::PostAPI_Auth();
  request.Method = "POST";
  request.BodyString = engine::json::Write(body);
  fk::ClientServerManager::SendServerCall<std::string>(std::move(request), [](const std::string& text, int) {
    auto reply = engine::json::Read<fk::AppData::RootObject>(text);
    fk::GameManager& root = *fk::GameManager::Instance();
    root.gameData->CacheAppData(&reply);
    root.RefreshUserData(reply.payload.user ? &*reply.payload.user : nullptr, reply.payload.token);
    fk::LocalizationManager::Instance().LoadDictionary(reply.payload.config.app.localisationUpdatedAt);
  });
}

// The story engine's screens signed in against the project's test server (its sample account), with a story engine
// of the test's own and the screens above it recorded; requests of the sign-in are cleared.
class SignedInStoryTest : public ::testing::Test {
protected:
  SignedInStoryTest()
      : app(engine::AppSettings{"fenkaria-test", dir.Path(), FK_PACKAGE_DIR}), server(FK_TESTSERVER_CONTENT) {
    server.Start();
    fk::Config::SetServerUrl(server.BaseUrl());
    fk::GameManager::ExecuteOnMainThread.clear();
    composed.emplace(scene);
    SignIn();
    EXPECT_TRUE(RunUntil(scene, [] { return fk::GameManager::Instance()->gameData->IsAuthTokenOK(); }));
    RunUntilIdle(scene);
    // Fallback hosts of the sample account are not on this machine: retries stay on the test server.
    fk::GameManager::Instance()->gameData->appData->config.fallback.api.clear();
    server.ClearRequests();
    screens.Take();
  }
  ~SignedInStoryTest() override {
    RunUntilIdle(scene);
    fk::BaseGameWrapper::OnGameStateChangedListener = nullptr;
    fk::ActionEvents::OnCurrencyAmountUpdated.Clear();
    fk::GameManager::ExecuteOnMainThread.clear();
    fk::Config::SetServerUrl("");
  }

  // A fixture chapter whose pictures are on this server (served by routes where a test needs them, else 404).
  std::string Fixture(const std::string& name) const {
    std::string text = ReadWholeFile(std::string(FK_FIXTURES_DIR) + "/chapters/" + name);
    ReplaceAll(text, "https://cdn.fenkaria.example/", server.BaseUrl() + "/cdn/");
    return text;
  }
  fk::GameData& Data() { return *fk::GameManager::Instance()->gameData; }
  std::vector<std::string> Reports() { return TakeReports(server, scene); }

  TempDir dir;
  engine::App app;
  testserver::TestServer server;
  StoryScreensDouble screens;
  engine::Scene scene;
  std::optional<StoryScene> composed;
  fk::GameDataWrapper story;
};

} // namespace test
