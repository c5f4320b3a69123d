// The play host: which play screen a chapter's mode opens, the tap delay before a send, the camera's zoom on a
// speaker, and the play menu's share.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Config.h"
#include "engine/ShareSheet.h"
#include "player/ChatPlayScreen.h"
#include "player/GamePlayCanvas.h"
#include "player/GamePlayScreen.h"
#include "story/GameSceneViewStandIn.h"
#include "support/PlayScreens.h"
#include "ui/BackStackManager.h"

using namespace fk;

namespace {

class PlayHostTest : public test::PlayScreensTest {};

// The mode is compared exactly: "Chat" with a capital, an empty mode and an unknown one all open
// the visual-novel screen.
TEST_F(PlayHostTest, TheChapterModeOpensTheChatScreenForSmsAndChatAndTheVisualNovelOtherwise) {
  const struct {
    const char* mode;
    bool chat;
  } cases[] = {{"chat", true}, {"sms", true}, {"classic", false}, {"", false}, {"Chat", false}, {"story", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    RouteFixture("walk_ferry_1.json", "\"mode\": \"classic\"", std::string("\"mode\": \"") + c.mode + "\"");
    Open("40");
    ASSERT_TRUE(test::RunUntil(
        scene, [] { return BackStackManager::Instance().PeekScene() == GamePlayCanvas::Instance(); }, 600));
    GamePlayCanvas& host = *GamePlayCanvas::Instance();
    EXPECT_EQ(host.sms_mode, c.chat);
    EXPECT_EQ(host.chatPlayScreen->GetObject().ActiveSelf(), c.chat);
    EXPECT_EQ(host.gamePlayScreen->GetObject().ActiveSelf(), !c.chat);
    EXPECT_TRUE(host.gameSceneView->GetObject().ActiveSelf());
    // Closing must switch off both screens and the stage, which also gives the next case a closed
    // host to start from.
    BackStackManager::Instance().PopScene();
    scene.RunFor(1);
    EXPECT_FALSE(host.gamePlayScreen->GetObject().ActiveSelf());
    EXPECT_FALSE(host.chatPlayScreen->GetObject().ActiveSelf());
    EXPECT_FALSE(host.gameSceneView->GetObject().ActiveSelf());
  }
}

TEST_F(PlayHostTest, AnAcceptedTapIsSentAfterTheTapDelayOrAtOnceWithoutOne) {
  for (const char* delay : {"0.025", "0", "0.5"}) {
    SCOPED_TRACE(delay);
    Config::ScopedOverride setting("gamePlay-tapDelayOnUser", delay);
    Open("12");
    ASSERT_TRUE(NextStep());
    const std::string shown = Shown(Screen().narrative);
    Click(Screen().GetObject().Find("TapArea")); // runs one frame
    // Further taps are refused from the moment one is accepted, not just from the send.
    EXPECT_FALSE(Screen().nextEnabled);
    // The state moves on with the send: at once without a delay, else once the delay has passed.
    const float seconds = Config::ParseFloat(delay);
    if (seconds <= 0) {
      EXPECT_EQ(Screen().prevState.text, shown);
    } else {
      // With 0.025 the single frame of 1/60 s (about 0.017 s) is too short, so the line is still
      // the current state; 0.075 s later it has become the previous one.
      EXPECT_EQ(Screen().currState.text, shown);
      scene.RunFor(seconds + 0.05);
      EXPECT_EQ(Screen().prevState.text, shown);
    }
    BackStackManager::Instance().PopScene();
    scene.RunFor(1);
  }
}

TEST_F(PlayHostTest, TheCameraZoomsOnTheSpeakerASecondAfterTheLineAndOutWithoutOne) {
  Open("12");
  ASSERT_TRUE(NextStep()); // the narrator: zoom out
  auto count = [&](const char* call) { return std::count(Stage().calls.begin(), Stage().calls.end(), call); };
  EXPECT_GE(count("CameraZoomOut"), 1);
  Tap();
  ASSERT_TRUE(NextStep()); // Elias speaks
  EXPECT_EQ(count("CameraZoomIn"), 0);
  // One second for the delay plus 0.05 s, three frames, of margin.
  scene.RunFor(1.05);
  EXPECT_EQ(count("CameraZoomIn"), 1);
}

TEST_F(PlayHostTest, TheMenusShareSendsTheStoryIdOnceTheSheetReportsBack) {
  engine::HeadlessShareSheet sheet;
  // Declared after the sheet, so the replacement ends before the sheet itself is destroyed.
  engine::ShareSheet::Scoped installed{sheet};
  Open("12");
  ASSERT_TRUE(NextStep());
  Click(Screen().GetObject().Find("ThreeDotsButton"));
  Click(Screen().GetObject().Find("TopRightMenu/ShareButton"));
  EXPECT_FALSE(Screen().IsTopRightMenuShown());
  test::RunUntilIdle(scene);
  ASSERT_EQ(sheet.Requests().size(), 1u);
  EXPECT_EQ(sheet.Requests()[0].subject, "Fenkaria");
  const auto shares = server.RequestsTo("/fenkaria/native/share");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].method, "POST");
  // Opened from a story, the share fills in only the game id; the other keys are sent empty.
  EXPECT_EQ(shares[0].body, R"({"match_id":"","profile_id":"","chapter_id":"","game_id":"12"})");
}

} // namespace
