// The Messages tab in the program's start scene over the test server: the lists from the cached messages section
// (empty states and the list's size), the rows' texts and read style, the matches' countdowns, and the ways a row
// and the chat-now pop-up open their chapter or page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StartScene.h"
#include "core/ActionEvents.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "social/ChatNowPopup.h"
#include "social/HomePageCanvas.h"
#include "social/Message.h"
#include "social/MessageScreen.h"
#include "social/ProfileVisitCanvas.h"
#include "social/UserMatch.h"
#include "support/CallbackPopups.h"
#include "support/Pump.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"
#include "ui/BackStackManager.h"

using namespace fk;

namespace {

// Composes the start scene against a local test server, waits until a screen other than the boot
// screen is on top, and then checks the rows that the tab builds from the cached messages section.
// Tests change that cache through Section(), have the tab rebuild with RefreshScreen or show it
// with Open(), and read the result back through Matches() and Topics(). The cache, the back stack
// and the server address are shared by the whole process, so each test gets a fresh scene and the
// destructor resets what would outlive it.
class MessagesTabTest : public ::testing::Test {
protected:
  MessagesTabTest()
      : app(engine::AppSettings{"fenkaria-test", dir.Path(), FK_PACKAGE_DIR}), server(FK_TESTSERVER_CONTENT) {
    server.Start();
    Config::SetServerUrl(server.BaseUrl());
    GameManager::ExecuteOnMainThread.clear();
    ComposeStartScene(scene);
    // HasInstance comes first because the back stack may not exist in the first frames. The check
    // is an EXPECT since gtest's ASSERT macros cannot be used in a constructor.
    EXPECT_TRUE(test::RunUntil(scene, [] {
      const auto* top = BackStackManager::HasInstance() ? BackStackManager::Instance().PeekScene() : nullptr;
      return top && !top->IsBootScreen();
    }));
    test::RunUntilIdle(scene);
    scene.RunFor(0.5);
    test::CloseCallbackPopups(scene);
    // This goes through the appData pointer, so it has to come after the start-up wait, once a
    // payload is cached.
    GameManager::Instance()->gameData->appData->config.fallback.api.clear();
  }
  // Outstanding requests finish first, while the scene and the server still exist; the members are
  // destroyed only after this body.
  ~MessagesTabTest() override {
    test::RunUntilIdle(scene);
    ActionEvents::OnCurrencyAmountUpdated.Clear();
    GameManager::ExecuteOnMainThread.clear();
    Config::SetServerUrl("");
  }
  MessageScreen& Tab() { return *MessageScreen::Instance(); }
  AppData::MessagesScreen& Section() { return GameManager::Instance()->gameData->appData->screens.messages; }
  void Open() {
    BackStackManager::Instance().PushScene(&Tab(), true, {});
    test::RunUntilIdle(scene);
    scene.RunFor(0.5);
  }
  // Skips inactive items: a match that has run out stays in the parent but is hidden, so an index
  // here need not be the child's index.
  std::vector<UserMatch*> Matches() {
    std::vector<UserMatch*> items;
    for (std::size_t i = 0; i < Tab().MatchUserParent->ChildCount(); ++i)
      if (auto* m = Tab().MatchUserParent->Child(i)->GetComponent<UserMatch>(); m && m->GetObject().ActiveSelf())
        items.push_back(m);
    return items;
  }
  std::vector<Message*> Topics() {
    std::vector<Message*> rows;
    for (std::size_t i = 0; i < Tab().MessageParent->ChildCount(); ++i)
      if (auto* r = Tab().MessageParent->Child(i)->GetComponent<Message>()) rows.push_back(r);
    return rows;
  }

  // The order matters: app is built from dir's path, and scene, declared last, is destroyed first
  // while the server and the app are still there.
  test::TempDir dir;
  engine::App app;
  testserver::TestServer server;
  engine::Scene scene;
};

} // namespace

TEST_F(MessagesTabTest, TheListsFollowTheCachedSectionWithTheirEmptyStates) {
  // These are copies, not references, because the loop empties the section and later refills it
  // from them.
  const auto matches = Section().items.matches;
  const auto topics = Section().items.topics;
  const struct {
    const char* name;
    bool withMatches, withTopics;
    // The height depends on the matches alone: 1460 without them and 1050 with them, whether or
    // not there are topics.
    float listHeight;
  } cases[] = {{"none", false, false, 1460}, {"matches only", true, false, 1050}, {"both", true, true, 1050}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Section().items.matches = c.withMatches ? matches : std::vector<AppData::Match>{};
    Section().items.topics = c.withTopics ? topics : std::vector<AppData::Topic>{};
    Tab().RefreshScreen();
    scene.Tick(1.0 / 60);
    EXPECT_EQ(Matches().size(), c.withMatches ? 2u : 0u);
    EXPECT_EQ(Topics().size(), c.withTopics ? 2u : 0u);
    EXPECT_EQ(Tab().noMatchText->GetObject().ActiveSelf(), !c.withMatches);
    EXPECT_EQ(Tab().noTopicText->GetObject().ActiveSelf(), !c.withTopics);
    EXPECT_EQ(Tab().MessageContainer->sizeDelta.y, c.listHeight);
  }
  // A second opening keeps the items it has.
  Open();
  // Comparing pointers shows that the row object itself was kept; equal texts would also pass
  // after a rebuild.
  UserMatch* first = Matches().at(0);
  Tab().OnScreenInit({});
  EXPECT_EQ(Matches().at(0), first);
}

TEST_F(MessagesTabTest, RowsShowTheirTextsAndReadStyleAndMatchesCountDown) {
  Open();
  const std::vector<Message*> rows = Topics();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->messageText->text, "See you at the beach?");
  EXPECT_FALSE(rows[0]->messageText->bold); // read
  EXPECT_EQ(rows[1]->messageText->text, "Camille, are you there? I waited, Camille.");
  EXPECT_TRUE(rows[1]->messageText->bold); // unread
  // Leo's match counts down from 90 s; Elias's has no countdown and stays.
  std::vector<UserMatch*> items = Matches();
  ASSERT_EQ(items.size(), 2u);
  // Open() has already run half a second, so about 59.5 of the 90 seconds are left, shown as 59
  // whole seconds.
  scene.RunFor(30);
  EXPECT_EQ(items[0]->txtTimer->text, "00:00:59");
  EXPECT_EQ(items[1]->txtTimer->text, "");
  // Left for another tab and back: the time gone is written back into the cached match.
  BackStackManager::Instance().PopScene();
  scene.RunFor(1);
  EXPECT_NEAR(Section().items.matches[0].timer, 59, 1.5);
  Open();
  // The check above allows at most 60.5 seconds left, so 62 more are sure to use them up.
  scene.RunFor(62);
  items = Matches();
  ASSERT_EQ(items.size(), 1u); // ran out: hidden
  EXPECT_TRUE(Section().items.matches[0].expired);
  Tab().RefreshScreen();
  scene.Tick(1.0 / 60);
  EXPECT_EQ(Matches().size(), 1u); // not back at a rebuild from the same list
}

TEST_F(MessagesTabTest, ARowOpensItsChapterAndTheChatNowPopupItsChapterOrPage) {
  Open();
  engine::LogCapture log;
  ASSERT_TRUE(engine::Input::For(scene).ClickObject(Topics().at(0)->GetObject()));
  test::RunUntilIdle(scene);
  EXPECT_TRUE(log.Contains(R"(ChapterTitleCanvas ["20", "Noah", "0", "", "MATCH"])")) << log.Text();
  BackStackManager::Instance().ReplaceAllScenes(HomePageCanvas::Instance(), {});
  test::RunUntilIdle(scene);
  scene.RunFor(1);

  Open();
  ASSERT_TRUE(engine::Input::For(scene).ClickObject(Matches().at(0)->GetObject()));
  scene.RunFor(0.5);
  ChatNowPopup& popup = *ChatNowPopup::Instance();
  EXPECT_EQ(popup.headingText->text, "Leo");
  EXPECT_EQ(popup.messageText->text, "Guitarist, up all night.");
  // Drops the lines of the first part, so that the checks below can only find what this click
  // logs.
  log.Clear();
  popup.OnClick();
  test::RunUntilIdle(scene);
  EXPECT_TRUE(log.Contains("@@@ screens close modal: HomePageCanvas MessageScreen\n")) << log.Text();
  EXPECT_TRUE(log.Contains(R"(ChapterTitleCanvas ["20", "Leo", "0", "", "MATCH"])")) << log.Text();
  // The pop-up has to close before the title screen opens. The two Contains checks above matter
  // here, because find returns the largest value for a missing text and the comparison could then
  // pass without a title line.
  EXPECT_LT(log.Text().find("close modal"), log.Text().find(R"(["20", "Leo")"));
  BackStackManager::Instance().ReplaceAllScenes(HomePageCanvas::Instance(), {});
  test::RunUntilIdle(scene);
  scene.RunFor(1);

  Open();
  Matches().at(0)->OnClick();
  scene.RunFor(0.5);
  popup.OnViewProfileButtonClickEvent();
  scene.RunFor(0.5);
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), ProfileVisitCanvas::Instance());
  // The same id that the title screen received as "20" above, so the profile belongs to the
  // clicked match.
  EXPECT_EQ(ProfileVisitCanvas::Instance()->match.match_id, 20);
}
