/*
 * Drives the social, analytics, push, notification and mediation services through the frames of a
 * scene and checks their callbacks and the log of calls they share. Service state goes with the
 * scene: after NewScene the log is empty and the settings are back at their defaults. A test picks
 * the start-up mode through Social, calls Init and runs Frames, while the start-up reports gather
 * in one list. The mode and the listener have to be set before Init, which in one mode reports
 * before it returns.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Scene.h"
#include "services/AnalyticsManager.h"
#include "services/FBManager.h"
#include "services/LocalNotificationsManager.h"
#include "services/MediationManager.h"
#include "services/OneSignalManager.h"
#include "services/ServiceCalls.h"
#include "support/TempDir.h"

using namespace fk;

namespace {

class PlatformServicesTest : public ::testing::Test {
protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Tick(1.0 / 60);
  }
  // A scene of its own, so the services are made anew.
  void NewScene() {
    // References to services taken before this belong to the old scene, so tests fetch them again
    // through Instance or Social.
    scene.reset();
    scene.emplace();
    // Cleared last, so a report raised while the scenes change places is not counted for the new
    // one.
    reports.clear();
  }
  // The social SDK set up as given, with every start-up report it raises kept in `reports`.
  FBManager& Social(FBManager::StartUp startUp) {
    FBManager& fb = FBManager::Instance();
    fb.startUp = startUp;
    // Adds a listener at each call: calling this twice in one scene would enter every report
    // twice.
    fb.OnFacebookInitialized.Add([this](bool up) { reports.push_back(up); });
    return fb;
  }

  test::TempDir dir;
  engine::App app{{.dataDir = dir.Path(), .packageDir = {}}};
  // Optional so that NewScene can replace it; declared after the app, so it is destroyed before
  // it.
  std::optional<engine::Scene> scene{std::in_place};
  std::vector<bool> reports;
};

TEST_F(PlatformServicesTest, SocialStartUpReportsWhenTheSdkIsUpOrHasFailed) {
  using StartUp = FBManager::StartUp;
  struct Case {
    const char* name;
    StartUp startUp;
    std::vector<bool> atInit;      // reported before Init returned
    std::vector<bool> afterFrames; // reported after a few frames
    bool wasInit;
    bool up;
  };
  // wasInit does not tell whether the SDK is up: it stays false in the first row, where the SDK is
  // up from creation, and is true in the rows where it is down or still held.
  const Case cases[] = {
      {"up at creation", StartUp::UpAtCreation, {true}, {true}, false, true},
      {"up at the first frame", StartUp::UpAtFirstFrame, {}, {true}, true, true},
      {"down", StartUp::DownAtFirstFrame, {}, {false}, true, false},
      {"held", StartUp::Held, {}, {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewScene();
    FBManager& fb = Social(c.startUp);
    fb.Init();
    EXPECT_EQ(reports, c.atInit);
    Frames(3);
    EXPECT_EQ(reports, c.afterFrames);
    EXPECT_EQ(fb.wasInit, c.wasInit);
    EXPECT_EQ(fb.IsInitialized(), c.up);
  }
}

TEST_F(PlatformServicesTest, SecondInitStartsNothingOnceAskedButReportsAgainWhenUpAtCreation) {
  FBManager& starting = Social(FBManager::StartUp::UpAtFirstFrame);
  starting.Init();
  Frames(1);
  starting.Init();
  Frames(2);
  // Two Init calls give one report here, yet both are in the call log: recording does not depend
  // on whether the call started anything.
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_EQ(starting.Calls().size(), 2u);

  NewScene();
  FBManager& up = Social(FBManager::StartUp::UpAtCreation);
  up.Init();
  up.Init();
  EXPECT_EQ(reports, (std::vector<bool>{true, true}));
}

TEST_F(PlatformServicesTest, HeldStartUpEndsWhenTheTestSaysAndOnlyOnce) {
  FBManager& fb = Social(FBManager::StartUp::Held);
  fb.FinishStartUp(true); // not asked yet: nothing pending
  EXPECT_TRUE(reports.empty());
  fb.Init();
  Frames(5);
  EXPECT_TRUE(reports.empty());
  fb.FinishStartUp(false);
  // The first answer settles the start-up; this later one changes neither the reports nor the
  // state.
  fb.FinishStartUp(true);
  EXPECT_EQ(reports, std::vector<bool>{false});
  EXPECT_FALSE(fb.IsInitialized());
}

TEST_F(PlatformServicesTest, AppLinkAnswersTheTextAfterGameOnceInTheNextFrame) {
  struct Case {
    std::optional<std::string> link;
    std::optional<std::string> answer;
  };
  // The answer runs from behind the first "game=" to the end of the link, further parameters
  // included. A link without it, an empty link and no link at all still answer, with no value.
  const Case cases[] = {
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {"https://fb.me/app?ref=ad", std::nullopt},
      {"https://fb.me/app?game=123", "123"},
      {"https://fb.me/app?game=12&ref=a", "12&ref=a"},
      {"https://fb.me/app?game=7&game=8", "7&game=8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link.value_or("(no link)"));
    NewScene();
    FBManager& fb = Social(FBManager::StartUp::UpAtCreation);
    // Set after NewScene, since the link is part of the state a new scene resets.
    fb.deferredAppLink = c.link;
    fb.Init();
    std::vector<std::optional<std::string>> answers;
    fb.GetAppLinks([&](const std::optional<std::string>& game) { answers.push_back(game); });
    // Nothing is answered inside the call, even with the SDK already up; three frames then show
    // one answer and no repeat.
    EXPECT_TRUE(answers.empty());
    Frames(3);
    EXPECT_EQ(answers, std::vector<std::optional<std::string>>{c.answer});
  }
}

TEST_F(PlatformServicesTest, AppLinkNeverAnswersWhileTheSdkIsDown) {
  FBManager& fb = Social(FBManager::StartUp::DownAtFirstFrame);
  fb.deferredAppLink = "https://fb.me/app?game=123";
  int answers = 0;
  // A request made before Init is accepted, but the failed start-up leaves it unanswered just like
  // the later one.
  fb.GetAppLinks([&](const std::optional<std::string>&) { ++answers; }); // before the start-up
  fb.Init();
  Frames(1);
  fb.GetAppLinks([&](const std::optional<std::string>&) { ++answers; }); // after it failed
  Frames(3);
  EXPECT_EQ(answers, 0);
  // Requests that get no answer are recorded all the same, in the order they were made.
  EXPECT_EQ(fb.Calls(),
            (std::vector<ServiceCall>{
                {"FBManager", "GetAppLinks", ""}, {"FBManager", "Init", ""}, {"FBManager", "GetAppLinks", ""}}));
}

TEST_F(PlatformServicesTest, EachServiceRecordsItsCallsInOrderAcrossServices) {
  AnalyticsManager& analytics = AnalyticsManager::Instance();
  EXPECT_EQ(analytics.GetAdjustID(), "");
  // Setting the field leaves no entry in the log; the getter calls around it do.
  analytics.adjustId = "a1b2c3";

  FBManager::Instance().Init();
  analytics.Init();
  OneSignalManager::Instance().Init();
  LocalNotificationsManager::Instance().Init();
  EXPECT_EQ(analytics.GetAdjustID(), "a1b2c3");
  OneSignalManager::Instance().SetUserID("42");
  MediationManager::Instance().Init();
  // A repeated Init is recorded again, which makes the last entry of the list below.
  analytics.Init();

  EXPECT_EQ(ServiceCalls::Instance().All(), (std::vector<ServiceCall>{
                                                {"AnalyticsManager", "GetAdjustID", ""},
                                                {"FBManager", "Init", ""},
                                                {"AnalyticsManager", "Init", ""},
                                                {"OneSignalManager", "Init", ""},
                                                {"LocalNotificationsManager", "Init", ""},
                                                {"AnalyticsManager", "GetAdjustID", ""},
                                                {"OneSignalManager", "SetUserID", "42"},
                                                {"MediationManager", "Init", ""},
                                                {"AnalyticsManager", "Init", ""},
                                            }));
  // A service's own list holds its share of the common log: here two Init and two GetAdjustID.
  EXPECT_EQ(analytics.Calls().size(), 4u);
  EXPECT_EQ(OneSignalManager::Instance().Calls(),
            (std::vector<ServiceCall>{{"OneSignalManager", "Init", ""}, {"OneSignalManager", "SetUserID", "42"}}));
  EXPECT_EQ(MediationManager::Instance().Calls(), (std::vector<ServiceCall>{{"MediationManager", "Init", ""}}));
  EXPECT_EQ(LocalNotificationsManager::Instance().Calls().size(), 1u);
}

TEST_F(PlatformServicesTest, AFreshSceneStartsWithNoCallsAndTheProgramsDefaults) {
  FBManager::Instance().Init();
  // Leaves a call and a changed setting behind, so the checks below would fail if the old services
  // lived on.
  AnalyticsManager::Instance().adjustId = "old";
  NewScene();
  EXPECT_TRUE(ServiceCalls::Instance().All().empty());
  EXPECT_EQ(FBManager::Instance().startUp, FBManager::StartUp::UpAtFirstFrame);
  EXPECT_FALSE(FBManager::Instance().deferredAppLink.has_value());
  EXPECT_EQ(AnalyticsManager::Instance().GetAdjustID(), "");
}

} // namespace
