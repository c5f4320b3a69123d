// The home page over the signed-in story screens and the test server: its card loading (downloads, the deck, the
// hand-over from the boot screen, the missing-picture report), the out-of-profiles state, the share, the title tap,
// the counter, and its two small widgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ActionEvents.h"
#include "core/AssetCache.h"
#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/ShareSheet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "services/ShareElement.h"
#include "social/Badge.h"
#include "social/HomePageCanvas.h"
#include "social/OutOfProfilesView.h"
#include "social/ProfileVisitCanvas.h"
#include "social/SwipeManager.h"
#include "social/Swipeable.h"
#include "social/UserID.h"
#include "support/Pump.h"
#include "support/SignedInStory.h"
#include "ui/BackStackManager.h"

using namespace fk;

namespace {

// What the boot screen is to the home page: while it is on top the game is starting.
class BootScreenStandIn : public Screen<BootScreenStandIn> {
public:
  bool IsBootScreen() const override { return true; }
};

class HomePageTest : public test::SignedInStoryTest {
protected:
  HomePageTest() {
    engine::Object& canvas = scene.CreateObject("Canvas2");
    canvas.AddComponent<engine::ui::Canvas>().sortingOrder = 5;
    boot = &scene.CreateObject("BootScreen", &canvas).AddComponent<BootScreenStandIn>();
    home = &scene.CreateObject("HomePageCanvas", &canvas).AddComponent<HomePageCanvas>();
    scene.CreateObject("ProfileVisitCanvas", &canvas).AddComponent<ProfileVisitCanvas>();
    scene.CreateObject("ShareElement").AddComponent<ShareElement>();
    loaded = ActionEvents::OnGameLoadedCompletely.Add([this] { ++gameLoaded; });
  }
  ~HomePageTest() override { ActionEvents::OnGameLoadedCompletely.Remove(loaded); }

  // A card picture of the sample content ("a" and "b"), or one the server does not have.
  std::string Url(const std::string& name) {
    return server.BaseUrl() + "/cdn/cards/" + (name == "a" ? "maya" : name == "b" ? "iris" : name) + ".png";
  }
  AppData::Payload& Cached() { return *Data().appData; }
  AppData::HomepageItem Card(int id, const std::string& picture, const char* gender = "female") {
    AppData::HomepageItem card;
    card.profile_id = id;
    card.title = "Profile " + std::to_string(id);
    card.picture = picture;
    card.gender = gender;
    return card;
  }
  // The boot's hand-over: the boot screen on top, the cards loaded.
  void LoadAtBoot() {
    BackStackManager::Instance().ReplaceAllScenes(boot, {});
    test::RunUntilIdle(scene);
    server.ClearRequests();
    home->LoadScreen();
    test::RunUntilIdle(scene);
    scene.RunFor(0.5);
  }
  std::vector<std::string> Stack() {
    std::vector<std::string> names;
    for (const CustomCanvasSceneObject* screen : BackStackManager::Instance().Screens())
      names.push_back(screen->GetObject().Name());
    return names;
  }
  SwipeManager& Deck() { return *home->swipeManager.Get(); }
  std::size_t Fetches(const std::string& url) { return server.RequestsTo(url.substr(server.BaseUrl().size())).size(); }

  BootScreenStandIn* boot = nullptr;
  HomePageCanvas* home = nullptr;
  int gameLoaded = 0;
  engine::ListenerId loaded = 0;
};

} // namespace

TEST_F(HomePageTest, WithoutCardsTheBootHandsOverAtOnceAndTheOutOfProfilesPopupIsAsked) {
  const struct {
    const char* name;
    std::string message;
    std::vector<std::string> shown;
  } cases[] = {
      {"a locked message", "Come back tomorrow", {"Come back tomorrow"}},
      {"a blank message", "  ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gameLoaded = 0;
    Cached().screens.homepage.items.clear();
    Cached().screens.homepage.locked.message = c.message;
    Cached().screens.homepage.locked.image.clear(); // the pop-up's own picture is not a card's
    home->cardsPanel->SetActive(true);
    const std::size_t shownBefore = home->outOfCardsPanel->ShownMessages().size();
    LoadAtBoot();
    EXPECT_EQ(Stack(), std::vector<std::string>{"HomePageCanvas"});
    EXPECT_EQ(gameLoaded, 1);
    EXPECT_FALSE(home->cardsPanel->ActiveSelf()); // hidden even when the pop-up declines
    const auto& shown = home->outOfCardsPanel->ShownMessages();
    EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<long>(shownBefore), shown.end()), c.shown);
    EXPECT_TRUE(server.Requests().empty()) << "nothing to download";
    if (!c.shown.empty()) {
      home->outOfCardsPanel->OnClose();
      EXPECT_TRUE(home->cardsPanel->ActiveSelf()); // the pop-up's close shows the deck again
    }
  }
}

// One download per picture; the scan of missing pictures covers as many cards as the download set has entries, so
// with a shared picture the last card goes unchecked; a picture that is not there shows the placeholder and is named
// in one report.
TEST_F(HomePageTest, APictureSharedByTwoCardsIsFetchedOnceAndAMissingOneIsReported) {
  Cached().screens.homepage.items = {Card(1, Url("a")), Card(2, Url("a"), "male"), Card(3, Url("gone")),
                                     Card(4, Url("gone-too"))};
  Cached().preload.assets.images = {Url("b"), Url("a")};
  LoadAtBoot();
  EXPECT_EQ(Fetches(Url("a")), 1u);
  EXPECT_EQ(Fetches(Url("b")), 1u);
  EXPECT_EQ(Fetches(Url("gone")), 1u);
  EXPECT_EQ(Stack(), std::vector<std::string>{"HomePageCanvas"});
  EXPECT_EQ(gameLoaded, 1);
  ASSERT_EQ(Deck().allCards.size(), 4u);
  EXPECT_EQ(Deck().allCards[0].picture, AssetCache::Instance().sprites.at(Url("a")).sprite);
  // Four entries in the set (a, gone, gone-too, b): cards 0 to 3 are looked at; both missing ones are named.
  const std::vector<std::string> reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Oh no! One ore more swipe card pictures was not downloaded:\\n2: " + Url("gone") +
                            "\\n3: " + Url("gone-too") + "\\n"),
            std::string::npos)
      << reports[0];

  // The same cards without the preload pictures: three entries, so card 3's missing picture is not looked at.
  Cached().preload.assets.images.clear();
  home->UpdateCards();
  test::RunUntilIdle(scene);
  const std::vector<std::string> again = Reports();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NE(again[0].find("downloaded:\\n2: " + Url("gone") + "\\n\\n"), std::string::npos) << again[0];
}

TEST_F(HomePageTest, ALaterCardLoadingUnderAnotherScreenRebuildsTheDeckOnly) {
  Cached().screens.homepage.items = {Card(1, Url("a")), Card(2, Url("b"))};
  LoadAtBoot();
  ASSERT_EQ(gameLoaded, 1);
  Deck().OnLikeClickEvent(true);
  scene.RunFor(1);
  ASSERT_EQ(Deck().currentCardIndex, 1);
  BackStackManager::Instance().PushScene(ProfileVisitCanvas::Instance(), true, {});
  test::RunUntilIdle(scene);

  // A refill replaces the cached section; the deck takes the list as it is when the pictures are in (one of them is
  // new: a round trip).
  Cached().screens.homepage.items = {Card(7, Url("b")), Card(8, Url("a")), Card(9, Url("new"))};
  home->UpdateCards();
  Cached().screens.homepage.items.pop_back();
  test::RunUntilIdle(scene);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"HomePageCanvas", "ProfileVisitCanvas"}));
  EXPECT_EQ(gameLoaded, 1);
  EXPECT_EQ(Deck().currentCardIndex, 0);
  ASSERT_EQ(Deck().allCards.size(), 2u);
  EXPECT_EQ(Deck().GetCurrentCard()->profile_id, 7);
}

TEST_F(HomePageTest, TheSwipeHintShowsAtOnceOnlyAfterTheQuestionnaire) {
  const struct {
    std::vector<std::string> parameters;
    bool hint;
  } cases[] = {{{"SHOW_TUTORIAL"}, true}, {{"SHOW_TUTORIAL_"}, false}, {{}, false}, {{"x", "SHOW_TUTORIAL"}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters.empty() ? "none" : c.parameters.front());
    Deck().isAnimating = false;
    Deck().animationGroup->SetActive(false);
    home->OnScreenInit(c.parameters);
    EXPECT_EQ(Deck().isAnimating, c.hint);
    EXPECT_EQ(Deck().animationGroup->ActiveSelf(), c.hint);
  }
}

TEST_F(HomePageTest, TheShareButtonFollowsTheSwitchAndSharesTheTopCard) {
  engine::HeadlessShareSheet sheet;
  engine::ShareSheet::Scoped installed(sheet);
  for (bool enabled : {false, true}) {
    Cached().config.features.homescreenShare.enable = enabled;
    home->OnScreenInit({});
    EXPECT_EQ(home->btnShare->ActiveSelf(), enabled);
  }
  Cached().screens.homepage.items = {Card(301, Url("a"))};
  LoadAtBoot();
  home->OnShareClick();
  test::RunUntilIdle(scene);
  scene.RunFor(0.1);
  test::RunUntilIdle(scene);
  ASSERT_EQ(sheet.Requests().size(), 1u);
  EXPECT_FALSE(sheet.Requests()[0].file.empty()); // with a capture of the deck
  auto shares = server.RequestsTo("/fenkaria/native/share");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].body, R"({"match_id":"","profile_id":"301","chapter_id":"","game_id":""})");
  EXPECT_NE(shares[0].Header("Authorization"), "");

  // The deck used up: no card, no sheet, no request.
  Deck().OnLikeClickEvent(true);
  scene.RunFor(1);
  ASSERT_EQ(Deck().GetCurrentCard(), nullptr);
  server.ClearRequests();
  home->OnShareClick();
  test::RunUntilIdle(scene);
  scene.RunFor(0.1);
  EXPECT_EQ(sheet.Requests().size(), 1u);
  EXPECT_TRUE(server.RequestsTo("/fenkaria/native/share").empty());
}

TEST_F(HomePageTest, TheTitleOpensTheTopCardsProfileAndTheCounterFollowsTheBalance) {
  Cached().screens.homepage.items = {Card(301, Url("a")), Card(302, Url("b"))};
  LoadAtBoot();
  Data().User->HardCurrency = 77;
  ActionEvents::CurrencyAmountUpdated();
  EXPECT_EQ(home->txtHardCurrency->text, "77");
  EXPECT_EQ(home->currency_text->text, "77");

  ASSERT_TRUE(engine::Input::For(scene).ClickObject(Deck().currentCard->cardTitle->GetObject()));
  test::RunUntilIdle(scene);
  scene.RunFor(1);
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), ProfileVisitCanvas::Instance());
  EXPECT_EQ(ProfileVisitCanvas::Instance()->card.profile_id, 301);
}

TEST_F(HomePageTest, TheBadgeAndTheUserIdAreSetWhenTheyStart) {
  engine::Object& canvas = *scene.Find("/Canvas2");
  auto& offers = Cached().screens.offers.items;
  for (auto& item : offers) {
    for (auto& gift : item.gifts) gift.is_active = false;
    for (auto& video : item.videoRewards) video.is_active = false;
  }
  engine::Object& badge = scene.CreateObject("Badge", &canvas);
  badge.AddComponent<Badge>();
  scene.RunFor(0.1);
  EXPECT_FALSE(badge.ActiveSelf());
  // A gift ready later: the badge stays as it is until it starts again.
  offers.at(0).gifts.at(0).is_active = true;
  scene.RunFor(0.1);
  EXPECT_FALSE(badge.ActiveSelf());
  engine::Object& again = scene.Instantiate(badge, &canvas);
  again.SetActive(true);
  scene.RunFor(0.1);
  EXPECT_TRUE(again.ActiveSelf());

  for (const char* stored : {"", "48213"}) {
    if (*stored) engine::App::Get().GetPrefs().SetString(UserID::USER_ID, stored);
    engine::Object& label = scene.CreateObject("UserIdLabel", &canvas);
    label.AddComponent<engine::ui::Text>();
    label.AddComponent<UserID>();
    scene.RunFor(0.1);
    EXPECT_EQ(label.GetComponent<engine::ui::Text>()->text, std::string("User ID : ") + stored);
  }
}
