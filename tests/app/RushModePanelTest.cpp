// The rush-mode offer on the visual-novel screen: its slide, accepting with enough hard currency (the rush request,
// then the story reloaded through the title screen), short of it (the out-of-currency offer), and declining.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "economy/StoreModalCanvas.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/ChapterTitleCanvas.h"
#include "player/GamePlayCanvas.h"
#include "player/GamePlayScreen.h"
#include "player/RushModePanel.h"
#include "social/HomePageCanvas.h"
#include "support/PlayScreens.h"
#include "ui/BackStackManager.h"

using namespace fk;

namespace {

// Each test shows an offer on the panel, lets scene time pass, answers through OnChoice1 or
// OnChoice2, then reads the result from the fake server and the back stack. The 20 given to Show
// and the 203 set in Offer reappear in the path RushRequests looks up, so these numbers have to
// change together.
class RushModePanelTest : public test::PlayScreensTest {
protected:
  RushModePanel& Panel() { return *Screen().rushPanel.Get(); }
  // Only the price varies between tests. The chapter stays 203 because the routes and RushRequests
  // spell it out.
  GamePlayScreenState Offer(int price) {
    GamePlayScreenState state;
    state.sceneHasRushModeChoice = true;
    state.rushModePrice = price;
    state.rushModeChapterId = 203;
    return state;
  }
  // Writes straight into the user's data, so gameData and its User must already exist.
  void SetBalance(int hard) { GameManager::Instance()->gameData->User->HardCurrency = hard; }
  // The lookup takes a path and no method, which is why the PUT is checked separately.
  std::vector<testserver::RecordedRequest> RushRequests() {
    return server.RequestsTo(std::string(kApi) + "games/matches/20/chapters/203/rush");
  }
};

TEST_F(RushModePanelTest, TheAnswersJumpBelowThenSlideUpToRest) {
  Panel().Show(Offer(25), 20);
  EXPECT_TRUE(Panel().IsShown());
  EXPECT_EQ(Panel().choice1Price->text, "25");
  engine::ui::RectTransform& rect = *Panel().answersPanelRect.Get();
  // Read after Show, since this height is the expected position in the second case.
  const float below = Panel().answersContainer->sizeDelta.y;
  const struct {
    double at;
    // Times count from Show and must ascend, because now is never wound back. The answers stand at
    // 2000 after one tick, at the container's height after two, and at 0 half a second later.
    float y;
  } cases[] = {{0.01, 2000}, {0.02, below}, {0.52, 0}};
  double now = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    // Adding 0.01 repeatedly drifts. Without the small margin, a sum just under 0.52 would cost
    // one extra tick, so the margin keeps the count at 1, 1 and 50 ticks.
    while (now < c.at - 1e-9) {
      scene.Tick(0.01);
      now += 0.01;
    }
    // A frame of zero length adds no time, so the position is still the one at c.at.
    scene.Tick(0.0);
    EXPECT_NEAR(rect.anchoredPosition.y, c.y, 1.0f);
  }
}

TEST_F(RushModePanelTest, AcceptingWithEnoughCurrencySendsTheRushAndReloadsTheStory) {
  server.Route("PUT", std::string(kApi) + "games/matches/20/chapters/203/rush",
               {testserver::Reply::Json(R"({"status":"OK","errors":{"messages":[]},"callbacks":[],"payload":{}})")});
  // The first case leaves 5 to spare. The second is the boundary: a balance equal to the price is
  // enough, and a free offer still sends its request.
  const struct { int balance, price; } cases[] = {{30, 25}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    // Otherwise the first pass's request would satisfy the wait in the second pass.
    server.ClearRequests();
    SetBalance(c.balance);
    Panel().Show(Offer(c.price), 20);
    // Runs past the 0.52 seconds the slide needs, so the answer comes with the panel at rest.
    scene.RunFor(0.6);
    Panel().OnChoice1();
    // Checked with no tick in between: accepting hides the panel at once, before the server
    // replies.
    EXPECT_FALSE(Panel().IsShown());
    // Has to be an ASSERT, as front() below is undefined on an empty list.
    ASSERT_TRUE(test::RunUntil(scene, [&] { return !RushRequests().empty(); }));
    EXPECT_EQ(RushRequests().front().method, "PUT");
    EXPECT_EQ(RushRequests().front().body, "");
    ASSERT_TRUE(test::RunUntil(
        scene, [] { return BackStackManager::Instance().PeekScene() == ChapterTitleCanvas::Instance(); }, 600));
  }
}

TEST_F(RushModePanelTest, ShortOfCurrencyTheOfferOfTheCoveringProductOpensAndItsPurchaseAcceptsAgain) {
  server.Route("PUT", std::string(kApi) + "games/matches/20/chapters/203/rush",
               {testserver::Reply::Json(R"({"status":"OK","errors":{"messages":[]},"callbacks":[],"payload":{}})")});
  // 25 - 10 leaves 15 missing.
  SetBalance(10);
  Panel().Show(Offer(25), 20);
  scene.RunFor(0.6);
  Panel().OnChoice1();
  scene.RunFor(0.5);
  EXPECT_TRUE(Panel().IsShown()); // the player can still decline
  EXPECT_TRUE(RushRequests().empty());
  ASSERT_TRUE(BackStackManager::Instance().HasModalOpen());
  // The sample bank's smaller pack (20) is the one that covers the 15 missing.
  StoreModalCanvas* modal = StoreModalCanvas::Instance();
  ASSERT_NE(modal, nullptr);
  EXPECT_TRUE(std::any_of(modal->products.begin(), modal->products.end(),
                          [](const AppData::Product& p) { return p.id == 11; }));
  ASSERT_TRUE(modal->OnPurchaseSuccess);
  // Must come before the callback, which accepts the offer again: at 10 the player would still be
  // short, at 30 the price of 25 is covered.
  SetBalance(30); // the purchase credited
  modal->OnPurchaseSuccess();
  EXPECT_FALSE(Panel().IsShown());
  ASSERT_TRUE(test::RunUntil(scene, [&] { return !RushRequests().empty(); }));
  // The first, short attempt sent nothing, so the single request comes from the purchase.
  EXPECT_EQ(RushRequests().size(), 1u);
  ASSERT_TRUE(test::RunUntil(
      scene, [] { return BackStackManager::Instance().PeekScene() == ChapterTitleCanvas::Instance(); }, 600));
}

// A reply with errors, a failing status and a request the pipeline gives up on all reload the story as a reply does:
// the title screen shows the server's real state.
TEST_F(RushModePanelTest, AnyOutcomeOfTheRushRequestReloadsTheStory) {
  using testserver::Reply;
  const struct {
    const char* name;
    std::vector<Reply> replies;
  } cases[] = {
      {"errors", {Reply::Json(R"({"status":"KO","errors":{"messages":[{"code":"RUSH","message":"no"}]}})")}},
      {"status 500", {Reply::Status(500)}},
      {"dropped", {Reply::WithFault(Reply::Fault::Drop)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.Route("PUT", std::string(kApi) + "games/matches/20/chapters/203/rush", c.replies);
    // Puts the home page back on top, so the title screen left by the previous case cannot satisfy
    // this one's wait.
    BackStackManager::Instance().ReplaceAllScenes(HomePageCanvas::Instance(), {});
    test::RunUntilIdle(scene);
    // Set again in every pass, so that accepting always takes the path that sends the request.
    SetBalance(30);
    Panel().Show(Offer(25), 20);
    scene.RunFor(0.6);
    Panel().OnChoice1();
    ASSERT_TRUE(test::RunUntil(
        scene, [] { return BackStackManager::Instance().PeekScene() == ChapterTitleCanvas::Instance(); }));
    EXPECT_FALSE(RushRequests().empty());
  }
}

// No product covers the shortfall: nothing opens, and the offer stays for the player to decline.
TEST_F(RushModePanelTest, WithoutACoveringProductNothingOpensAndTheOfferStays) {
  // The balance and price match the test with a covering product, so the emptied offer list alone
  // makes the difference.
  GameManager::Instance()->gameData->appData->screens.offers.items.clear();
  SetBalance(10);
  // Has to exist before the answer is given in order to catch the line logged then.
  engine::LogCapture log;
  Panel().Show(Offer(25), 20);
  scene.RunFor(0.6);
  Panel().OnChoice1();
  scene.RunFor(0.5);
  EXPECT_TRUE(Panel().IsShown());
  EXPECT_FALSE(BackStackManager::Instance().HasModalOpen());
  EXPECT_TRUE(RushRequests().empty());
  EXPECT_TRUE(log.Contains("no product covers the rush offer's price"));
}

TEST_F(RushModePanelTest, DecliningLeavesForTheHomePageWithoutARequest) {
  // Play is opened first so that declining has a screen to leave.
  Open("12");
  ASSERT_TRUE(NextStep());
  Panel().Show(Offer(25), 20);
  scene.RunFor(0.6);
  Panel().OnChoice2();
  // Lets pending work finish first, so a request sent late would still be seen below.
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
