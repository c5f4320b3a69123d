// The whole boot in the program's start scene against the test server: the splash's run from the platform services
// to the home page, one table of devices, SDK start-ups, app links and sign-in replies.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/StartScene.h"
#include "core/ActionEvents.h"
#include "core/Config.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/Utils.h"
#include "engine/App.h"
#include "engine/OpenUrl.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "onboarding/PrivacyPopupCanvas.h"
#include "onboarding/SplashCanvas.h"
#include "services/AnalyticsManager.h"
#include "services/FBManager.h"
#include "services/ServiceCalls.h"
#include "social/HomePageCanvas.h"
#include "social/UserID.h"
#include "support/Pump.h"
#include "support/Reports.h"
#include "support/SampleContent.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"
#include "ui/BackStackManager.h"
#include "ui/MessageBoxScreen.h"

using namespace fk;

namespace {

const std::string kJoin = "/fenkaria/native/auth/join";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The sample sign-in reply, changed as a row needs.
std::string SampleJoin() { return test::ContentFile(kJoin + ".json"); }
std::string WithUpdate() { return Replaced(SampleJoin(), R"("update": false)", R"("update": true)"); }
std::string WithoutAppSection() {
  return Replaced(SampleJoin(),
                  R"("app": {"update": false, "localisationUpdatedAt": "2026-12-01 10:00:00", "clearCache": false},)",
                  "");
}
std::string WithoutUser() {
  std::string join = SampleJoin();
  const std::size_t from = join.find(R"("user": {)");
  const std::size_t to = join.find(R"("screens": {)", from);
  return join.erase(from, to - from);
}

std::string Body(int languageId, const std::string& gameId, const std::string& adjustId) {
  return R"({"udid":"headless-device","language_id":)" + std::to_string(languageId) +
         R"(,"platform":"android","gameId":")" + gameId + R"(","adjust_id":")" + adjustId +
         R"(","app_version":"1.0.0"})";
}

std::vector<std::string> CallNames() {
  std::vector<std::string> names;
  for (const ServiceCall& call : ServiceCalls::Instance().All())
    names.push_back(call.service + "." + call.name + (call.argument.empty() ? "" : "(" + call.argument + ")"));
  return names;
}

std::vector<std::string> Stack() {
  std::vector<std::string> names;
  const BackStackManager& navigation = BackStackManager::Instance();
  for (const CustomCanvasSceneObject* screen : navigation.Screens()) names.push_back(screen->GetObject().Name());
  return names;
}

const std::vector<std::string> kServicesStart = {"AnalyticsManager.Init", "OneSignalManager.Init",
                                                 "LocalNotificationsManager.Init"};
// The calls of a sign-in whose reply is used, after the app link.
const std::vector<std::string> kSignedInCalls = {"AnalyticsManager.GetAdjustID", "OneSignalManager.SetUserID(48213)",
                                                 "MediationManager.Init"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A first run with the SDK up that signs in and hands over (the SDK's Init comes at the splash's creation).
const std::vector<std::string> kFirstRun =
    Join({{"FBManager.Init"}, kServicesStart, {"FBManager.GetAppLinks"}, kSignedInCalls});
// The same run stopped by its reply: the attribution id is the last thing asked.
const std::vector<std::string> kStoppedAtTheReply =
    Join({{"FBManager.Init"}, kServicesStart, {"FBManager.GetAppLinks", "AnalyticsManager.GetAdjustID"}});

// The same run with the consent switch on: whether an answer is stored is asked last.
const std::vector<std::string> kFirstRunAskingConsent = Join({kFirstRun, {"MediationManager.IsEUConsentTaken"}});

const std::vector<std::string> kHome = {"HomePageCanvas"};
const std::vector<std::string> kSplash = {"SplashCanvas"};

// A boot and what it must leave; by default an English device whose SDK is up without a link, booting to the home
// page.
struct Row {
  const char* name;
  std::string deviceLanguage = "en-US";
  FBManager::StartUp startUp = FBManager::StartUp::UpAtFirstFrame;
  std::optional<std::string> appLink;
  std::string adjustId;
  std::string join = SampleJoin();
  bool devMode = false;
  bool gdpr = false;
  bool consentMissing = false;
  // Expected.
  std::string body = Body(1, "", "");
  std::vector<std::string> calls = kFirstRun;
  std::string locale = "en-US", localeId = "1", userId = "48213";
  std::vector<std::string> stack = kHome;
  int gameLoaded = 1;
  bool cached = true;
};

} // namespace

TEST(Boot, FromTheSplashToTheHomePage) {
  using S = FBManager::StartUp;
  // The SDK reports before the first frame when it is up at creation: the same calls, in the same order.
  const std::vector<Row> rows = {
      {.name = "first start on a German device",
       .deviceLanguage = "de-DE",
       .body = Body(3, "", ""),
       .locale = "de-DE",
       .localeId = "3"},
      {.name = "first start on a Japanese device", .deviceLanguage = "ja-JP"},
      {.name = "SDK down: no link asked",
       .startUp = S::DownAtFirstFrame,
       .appLink = "https://x/?game=123",
       .calls = Join({{"FBManager.Init"}, kServicesStart, kSignedInCalls})},
      {.name = "SDK up at creation",
       .startUp = S::UpAtCreation,
       .appLink = "https://x/?game=123",
       .body = Body(1, "123", "")},
      {.name = "a link with more after the game",
       .appLink = "https://x/invite?game=12&ref=a",
       .adjustId = "adj-77",
       .body = Body(1, "12&ref=a", "adj-77")},
      {.name = "update demanded",
       .join = WithUpdate(),
       .calls = kStoppedAtTheReply,
       .userId = "",
       .stack = kSplash,
       .gameLoaded = 0,
       .cached = false},
      {.name = "update demanded in developer mode", .join = WithUpdate(), .devMode = true},
      {.name = "no app section", .join = WithoutAppSection()},
      {.name = "consent asked",
       .gdpr = true,
       .consentMissing = true,
       .calls = kFirstRunAskingConsent,
       .userId = "",
       .stack = kSplash,
       .gameLoaded = 0},
      {.name = "consent answered before", .gdpr = true, .calls = kFirstRunAskingConsent},
      {.name = "a reply without a player",
       .join = WithoutUser(),
       .calls = kStoppedAtTheReply,
       .userId = "",
       .stack = kSplash,
       .gameLoaded = 0,
       .cached = false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    test::TempDir dir;
    engine::App app(engine::AppSettings{"fenkaria-test", dir.Path(), FK_PACKAGE_DIR});
    app.Headless()->systemLanguage = row.deviceLanguage;
    testserver::TestServer server(FK_TESTSERVER_CONTENT);
    server.Start();
    server.Route("POST", kJoin, {testserver::Reply::Json(test::WithServer(row.join, server.BaseUrl()))});
    Config::SetServerUrl(server.BaseUrl());
    Config::ScopedOverride devMode("devMode", row.devMode ? "true" : "false");
    Config::ScopedOverride gdpr("enableGDPR", row.gdpr ? "true" : "false");
    engine::HeadlessUrlOpener opener;
    engine::UrlOpener::Scoped opened(opener);
    int gameLoaded = 0;
    const engine::ListenerId loaded = ActionEvents::OnGameLoadedCompletely.Add([&] { ++gameLoaded; });
    {
      engine::Scene scene;
      GameManager::ExecuteOnMainThread.clear();
      FBManager& social = FBManager::Instance();
      social.startUp = row.startUp;
      social.deferredAppLink = row.appLink;
      AnalyticsManager::Instance().adjustId = row.adjustId;
      ComposeStartScene(scene);
      PrivacyPopupCanvas* consent = PrivacyPopupCanvas::Instance();
      ASSERT_NE(consent, nullptr);
      if (!row.consentMissing) app.GetPrefs().SetInt("_gdpr_eu_consent", 1); // answered on an earlier run
      test::RunUntilIdle(scene);
      scene.RunFor(1);
      test::RunUntilIdle(scene);

      const auto signIns = server.RequestsTo(kJoin);
      ASSERT_EQ(signIns.size(), 1u);
      EXPECT_EQ(signIns[0].body, row.body);
      EXPECT_EQ(signIns[0].Header("Authorization"), "");
      EXPECT_EQ(CallNames(), row.calls);
      engine::Prefs& prefs = app.GetPrefs();
      EXPECT_EQ(prefs.GetString("_locale", ""), row.locale);
      EXPECT_EQ(std::to_string(prefs.GetInt("_localeId", 0)), row.localeId);
      EXPECT_EQ(prefs.GetString(UserID::USER_ID, ""), row.userId);
      EXPECT_EQ(Stack(), row.stack);
      EXPECT_EQ(gameLoaded, row.gameLoaded);
      GameData& data = *GameManager::Instance()->gameData;
      EXPECT_EQ(data.appData.has_value(), row.cached);
      EXPECT_EQ(data.IsAuthTokenOK(), row.cached);

      if (row.consentMissing) {
        // Either answer hands over.
        consent->OnYesClickEvent();
        test::RunUntilIdle(scene);
        scene.RunFor(1);
        EXPECT_EQ(Stack(), kHome);
        EXPECT_EQ(gameLoaded, 1);
        EXPECT_EQ(prefs.GetString(UserID::USER_ID, ""), "48213");
      }
      MessageBoxScreen* box = MessageBoxScreen::Instance();
      const bool updateDialog = row.join == WithUpdate() && !row.devMode;
      EXPECT_EQ(box->PopupState(), updateDialog);
      if (updateDialog) {
        EXPECT_EQ(box->txtTitle, "A new version is available");
        EXPECT_EQ(box->txtMessage, "Please update the app to keep playing.");
        EXPECT_TRUE(opener.Opened().empty());
        box->YesClickEvent();
        scene.RunFor(1);
        EXPECT_EQ(opener.Opened(), std::vector<std::string>{"market://details?id=com.fenkaria.app"});
        EXPECT_EQ(Stack(), kSplash); // the run ends under the closed dialog
        EXPECT_EQ(server.RequestsTo(kJoin).size(), 1u);
      }
      if (row.join == WithoutUser()) {
        scene.RunFor(10);
        EXPECT_EQ(server.RequestsTo(kJoin).size(), 1u); // nothing signs in again by itself
        const std::vector<std::string> reports = test::TakeReports(server, scene);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find("Sign-in reply without a player"), std::string::npos) << reports[0];
      }
      test::RunUntilIdle(scene);
    }
    ActionEvents::OnGameLoadedCompletely.Remove(loaded);
    ActionEvents::OnCurrencyAmountUpdated.Clear();
    GameManager::ExecuteOnMainThread.clear();
    Config::SetServerUrl("");
  }
}

// A held SDK start-up holds the sign-in; signing in again later (after a language change) does not wait for the
// SDK, asks for the app link again and sends the new language; two runs that overlap hand over once.
TEST(Boot, SigningInAgainSkipsTheSdkWaitAndSendsTheNewLanguage) {
  test::TempDir dir;
  engine::App app(engine::AppSettings{"fenkaria-test", dir.Path(), FK_PACKAGE_DIR});
  testserver::TestServer server(FK_TESTSERVER_CONTENT);
  server.Start();
  Config::SetServerUrl(server.BaseUrl());
  int gameLoaded = 0;
  const engine::ListenerId loaded = ActionEvents::OnGameLoadedCompletely.Add([&] { ++gameLoaded; });
  {
    engine::Scene scene;
    GameManager::ExecuteOnMainThread.clear();
    FBManager& social = FBManager::Instance();
    social.startUp = FBManager::StartUp::Held;
    social.deferredAppLink = "https://x/?game=16";
    ComposeStartScene(scene);
    scene.RunFor(3);
    EXPECT_TRUE(server.RequestsTo(kJoin).empty()); // no time-out: the run waits for the SDK
    social.FinishStartUp(true);
    test::RunUntilIdle(scene);
    scene.RunFor(1);
    ASSERT_EQ(server.RequestsTo(kJoin).size(), 1u);
    EXPECT_EQ(server.RequestsTo(kJoin)[0].body, Body(1, "16", ""));
    EXPECT_EQ(Stack(), std::vector<std::string>{"HomePageCanvas"});
    EXPECT_EQ(gameLoaded, 1);

    ServiceCalls::Instance().Clear();
    server.ClearRequests();
    Utils::SetLocale("fr-FR");
    GameManager::Instance()->gameData->RelogUser();
    test::RunUntilIdle(scene);
    scene.RunFor(1);
    EXPECT_EQ(CallNames(), Join({kServicesStart, {"FBManager.GetAppLinks"}, kSignedInCalls}));
    ASSERT_EQ(server.RequestsTo(kJoin).size(), 1u);
    EXPECT_EQ(server.RequestsTo(kJoin)[0].body, Body(2, "16", ""));
    EXPECT_EQ(server.RequestsTo("/fenkaria/native/translations/i18n/files/fr-FR").size(), 1u);
    EXPECT_EQ(Stack(), std::vector<std::string>{"HomePageCanvas"});
    EXPECT_EQ(gameLoaded, 2);

    // Two runs at once: both sign in, the home page takes the splash's place once.
    server.ClearRequests();
    // The sign-in answered late, so that the first run's reply cannot come in before the second run has started.
    testserver::Reply late = testserver::Reply::Json(test::WithServer(SampleJoin(), server.BaseUrl()));
    late.delayMs = 300;
    server.Route("POST", kJoin, {late});
    GameManager::Instance()->gameData->RelogUser();
    scene.Tick(1.0 / 60);
    GameManager::Instance()->gameData->RelogUser();
    test::RunUntilIdle(scene);
    scene.RunFor(1);
    EXPECT_EQ(server.RequestsTo(kJoin).size(), 2u);
    EXPECT_EQ(Stack(), std::vector<std::string>{"HomePageCanvas"});
    EXPECT_EQ(gameLoaded, 3);
    test::RunUntilIdle(scene);
  }
  ActionEvents::OnGameLoadedCompletely.Remove(loaded);
  ActionEvents::OnCurrencyAmountUpdated.Clear();
  GameManager::ExecuteOnMainThread.clear();
  Config::SetServerUrl("");
}
