/*
 * Checks GameManager and the player data and events around it, without real screens or a server.
 * The fixture creates the root object in a scene, the tests move time on by ticking frames, and a
 * recorder lists the requested screens as text in the order they came. The action queue and the
 * events are static and outlive a single test, so the fixture clears the ones it uses. Tests that
 * need a prepared device, or no root object at all, set up their own app or do without one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <stdexcept>

#include "core/ActionEvents.h"
#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "support/RecordedScreens.h"
#include "support/TempDir.h"

using namespace fk;

namespace {

// Spends `amount` from a player record holding these balances.
void SpendFrom(GameData& data, int bonus, int soft, int amount) {
  // Loads a fresh record each time, so the balances of an earlier call are replaced. The total
  // spent is kept apart from the record and goes on growing.
  Base::User user;
  user.soft_currency = soft;
  user.soft_currency_bonus = bonus;
  data.UpdateUserStats(&user);
  data.SpendCurrency(amount);
}

BaseRootObject WithCodes(std::vector<std::string> codes) {
  BaseRootObject reply;
  // The message differs from the code, so a dialog that showed messages instead of codes would be
  // noticed.
  for (auto& c : codes) reply.errors.messages.push_back({c, "message of " + c});
  return reply;
}

class GameManagerTest : public ::testing::Test {
protected:
  GameManagerTest() : app(engine::AppSettings{"fenkaria-test", dir.Path(), {}}) {
    // Cleared before the root exists, because its first frame would run any action left over from
    // another test.
    GameManager::ExecuteOnMainThread.clear();
    scene.CreateObject("GameManager").AddComponent<GameManager>();
  }
  // Listeners and actions in these tests capture local variables by reference. Left in place, they
  // would use variables that no longer exist as soon as another test raises the event or runs the
  // queue.
  ~GameManagerTest() override {
    GameManager::ExecuteOnMainThread.clear();
    ActionEvents::OnCurrencyAmountUpdated.Clear();
    ActionEvents::OnLogoutPlayer.Clear();
  }
  GameManager& Root() { return *GameManager::Instance(); }

  // The order counts: the app needs the folder's path, and the scene, declared last, is destroyed
  // first, while the recorder and the app still exist.
  test::TempDir dir;
  engine::App app;
  test::RecordedScreens screens;
  engine::Scene scene;
};

} // namespace

TEST_F(GameManagerTest, CreationClaimsTheInstanceAndAFirstFrameShowsTheSplash) {
  GameManager& root = Root();
  EXPECT_TRUE(root.GetObject().Persistent());
  EXPECT_NE(root.gameData, nullptr);
  EXPECT_NE(root.localSaveGame, nullptr);
  EXPECT_EQ(scene.TargetFrameRate(), 60);
  // Creation alone asks for no screen; the splash comes with the first frame.
  EXPECT_TRUE(screens.calls.empty());

  scene.Tick(1.0 / 60);
  EXPECT_EQ(screens.Take(), std::vector<std::string>{"splash pushed"});
  scene.RunFrames(3);
  EXPECT_TRUE(screens.calls.empty()); // asked once, not every frame
}

TEST_F(GameManagerTest, ASecondRootDestroysItselfAtOnce) {
  GameManager& first = Root();
  engine::Object& second = scene.CreateObject("GameManager");
  second.AddComponent<GameManager>();
  // Checked without a tick in between: the second object is already dead when AddComponent
  // returns, and the first one remains the instance.
  EXPECT_FALSE(second.IsAlive());
  EXPECT_EQ(GameManager::Instance(), &first);
  scene.UnloadScene(); // the root survives scene loads
  EXPECT_EQ(GameManager::Instance(), &first);
}

// Both the model and the screen ratio have to fit. 2160 by 1000 is accepted for an iPhone but not
// for the Pixel, and the same iPhone model fails at 2.3, so the ratio has an upper limit too.
TEST(GameManagerCreation, SafeAreaFollowsTheNotchTest) {
  struct Case {
    const char* model;
    int width, height;
    int expected;
  } cases[] = {
      {"iPhone12,1", 2160, 1000, 1}, // ratio 2.16
      {"iPhone12,1", 2100, 1000, 1}, // 2.1 inclusive
      {"iPhone12,1", 2300, 1000, 0}, {"Pixel 7", 2160, 1000, 0}, {"iPhone8,1", 750, 1334, 0},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    // The device is filled in before the app and the root are created, because the result is read
    // right after creation without any frame. The fixture creates its root too early for this.
    auto device = std::make_unique<engine::HeadlessDevice>();
    device->model = c.model;
    device->screenWidth = c.width;
    device->screenHeight = c.height;
    engine::App app(engine::AppSettings{"fenkaria-test", dir.Path(), {}}, std::move(device));
    engine::Scene scene;
    scene.CreateObject("GameManager").AddComponent<GameManager>();
    EXPECT_EQ(app.safeAreaSimulatedDevice, c.expected) << c.model << " " << c.width << "x" << c.height;
  }
}

// The first action adds another one while the queue is being worked off. It runs in the same frame
// but behind the action that was already waiting, so the order is a, b, c.
TEST_F(GameManagerTest, QueueDrainsInOrderIncludingActionsQueuedDuringTheDrain) {
  std::vector<std::string> ran;
  GameManager::ExecuteOnMainThread.push_back([&] {
    ran.push_back("a");
    GameManager::ExecuteOnMainThread.push_back([&] { ran.push_back("c"); });
  });
  GameManager::ExecuteOnMainThread.push_back([&] { ran.push_back("b"); });
  scene.Tick(1.0 / 60);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(GameManager::ExecuteOnMainThread.empty());
}

// The exception ends the drain for this frame and is logged instead of leaving Tick. The failing
// action must also be taken off the queue, or it would throw again in the next frame and "b" would
// never run.
TEST_F(GameManagerTest, AThrowingActionLeavesTheRestForTheNextFrame) {
  std::vector<std::string> ran;
  GameManager::ExecuteOnMainThread.push_back([&] { ran.push_back("a"); });
  GameManager::ExecuteOnMainThread.push_back([] { throw std::runtime_error("loader failed"); });
  GameManager::ExecuteOnMainThread.push_back([&] { ran.push_back("b"); });
  // Has to exist before the tick whose log output it collects.
  engine::LogCapture log;
  scene.Tick(1.0 / 60);
  EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(log.Contains("loader failed"));
  scene.Tick(1.0 / 60);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
}

// HasErrors goes by the number of entries, so one with an empty code counts too. HasError needs
// the exact code: the beginning of a longer code does not match, nor does another case.
TEST(GameManagerResponses, HasErrorsAndHasError) {
  struct Case {
    std::vector<std::string> codes;
    std::string code;
    bool hasErrors, hasError;
  } cases[] = {
      {{}, "A", false, false},
      {{""}, "", true, true},
      {{"A", "B"}, "B", true, true},
      {{"A", "B"}, "b", true, false}, // ordinal, case-sensitive
      {{"ERROR_HARD_CURRENCY_PURCHASE_FAILED"}, "ERROR_HARD_CURRENCY", true, false},
  };
  for (const auto& c : cases) {
    auto reply = WithCodes(c.codes);
    EXPECT_EQ(GameManager::Response_HasErrors(reply), c.hasErrors) << c.code;
    EXPECT_EQ(GameManager::Response_HasError(reply, c.code), c.hasError) << c.code;
  }
}

// A line break is added only when there is already some text. After "A", an empty code adds just a
// break and "B" adds a break and itself, giving a blank line between them; an empty code at the
// start leaves no trace.
TEST_F(GameManagerTest, ShowErrorsListsTheCodesLineByLine) {
  struct Case {
    std::vector<std::string> codes;
    std::string header;
    std::string expected;
  } cases[] = {
      {{"A", "", "B"}, "", "A\n\nB"},
      {{"", "A"}, "", "A"},
      {{"ONLY"}, "", "ONLY"},
      {{"A", "B"}, "while starting the chapter", "A\nB"}, // the header shows only in developer mode
  };
  for (const auto& c : cases) {
    Root().Response_ShowErrors(c.header, WithCodes(c.codes), false);
    // The loading panel goes first; the dialog has its no button and the default captions.
    EXPECT_EQ(screens.Take(), (std::vector<std::string>{"loading hidden", "dialog \"ALERT_ERRORS_TITLE\" \"" +
                                                                              c.expected + "\" with no [-|-]"}));
    screens.Answer(1);
  }
}

TEST_F(GameManagerTest, ShowErrorsReturnsHomeOnEitherButtonOnlyWhenAsked) {
  // Both buttons have to lead home, so the player can't stay on the failed screen by choosing the
  // other one.
  for (int button : {1, 0}) {
    Root().Response_ShowErrors("", WithCodes({"E"}), true);
    // Drops the entries made by showing the dialog, so what is recorded next comes from the answer
    // alone.
    screens.Take();
    screens.Answer(button);
    EXPECT_EQ(screens.Take(), std::vector<std::string>{"home"}) << button;
  }
  Root().Response_ShowErrors("", WithCodes({"E"}), false);
  screens.Take();
  screens.Answer(0);
  EXPECT_TRUE(screens.calls.empty());
}

// Record and token are handled separately: a blank token updates the balances but keeps the old
// token, and a null record changes the token but keeps the profile.
TEST_F(GameManagerTest, RefreshUserDataKeepsOrReplacesTheToken) {
  int currencyEvents = 0;
  ActionEvents::OnCurrencyAmountUpdated.Add([&] { ++currencyEvents; });
  GameData& data = *Root().gameData;
  Base::User user;
  user.id = 7;
  user.hard_currency = 40;
  Root().RefreshUserData(&user, "first");
  auto header = data.BuildAuthDict(false);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->at("Authorization"), "Bearer first");
  // Compares the pointers, not the contents: a second call must return the very same map.
  EXPECT_EQ(data.BuildAuthDict(false), header); // the same map until a forced rebuild

  for (const char* blank : {"", "   ", "\t\n"}) {
    user.hard_currency = 41;
    Root().RefreshUserData(&user, blank);
    EXPECT_EQ(data.User->AuthToken, "first");
    EXPECT_EQ(data.BuildAuthDict(false), header);
  }
  EXPECT_EQ(data.User->HardCurrency, 41);

  Root().RefreshUserData(nullptr, "second");
  auto rebuilt = data.BuildAuthDict(false);
  // A new token makes a new map and does not change the old one in place, since a running request
  // may still hold that.
  EXPECT_NE(rebuilt, header);
  EXPECT_EQ(rebuilt->at("Authorization"), "Bearer second");
  EXPECT_EQ(header->at("Authorization"), "Bearer first"); // a request holding the old map keeps it intact
  EXPECT_EQ(data.User->UserID, 7);
  // One event from the first refresh, three from the blank tokens and one from the refresh without
  // a record.
  EXPECT_EQ(currencyEvents, 5);
}

// Without a profile there is nowhere to keep a token, so it is dropped and no profile is created
// for it.
TEST_F(GameManagerTest, ATokenBeforeAnyUserRecordIsIgnored) {
  engine::LogCapture log;
  Root().RefreshUserData(nullptr, "token");
  EXPECT_FALSE(Root().gameData->User.has_value());
  EXPECT_FALSE(Root().gameData->IsAuthTokenOK());
  EXPECT_FALSE(log.Contains("token\n")); // the token itself is never logged
}

TEST_F(GameManagerTest, BuildAuthDictWithoutAUserRestartsTheLogin) {
  // Gets the ordinary first splash out of the way, so that only the effects of the failed call are
  // recorded below.
  scene.Tick(1.0 / 60);
  screens.Take();
  // Writes into the same list as the screens, which makes the order of the event and the screen
  // calls testable.
  ActionEvents::OnLogoutPlayer.Add([&] { screens.calls.push_back("logout"); });
  EXPECT_EQ(Root().gameData->BuildAuthDict(false), nullptr);
  // The earlier boot's steps go before anyone hears of the logout; then the splash is the only screen.
  EXPECT_EQ(screens.Take(), (std::vector<std::string>{"boot steps cancelled", "logout", "splash only"}));
}

TEST(GameDataUser, UpdateUserStatsCopiesTheRecord) {
  test::TempDir dir; // the player data counts the start in the preferences
  engine::App app(engine::AppSettings{"fenkaria-test", dir.Path(), {}});
  GameData data;
  // A null record leaves the profile unset instead of creating an empty one.
  data.UpdateUserStats(nullptr);
  EXPECT_FALSE(data.User.has_value());

  Base::User u;
  u.id = 3;
  u.udid = "device";
  u.username = "Ana";
  u.email_enabled = 1;
  u.notifications_enabled = 0;
  u.app_rated = 2; // only 1 is true
  u.gdpr_enabled = 1;
  u.soft_currency = 10;
  u.soft_currency_bonus = 2;
  u.hard_currency = 30;
  u.cash_currency = 4;
  u.language_id = 5;
  u.share_code = "XYZ";
  // The first number is the current experience, the second the amount for the next level.
  u.experience = {11, 20};
  u.level = 6;
  data.UpdateUserStats(&u);
  const UserProfile& p = *data.User;
  EXPECT_EQ(p.UserID, 3);
  EXPECT_EQ(p.UDID, "device");
  EXPECT_EQ(p.Username, "Ana");
  EXPECT_TRUE(p.IsEmailEnabled);
  EXPECT_FALSE(p.IsNotificationsEnabled);
  EXPECT_FALSE(p.IsAppRated);
  EXPECT_TRUE(p.isGDPREnabled);
  EXPECT_EQ(p.SoftCurrency, 10);
  EXPECT_EQ(p.SoftCurrencyBonus, 2);
  EXPECT_EQ(data.HardUserCurrency(), 30);
  EXPECT_EQ(p.CashCurrency, 4);
  EXPECT_EQ(p.LanguageID, 5);
  EXPECT_EQ(p.ShareCode, "XYZ");
  EXPECT_EQ(p.experienceCurrent, 11);
  EXPECT_EQ(p.experienceNextLevel, 20);
  EXPECT_EQ(p.experienceLevel, 6);
  EXPECT_FALSE(p.AuthToken.has_value()); // the token comes from sign-in only
}

// One active entry in any offer is enough, be it a gift or a video reward. The fourth row has its
// only active gift in the second offer, so the search must go beyond the first.
TEST_F(GameManagerTest, ShouldShowBadgeLooksForAnyActiveGiftOrVideoReward) {
  EXPECT_FALSE(Root().ShouldShowBadge()); // nothing cached before sign-in
  using namespace AppData;
  auto item = [](std::vector<bool> gifts, std::vector<bool> videos) {
    OffersItem i;
    for (bool active : gifts) i.gifts.emplace_back().is_active = active;
    for (bool active : videos) i.videoRewards.emplace_back().is_active = active;
    return i;
  };
  struct Case {
    std::vector<OffersItem> items;
    bool expected;
  } cases[] = {
      {{}, false},
      {{item({}, {}), item({}, {})}, false},
      {{item({false}, {false})}, false},
      {{item({}, {}), item({true}, {})}, true},
      {{item({false}, {true})}, true},
  };
  for (const auto& c : cases) {
    RootObject reply;
    reply.payload.screens.offers.items = c.items;
    Root().gameData->CacheAppData(&reply);
    EXPECT_EQ(Root().ShouldShowBadge(), c.expected);
  }
}

// The bonus is used up before the soft balance is touched. With 10 bonus and 100 soft, spending 30
// takes the 10 and then 20 more, which leaves 0 and 80. The total counts the full 30 from either
// source and adds up over the rows.
TEST_F(GameManagerTest, SpendCurrencyTakesTheBonusFirstAndCountsTheTotal) {
  struct Case {
    int bonus, soft, amount;
    int expectedBonus, expectedSoft;
  } cases[] = {
      {10, 100, 30, 0, 80},
      {50, 100, 30, 20, 100},
      {30, 100, 30, 0, 100},
  };
  GameData& data = *Root().gameData;
  int total = 0;
  for (const auto& c : cases) {
    SpendFrom(data, c.bonus, c.soft, c.amount);
    total += c.amount;
    EXPECT_EQ(data.User->SoftCurrencyBonus, c.expectedBonus);
    EXPECT_EQ(data.User->SoftCurrency, c.expectedSoft);
    EXPECT_EQ(data.TotalCurrencySpent(), total);
  }
  app.FlushPrefs(); // the frame's end
  // A second reader opened on the same path sees only what was really written, not the values the
  // app holds in memory.
  engine::Prefs reopened(app.DataDir() / "prefs");
  EXPECT_EQ(reopened.GetInt("_user_total_spent"), total);
}

// Balances and amounts come from the server: sums that do not fit an int saturate instead of overflowing (the
// sanitizers would stop at the overflow).
TEST_F(GameManagerTest, SpendCurrencySaturatesAtTheLimitsOfAnInt) {
  // In the second row the rest to pay is 2147483647 + 5, and the balance goes to the bottom limit.
  // Limiting that rest to an int first would give -2147483647, one above the expected value, so
  // only the final balance may be limited.
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Case {
    int bonus, soft, amount;
    int expectedBonus, expectedSoft;
  } cases[] = {
      {0, kMin, 10, 0, kMin},  // a balance at the bottom stays there
      {-5, 0, kMax, 0, kMin},  // amount - bonus is past the top, the balance past the bottom
      {kMax, 0, -10, kMax, 0}, // the bonus covers a negative amount: past the top
  };
  GameData& data = *Root().gameData;
  for (const auto& c : cases) {
    SpendFrom(data, c.bonus, c.soft, c.amount);
    EXPECT_EQ(data.User->SoftCurrencyBonus, c.expectedBonus) << c.bonus << " " << c.soft << " " << c.amount;
    EXPECT_EQ(data.User->SoftCurrency, c.expectedSoft) << c.bonus << " " << c.soft << " " << c.amount;
  }
  // Starts one below the limit, so adding any more than 1 has to stop at the limit and not wrap to
  // a negative total.
  engine::App::Get().GetPrefs().SetInt("_user_total_spent", kMax - 1);
  data.SpendCurrency(kMax);
  EXPECT_EQ(data.TotalCurrencySpent(), kMax);
}

TEST(ActionEventsTest, EveryRaiseReachesItsOwnEvent) {
  struct Case {
    // A reference, so the table works on the real static events and not on copies.
    engine::Event<>& event;
    void (*raise)();
  } cases[] = {
      {ActionEvents::OnLoginPlayer, ActionEvents::LoginPlayer},
      {ActionEvents::OnLogoutPlayer, ActionEvents::LogoutPlayer},
      {ActionEvents::OnLanguageChanged, ActionEvents::LanguageChanged},
      {ActionEvents::OnUserDeleted, ActionEvents::DeleteUser},
      {ActionEvents::OnCurrencyAmountUpdated, ActionEvents::CurrencyAmountUpdated},
      {ActionEvents::OnGameLoadedCompletely, ActionEvents::GameLoadedCompletely},
      {ActionEvents::OnProfileCountersUpdated, ActionEvents::ProfileCountersUpdated},
  };
  for (auto& c : cases) c.raise(); // nobody listens: nothing happens
  std::vector<int> counts(std::size(cases));
  std::vector<engine::ListenerId> ids;
  // The index is captured by value because the loop variable is gone when the listener runs.
  for (std::size_t i = 0; i < std::size(cases); ++i) ids.push_back(cases[i].event.Add([&counts, i] { ++counts[i]; }));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    cases[i].raise();
    EXPECT_EQ(counts[i], 1) << i;
  }
  // Checked again after all raises: a raise that also reached another event would have left a
  // count above 1.
  EXPECT_EQ(counts, std::vector<int>(std::size(cases), 1));
  // The listeners refer to the local counters, so they have to be removed before the test returns.
  for (std::size_t i = 0; i < std::size(cases); ++i) cases[i].event.Remove(ids[i]);
}

// With 5 passed in, the result is 0 and the callback is not run, so callers can't count on a
// second attempt from here.
TEST(GameManagerResponses, ErrorRetryNeverRetries) {
  bool ran = false;
  EXPECT_EQ(GameManager::Response_ErrorRetry(5, [&] { ran = true; }), 0);
  EXPECT_FALSE(ran);
}
