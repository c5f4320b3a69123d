// The rush-mode offer on the visual-novel screen: its slide, accepting with enough hard currency (the rush request,
// then the story reloaded through the title screen), short of it (the out-of-currency offer), and declining.
#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "economy/StoreModalCanvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/ChapterTitleCanvas.h"
#include "player/GamePlayCanvas.h"
#include "player/GamePlayScreen.h"
#include "player/RushModePanel.h"
#include "support/PlayScreens.h"
#include "ui/BackStackManager.h"

using namespace fk;

namespace {

class RushModePanelTest : public test::PlayScreensTest {
protected:
  RushModePanel& Panel() { return *Screen().rushPanel.Get(); }
  GamePlayScreenState Offer(int price) {
    GamePlayScreenState state;
    state.sceneHasRushModeChoice = true;
    state.rushModePrice = price;
    state.rushModeChapterId = 203;
    return state;
  }
  void SetBalance(int hard) { GameManager::Instance()->gameData->User->HardCurrency = hard; }
  std::vector<testserver::RecordedRequest> RushRequests() {
    return server.RequestsTo(std::string(kApi) + "games/matches/20/chapters/203/rush");
  }
};

TEST_F(RushModePanelTest, TheAnswersJumpBelowThenSlideUpToRest) {
  Panel().Show(Offer(25), 20);
  EXPECT_TRUE(Panel().IsShown());
  EXPECT_EQ(Panel().choice1Price->text, "25");
  engine::ui::RectTransform& rect = *Panel().answersPanelRect.Get();
  const float below = Panel().answersContainer->sizeDelta.y;
  const struct {
    double at;
    float y;
  } cases[] = {{0.01, 2000}, {0.02, below}, {0.52, 0}};
  double now = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    while (now < c.at - 1e-9) {
      scene.Tick(0.01);
      now += 0.01;
    }
    scene.Tick(0.0);
    EXPECT_NEAR(rect.anchoredPosition.y, c.y, 1.0f);
  }
}

TEST_F(RushModePanelTest, AcceptingWithEnoughCurrencySendsTheRushAndReloadsTheStory) {
  server.Route("PUT", std::string(kApi) + "games/matches/20/chapters/203/rush",
               {testserver::Reply::Json(R"({"status":"OK","errors":{"messages":[]},"callbacks":[],"payload":{}})")});
  const struct { int balance, price; } cases[] = {{30, 25}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    server.ClearRequests();
    SetBalance(c.balance);
    Panel().Show(Offer(c.price), 20);
    scene.RunFor(0.6);
    Panel().OnChoice1();
    EXPECT_FALSE(Panel().IsShown());
    ASSERT_TRUE(test::RunUntil(scene, [&] { return !RushRequests().empty(); }));
    EXPECT_EQ(RushRequests().front().method, "PUT");
    EXPECT_EQ(RushRequests().front().body, "");
    ASSERT_TRUE(test::RunUntil(
        scene, [] { return BackStackManager::Instance().PeekScene() == ChapterTitleCanvas::Instance(); }, 600));
  }
}

TEST_F(RushModePanelTest, ShortOfCurrencyTheOfferOfTheCoveringProductOpensAndNothingIsSent) {
  SetBalance(10);
  Panel().Show(Offer(25), 20);
  scene.RunFor(0.6);
  Panel().OnChoice1();
  scene.RunFor(0.5);
  EXPECT_TRUE(Panel().IsShown()); // the player can still decline
  EXPECT_TRUE(RushRequests().empty());
  EXPECT_TRUE(BackStackManager::Instance().HasModalOpen());
}

TEST_F(RushModePanelTest, DecliningLeavesForTheHomePageWithoutARequest) {
  Open("12");
  ASSERT_TRUE(NextStep());
  Panel().Show(Offer(25), 20);
  scene.RunFor(0.6);
  Panel().OnChoice2();
  test::RunUntilIdle(scene);
  EXPECT_FALSE(Panel().IsShown());
  EXPECT_TRUE(RushRequests().empty());
  EXPECT_NE(BackStackManager::Instance().PeekScene(), GamePlayCanvas::Instance());
  // A later offer shows its answers again, though hiding switched them off.
  Panel().Show(Offer(25), 20);
  scene.RunFor(0.6);
  EXPECT_TRUE(Panel().answersPanelRect->GetObject().ActiveSelf());
  EXPECT_NEAR(Panel().answersPanelRect->anchoredPosition.y, 0, 1.0f);
}

} // namespace
