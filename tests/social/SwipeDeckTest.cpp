#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/ActionEvents.h"
#include "core/AssetCache.h"
#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "social/HomePageCanvas.h"
#include "social/MessageScreen.h"
#include "social/SwipeManager.h"
#include "social/Swipeable.h"
#include "support/Pump.h"
#include "support/SignedInStory.h"
#include "testserver/TestServer.h"

using namespace fk;

namespace {

const std::string kApi = "/fenkaria/native/";
constexpr double kFrame = 1.0 / 60;
// The card's centre on the 1080 x 1920 screen, and the decision lines at 30 % and 70 % of twice its x.
constexpr float kCentreX = 540, kCentreY = 960;
constexpr float kLeftLine = 324, kRightLine = 756;

std::string SwipePath(int id, bool liked) {
  return kApi + "profile/" + std::to_string(id) + "/swipe/" + (liked ? "like" : "dislike");
}

// A like reply the server took: 40 hard currency, the second profile counter set to 21.
const std::string kAccepted =
    R"({"payload":{"message":{"code":"PROFILE_SWIPE_SUCCESSED"},"user":{"id":9,"hard_currency":40},)"
    R"("screens":{"messages":{"title":"Messages","items":{"matches":[{"match_id":7}],"topics":[]}},)"
    R"("profile":{"data":{"counters":[{"index":1,"value":21}]}}}}})";
// The last profile was swiped: the home section comes back locked.
const std::string kLocked =
    R"({"payload":{"message":{"code":"PROFILE_SWIPE_SUCCESSED"},"screens":{"homepage":{"title":"Home",)"
    R"("items":[],"locked":{"title":"Out","message":"Come back later"}}}}})";

// The deck on a canvas of its own over the signed-in story screens, with three profile pictures downloaded from the
// test server into the asset cache (none of them in memory yet).
class SwipeDeckTest : public test::SignedInStoryTest {
protected:
  SwipeDeckTest() {
    engine::Object& canvas = scene.CreateObject("DeckCanvas");
    canvas.AddComponent<engine::ui::Canvas>().sortingOrder = 10;
    engine::Object& panel = scene.CreateObject("CardsPanel", &canvas);
    auto& rect = engine::ui::RectTransform::Of(panel);
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    deck = &SwipeManager::Build(scene, panel);
    view = deck->currentCard.Get();

    auto& texts = LocalizationManager::Instance();
    if (!texts.localTextDictionary) texts.localTextDictionary.emplace();
    (*texts.localTextDictionary)["SWIPE_LIKE"] = "Like her";
    (*texts.localTextDictionary)["SWIPE_DISLIKE"] = "Not now";

    for (const char* actor : {"elias", "jonah", "ines"}) {
      const std::string url = server.BaseUrl() + "/cdn/actors/" + actor + "/" + actor + ".png";
      pictures.push_back(url);
      bool done = false;
      AssetCache::Instance().EnqueueOneResAndWait(url, url, [&done](bool) { done = true; });
      EXPECT_TRUE(test::RunUntil(scene, [&] { return done; }));
      EXPECT_TRUE(AssetCache::Instance().HasFile(url));
    }
    for (int id : {11, 12, 13, 21, 22})
      for (bool liked : {true, false}) server.Route("PUT", SwipePath(id, liked), {testserver::Reply::Json("{}")});
    scene.Tick(kFrame); // the deck's first frame
    server.ClearRequests();
  }

  AppData::HomepageItem Item(int id, int picture, const char* gender = "female") {
    AppData::HomepageItem item;
    item.profile_id = id;
    item.title = "Profile " + std::to_string(id);
    item.excerpt = "About " + std::to_string(id);
    item.picture = picture >= 0 ? pictures[static_cast<std::size_t>(picture)] : "";
    item.gender = gender;
    item.is_new = id % 2;
    return item;
  }
  std::vector<AppData::HomepageItem> Three() { return {Item(11, 0), Item(12, 1), Item(13, 2)}; }

  int RefCount(int picture) {
    auto& sprites = AssetCache::Instance().sprites;
    auto it = sprites.find(pictures[static_cast<std::size_t>(picture)]);
    return it == sprites.end() ? 0 : it->second.refCnt;
  }
  AssetCache::SpritePtr Cached(int picture) {
    auto& sprites = AssetCache::Instance().sprites;
    auto it = sprites.find(pictures[static_cast<std::size_t>(picture)]);
    return it == sprites.end() ? nullptr : it->second.sprite;
  }
  // "PUT <path>" of every swipe the server received, once nothing is in flight.
  std::vector<std::string> Swipes() {
    test::RunUntilIdle(scene);
    std::vector<std::string> sent;
    for (const auto& request : server.Requests())
      if (request.path.find("/swipe/") != std::string::npos) sent.push_back(request.method + " " + request.path);
    return sent;
  }

  engine::Object& Card() { return view->GetObject(); }
  engine::ui::RectTransform& CardRect() { return engine::ui::RectTransform::Of(Card()); }
  engine::Input& Pointer() { return engine::Input::For(scene); }
  engine::Object& Banner() { return *view->yesNoBanner.Get(); }
  bool BannerFlag() { return Banner().GetComponent<engine::Animator>()->GetBool("showBanner"); }
  std::string BannerText() { return view->yesNoText->text; }

  // A player's drag of the card sideways by dx, then the fly-out or the return and the wait after it.
  void DragCard(float dx) {
    ASSERT_TRUE(Pointer().DragObject(Card(), {dx, 0}, 4));
    scene.RunFor(0.2);
    ASSERT_FALSE(Pointer().Dragging());
    scene.RunFor(0.3);
  }
  void ExpectCentredAndUpright() {
    EXPECT_EQ(CardRect().pivot, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(CardRect().LocalPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(CardRect().rotation, 0);
  }

  SwipeManager* deck = nullptr;
  Swipeable* view = nullptr;
  std::vector<std::string> pictures;
};

TEST_F(SwipeDeckTest, DecisionLinesTiltBannersAndOutcomes) {
  struct Case {
    float cardX; // where the drag takes the card's centre
    float tilt;
    const char* banner; // the banner's text while the card is there, null: none
    int sent;           // 1 like, -1 dislike, 0 nothing
    engine::Vec3 end;   // the card's local position once it has come to rest
  };
  // The like target lies 200 units further right than the mirror of the dislike one.
  const engine::Vec3 likeTarget{200 + 10 * kCentreX, 0, 0}, dislikeTarget{-10 * kCentreX, 0, 0};
  // clang-format off
  const Case cases[] = {
      {0,              20,                 "Not now",  -1, dislikeTarget},
      {kLeftLine - 1,  20 * 217.0f / 540,  "Not now",  -1, dislikeTarget},
      {kLeftLine,      20 * 216.0f / 540,  nullptr,     0, {0, 0, 0}},
      {kCentreX + 60,  -20 * 60.0f / 540,  nullptr,     0, {0, 0, 0}},
      {kRightLine,     -20 * 216.0f / 540, nullptr,     0, {0, 0, 0}},
      {kRightLine + 1, -20 * 217.0f / 540, "Like her",  1, likeTarget},
      {2 * kCentreX,   -20,                "Like her",  1, likeTarget},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("card at x = " + std::to_string(c.cardX));
    deck->UpdateCardsList({Item(11, 0)}); // one card: after a swipe it stays where the fly-out left it
    server.ClearRequests();
    EXPECT_EQ(view->startPosition, (engine::Vec2{kCentreX, kCentreY}));
    EXPECT_FLOAT_EQ(view->leftBufferPosition, kLeftLine);
    EXPECT_FLOAT_EQ(view->rightBufferPosition, kRightLine);

    // Pressed on the card's centre, the drag begins 11 units to the right (the card keeps that offset from the
    // pointer), then the pointer goes there, up and down as well: only x follows.
    Pointer().PointerDown(kCentreX, kCentreY);
    Pointer().MovePointer(kCentreX + 11, kCentreY);
    Pointer().MovePointer(c.cardX + 11, kCentreY + 300);
    scene.Tick(kFrame);
    Pointer().MovePointer(c.cardX + 11, kCentreY - 200);
    scene.Tick(kFrame);
    EXPECT_FLOAT_EQ(CardRect().WorldPosition().x, c.cardX);
    EXPECT_FLOAT_EQ(CardRect().WorldPosition().y, kCentreY);
    EXPECT_NEAR(CardRect().rotation, c.tilt, 1e-4);
    EXPECT_EQ(Banner().ActiveSelf(), c.banner != nullptr);
    EXPECT_EQ(BannerFlag(), c.banner != nullptr);
    if (c.banner) {
      EXPECT_EQ(BannerText(), c.banner);
      const engine::Color colour = c.sent > 0 ? view->yesColor : view->noColor;
      EXPECT_EQ(view->yesNoText->color, colour);
      EXPECT_EQ(Banner().GetComponent<engine::ui::Image>()->color, colour);
      auto& text = engine::ui::RectTransform::Of(view->yesNoText->GetObject());
      EXPECT_EQ(text.anchoredPosition, c.sent > 0 ? (engine::Vec2{-170, 400}) : (engine::Vec2{200, 400}));
      EXPECT_EQ(text.rotation, c.sent > 0 ? 35 : -35);
    }

    Pointer().PointerUp(c.cardX + 11, kCentreY - 200);
    scene.Tick(kFrame);
    EXPECT_FALSE(Banner().ActiveSelf()); // off for the fly-out as for the return
    scene.RunFor(0.1);
    EXPECT_NE(CardRect().LocalPosition(), c.end); // under way
    scene.RunFor(0.15);
    EXPECT_EQ(CardRect().LocalPosition(), c.end);
    EXPECT_EQ(CardRect().rotation, 0);
    const std::vector<std::string> expected =
        c.sent == 0 ? std::vector<std::string>{} : std::vector<std::string>{"PUT " + SwipePath(11, c.sent > 0)};
    EXPECT_EQ(Swipes(), expected);
    EXPECT_EQ(view->lastCard, c.sent != 0);
  }
}

TEST_F(SwipeDeckTest, ThreeCardsPrefetchReleaseAndRunOut) {
  engine::LogCapture log;
  deck->UpdateCardsList(Three());
  EXPECT_EQ((std::vector<int>{RefCount(0), RefCount(1), RefCount(2)}), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(view->cardImage->loadedSprite, Cached(0));
  EXPECT_EQ(view->nextCardImage->loadedSprite, Cached(1));
  EXPECT_EQ(view->cardTitle->text, "Profile 11");
  EXPECT_EQ(view->cardSubtitle->text, "About 11");
  EXPECT_TRUE(view->newBanner->ActiveSelf());
  EXPECT_EQ(view->nextCardTitle->text, "Profile 12");
  EXPECT_TRUE(view->nextCardIcon->ActiveSelf());
  EXPECT_FALSE(view->rearCard->ActiveSelf());

  DragCard(400); // like card 0: card 2 is fetched, card 0's picture stays held
  EXPECT_TRUE(view->rearCard->ActiveSelf());
  EXPECT_EQ((std::vector<int>{RefCount(0), RefCount(1), RefCount(2)}), (std::vector<int>{1, 1, 1}));
  ASSERT_NE(deck->GetCurrentCard(), nullptr);
  EXPECT_EQ(deck->GetCurrentCard()->profile_id, 12);
  EXPECT_EQ(view->cardTitle->text, "Profile 12");
  EXPECT_FALSE(view->newBanner->ActiveSelf());
  EXPECT_EQ(view->nextCardImage->loadedSprite, Cached(2));
  ExpectCentredAndUpright();

  DragCard(-400); // dislike card 1: its picture goes, card 2 has none behind it
  EXPECT_EQ((std::vector<int>{RefCount(0), RefCount(1), RefCount(2)}), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(Cached(1), nullptr);
  EXPECT_EQ(view->cardImage->loadedSprite, deck->allCards[2].picture);
  EXPECT_EQ(view->nextCardTitle->text, "");
  EXPECT_EQ(view->nextCardImage->loadedSprite, nullptr);
  EXPECT_FALSE(view->nextCardIcon->ActiveSelf());
  EXPECT_FALSE(view->lastCard);

  DragCard(400); // the last card: released, the deck is used up and the view stays off screen
  EXPECT_EQ((std::vector<int>{RefCount(0), RefCount(1), RefCount(2)}), (std::vector<int>{1, 0, 0}));
  EXPECT_TRUE(view->lastCard);
  EXPECT_TRUE(log.Contains("Last Card"));
  EXPECT_EQ(deck->GetCurrentCard(), nullptr);
  EXPECT_EQ(deck->GetCurrentSwipeableCard(), nullptr);
  EXPECT_EQ(CardRect().LocalPosition(), (engine::Vec3{200 + 10 * kCentreX, 0, 0}));

  EXPECT_EQ(Swipes(), (std::vector<std::string>{"PUT " + SwipePath(11, true), "PUT " + SwipePath(12, false),
                                                "PUT " + SwipePath(13, true)}));
  for (const auto& request : server.Requests()) {
    EXPECT_EQ(request.body, "");
    EXPECT_EQ(request.Header("Authorization").rfind("Bearer ", 0), 0u) << request.path;
  }
}

TEST_F(SwipeDeckTest, OneCardDeckSendsOnceAndKeepsItsPicture) {
  deck->UpdateCardsList({Item(11, 0, "male")});
  EXPECT_EQ(view->nextCardImage->loadedSprite, nullptr);
  EXPECT_FALSE(view->nextCardIcon->ActiveSelf());
  DragCard(-500);
  EXPECT_EQ(RefCount(0), 1);
  EXPECT_TRUE(view->lastCard);
  EXPECT_EQ(deck->currentCardIndex, 1);
  EXPECT_EQ(Swipes(), (std::vector<std::string>{"PUT " + SwipePath(11, false)}));

  // A card without a picture shows its gender's placeholder; an empty list leaves the deck as it was.
  deck->UpdateCardsList({Item(21, -1, "male"), Item(22, -1, "female")});
  EXPECT_EQ(view->cardImage->loadedSprite, deck->placeholderMale);
  EXPECT_EQ(view->nextCardImage->loadedSprite, deck->placeholderFemale);
  engine::LogCapture log;
  deck->UpdateCardsList({});
  EXPECT_TRUE(log.Contains("No Cards found to swipe..."));
  EXPECT_TRUE(deck->swipeableCardsCache.empty());
  ASSERT_NE(deck->GetCurrentCard(), nullptr);
  EXPECT_EQ(deck->GetCurrentCard()->profile_id, 21);
  EXPECT_EQ(view->cardTitle->text, "Profile 21");
}

TEST_F(SwipeDeckTest, ButtonSwipesRotateAndUsedUpDeckSendsNothing) {
  deck->UpdateCardsList({Item(11, 0), Item(12, 1)});
  int raised = 0;
  view->OnCardSwiped.Add([&](bool) { ++raised; });

  deck->OnLikeClickEvent(false);
  EXPECT_TRUE(Banner().ActiveSelf()); // at once
  EXPECT_EQ(BannerText(), "Not now");
  EXPECT_EQ(CardRect().pivot, (engine::Vec2{-3, 0}));
  EXPECT_EQ(CardRect().WorldRect().x, 540 - 430); // the pivot moves, the card does not
  scene.RunFor(0.5 + kFrame);
  EXPECT_NEAR(CardRect().rotation, 50, 1e-4);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(Banner().ActiveSelf()); // the wait before the next card has begun
  scene.RunFor(0.2 + kFrame);
  EXPECT_EQ(raised, 1);
  ExpectCentredAndUpright();
  EXPECT_EQ(deck->GetCurrentCard()->profile_id, 12);

  deck->OnLikeClickEvent(true); // the last card
  EXPECT_EQ(BannerText(), "Like her");
  scene.RunFor(1);
  EXPECT_EQ(raised, 2);
  EXPECT_TRUE(view->lastCard);
  EXPECT_NEAR(CardRect().rotation, -50, 1e-4); // not reset
  EXPECT_EQ(Swipes(), (std::vector<std::string>{"PUT " + SwipePath(11, false), "PUT " + SwipePath(12, true)}));

  // Used up: the card still swings and shows the banner, and nothing is raised or sent.
  server.ClearRequests();
  deck->OnLikeClickEvent(false);
  EXPECT_TRUE(Banner().ActiveSelf());
  EXPECT_EQ(BannerText(), "Not now");
  scene.RunFor(1);
  EXPECT_NEAR(CardRect().rotation, 50, 1e-4);
  EXPECT_EQ(CardRect().pivot, (engine::Vec2{-3, 0}));
  EXPECT_EQ(raised, 2);
  EXPECT_TRUE(Swipes().empty());
}

TEST_F(SwipeDeckTest, RebuildDuringASwipeRaisesNothingForTheNewDeck) {
  struct Case {
    const char* name;
    bool button;
    double rebuildAfter; // seconds into the swipe
  };
  const Case cases[] = {{"early in the fly-out", false, 0.05},
                        {"late in the fly-out", false, 0.15},
                        {"rotation", true, 0.3},
                        {"wait after the rotation", true, 0.6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    deck->UpdateCardsList(Three());
    scene.RunFor(0.5);
    server.ClearRequests();
    if (c.button) {
      deck->OnLikeClickEvent(true);
    } else {
      ASSERT_TRUE(Pointer().DragObject(Card(), {400, 0}, 4));
      test::RunUntil(scene, [&] { return !Pointer().Dragging(); });
    }
    scene.RunFor(c.rebuildAfter);
    deck->UpdateCardsList({Item(21, -1), Item(22, -1)});
    scene.RunFor(1);
    EXPECT_TRUE(Swipes().empty());
    ASSERT_NE(deck->GetCurrentCard(), nullptr);
    EXPECT_EQ(deck->GetCurrentCard()->profile_id, 21);
    EXPECT_EQ(view->cardTitle->text, "Profile 21");
    ExpectCentredAndUpright();
    EXPECT_FALSE(Banner().ActiveSelf());
  }
}

TEST_F(SwipeDeckTest, SwipeRepliesApplyAndAskForTheOutOfProfilesPopup) {
  scene.CreateObject("HomePageCanvas").AddComponent<HomePageCanvas>();
  scene.CreateObject("MessageScreen").AddComponent<MessageScreen>();
  AppData::Payload& cached = *Data().appData;
  cached.screens.profile.data.counters.assign(3, AppData::Counter{});
  int counterEvents = 0;
  const engine::ListenerId listener = ActionEvents::OnProfileCountersUpdated.Add([&] { ++counterEvents; });
  server.Route("PUT", SwipePath(11, true), {testserver::Reply::Json(kAccepted)});
  server.Route("PUT", SwipePath(12, true), {testserver::Reply::Json(kLocked)});

  engine::LogCapture log;
  deck->UpdateCardsList({Item(11, 0), Item(12, 1)});
  deck->OnLikeClickEvent(true);
  test::RunUntil(scene, [&] { return counterEvents > 0; });
  test::RunUntilIdle(scene);
  EXPECT_EQ(Data().User->HardCurrency, 40);
  EXPECT_EQ(cached.screens.profile.data.counters[1].value, 21);
  EXPECT_EQ(cached.screens.messages.items.matches.size(), 1u);
  EXPECT_EQ(counterEvents, 1);
  EXPECT_FALSE(log.Contains("the deck has run out"));

  deck->OnLikeClickEvent(true);
  test::RunUntil(scene, [&] { return log.Contains("out-of-profiles pop-up"); });
  EXPECT_TRUE(log.Contains("SwipeManager: the deck has run out"));
  EXPECT_EQ(cached.screens.homepage.locked.message, "Come back later");
  EXPECT_EQ(counterEvents, 2);
  EXPECT_TRUE(Reports().empty());
  ActionEvents::OnProfileCountersUpdated.Remove(listener);
}

TEST_F(SwipeDeckTest, AReplyHandlerFailureIsReportedAndNotSentAgain) {
  scene.CreateObject("MessageScreen").AddComponent<MessageScreen>();
  server.Route("PUT", SwipePath(11, true), {testserver::Reply::Json(kAccepted)});
  // The messages tab fails while the reply is applied.
  auto previous = engine::Log::SetSink(nullptr);
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
    if (line.find("MessageScreen: the screen is refreshed") != std::string_view::npos)
      throw std::runtime_error("messages tab broken");
    if (previous) previous(level, line);
  });
  deck->UpdateCardsList({Item(11, 0), Item(12, 1)});
  deck->OnLikeClickEvent(true);
  scene.RunFor(1);
  const std::vector<std::string> swipes = Swipes();
  engine::Log::SetSink(previous);
  EXPECT_EQ(swipes, (std::vector<std::string>{"PUT " + SwipePath(11, true)}));
  EXPECT_EQ(Data().User->HardCurrency, 40); // applied up to the failure
  const std::vector<std::string> reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("SwipeManager:OnSwipeReply"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("messages tab broken"), std::string::npos) << reports[0];
  EXPECT_EQ(reports[0].find("Scripting error"), std::string::npos) << reports[0];
}

TEST_F(SwipeDeckTest, HintShowsOnceAfterIdlingAndOnRequest) {
  engine::Object& hint = *deck->animationGroup.Get();
  deck->UpdateCardsList(Three());
  const double started = deck->lastSwipeTime;

  // A press at 10 s starts the wait again.
  scene.RunFor(10 - (scene.Time() - started));
  Pointer().PointerDown(100, 100);
  scene.Tick(kFrame);
  Pointer().PointerUp(100, 100);
  scene.Tick(kFrame);
  scene.RunFor(24.8);
  EXPECT_FALSE(hint.ActiveSelf());
  EXPECT_FALSE(deck->isAnimating);
  scene.RunFor(0.3);
  EXPECT_TRUE(hint.ActiveSelf());
  EXPECT_TRUE(deck->isAnimating);
  EXPECT_TRUE(deck->_tutorialWasAlreadySeen);

  // The bars sweep after half a second, the hand pulses.
  EXPECT_EQ(deck->rightSlider->value(), 0);
  scene.RunFor(0.5 + deck->slidingTime / 2);
  EXPECT_GT(deck->rightSlider->value(), 0.1f);
  EXPECT_GT(deck->leftSlider->value(), 0.1f);
  EXPECT_LT(engine::ui::RectTransform::Of(*deck->tapIcon.Get()).localScale.x, 1);

  Pointer().PointerDown(100, 100);
  scene.Tick(kFrame);
  EXPECT_FALSE(hint.ActiveSelf());
  Pointer().PointerUp(100, 100);
  scene.RunFor(60);
  EXPECT_FALSE(hint.ActiveSelf()); // once per deck object

  deck->ShowTutorial();
  EXPECT_TRUE(hint.ActiveSelf());
  scene.RunFor(30);
  EXPECT_TRUE(hint.ActiveSelf());
}

} // namespace
