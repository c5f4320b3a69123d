// The story engine going on to a chapter of the other family through the program's own screens: the chapter title
// screen takes the place of the top screen and starts the story with what the engine handed it.
#include <gtest/gtest.h>

#include <string>

#include "app/StartScene.h"
#include "core/ActionEvents.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Scene.h"
#include "player/ChapterTitleCanvas.h"
#include "player/GamePlayCanvas.h"
#include "social/HomePageCanvas.h"
#include "story/GameDataWrapper.h"
#include "support/Pump.h"
#include "support/SignedInStory.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"
#include "ui/BackStackManager.h"

using namespace fk;
using testserver::Reply;

TEST(NextChapterThroughTheTitleScreen, TheTitleScreenStartsTheStoryItWasHanded) {
  test::TempDir dir;
  engine::App app(engine::AppSettings{"fenkaria-test", dir.Path(), FK_PACKAGE_DIR});
  testserver::TestServer server(FK_TESTSERVER_CONTENT);
  server.Start();
  Config::SetServerUrl(server.BaseUrl());
  GameManager::ExecuteOnMainThread.clear();
  engine::Scene scene;
  ComposeStartScene(scene);
  ASSERT_TRUE(test::RunUntil(scene, [] { return GameManager::Instance()->gameData->IsAuthTokenOK(); }));
  test::RunUntilIdle(scene);
  GameManager::Instance()->gameData->appData->config.fallback.api.clear();

  const auto fixture = [&](const char* name) {
    std::string text = test::ReadWholeFile(std::string(FK_FIXTURES_DIR) + "/chapters/" + name);
    test::ReplaceAll(text, "https://cdn.fenkaria.example/", server.BaseUrl() + "/cdn/");
    return text;
  };
  GameDataWrapper& title = GameDataWrapper::Instance(); // the engine the title screen starts
  GameDataWrapper story;
  const struct {
    std::string gameType;
    std::string play;
  } cases[] = {{"", "games/40/play"}, {"MATCH", "games/matches/40/play"}, {"EVENT", "games/events/40/play"}};
  for (const auto& c : cases) {
    server.Route("PUT", "/fenkaria/native/" + c.play,
                 {Reply::Json(fixture("walk_ferry_1.json")), Reply::Json(fixture("walk_ferry_2.json"))});
    BackStackManager::Instance().ReplaceAllScenes(HomePageCanvas::Instance(), {});
    story.SetGameID(40, c.gameType);
    story.StartChapter(0, nullptr, nullptr, nullptr, nullptr, true, false);
    test::RunUntilIdle(scene);
    ASSERT_NE(story.gameplayObj, nullptr) << c.gameType;
    // The ended chapter's next one is of the other family.
    story.inGameState.endOfChapter = true;
    story.AdvanceToNextChapterImmediately(nullptr, story.GetGameMode() == "chat" ? "classic" : "chat");
    test::RunUntilIdle(scene);
    // The title screen took the top screen's place and, with the chapter in, gave its own to the play host.
    EXPECT_EQ(BackStackManager::Instance().PeekScene(), GamePlayCanvas::Instance()) << c.gameType;
    EXPECT_EQ(BackStackManager::Instance().Count(), 1u) << c.gameType;
    EXPECT_EQ(title.GetGameID(), 40) << c.gameType;
    EXPECT_EQ(title.GetGameType(), c.gameType) << c.gameType;
    ASSERT_NE(title.gameplayObj, nullptr) << c.gameType;
    EXPECT_EQ(title.gameplayObj->payload->chapter->id, 401) << c.gameType;
    EXPECT_EQ(title.restartOption, c.gameType) << c.gameType;
    EXPECT_EQ(story.gameplayObj->payload->chapter->id, 400) << c.gameType; // the engine that asked was not reloaded
  }

  test::RunUntilIdle(scene);
  ActionEvents::OnCurrencyAmountUpdated.Clear();
  GameManager::ExecuteOnMainThread.clear();
  Config::SetServerUrl("");
}
