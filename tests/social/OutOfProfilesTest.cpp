// The out-of-profiles pop-up inside the home page, over the test server: its countdown and the free batch at its
// end, its server-described buttons (order, looks, pulse), the paid and the video refills, and the replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/MediationManager.h"
#include "social/CustomButton.h"
#include "social/HomePageCanvas.h"
#include "social/OutOfProfilesView.h"
#include "social/SwipeManager.h"
#include "support/Pump.h"
#include "support/SignedInStory.h"
#include "ui/ScaleAnimation.h"

using namespace fk;

namespace {

const std::string kMore = "/fenkaria/native/profiles/more";

class OutOfProfilesTest : public test::SignedInStoryTest {
protected:
  // The view under test is the home page's own panel, not a separate one, so the close callback
  // and the refill of the deck are the home page's real ones.
  OutOfProfilesTest() {
    engine::Object& canvas = scene.CreateObject("Canvas2");
    canvas.AddComponent<engine::ui::Canvas>().sortingOrder = 5;
    home = &scene.CreateObject("HomePageCanvas", &canvas).AddComponent<HomePageCanvas>();
    home->GetObject().SetActive(true);
    view = home->outOfCardsPanel.Get();
  }
  // Both variants carry a user with a balance of 5; only the profile list differs. An empty list
  // is still an OK reply, which is how a test keeps the pop-up open after a request.
  void Reply(bool withProfiles) {
    const std::string profiles = withProfiles ? R"([{"profile_id":901,"title":"Nora","picture":""},)"
                                                R"({"profile_id":902,"title":"Sam","picture":""}])"
                                              : "[]";
    server.Route("POST", kMore,
                 {testserver::Reply::Json(R"({"status":"OK","payload":{"user":{"id":48213,"hard_currency":5},)"
                                          R"("profiles":)" +
                                          profiles + "}}")});
  }
  AppData::Locked Locked(const std::string& message, float countdown, std::vector<AppData::Action> actions = {}) {
    AppData::Locked locked;
    locked.title = "No more profiles";
    locked.message = message;
    locked.countdown = countdown;
    locked.actions = std::move(actions);
    return locked;
  }
  // Goes through the cached section and the home page instead of calling the view, because the
  // countdown is written back into that cached state and the tests read it there.
  void Show(const AppData::Locked& locked) {
    Data().appData->screens.homepage.locked = locked;
    home->ShowOutOfProfilesPopup();
  }
  std::string Message() { return view->txtMessage->text; }
  // Runs the scene until idle first, so a request still under way is counted and its reply
  // handled. The bodies add up until the server's requests are cleared.
  std::vector<std::string> Modes() {
    test::RunUntilIdle(scene);
    std::vector<std::string> modes;
    for (const auto& request : server.RequestsTo(kMore)) modes.push_back(request.body);
    return modes;
  }
  // Skips children that are no longer alive but still listed in the container, as can happen right
  // after a rebuild.
  std::vector<engine::Object*> Buttons() {
    std::vector<engine::Object*> buttons;
    for (std::size_t i = 0; i < view->buttonContainer->ChildCount(); ++i)
      if (view->buttonContainer->Child(i)->IsAlive()) buttons.push_back(view->buttonContainer->Child(i));
    return buttons;
  }
  StandInAdsSdk& Ads() { return MediationManager::Instance().StandIn(); }

  HomePageCanvas* home = nullptr;
  OutOfProfilesView* view = nullptr;
};

// The title is the text on the button, while the label is the mode sent to the server:
// "MATCH_RENEW_30" comes back as the request's mode.
AppData::Action Paid(const char* title, const char* label, int price) {
  AppData::Action action;
  action.title = title;
  action.label = label;
  action.type = "paid";
  action.price.amount = price;
  return action;
}
AppData::Action Video(const char* title) {
  AppData::Action action;
  action.title = title;
  action.type = "video";
  return action;
}

} // namespace

TEST_F(OutOfProfilesTest, TheCountdownShowsInTheMessageAndItsEndAsksForAFreeBatchOnce) {
  const struct {
    float countdown;
    // 3725 s is 1 h, 2 min and 5 s. The hours wrap at a day, so 25 h reads 01:00:00.
    const char* shown;
  } texts[] = {{3725, "Back in 01:02:05"}, {0, "Back in 00:00:00"}, {25 * 3600, "Back in 01:00:00"}};
  for (const auto& t : texts) {
    SCOPED_TRACE(t.countdown);
    Show(Locked("Back in {countdown}", t.countdown));
    EXPECT_TRUE(view->GetObject().ActiveSelf());
    EXPECT_FALSE(home->cardsPanel->ActiveSelf());
    EXPECT_EQ(Message(), t.shown);
  }
  // No countdown: no batch asked for by itself.
  Show(Locked("Back in {countdown}", 0));
  scene.RunFor(10);
  EXPECT_TRUE(Modes().empty());

  Reply(false);
  Show(Locked("Back in {countdown}", 5));
  scene.RunFor(2);
  EXPECT_EQ(Message(), "Back in 00:00:03");
  // 2 s and 3.05 s make 5.05 s, just past the end of the 5 s countdown, where the message goes
  // empty. The 5 s run after it would bring out a repeated request.
  scene.RunFor(3.05);
  EXPECT_EQ(Message(), "");
  scene.RunFor(5);
  EXPECT_EQ(Modes(), std::vector<std::string>{R"({"mode":"MATCH_FREE_RENEW"})"});
  EXPECT_TRUE(view->GetObject().ActiveSelf()); // no profiles: the pop-up stays
}

// Hidden while the player is elsewhere, the countdown writes back the time gone (also into the cached locked state
// it was shown for) and goes on counting the real time: each interval is taken off once.
TEST_F(OutOfProfilesTest, TheCountdownWrittenBackWhenHiddenTakesEachIntervalOffOnce) {
  Show(Locked("Back in {countdown}", 100));
  scene.RunFor(10);
  home->GetObject().SetActive(false);
  EXPECT_NEAR(view->data->countdown, 90, 0.05);
  EXPECT_NEAR(Data().appData->screens.homepage.locked.countdown, 90, 0.05);
  // The scene's time runs on while the home page is inactive. These 30 s must come off when it is
  // shown again, though nothing was counting on screen.
  scene.RunFor(30);
  home->GetObject().SetActive(true);
  scene.RunFor(1);
  EXPECT_EQ(Message(), "Back in 00:00:59"); // 100 s less the 41 s gone, the hidden ones included
  home->GetObject().SetActive(false);
  // The second write-back must start from the first: 90 less the 31 s since then is 59. Taking the
  // first 10 s off again would give 49.
  EXPECT_NEAR(Data().appData->screens.homepage.locked.countdown, 59, 0.05);
}

TEST_F(OutOfProfilesTest, TheActionsBecomeButtonsInOrderWithTheirLooks) {
  // The third action is of type "paid" with a price of 0, and gets the same plain look as the
  // video: the price decides as well as the type.
  Show(Locked("m", 0, {Paid("Refill now", "MATCH_RENEW_30", 30), Video("Watch a video"), Paid("Free", "F", 0)}));
  const std::vector<engine::Object*> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 3u);
  const struct {
    const char* label;
    bool priced;
    const char* cost;
  } looks[] = {{"Refill now", true, "30"}, {"Watch a video", false, "WATCH_AN_AD"}, {"Free", false, "WATCH_AN_AD"}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(looks[i].label);
    auto* button = buttons[i]->GetComponent<CustomButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->txtLabel->text, looks[i].label);
    EXPECT_EQ(button->costIcon->ActiveSelf(), looks[i].priced);
    EXPECT_EQ(button->shadowImage->GetObject().ActiveSelf(), looks[i].priced);
    if (looks[i].priced) EXPECT_EQ(button->txtCost->text, looks[i].cost);
    // A button without the animation component and one whose sequence is not running both count as
    // not pulsing.
    const auto* pulse = buttons[i]->GetComponent<ScaleAnimation>();
    EXPECT_EQ(pulse && pulse->sequence.IsActive(), looks[i].priced);
  }
  // A second showing rebuilds the buttons.
  Show(Locked("m", 0, {Video("Again")}));
  scene.Tick(1.0 / 60);
  EXPECT_EQ(Buttons().size(), 1u);
}

TEST_F(OutOfProfilesTest, APaidRefillIsSentOnceAndItsProfilesRebuildTheDeck) {
  Reply(true);
  Show(Locked("m", 0, {Paid("Refill now", "MATCH_RENEW_30", 30)}));
  int closes = 0;
  // The home page's callback is kept and called from the counting one; without it the cards panel
  // would not be shown again when the pop-up closes.
  const auto onClose = view->OnClose;
  view->OnClose = [&] {
    ++closes;
    onClose();
  };
  engine::Object& button = *Buttons()[0];
  ASSERT_TRUE(engine::Input::For(scene).ClickObject(button));
  scene.Tick(1.0 / 60);
  // The second click only means something while the first request is out, so the test stops here
  // if it is not.
  ASSERT_TRUE(view->RequestOut());
  engine::Input::For(scene).ClickObject(button); // while the first is out: nothing
  EXPECT_EQ(Modes(), std::vector<std::string>{R"({"mode":"MATCH_RENEW_30"})"});
  scene.RunFor(0.5);
  EXPECT_FALSE(view->GetObject().ActiveSelf());
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(home->cardsPanel->ActiveSelf());
  EXPECT_EQ(home->swipeManager->GetCurrentCard()->profile_id, 901);
  // The balance is the 5 from the reply's user, not a local subtraction of the price of 30.
  EXPECT_EQ(Data().User->HardCurrency, 5);
}

TEST_F(OutOfProfilesTest, AVideoRefillAsksOnlyAfterTheVideoWasWatched) {
  Reply(false);
  const struct {
    const char* name;
    bool available;
    // The order of the deliveries is the point: a close that comes first ends the pending video,
    // so a "watched" arriving after it asks for nothing.
    std::vector<const char*> deliveries;
    bool asked;
  } cases[] = {
      {"no video available", false, {}, false},
      {"watched, then closed", true, {"watched", "closed"}, true},
      {"closed first", true, {"closed", "watched"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row counts its own requests only; without this the batch asked for in the second row
    // would show up in the third.
    server.ClearRequests();
    Ads().rewardedVideoAvailable = c.available;
    Show(Locked("m", 0, {Video("Watch a video")}));
    scene.Tick(1.0 / 60);
    // Calls the button's handler directly with an empty mode; the "REWARDED_X1" in the request is
    // therefore the view's own choice for a video.
    view->OnDynamicButtonClick("video", "");
    EXPECT_EQ(view->VideoPending(), c.available);
    for (const char* delivery : c.deliveries) {
      if (std::string(delivery) == "watched")
        Ads().DeliverRewardedVideoWatched();
      else
        Ads().DeliverRewardedVideoClosed();
    }
    EXPECT_FALSE(view->VideoPending());
    EXPECT_EQ(Modes(), c.asked ? std::vector<std::string>{R"({"mode":"REWARDED_X1"})"} : std::vector<std::string>{});
  }
}
