#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/StartScene.h"
#include "core/ActionEvents.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Scene.h"
#include "player/ChapterTitleCanvas.h"
#include "story/GameDataWrapper.h"
#include "support/Pump.h"
#include "support/Reports.h"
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

// The app booted and signed in against the project's test server (its sample account), with a story engine of the
// test's own; requests of the boot are cleared.
class SignedInStoryTest : public ::testing::Test {
protected:
  SignedInStoryTest()
      : app(engine::AppSettings{"fenkaria-test", dir.Path(), FK_PACKAGE_DIR}), server(FK_TESTSERVER_CONTENT) {
    server.Start();
    fk::Config::SetServerUrl(server.BaseUrl());
    fk::GameManager::ExecuteOnMainThread.clear();
    fk::ComposeStartScene(scene);
    EXPECT_TRUE(RunUntil(scene, [] { return fk::GameManager::Instance()->gameData->IsAuthTokenOK(); }));
    RunUntilIdle(scene);
    // Fallback hosts of the sample account are not on this machine: retries stay on the test server.
    fk::GameManager::Instance()->gameData->appData->config.fallback.api.clear();
    server.ClearRequests();
  }
  ~SignedInStoryTest() override {
    RunUntilIdle(scene);
    fk::BaseGameWrapper::OnGameStateChangedListener = nullptr;
    fk::ActionEvents::OnCurrencyAmountUpdated.Clear();
    fk::ChapterTitleCanvas::OnChapterReady.Clear();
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
  engine::Scene scene;
  fk::GameDataWrapper story;
};

} // namespace test
