// The screens around the stories, in the program's start scene against the test server: the community tab's locked
// panel and the newsfeed.
#include <gtest/gtest.h>

#include <string>

#include "app/StartScene.h"
#include "core/ActionEvents.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "social/CommunityScreen.h"
#include "social/HomePageCanvas.h"
#include "social/LockedScreen.h"
#include "social/NewsfeedCanvas.h"
#include "support/Pump.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"
#include "ui/BackStackManager.h"
#include "ui/BottomBarMenu.h"

using namespace fk;

namespace {

class PeripheryScreensTest : public ::testing::Test {
protected:
  PeripheryScreensTest()
      : app(engine::AppSettings{"fenkaria-test", dir.Path(), FK_PACKAGE_DIR}), server(FK_TESTSERVER_CONTENT) {
    server.Start();
    Config::SetServerUrl(server.BaseUrl());
    GameManager::ExecuteOnMainThread.clear();
    ComposeStartScene(scene);
    EXPECT_TRUE(test::RunUntil(scene, [] { return GameManager::Instance()->gameData->IsAuthTokenOK(); }));
    test::RunUntilIdle(scene);
    GameManager::Instance()->gameData->appData->config.fallback.api.clear();
    BackStackManager::Instance().ReplaceAllScenes(HomePageCanvas::Instance(), {});
    test::RunUntilIdle(scene);
  }
  ~PeripheryScreensTest() override {
    test::RunUntilIdle(scene);
    ActionEvents::OnCurrencyAmountUpdated.Clear();
    GameManager::ExecuteOnMainThread.clear();
    Config::SetServerUrl("");
  }
  CommunityScreen& Community() { return *CommunityScreen::Instance(); }
  void OpenCommunityTab() {
    BottomBarMenu::Instance()->CommunityClickEvent();
    test::RunUntilIdle(scene);
    scene.RunFor(1);
  }

  test::TempDir dir;
  engine::App app;
  testserver::TestServer server;
  engine::Scene scene;
};

// Locked, the tab shows one panel with the server's texts and picture, however often it is opened.
TEST_F(PeripheryScreensTest, TheLockedCommunityTabShowsOnePanelWithItsPicture) {
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    OpenCommunityTab();
    EXPECT_EQ(BackStackManager::Instance().PeekScene(), &Community());
    ASSERT_EQ(Community().contentParent->ChildCount(), 1u);
    BottomBarMenu::Instance()->HomeButtonClickEvent();
    test::RunUntilIdle(scene);
  }
  auto* panel = Community().contentParent->Child(0)->GetComponent<LockedScreen>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->heading->text, "Soon");
  EXPECT_EQ(panel->description->text, "The community opens soon.");
  EXPECT_NE(panel->background->loadedSprite, nullptr);
  EXPECT_EQ(server.RequestsTo("/cdn/community/locked.png").size(), 1u);
}

// Unlocked, or before anything is cached, the tab stays empty.
TEST_F(PeripheryScreensTest, AnUnlockedCommunityOrNoPayloadLeavesTheTabEmpty) {
  GameManager::Instance()->gameData->appData->screens.community.locked = false;
  OpenCommunityTab();
  EXPECT_EQ(Community().contentParent->ChildCount(), 0u);
  GameManager::Instance()->gameData->appData.reset();
  Community().LoadScreen();
  EXPECT_EQ(Community().contentParent->ChildCount(), 0u);
}

// A picture that cannot be had leaves the panel's background as it was; the texts still show.
TEST_F(PeripheryScreensTest, AMissingLockedPictureLeavesTheBackground) {
  GameManager::Instance()->gameData->appData->screens.community.information.image =
      server.BaseUrl() + "/cdn/community/none.png";
  OpenCommunityTab();
  ASSERT_EQ(Community().contentParent->ChildCount(), 1u);
  auto* panel = Community().contentParent->Child(0)->GetComponent<LockedScreen>();
  EXPECT_EQ(panel->background->loadedSprite, nullptr);
  EXPECT_EQ(panel->heading->text, "Soon");
}

TEST_F(PeripheryScreensTest, TheNewsfeedOpensOverTheScreenAndItsBackButtonClosesIt) {
  BackStackManager::Instance().PushScene(NewsfeedCanvas::Instance(), false, {});
  test::RunUntilIdle(scene);
  scene.RunFor(1);
  ASSERT_EQ(BackStackManager::Instance().PeekScene(), NewsfeedCanvas::Instance());
  EXPECT_TRUE(engine::Input::For(scene).ClickObject(*NewsfeedCanvas::Instance()->GetObject().Find("BackButton")));
  scene.RunFor(1);
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), HomePageCanvas::Instance());
}

} // namespace
