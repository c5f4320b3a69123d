// The end of a chapter inside the play screens: the end save whose reply goes back to the screen, an event story's
// events tab refreshed after it, the end step kept when the save does not answer, and the end panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ActionEvents.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/EndOfChapter.h"
#include "player/GamePlayCanvas.h"
#include "player/GamePlayScreen.h"
#include "social/HomePageCanvas.h"
#include "support/PlayScreens.h"
#include "ui/BackStackManager.h"

using namespace fk;
using testserver::Reply;

namespace {

class EndOfChapterTest : public test::PlayScreensTest {
protected:
  EndOfChapter& End() { return *Screen().endOfChapter.Get(); }
  std::vector<std::string> CachedCategories() {
    std::vector<std::string> titles;
    for (const auto& c : GameManager::Instance()->gameData->appData->screens.stories.categories)
      titles.push_back(c.title);
    return titles;
  }
  static std::string SaveReply(const std::string& categories, const std::string& errors = "") {
    return R"({"status":"OK","errors":{"messages":[)" + errors +
           R"(]},"callbacks":[],"payload":{"is_completed":true,"is_next_chapter":false,)"
           R"("screens":{"stories":{"categories":)" +
           categories + "}}}}";
  }
};

// The reply goes to the screen first; only then, and only for an event story with categories in its reply, does the
// cached list change and the events tab rebuild.
TEST_F(EndOfChapterTest, TheReplyGoesToTheScreenBeforeAnEventStoryRefreshesTheEventsTab) {
  const std::string winter = R"([{"title":"Winter","items":[]},{"title":"Spring","items":[]}])";
  const struct {
    const char* option;
    std::string play, save, categories;
    bool refreshed;
  } cases[] = {
      {"EVENT", "games/events/40/play", "games/events/40/save", winter, true},
      {"EVENT", "games/events/40/play", "games/events/40/save", "[]", false},
      {"", "games/40/play", "users/current/games/data/40/chapter/400", winter, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.categories);
    GameManager::Instance()->gameData->appData->screens.stories.categories.clear();
    GameManager::Instance()->gameData->appData->screens.stories.categories.emplace_back().title = "Autumn";
    std::string text = test::ReadWholeFile(std::string(FK_FIXTURES_DIR) + "/chapters/walk_ferry_1.json");
    test::ReplaceAll(text, "https://cdn.fenkaria.example/", server.BaseUrl() + "/cdn/");
    server.Route("PUT", std::string(kApi) + c.play, {Reply::Json(text)});
    for (const char* method : {"PUT", "POST"})
      server.Route(method, std::string(kApi) + c.save, {Reply::Json(SaveReply(c.categories))});
    Open("40", c.option);
    ASSERT_TRUE(NextStep());
    test::RunUntilIdle(scene);

    engine::LogCapture log;
    bool saved = false;
    std::vector<std::string> atSave;
    bool refreshedAtSave = true;
    End().SaveGame(
        [&](const SaveGameStateResponse::Payload& payload) {
          saved = true;
          EXPECT_TRUE(payload.is_completed);
          atSave = CachedCategories();
          refreshedAtSave = log.Contains("stories are refreshed");
        },
        false);
    ASSERT_TRUE(test::RunUntil(scene, [&] { return saved; }));
    EXPECT_EQ(atSave, std::vector<std::string>{"Autumn"});
    EXPECT_FALSE(refreshedAtSave);
    EXPECT_EQ(log.Contains("EventsPage: the stories are refreshed"), c.refreshed);
    EXPECT_EQ(CachedCategories(),
              c.refreshed ? (std::vector<std::string>{"Winter", "Spring"}) : std::vector<std::string>{"Autumn"});
    EXPECT_FALSE(End().GetObject().ActiveSelf()); // the panel is not asked for
    BackStackManager::Instance().ReplaceAllScenes(HomePageCanvas::Instance(), {});
    test::RunUntilIdle(scene);
  }
}

// An end save answered with errors never reaches the screen: the chapter stays on its end step, saved once.
TEST_F(EndOfChapterTest, AnEndSaveAnsweredWithErrorsLeavesTheScreenOnItsEndStep) {
  const std::string save = std::string(kApi) + "users/current/games/data/12/chapter/120";
  const std::string refusals[] = {
      SaveReply("[]", R"({"code":"CHAPTER_LOCKED","message":"locked"})"),
      R"({"status":"KO","errors":{"messages":[{"code":"SAVE","message":"no"}]}})",
  };
  for (const std::string& refusal : refusals) {
    SCOPED_TRACE(refusal);
    server.Route("PUT", save, {Reply::Json(refusal)});
    PinSamplePlay("games/12/play");
    Open("12");
    ASSERT_TRUE(NextStep());
    int ends = 0;
    Screen().EndSaved.Add([&](const SaveGameStateResponse::Payload&) { ++ends; });
    for (int step = 0; step < 5; ++step) {
      if (Screen().ShownAnswerCount() > 0)
        Answer(0);
      else
        Tap();
      ASSERT_TRUE(NextStep()) << step;
    }
    ASSERT_TRUE(Screen().currState.endOfChapter_Completed);
    const int shown = Screen().stepsShown;
    scene.RunFor(3);
    test::RunUntilIdle(scene);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(Screen().stepsShown, shown);
    EXPECT_EQ(BackStackManager::Instance().PeekScene(), GamePlayCanvas::Instance());
    std::size_t endSaves = 0;
    for (const auto& r : server.RequestsTo(save)) endSaves += r.method == "PUT";
    EXPECT_EQ(endSaves, 1u);
    BackStackManager::Instance().ReplaceAllScenes(HomePageCanvas::Instance(), {});
    test::RunUntilIdle(scene);
    server.ClearRequests();
  }
}

// The end panel: twice the first activated gift's amount with the player's record refreshed, "2" when no reward is
// kept; a kept reward without an activated gift leaves the amount shown.
TEST_F(EndOfChapterTest, TheEndPanelShowsTheDoubledGiftOrTheDefaultAmount) {
  Open("12");
  ASSERT_TRUE(NextStep());
  const auto reply = [](bool activated) {
    SaveGameStateResponse::Payload payload;
    auto& gift = payload.data.gift_actived.emplace_back();
    gift.activated = activated;
    gift.credited.amount = 15;
    payload.data.user.emplace().hard_currency = 77;
    return payload;
  };
  int currencyEvents = 0;
  ActionEvents::OnCurrencyAmountUpdated.Add([&] { ++currencyEvents; });
  const struct {
    const char* name;
    bool available, activated;
    const char* shown;
    int hard, events;
  } cases[] = {
      {"an activated gift", true, true, "30", 77, 1},
      {"no reward kept", false, true, "2", 25, 0},
      {"a gift not activated", true, false, "-", 25, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    End().EnableDisable(false);
    End().txtVideoReward->text = "-";
    GameManager::Instance()->gameData->User->HardCurrency = 25;
    currencyEvents = 0;
    End().passResultOnSave(reply(c.activated), c.available);
    End().OnGamePlayChapterEnded_DontSaveAgain(*End().saveGameData, "");
    EXPECT_TRUE(End().GetObject().ActiveSelf());
    EXPECT_FALSE(End().IsChapterEndRewardAvailable);
    EXPECT_EQ(End().txtVideoReward->text, c.shown);
    EXPECT_EQ(GameManager::Instance()->gameData->User->HardCurrency, c.hard);
    EXPECT_EQ(currencyEvents, c.events);
  }
}

// The panel's background: black at once, then the downloaded picture faded in to white over 0.4 s; a picture that
// cannot be had leaves it black, and no address clears it.
TEST_F(EndOfChapterTest, TheBackgroundIsBlackUntilItsPictureFadesInOverFourTenths) {
  Open("12");
  ASSERT_TRUE(NextStep());
  End().EnableDisable(true);
  engine::ui::Image& image = *End().backgroundImg.Get();
  End().SetBackgroundImage(server.BaseUrl() + "/cdn/backgrounds/lighthouse/lighthouse.png");
  EXPECT_EQ(image.color.r, 0.0f);
  ASSERT_TRUE(test::RunUntil(scene, [&] { return image.loadedSprite != nullptr; }));
  scene.Tick(0.2);
  EXPECT_GT(image.color.r, 0.2f);
  EXPECT_LT(image.color.r, 0.95f);
  scene.Tick(0.2);
  scene.Tick(0.0);
  EXPECT_FLOAT_EQ(image.color.r, 1.0f);

  End().SetBackgroundImage(server.BaseUrl() + "/cdn/backgrounds/none.png");
  test::RunUntilIdle(scene);
  scene.RunFor(0.5);
  EXPECT_EQ(image.color.r, 0.0f);

  End().SetBackgroundImage("");
  EXPECT_EQ(image.loadedSprite, nullptr);
  EXPECT_EQ(image.color.r, 0.0f);
}

TEST_F(EndOfChapterTest, TheHomeButtonLeavesTheChapter) {
  Open("12");
  ASSERT_TRUE(NextStep());
  End().EnableDisable(true);
  Click(End().GetObject().Find("HomeButton"));
  test::RunUntilIdle(scene);
  EXPECT_NE(BackStackManager::Instance().PeekScene(), GamePlayCanvas::Instance());
}

} // namespace
