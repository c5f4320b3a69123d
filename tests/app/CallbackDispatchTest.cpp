// The server callbacks in the program's start scene against the test server: each reply's commands dispatched by
// the callback queue, one table over the kinds and one over the navigation targets, the queue's order, the payload
// refresh, the pop-ups' deferral during the boot and their ways of closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/StartScene.h"
#include "callbacks/CallbackScreen.h"
#include "callbacks/CallbackScreenCalls.h"
#include "callbacks/CallbacksPopupScreen.h"
#include "core/ActionEvents.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "economy/OffersModalCanvas.h"
#include "economy/StoreScreen.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "onboarding/SplashCanvas.h"
#include "onboarding/StartupScreen.h"
#include "player/ChapterTitleCanvas.h"
#include "player/ChapterTitleScreen.h"
#include "player/ChatPlayScreen.h"
#include "player/GamePlayCanvas.h"
#include "player/GameSheetListScreen.h"
#include "services/AnalyticsManager.h"
#include "services/ServiceCalls.h"
#include "social/CommunityScreen.h"
#include "social/EventsPageCanvas.h"
#include "social/HomePageCanvas.h"
#include "social/MessageScreen.h"
#include "social/ProfileScreen.h"
#include "social/SwipeManager.h"
#include "story/StoryScreens.h"
#include "support/Pump.h"
#include "support/Reports.h"
#include "support/SampleContent.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"
#include "ui/BackStackManager.h"
#include "ui/BottomBarMenu.h"

using namespace fk;

namespace {

// Both the route prefix on the test server and the path of the sample files, so a sample reply
// sits in the content folder under the path it is served at: auth/join is answered from
// auth/join.json.
const std::string kApi = "/fenkaria/native/";

// The sample sign-in reply with the callbacks it carries replaced.
std::string JoinWithCallbacks(const std::string& callbacks, const std::string& server) {
  // The new list takes the place of everything from the "callbacks" key up to, but not including,
  // the "payload" key. Both markers must therefore stand in the sample with exactly this spacing
  // and in this order; a key placed between them would be cut out too. The cut also takes the
  // comma between the two, which is why one is put back after the new list.
  std::string join = test::ContentFile(kApi + "auth/join.json");
  const std::size_t from = join.find("\"callbacks\": [");
  const std::size_t to = join.find("\"payload\": {", from);
  join.replace(from, to - from, "\"callbacks\": " + callbacks + ",\n  ");
  // The server's own address goes in last, so links inside the given callbacks are adapted
  // together with those of the sample.
  return test::WithServer(join, server);
}

// Boots the whole start scene up to the home page in its constructor, then lets a test send
// replies and look at what they left: recorded calls, screen stack, modals, pop-ups and the
// callback queue. A test starts with the game loaded and the boot's recorded calls dropped. Much
// of the state is in singletons and static events that outlive the fixture, hence the clean-up at
// both ends.
class CallbackDispatchTest : public ::testing::Test {
protected:
  // The callbacks given here arrive with the sign-in reply, so they are dispatched during the
  // boot, before the test body runs. The default is an empty list, which leaves no pop-up open and
  // nothing waiting when the test starts.
  explicit CallbackDispatchTest(const std::string& signInCallbacks = "[]")
      : app(engine::AppSettings{"fenkaria-test", dir.Path(), FK_PACKAGE_DIR}), server(FK_TESTSERVER_CONTENT) {
    server.Start();
    server.Route("POST", kApi + "auth/join",
                 {testserver::Reply::Json(JoinWithCallbacks(signInCallbacks, server.BaseUrl()))});
    Config::SetServerUrl(server.BaseUrl());
    // The list of main-thread actions is static and could still hold work from an earlier test,
    // bound to a scene that is gone. It is emptied before the new scene exists.
    GameManager::ExecuteOnMainThread.clear();
    // Listening starts before the scene is composed, so the load event of the boot cannot slip
    // past; the wait below depends on this counter.
    loaded = ActionEvents::OnGameLoadedCompletely.Add([this] { ++gameLoaded; });
    ComposeStartScene(scene);
    // An EXPECT, because googletest's fatal ASSERT macros return from the function and do not
    // compile in a constructor.
    EXPECT_TRUE(test::RunUntil(scene, [this] { return gameLoaded > 0; }));
    test::RunUntilIdle(scene);
    scene.RunFor(0.5);
    // The cached configuration comes from the sign-in reply, so it can be changed only now that
    // the boot is over.
    GameManager::Instance()->gameData->appData->config.fallback.api.clear();
    // The boot makes calls of its own, such as the start-up of the platform services. Dropping
    // them here lets a test compare the full lists with just what its own replies caused.
    CallbackScreenCalls::Instance().Clear();
    ServiceCalls::Instance().Clear();
  }
  // Work still pending is finished first, while scene and server are both alive. The listener
  // captures this fixture, so it has to leave the static event before the object is gone; the
  // members themselves are destroyed only after this body.
  ~CallbackDispatchTest() override {
    test::RunUntilIdle(scene);
    ActionEvents::OnGameLoadedCompletely.Remove(loaded);
    ActionEvents::OnCurrencyAmountUpdated.Clear();
    GameManager::ExecuteOnMainThread.clear();
    Config::SetServerUrl("");
  }

  // A reply carrying `callbacks` (a JSON list), through the request pipeline as any reply.
  void Reply(const std::string& callbacks) {
    // A fresh path per call (probe/1, probe/2 and so on) gives each reply its own route, so a
    // request cannot be answered with an earlier call's list.
    const std::string path = kApi + "probe/" + std::to_string(++replies_);
    server.Route("GET", path, {testserver::Reply::Json(R"({"status":"OK","callbacks":)" + callbacks + "}")});
    CSRequestHelper request;
    request.Uri = server.BaseUrl() + path;
    request.Method = "GET";
    // The handler is empty on purpose: the callbacks are picked up by the request pipeline, not by
    // the caller. An empty list is useful as well, since any reply makes a free queue take one
    // waiting entry.
    ClientServerManager::SendServerCall<BaseRootObject>(std::move(request), [](const BaseRootObject&, int) {});
    test::RunUntilIdle(scene);
    // Half a second of scene time after the traffic has settled, so that what the entries opened
    // or pushed is in place when the test looks at it.
    scene.RunFor(0.5);
  }
  // One object keeps both the screen stack and the callback queue with its hold flag, so the tests
  // use this accessor for navigation as well as for the queue.
  BackStackManager& Queue() { return BackStackManager::Instance(); }
  const std::vector<std::string>& ScreenCalls() { return CallbackScreenCalls::Instance().All(); }
  // Writes a call as service.name, with the argument in parentheses when there is one:
  // "MediationManager.ShowInterstitial", but
  // "LocalNotificationsManager.UnscheduleNotification(n1)".
  std::vector<std::string> Services() {
    std::vector<std::string> names;
    for (const ServiceCall& call : ServiceCalls::Instance().All())
      names.push_back(call.service + "." + call.name + (call.argument.empty() ? "" : "(" + call.argument + ")"));
    return names;
  }
  // Names run from the bottom of the stack to its top, so a screen pushed over the home page comes
  // second. Modals are not part of this list.
  std::vector<std::string> Stack() {
    std::vector<std::string> names;
    for (const CustomCanvasSceneObject* screen : Queue().Screens()) names.push_back(screen->GetObject().Name());
    return names;
  }
  // Looks at the top screen alone. A modal that belongs to a screen further down does not show
  // here, and an empty stack gives an empty list. Slots that no longer hold a live modal are
  // skipped.
  std::vector<std::string> Modals() {
    std::vector<std::string> names;
    if (CustomCanvasSceneObject* top = Queue().PeekScene())
      for (const auto& modal : top->arrModalScreens)
        if (modal) names.push_back(modal->GetObject().Name());
    return names;
  }
  // The live callback pop-ups of the scene, oldest first.
  std::vector<CallbackScreen*> Popups() {
    // Only direct children of the canvas that carry a callback screen and have been pushed count;
    // one that merely sits in the scene does not. Child order gives the age, so back() is the
    // newest. The pointers are good only until their pop-up is closed and destroyed, which is why
    // tests ask again after closing one.
    std::vector<CallbackScreen*> popups;
    engine::Object* canvas = scene.Find("/Canvas");
    for (std::size_t i = 0; canvas && i < canvas->ChildCount(); ++i)
      if (auto* popup = canvas->Child(i)->GetComponent<CallbackScreen>(); popup && popup->Pushed())
        popups.push_back(popup);
    return popups;
  }
  // A tab counts as highlighted when its image shows the selected sprite of the same index. The
  // first match wins; -1 means no bar or no highlighted tab.
  int HighlightedTab() {
    BottomBarMenu* bar = BottomBarMenu::Instance();
    for (std::size_t i = 0; bar && i < bar->buttonImages.size(); ++i)
      if (bar->buttonImages[i] && bar->buttonImages[i]->sprite == bar->selectedSprites[i]) return static_cast<int>(i);
    return -1;
  }

  // Declaration order matters: the app is built from the directory's path, so the directory comes
  // first. Destruction runs the other way, so the scene goes while the server, the app and the
  // directory still exist.
  test::TempDir dir;
  engine::App app;
  testserver::TestServer server;
  engine::Scene scene;
  int gameLoaded = 0;
  engine::ListenerId loaded = 0;
  int replies_ = 0;
};

// A probe behind the entry under test: it runs at once when the entry takes the next.
const std::string kProbe = R"({"type":"probe","data":{"ui":"after"}})";
// Lists run from their end, so the probe, although written first, is taken after the entry. Its
// log line "callback: probe after" therefore shows that the entry let the queue go on.
std::string WithProbe(const std::string& entry) { return "[" + kProbe + "," + entry + "]"; }

} // namespace

TEST_F(CallbackDispatchTest, EachKindHasItsEffectAndItsQueueOutcome) {
  // Hold sets the hold flag and keeps the probe waiting until the pop-up closes. Next lets the
  // probe run within the same reply. Stop leaves the flag off but still keeps the probe waiting,
  // until another reply arrives. The checks below tell them apart by flag and queue length: true
  // and 1, false and 0, false and 1.
  enum Outcome { Hold, Next, Stop };
  const struct {
    const char* entry;
    Outcome outcome;
    std::vector<std::string> screenCalls; // the pop-ups' and the particle burst's calls
    std::vector<std::string> services;    // the platform services' calls
    const char* logged = "";
  } cases[] = {
      {R"({"type":"message","data":{"ui":"popup","id":"m1","title":"Hello"}})",
       Hold,
       {"CallbacksPopupScreen.ShowPopup(Message) m1"}},
      {R"({"type":"message","data":{"ui":"notification","id":"m2"}})",
       Hold,
       {"CallbacksPopupScreen.ShowNotification m2"}},
      {R"({"type":"message","data":{"ui":"fullscreen","id":"m3"}})",
       Hold,
       {"CallbacksPopupScreen.ShowPopup(FullScreen) m3"}},
      {R"({"type":"message","data":{"ui":"panel","id":"m4"}})", Hold, {"CallbackPanelMessageScreen.ShowMessage m4"}},
      {R"({"type":"message","data":{"ui":"banner"}})", Stop, {}},
      {R"({"type":"message","data":{}})", Stop, {}},
      {R"({"type":"match","data":{"id":"820"}})", Hold, {"CallbacksPopupScreen.ShowPopup(Match) 820"}},
      {R"({"type":"incoming-call","data":{"id":"c1","name":"Leo"}})", Hold, {"PhoneCallbackScreen.Init c1"}},
      {R"({"type":"bank","data":{"ui":"offer","content":[{"title":"A"},{"title":"B"}]}})",
       Hold,
       {"StoreCallabcksScreen.ShowPopup 2 blocks"}},
      {R"({"type":"bank","data":{"ui":"product","content":[{"product":{"id":12,"alias":"pack_large"}}]}})",
       Next,
       {},
       {},
       "OffersModal: product 12 \"pack_large\""},
      {R"({"type":"bank","data":{"ui":"product","content":[]}})", Next, {}, {}, "@@@ bank product: no content"},
      {R"({"type":"bank","data":{"ui":"gift"}})", Stop, {}},
      {R"({"type":"ad","data":{"ui":"interstitial"}})", Next, {}, {"MediationManager.ShowInterstitial"}},
      {R"({"type":"ad","data":{"ui":"rewarded","id":"v1"}})",
       Next,
       {"CallbacksPopupScreen.ShowPopup(RewardedVideo) v1"}},
      {R"({"type":"ad","data":{"ui":"banner"}})", Next, {}, {}, "@@@ Ad not found: banner"},
      {R"({"type":"notification","data":{"id":"n1","title":"T","message":"M","time":30}})",
       Next,
       {},
       {"LocalNotificationsManager.ScheduleNotification(n1|T|M|30|n1)"}},
      {R"({"type":"notification-delete","data":{"id":"n1"}})",
       Next,
       {},
       {"LocalNotificationsManager.UnscheduleNotification(n1)"}},
      {R"({"type":"adjust","data":{"name":"liked","event_id":"tok"}})",
       Next,
       {},
       {"AnalyticsManager.TrackAdjustEvent(tok||||)", "AnalyticsManager.TrackGAEvent(liked|0)",
        "AnalyticsManager.TrackFirebaseEvent(liked)"}},
      {R"({"type":"toonFX","data":{"image":"https://x/hearts.png"}})",
       Next,
       {"ParticleAnimation.Init https://x/hearts.png"}},
      {R"({"type":"in-app-rating","data":{}})", Next, {}, {"InAppReviewManager.ShowReviewDialog"}},
      {R"({"type":"Refresh","data":{}})", Next, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    CallbackScreenCalls::Instance().Clear();
    ServiceCalls::Instance().Clear();
    // A new capture per case, so a probe line from the previous case cannot count for this one.
    engine::LogCapture log;
    Reply(WithProbe(c.entry));
    EXPECT_EQ(ScreenCalls(), c.screenCalls);
    EXPECT_EQ(Services(), c.services);
    // An empty text means the case has no log line to check.
    if (*c.logged) EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    EXPECT_EQ(log.Contains("callback: probe after"), c.outcome == Next) << log.Text();
    EXPECT_EQ(Queue()._isInsideCallbackPopup, c.outcome == Hold);
    EXPECT_EQ(Queue().callbacksList.size(), c.outcome == Next ? 0u : 1u);
    // Whatever opened closes as a callback, which frees the queue and takes the probe.
    for (CallbackScreen* popup : Popups()) {
      // Not limited to entries that hold: the rewarded video opens a pop-up although the queue has
      // already moved on, and it has to be closed as well for the modal check below to pass.
      popup->CloseAsCallback();
      scene.RunFor(0.5);
    }
    if (!Queue().callbacksList.empty()) Reply("[]"); // a stop waits for the next reply
    EXPECT_TRUE(Queue().callbacksList.empty());
    EXPECT_FALSE(Queue()._isInsideCallbackPopup);
    EXPECT_TRUE(Modals().empty());
  }
}

// Navigation does not hold the queue, whether or not the target exists: in all cases the probe
// must run. Ids are taken literally. "2x" is refused as a number, and " 78" with its leading space
// finds no story although "78" does; the log then shows two spaces before the 78.
TEST_F(CallbackDispatchTest, ScreenEntriesNavigateAndBringTheTabBarUpToDate) {
  const struct {
    const char* entry;
    std::vector<std::string> stack;
    // The store, the gameplay screen and the targets that are not found leave Home highlighted,
    // hence the many zeros.
    int tab; // highlighted afterwards (Home 0 ... Profile 4)
    const char* logged = "";
  } cases[] = {
      {R"({"type":"screen","data":{"ui":"messages"}})", {"HomePageCanvas", "MessageScreen"}, 3},
      {R"({"type":"screen","data":{"ui":"events"}})", {"HomePageCanvas", "EventsPageCanvas"}, 1},
      {R"({"type":"screen","data":{"ui":"profile"}})", {"HomePageCanvas", "ProfileScreen"}, 4},
      {R"({"type":"screen","data":{"ui":"community"}})", {"HomePageCanvas", "CommunityScreen"}, 2},
      {R"({"type":"screen","data":{"ui":"store"}})", {"HomePageCanvas", "StoreScreen"}, 0},
      {R"({"type":"screen","data":{"ui":"homepage"}})", {"HomePageCanvas"}, 0},
      {R"({"type":"screen","data":{"ui":"gameplay","type":"match","id":"20","profile":{"name":"Ines","picture":""}}})",
       {"HomePageCanvas", "GamePlayCanvas"},
       0}, // the title screen loaded the chapter and gave way to it
      {R"({"type":"screen","data":{"ui":"gameplay","type":"event","id":"20"}})", {"HomePageCanvas"}, 0},
      {R"({"type":"screen","data":{"ui":"gameplay","type":"match","id":"2x"}})",
       {"HomePageCanvas"},
       0,
       "@@@ gameplay: bad id 2x"},
      {R"({"type":"screen","data":{"ui":"gamesheet","id":"78"}})", {"HomePageCanvas"}, 0},
      {R"({"type":"screen","data":{"ui":"gamesheet","id":"99"}})", {"HomePageCanvas"}, 0, "Story coudn't be found: 99"},
      {R"({"type":"screen","data":{"ui":"gamesheet","id":" 78"}})",
       {"HomePageCanvas"},
       0,
       "Story coudn't be found:  78"},
      {R"({"type":"screen","data":{"ui":"shop"}})", {"HomePageCanvas"}, 0, "@@@@ Screen not found: shop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    engine::LogCapture log;
    Reply(WithProbe(c.entry));
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_EQ(HighlightedTab(), c.tab);
    EXPECT_TRUE(log.Contains("callback: probe after")) << log.Text();
    if (*c.logged) EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    // Puts the home page back as the single screen for the next case. The story sheet opens as a
    // modal over the home page, not as a stack entry, so it needs the second call to go away.
    Queue().ReplaceAllScenes(HomePageCanvas::Instance(), {});
    Queue().PopAllModals();
    test::RunUntilIdle(scene);
    scene.RunFor(1);
  }
}

TEST_F(CallbackDispatchTest, TheStorySheetAndTheMatchChapterOpenWithTheirParameters) {
  Reply(R"([{"type":"screen","data":{"ui":"gamesheet","id":"78"}}])");
  // Fatal, because the next line reads the story out of the optional.
  ASSERT_TRUE(GameSheetListScreen::Instance()->gameSheet->story.has_value());
  EXPECT_EQ(GameSheetListScreen::Instance()->gameSheet->story->event_id, 78);
  EXPECT_EQ(Modals(), std::vector<std::string>{"GameSheetListScreen"});
  Queue().PopAllModals();
  scene.RunFor(1);

  // The capture starts after the sheet has been closed, so it covers the chapter's push alone.
  engine::LogCapture log;
  Reply(
      R"([{"type":"screen","data":{"ui":"gameplay","type":"match","id":"20","profile":{"name":"Ines","picture":""}}}])");
  EXPECT_TRUE(log.Contains(R"(@@@ screens push: HomePageCanvas ChapterTitleCanvas ["20", "Ines", "0", "", "MATCH"])"))
      << log.Text();
}

// The login target replaces the stack instead of pushing onto it, so the home page is gone
// afterwards. The entry brings one text only; the key it leaves out still appears in the JSON,
// with an empty value.
TEST_F(CallbackDispatchTest, LoginHandsTheFirstRunScreenItsTextsAsJson) {
  engine::LogCapture log;
  Reply(R"([{"type":"screen","data":{"ui":"login","data":{"localizations":{"LOGIN_TITLE_USERNAME":"Your name?"}}}}])");
  EXPECT_EQ(Stack(), std::vector<std::string>{"StartupScreen"});
  EXPECT_TRUE(log.Contains(R"({"LOGIN_TITLE_USERNAME":"Your name?","LOGIN_PLACEHOLDER_USERNAME":"")")) << log.Text();
}

// Last in first out: a reply's list runs from its end; a newer reply's entries before older waiting ones.
TEST_F(CallbackDispatchTest, TheQueueRunsEachListFromItsEndAndNewerRepliesFirst) {
  // Returns the first line that is not found after the ones before it, or an empty string when all
  // come in order, so a failure names the missing line. The search moves on past each hit. The
  // lines looked for end in a space, so that type "c" is not found inside a longer type starting
  // with c.
  const auto order = [](const engine::LogCapture& log, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (const std::string& line : lines) {
      const std::size_t found = log.Text().find(line, at);
      if (found == std::string::npos) return line;
      at = found + 1;
    }
    return std::string();
  };
  {
    engine::LogCapture log;
    Reply(R"([{"type":"a"},{"type":"b"},{"type":"c"}])");
    EXPECT_EQ(order(log, {"callback: c ", "callback: b ", "callback: a "}), "") << log.Text();
  }
  {
    // The burst first, then the pop-up holds; later replies wait for it, and the newest waiting entry runs first.
    engine::LogCapture log;
    Reply(R"([{"type":"message","data":{"ui":"popup","id":"p"}},{"type":"toonFX","data":{"image":"u"}}])");
    EXPECT_EQ(ScreenCalls(),
              (std::vector<std::string>{"ParticleAnimation.Init u", "CallbacksPopupScreen.ShowPopup(Message) p"}));
    Reply(R"([{"type":"old"}])");
    // Both entries now wait behind the open pop-up; the reply itself does not release it.
    Reply(R"([{"type":"new"}])");
    EXPECT_FALSE(log.Contains("callback: old")) << log.Text();
    ASSERT_EQ(Popups().size(), 1u);
    // Closing releases the hold, and both waiting entries run in one go because neither of them
    // holds or stops.
    Popups()[0]->CloseAsCallback();
    scene.RunFor(0.5);
    EXPECT_EQ(order(log, {"callback: new ", "callback: old "}), "") << log.Text();
    EXPECT_FALSE(Queue()._isInsideCallbackPopup);
  }
  {
    // The rewarded-video pop-up opens first without holding, the match pop-up at once above it, holding.
    CallbackScreenCalls::Instance().Clear();
    Reply(R"([{"type":"match","data":{"id":"m"}},{"type":"ad","data":{"ui":"rewarded","id":"v"}}])");
    EXPECT_EQ(ScreenCalls(), (std::vector<std::string>{"CallbacksPopupScreen.ShowPopup(RewardedVideo) v",
                                                       "CallbacksPopupScreen.ShowPopup(Match) m"}));
    EXPECT_EQ(Modals(), (std::vector<std::string>{"CallbacksPopupScreen", "CallbacksPopupScreen"}));
    EXPECT_TRUE(Queue()._isInsideCallbackPopup);
    // Closing both as callbacks takes one entry each (entries that stop: each close takes one).
    Reply(R"([{"type":"message","data":{"ui":"x"}},{"type":"message","data":{"ui":"y"}}])");
    engine::LogCapture log;
    // The newest pop-up is the match one, which holds. Closing it takes y, the last of the new
    // list, and y stops the queue, so x stays.
    Popups().back()->CloseAsCallback();
    scene.RunFor(0.5);
    EXPECT_TRUE(log.Contains("callback: message y")) << log.Text();
    EXPECT_FALSE(log.Contains("callback: message x")) << log.Text();
    // The rewarded-video pop-up set no hold, yet closing it as a callback still takes an entry,
    // and x is the one left.
    Popups().back()->CloseAsCallback();
    scene.RunFor(0.5);
    EXPECT_TRUE(log.Contains("callback: message x")) << log.Text();
  }
  {
    // A stop leaves the rest waiting; an empty list of the next reply takes one.
    engine::LogCapture log;
    Reply(R"([{"type":"later"},{"type":"message","data":{"ui":"banner"}}])");
    EXPECT_FALSE(log.Contains("callback: later")) << log.Text();
    Reply("[]");
    EXPECT_TRUE(log.Contains("callback: later")) << log.Text();
  }
}

// A long run of entries that each take the next is a loop: the stack does not grow with it.
TEST_F(CallbackDispatchTest, ALongRunOfEntriesIsTakenWithoutGrowingTheStack) {
  // Entries of an unknown type simply take the next. If each did so by a nested call, this run
  // would go a hundred thousand calls deep. The list is handed to the queue directly, without a
  // server reply, and must be used up by the time the call returns: the scene is not ticked in
  // between.
  std::vector<Callback> entries(100000);
  for (auto& entry : entries) entry.type = "nothing";
  engine::LogCapture log;
  Queue().AddCallbackList(&entries);
  EXPECT_TRUE(Queue().callbacksList.empty());
}

// Works in three rounds: a reply whose sections partly fail their conditions, one whose sections
// all meet them, and one that arrives with nothing cached. A screen needs a title that is not
// blank, the user an id other than 0, and the currency products a configuration chain that is
// present down to the list.
TEST_F(CallbackDispatchTest, RefreshPatchesOnlyTheSectionsWithATitle) {
  // A reference into the cached data, valid only until that is reset near the end of the test.
  AppData::Payload& cached = *GameManager::Instance()->gameData->appData;
  const auto homeItems = cached.screens.homepage.items.size();
  // A copy, so that it can be compared with the cached list after the replies.
  const auto products = cached.config.outOfCurrency->hard_currency.products;
  const int diamonds = GameManager::Instance()->gameData->User->HardCurrency;
  int currencyEvents = 0;
  // The listener counts in a local variable by reference, so it has to be removed before the test
  // returns.
  const engine::ListenerId currency = ActionEvents::OnCurrencyAmountUpdated.Add([&] { ++currencyEvents; });
  const int profileRefreshes = ProfileScreen::Instance()->refreshes;
  engine::LogCapture log;
  Reply(R"([{"type":"refresh","data":{"screens":{
      "homepage":{"title":"  ","items":[]},
      "messages":{"title":"Messages","items":{"matches":[{"profile_id":9,"match_id":90}],"topics":[]}},
      "profile":{"title":"Me","data":{"counters":[{"index":0,"value":99}]}}},
    "user":{"id":0,"hard_currency":1},
    "config":{"outOfCurrency":{"hard_currency":{}}}}}])");
  EXPECT_EQ(cached.screens.homepage.items.size(), homeItems); // a blank title: untouched, no reload
  EXPECT_FALSE(log.Contains("@@@ home: downloading")) << log.Text();
  ASSERT_EQ(cached.screens.messages.items.matches.size(), 1u);
  EXPECT_EQ(cached.screens.messages.items.matches[0].match_id, 90);
  EXPECT_EQ(cached.screens.messages.title, "Messages");
  EXPECT_TRUE(log.Contains("MessageScreen: the screen is refreshed"));
  EXPECT_EQ(cached.screens.profile.title, "Me");
  EXPECT_EQ(ProfileScreen::Instance()->refreshes, profileRefreshes + 1);
  EXPECT_EQ(GameManager::Instance()->gameData->User->HardCurrency, diamonds); // id 0: not applied
  EXPECT_EQ(currencyEvents, 0);
  EXPECT_EQ(cached.config.outOfCurrency->hard_currency.products, products); // the chain not whole

  // Now the title, the user id and the whole chain are there, so the same sections that were
  // refused before are applied. The stories show that an empty list is a real value when the title
  // is present: the cached categories become empty.
  Reply(R"([{"type":"refresh","data":{
    "screens":{"homepage":{"title":"Discover","items":[{"profile_id":5,"picture":""}]},
               "stories":{"title":"Events","categories":[]}},
    "user":{"id":1,"hard_currency":250},
    "config":{"outOfCurrency":{"hard_currency":{"products":[12]}}}}}])");
  ASSERT_EQ(cached.screens.homepage.items.size(), 1u);
  EXPECT_TRUE(cached.screens.stories.categories.empty());
  EXPECT_TRUE(log.Contains("EventsPage: the stories are refreshed"));
  EXPECT_EQ(HomePageCanvas::Instance()->swipeManager->GetCurrentCard()->profile_id, 5); // the deck reloaded
  EXPECT_EQ(GameManager::Instance()->gameData->User->HardCurrency, 250);
  EXPECT_EQ(currencyEvents, 1);
  // The label on the home page has to follow as well, not just the stored amount.
  EXPECT_EQ(HomePageCanvas::Instance()->txtHardCurrency->text, "250");
  EXPECT_EQ(cached.config.outOfCurrency->hard_currency.products, std::vector<int>{12});
  ActionEvents::OnCurrencyAmountUpdated.Remove(currency);

  // Nothing cached: nothing patched, and the queue goes on.
  GameManager::Instance()->gameData->appData.reset();
  engine::LogCapture after;
  Reply(WithProbe(R"({"type":"refresh","data":{"user":{"id":3}}})"));
  EXPECT_TRUE(after.Contains("callback: probe after"));
}

// The three services are called in a fixed order: Adjust, GA, Firebase. A throw in one of them
// ends the entry, so Firebase is reached in neither case, while the queue carries on with the
// probe.
TEST_F(CallbackDispatchTest, AFailingAnalyticsCallSkipsTheRestAndTheQueueGoesOn) {
  for (const char* failing : {"TrackAdjustEvent", "TrackGAEvent"}) {
    SCOPED_TRACE(failing);
    ServiceCalls::Instance().Clear();
    // Makes the named call throw. The call is still recorded before it does, so it is the last one
    // in the list: with TrackGAEvent failing, the list holds the Adjust call and then the GA call.
    AnalyticsManager::Instance().StandIn().throwOn = {failing};
    engine::LogCapture log;
    Reply(WithProbe(R"({"type":"adjust","data":{"name":"n","event_id":"t"}})"));
    // Taken back at once, because the analytics manager is shared and would go on throwing in the
    // next round.
    AnalyticsManager::Instance().StandIn().throwOn.clear();
    const std::vector<std::string> calls = Services();
    EXPECT_EQ(calls.back().find(failing) != std::string::npos, true) << calls.back();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.find("TrackFirebaseEvent") != std::string::npos; }),
              0);
    EXPECT_TRUE(log.Contains("callback: probe after")) << log.Text();
  }
}

// However a holding pop-up closes, the hold goes and exactly one entry is taken.
TEST_F(CallbackDispatchTest, AHoldingPopupGivesBackItsHoldOnceHoweverItCloses) {
  const struct {
    const char* how;
    std::function<void(CallbacksPopupScreen&)> close;
  } cases[] = {
      {"as a callback", [](CallbacksPopupScreen& popup) { popup.CloseAsCallback(); }},
      {"by the back key", [this](CallbacksPopupScreen&) { engine::Input::For(scene).PressBack(); }},
      {"under a replaced stack",
       [this](CallbacksPopupScreen&) { Queue().ReplaceAllScenes(HomePageCanvas::Instance(), {}); }},
      {"destroyed", [this](CallbacksPopupScreen& popup) { scene.Destroy(popup.GetObject()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Reply(R"([{"type":"message","data":{"ui":"popup","id":"p"}}])");
    ASSERT_TRUE(Queue()._isInsideCallbackPopup);
    // Two entries that each stop the queue, so one release takes exactly one of them. "second"
    // stands at the end and must run; if the hold were given back twice for one closing, "first"
    // would run too and the check below would fail.
    Reply(R"([{"type":"message","data":{"ui":"first"}},{"type":"message","data":{"ui":"second"}}])");
    ASSERT_EQ(Popups().size(), 1u);
    engine::LogCapture log;
    c.close(*static_cast<CallbacksPopupScreen*>(Popups()[0]));
    test::RunUntilIdle(scene);
    scene.RunFor(1);
    EXPECT_FALSE(Queue()._isInsideCallbackPopup);
    EXPECT_TRUE(log.Contains("callback: message second")) << log.Text();
    EXPECT_FALSE(log.Contains("callback: message first")) << log.Text();
    EXPECT_TRUE(Popups().empty());
    Reply("[]"); // the entry left waiting
    EXPECT_TRUE(Queue().callbacksList.empty());
  }
}

// The pop-ups of a reply that comes while the splash or the first-run screen is on top wait for the game to load;
// the call and the offer wait only for the splash.
class CallbackDeferralTest : public CallbackDispatchTest {
protected:
  // The list runs from its end, so the welcome pop-up is taken first and sets the hold during the
  // boot, and the call stays in the queue behind it.
  CallbackDeferralTest()
      : CallbackDispatchTest(
            R"([{"type":"incoming-call","data":{"id":"c"}},{"type":"message","data":{"ui":"popup","id":"welcome"}}])") {
  }
};

TEST_F(CallbackDeferralTest, TheSignInsPopupOpensOnlyOnceTheGameHasLoaded) {
  // The boot of the fixture: the pop-up waited through the splash and opened over the home page.
  EXPECT_EQ(Stack(), std::vector<std::string>{"HomePageCanvas"});
  EXPECT_EQ(Modals(), std::vector<std::string>{"CallbacksPopupScreen"});
  EXPECT_TRUE(Queue()._isInsideCallbackPopup);
  ASSERT_EQ(Queue().callbacksList.size(), 1u); // the call waits behind it
  // Closing it takes the call, which opens at once over the home page.
  Popups()[0]->CloseAsCallback();
  scene.RunFor(0.5);
  EXPECT_EQ(Modals(), std::vector<std::string>{"PhoneCallbackScreen"});
  Popups()[0]->CloseAsCallback();
  scene.RunFor(0.5);

  // Over the first-run screen: the pop-up waits, the call and the offer do not.
  Queue().ReplaceAllScenes(StartupScreen::Instance(), {});
  scene.RunFor(0.5);
  Reply(R"([{"type":"message","data":{"ui":"panel","id":"later"}}])");
  EXPECT_TRUE(Modals().empty());
  // The hold is set when the entry is taken, not when its pop-up appears, so the queue is blocked
  // although nothing is on screen yet.
  EXPECT_TRUE(Queue()._isInsideCallbackPopup);
  Queue()._isInsideCallbackPopup = false; // let the next entry in beside the waiting panel
  Reply(R"([{"type":"bank","data":{"ui":"offer","content":[{"title":"A"}]}}])");
  EXPECT_EQ(Modals(), std::vector<std::string>{"StoreCallabcksScreen"});
  Queue().ReplaceAllScenes(HomePageCanvas::Instance(), {});
  scene.RunFor(0.5);
  EXPECT_TRUE(Modals().empty()); // the panel still waits: the game has not loaded again
  // Raised by hand in place of a second boot. The waiting panel opens within this call, with no
  // tick needed before the check.
  ActionEvents::GameLoadedCompletely();
  EXPECT_EQ(Modals(), std::vector<std::string>{"CallbackPanelMessageScreen"});
}

// An entry whose effect fails is a soft error: the hold it set goes with it and the next entry is taken.
TEST_F(CallbackDispatchTest, AFailingEffectGivesBackItsHoldAndTheQueueGoesOn) {
  // Pop-ups are made from this template, so without it the match entry fails in the middle of its
  // effect, after its hold has been set. The tick lets the destruction take effect before the
  // reply arrives.
  scene.Destroy(*GameManager::Instance()->callbackPopup.Get());
  scene.Tick(1.0 / 60);
  engine::LogCapture log;
  Reply(WithProbe(R"({"type":"match","data":{"id":"m"}})"));
  EXPECT_FALSE(Queue()._isInsideCallbackPopup);
  EXPECT_TRUE(log.Contains("callback: probe after")) << log.Text();
  EXPECT_TRUE(Modals().empty());
  // The failure is not just swallowed: exactly one error report must reach the server.
  const std::vector<std::string> reports = test::TakeReports(server, scene);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("no pop-up template in the scene"), std::string::npos) << reports[0];
}

// The one way every opener starts a chapter: the cover preloaded (match openers), the hook, the top bars (unless
// the opener leaves them), then the title screen pushed with its five elements, which asks for the chapter.
TEST_F(CallbackDispatchTest, EveryOpenerStartsItsChapterThroughOneHelper) {
  const std::string cdn = server.BaseUrl() + "/cdn/cards/";
  const struct {
    const char* opener;
    ChapterOpening opening;
    // The elements are id, title, "0", an empty text and the option, all as strings; id 20 appears
    // as "20".
    std::string pushed;    // the push's transcript line
    const char* coverPath; // the cover requested; null: none
    bool topBars;
    const char* chapterRequest;
  } cases[] = {
      {"a match (the \"gameplay\" callback, a chat-now pop-up)",
       {.id = 20,
        .title = "Ines",
        .coverUrl = server.BaseUrl() + "/cdn/preload/welcome.png",
        .coverText = "New match",
        .thumbnailUrl = cdn + "iris.png",
        .option = "MATCH"},
       R"(@@@ screens push: HomePageCanvas ChapterTitleCanvas ["20", "Ines", "0", "", "MATCH"])",
       "/cdn/preload/welcome.png",
       true,
       "/fenkaria/native/games/matches/20/play"},
      {"the story sheet",
       {.id = 77, .title = "Winter Ball", .option = "EVENT"},
       R"(@@@ screens push: HomePageCanvas ChapterTitleCanvas ["77", "Winter Ball", "0", "", "EVENT"])",
       nullptr,
       false,
       "/fenkaria/native/games/events/77/play"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opener);
    ChapterTitleScreen& panel = *ChapterTitleCanvas::Instance()->titleScreen.Get();
    // A known text in both top bars shows later whether the opener changed them, and lets the hook
    // see whether it ran before that change.
    panel.txtNpcName->text = "before";
    GamePlayCanvas::Instance()->chatPlayScreen->topBarNpcName->text = "before";
    std::string seenByHook;
    ChapterOpening opening = c.opening;
    // The table's opening is copied so that each round can add its own hook. If the hook did not
    // run, the text would stay empty and the comparison with "before" would fail.
    opening.afterPreload = [&] { seenByHook = panel.txtNpcName->text; };
    // Drops the requests of the boot and of the previous case, so that the count of one for the
    // cover belongs to this opening.
    server.ClearRequests();
    engine::LogCapture log;
    StoryScreens::Get().OpenChapter(opening);
    test::RunUntilIdle(scene);
    EXPECT_TRUE(log.Contains(c.pushed)) << log.Text();
    EXPECT_EQ(seenByHook, "before"); // the hook runs before the top bars
    // For the match both bars must read "Ines"; for the story sheet they must still read "before".
    const std::string shown = c.topBars ? c.opening.title : "before";
    EXPECT_EQ(panel.txtNpcName->text, shown);
    EXPECT_EQ(GamePlayCanvas::Instance()->chatPlayScreen->topBarNpcName->text, shown);
    if (c.coverPath) EXPECT_EQ(server.RequestsTo(c.coverPath).size(), 1u);
    // The option decides the address: MATCH with id 20 asks for games/matches/20/play, EVENT with
    // id 77 for games/events/77/play.
    EXPECT_FALSE(server.RequestsTo(c.chapterRequest).empty()) << log.Text();
    Queue().ReplaceAllScenes(HomePageCanvas::Instance(), {});
    test::RunUntilIdle(scene);
    scene.RunFor(1);
  }
}
