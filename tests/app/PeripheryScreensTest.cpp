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
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "social/CommunityScreen.h"
#include "social/HomePageCanvas.h"
#include "social/LockedScreen.h"
#include "social/NewsfeedCanvas.h"
#include "social/ProfileScreen.h"
#include "social/PromoCanvas.h"
#include "support/Pump.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"
#include "ui/BackStackManager.h"
#include "ui/BottomBarMenu.h"
#include "ui/MessageBoxScreen.h"

using namespace fk;

namespace {

// Signs in against the test server, makes the home page the only screen on the stack, and then
// drives the community tab, the newsfeed and the promo-code screen mostly by clicks and typing.
// Results are read from three places: the screen on top of the back stack, the widgets' contents
// and the requests the server recorded. The promo tests go through OpenPromo, TypeCode and PressOk
// in that order, and replace the server's reply with Route before the code is sent.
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
    // Gives each test a known bottom of the stack, whatever screen the start-up ended on.
    BackStackManager::Instance().ReplaceAllScenes(HomePageCanvas::Instance(), {});
    test::RunUntilIdle(scene);
  }
  // Lets open requests end before the shared callbacks and the server address are reset, since
  // these outlive the fixture.
  ~PeripheryScreensTest() override {
    test::RunUntilIdle(scene);
    ActionEvents::OnCurrencyAmountUpdated.Clear();
    GameManager::ExecuteOnMainThread.clear();
    Config::SetServerUrl("");
  }
  CommunityScreen& Community() { return *CommunityScreen::Instance(); }
  PromoCanvas& Promo() { return *PromoCanvas::Instance(); }
  engine::Object* Find(const char* path) { return scene.Find(path); }
  // The profile tab, then its promo-code button.
  void OpenPromo() {
    BottomBarMenu::Instance()->ProfileClickEvent();
    scene.RunFor(1);
    // An ASSERT that fails here only leaves this helper; the calling test carries on with its next
    // line.
    ASSERT_TRUE(engine::Input::For(scene).ClickObject(*Find("/Canvas/ProfileScreen/Panel/PromoCodeButton")));
    test::RunUntilIdle(scene);
    scene.RunFor(1);
    ASSERT_EQ(BackStackManager::Instance().PeekScene(), &Promo());
  }
  // Empties the field first, so that the result is exactly the given code whatever the field held
  // before.
  void TypeCode(const std::string& code) {
    Promo().promoInput->SetText("");
    Promo().promoInput->Type(code);
  }
  void PressOk() { ASSERT_TRUE(engine::Input::For(scene).ClickObject(*Find("/Canvas/PromoCanvas/Panel/OKButton"))); }
  std::vector<testserver::RecordedRequest> PromoRequests() {
    return server.RequestsTo("/fenkaria/native/rewards/promoteCode");
  }
  // Counts as not shown while no message box exists, so it can be polled at any time.
  bool DialogShown() { return MessageBoxScreen::Instance() && MessageBoxScreen::Instance()->PopupState(); }
  // The idle wait lets the panel's picture arrive, or fail, before a test looks at it; the extra
  // second is for the screen change.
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
  // Read with the home page on top: the panel stays under its parent while the tab is closed.
  auto* panel = Community().contentParent->Child(0)->GetComponent<LockedScreen>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->heading->text, "Soon");
  EXPECT_EQ(panel->description->text, "The community opens soon.");
  EXPECT_NE(panel->background->loadedSprite, nullptr);
  // One request for two openings, so the second opening did not fetch the picture again.
  EXPECT_EQ(server.RequestsTo("/cdn/community/locked.png").size(), 1u);
}

// Unlocked, or before anything is cached, the tab stays empty.
TEST_F(PeripheryScreensTest, AnUnlockedCommunityOrNoPayloadLeavesTheTabEmpty) {
  // Changed before the first opening, because the tab decides from the cached payload whether to
  // build the panel.
  GameManager::Instance()->gameData->appData->screens.community.locked = false;
  OpenCommunityTab();
  EXPECT_EQ(Community().contentParent->ChildCount(), 0u);
  // The null payload comes last since the steps before it need appData. LoadScreen is called
  // directly, so the check covers just the tab's own handling of the missing payload.
  GameManager::Instance()->gameData->appData.reset();
  Community().LoadScreen();
  EXPECT_EQ(Community().contentParent->ChildCount(), 0u);
}

// A picture that cannot be had leaves the panel's background as it was; the texts still show.
TEST_F(PeripheryScreensTest, AMissingLockedPictureLeavesTheBackground) {
  // Set before the tab is opened, as the panel takes its picture's address from this field.
  GameManager::Instance()->gameData->appData->screens.community.information.image =
      server.BaseUrl() + "/cdn/community/none.png";
  OpenCommunityTab();
  ASSERT_EQ(Community().contentParent->ChildCount(), 1u);
  auto* panel = Community().contentParent->Child(0)->GetComponent<LockedScreen>();
  EXPECT_EQ(panel->background->loadedSprite, nullptr);
  EXPECT_EQ(panel->heading->text, "Soon");
}

// The push puts the newsfeed over the home page from the constructor. Its button is looked up
// below the newsfeed's own object and clicked through the input system, so the button must be
// reachable as well as wired.
TEST_F(PeripheryScreensTest, TheNewsfeedOpensOverTheScreenAndItsBackButtonClosesIt) {
  BackStackManager::Instance().PushScene(NewsfeedCanvas::Instance(), false, {});
  test::RunUntilIdle(scene);
  scene.RunFor(1);
  ASSERT_EQ(BackStackManager::Instance().PeekScene(), NewsfeedCanvas::Instance());
  EXPECT_TRUE(engine::Input::For(scene).ClickObject(*NewsfeedCanvas::Instance()->GetObject().Find("Panel/BackButton")));
  scene.RunFor(1);
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), HomePageCanvas::Instance());
}

// The code goes out as typed, once however often OK is pressed while it is out; a clean reply closes the screen
// without a dialog. An empty code sends nothing. The banner comes from the test server.
TEST_F(PeripheryScreensTest, APromoCodeIsSentOnceAndACleanReplyClosesTheScreen) {
  // Forgets the start-up traffic, so that the counts below cover only what the promo screen
  // causes.
  server.ClearRequests();
  OpenPromo();
  EXPECT_NE(Promo().image->loadedSprite, nullptr);
  EXPECT_EQ(server.RequestsTo("/cdn/promo/banner.png").size(), 1u);
  // Nothing has been typed yet, so this press is the empty-code case.
  PressOk();
  scene.RunFor(0.5);
  EXPECT_TRUE(PromoRequests().empty());

  TypeCode("SPRING-24");
  // The scene is not run between the two presses, so the second one comes before any reply can be
  // handled; one recorded request shows that it was ignored.
  PressOk();
  PressOk();
  ASSERT_TRUE(test::RunUntil(scene, [&] { return BackStackManager::Instance().PeekScene() != &Promo(); }));
  const auto sent = PromoRequests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  // Compared as raw text, so the key's spelling and the absence of spaces count too.
  EXPECT_EQ(sent[0].body, R"({"promoteCode":"SPRING-24"})");
  EXPECT_TRUE(sent[0].Header("Authorization").starts_with("Bearer "));
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Promo().promoInput->text(), "");
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), ProfileScreen::Instance());
}

// A refusal shows its first code's text under the "CONFIRMATION" title; the dialog, answered by OK or by the back
// key, closes the screen. A reply without messages says nothing and leaves the screen open.
TEST_F(PeripheryScreensTest, ARefusedCodeShowsItsTextAndTheDialogClosesTheScreen) {
  const std::string path = "/fenkaria/native/rewards/promoteCode";
  // The server's own message "no" must not appear: the dialog's text is chosen by the code. The
  // second entry shows that later codes are ignored.
  const std::string refusal =
      R"({"status":"KO","errors":{"messages":[{"code":"PROMO_CODE_INVALID","message":"no"},{"code":"OTHER"}]}})";
  for (const bool byBack : {false, true}) {
    SCOPED_TRACE(byBack ? "back key" : "OK");
    server.Route("POST", path, {testserver::Reply::Json(refusal)});
    OpenPromo();
    TypeCode("NOPE");
    PressOk();
    ASSERT_TRUE(test::RunUntil(scene, [&] { return DialogShown(); }));
    MessageBoxScreen& box = *MessageBoxScreen::Instance();
    EXPECT_EQ(box.txtTitle->text, "Confirmation");
    EXPECT_EQ(box.txtMessage->text, "This code is not valid.");
    // The dialog is not a scene on the back stack, so the promo screen is still on top until the
    // dialog is answered.
    EXPECT_EQ(BackStackManager::Instance().PeekScene(), &Promo());
    if (byBack)
      engine::Input::For(scene).PressBack();
    else
      engine::Input::For(scene).ClickObject(*Find("/Canvas/MessageBox/Panel/YesButton"));
    test::RunUntilIdle(scene);
    scene.RunFor(1);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(BackStackManager::Instance().PeekScene(), ProfileScreen::Instance());
  }

  server.Route("POST", path, {testserver::Reply::Json(R"({"status":"OK","payload":{}})")});
  OpenPromo();
  TypeCode("QUIET");
  PressOk();
  // No dialog and no closing would also be true before the reply arrives, so the test waits for
  // the request to finish first.
  test::RunUntilIdle(scene);
  scene.RunFor(1);
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), &Promo());
  EXPECT_EQ(Promo().promoInput->text(), "");
}

// A reply that comes after the screen was closed closes nothing: the screen below stays.
TEST_F(PeripheryScreensTest, AReplyAfterThePromoScreenClosedLeavesTheScreenBelow) {
  testserver::Reply late =
      testserver::Reply::Json(R"({"status":"KO","errors":{"messages":[{"code":"PROMO_CODE_INVALID"}]}})");
  // Keeps the reply back long enough for the close button to be pressed while the request is still
  // out.
  late.delayMs = 300;
  server.Route("POST", "/fenkaria/native/rewards/promoteCode", {late});
  OpenPromo();
  TypeCode("LATE");
  PressOk();
  ASSERT_TRUE(engine::Input::For(scene).ClickObject(*Find("/Canvas/PromoCanvas/Panel/CloseButton")));
  scene.RunFor(1);
  ASSERT_EQ(BackStackManager::Instance().PeekScene(), ProfileScreen::Instance());
  // The refusal is still shown although its screen has gone.
  ASSERT_TRUE(test::RunUntil(scene, [&] { return !PromoRequests().empty() && DialogShown(); }));
  // Answering the dialog normally closes the promo screen. Here the profile screen is on top, and
  // closing whatever is on top would remove it by mistake.
  engine::Input::For(scene).ClickObject(*Find("/Canvas/MessageBox/Panel/YesButton"));
  test::RunUntilIdle(scene);
  scene.RunFor(1);
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), ProfileScreen::Instance());
}

} // namespace
