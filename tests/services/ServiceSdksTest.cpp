#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "services/AnalyticsManager.h"
#include "services/DeepLink.h"
#include "services/FBManager.h"
#include "services/InAppReviewManager.h"
#include "services/LocalNotificationsManager.h"
#include "services/MediationManager.h"
#include "services/OneSignalManager.h"
#include "services/ServiceCalls.h"
#include "support/TempDir.h"

using namespace fk;

namespace {

class ServiceSdksTest : public ::testing::Test {
protected:
  // Declared before the app, whose initializer reads its path. Members are destroyed in reverse
  // order, so the folder outlives the app that stores its data there.
  test::TempDir dir;
  engine::App app{{.dataDir = dir.Path(), .packageDir = {}}};
  engine::Scene scene;
};

// One operation the game calls: how to call it, what it records, the stand-in's log line and the stand-in's
// operation that the throw switch names.
struct Operation {
  // The key ThrowSwitch looks up, so it must match one of the names compared there.
  const char* service;
  std::function<void()> call;
  // Service, operation and arguments. Several arguments are joined with '|', and empty ones keep
  // their place.
  ServiceCall recorded;
  // Without the line end, which the test adds itself.
  const char* logged;
  const char* standInOperation;
};

// Builds the rows in the order the test runs them. The two ends may differ for one call:
// TrackAdjustEvent("ev12", "", "x", "k", "v") is recorded with all five fields as "ev12||x|k|v",
// but the log shows just k=v, since the pair with the empty key is dropped. Likewise a
// TrackGAEvent value of 0 is recorded as "0" and logged as "no value", while 2.5 appears as 2.5 in
// both.
std::vector<Operation> Operations() {
  return {
      {"MediationManager",
       [] { MediationManager::Instance().Init(); },
       {"MediationManager", "Init", ""},
       "service: MediationManager.Init()",
       "Init"},
      {"MediationManager",
       [] { EXPECT_FALSE(MediationManager::Instance().ShowInterstitial()); },
       {"MediationManager", "ShowInterstitial", ""},
       "service: MediationManager.ShowInterstitial()",
       "ShowInterstitial"},
      {"MediationManager",
       [] { EXPECT_FALSE(MediationManager::Instance().IsInterstitialLoaded()); },
       {"MediationManager", "IsInterstitialLoaded", ""},
       "service: MediationManager.IsInterstitialLoaded()",
       "IsInterstitialLoaded"},
      {"MediationManager",
       [] { MediationManager::Instance().RequestRewardedVideoLoad(); },
       {"MediationManager", "RequestRewardedVideoLoad", ""},
       "service: MediationManager.RequestRewardedVideoLoad()",
       "RequestRewardedVideoLoad"},
      {"MediationManager",
       [] { EXPECT_FALSE(MediationManager::Instance().IsRewardedVideoAvailable()); },
       {"MediationManager", "IsRewardedVideoAvailable", ""},
       "service: MediationManager.IsRewardedVideoAvailable()",
       "IsRewardedVideoAvailable"},
      {"MediationManager",
       [] { EXPECT_FALSE(MediationManager::Instance().ShowRewardedVideo()); },
       {"MediationManager", "ShowRewardedVideo", ""},
       "service: MediationManager.ShowRewardedVideo()",
       "ShowRewardedVideo"},
      {"AnalyticsManager",
       [] { AnalyticsManager::Instance().Init(); },
       {"AnalyticsManager", "Init", ""},
       "service: AnalyticsManager.Init()",
       "Init"},
      {"AnalyticsManager",
       [] { EXPECT_EQ(AnalyticsManager::Instance().GetAdjustID(), ""); },
       {"AnalyticsManager", "GetAdjustID", ""},
       "service: AnalyticsManager.GetAdjustID()",
       "GetAdjustID"},
      {"AnalyticsManager",
       [] { AnalyticsManager::Instance().TrackAdjustEvent("ev12", "", "x", "k", "v"); },
       {"AnalyticsManager", "TrackAdjustEvent", "ev12||x|k|v"},
       "service: AnalyticsManager.TrackAdjustEvent(ev12, k=v)",
       "TrackAdjustEvent"},
      {"AnalyticsManager",
       [] { AnalyticsManager::Instance().TrackAdjustEvent("ev3"); },
       {"AnalyticsManager", "TrackAdjustEvent", "ev3||||"},
       "service: AnalyticsManager.TrackAdjustEvent(ev3, )",
       "TrackAdjustEvent"},
      {"AnalyticsManager",
       [] { AnalyticsManager::Instance().TrackGAEvent("level_up", 0); },
       {"AnalyticsManager", "TrackGAEvent", "level_up|0"},
       "service: AnalyticsManager.TrackGAEvent(level_up, no value)",
       "TrackGAEvent"},
      {"AnalyticsManager",
       [] { AnalyticsManager::Instance().TrackGAEvent("spent", 2.5f); },
       {"AnalyticsManager", "TrackGAEvent", "spent|2.5"},
       "service: AnalyticsManager.TrackGAEvent(spent, 2.5)",
       "TrackGAEvent"},
      {"AnalyticsManager",
       [] { AnalyticsManager::Instance().TrackFirebaseEvent("tutorial"); },
       {"AnalyticsManager", "TrackFirebaseEvent", "tutorial"},
       "service: AnalyticsManager.TrackFirebaseEvent(tutorial)",
       "TrackFirebaseEvent"},
      {"OneSignalManager",
       [] { OneSignalManager::Instance().Init(); },
       {"OneSignalManager", "Init", ""},
       "service: OneSignalManager.Init()",
       "Init"},
      {"LocalNotificationsManager",
       [] { LocalNotificationsManager::Instance().Init(); },
       {"LocalNotificationsManager", "Init", ""},
       "service: LocalNotificationsManager.Init()",
       "Init"},
      // The social SDK up from the start, so each call reaches it.
      {"FBManager",
       [] {
         // Set inside the call, so the row depends on no earlier one. With the SDK down the login
         // would be recorded but not passed on, and both the log line and the expected throw would
         // be missing.
         FBManager::Instance().startUp = FBManager::StartUp::UpAtCreation;
         FBManager::Instance().LoginWithReadPerm(false);
       },
       {"FBManager", "LoginWithReadPerm", "false"},
       "service: FBManager.LoginWithReadPerm(false)",
       "LoginWithReadPerm"},
      {"FBManager",
       [] {
         FBManager::Instance().startUp = FBManager::StartUp::UpAtCreation;
         // The callback does nothing because the row checks the request and not its answer.
         FBManager::Instance().GetAppLinks([](const std::optional<std::string>&) {});
       },
       {"FBManager", "GetAppLinks", ""},
       "service: FBManager.GetAppLinks()",
       "GetAppLinks"},
      {"InAppReviewManager",
       [] { InAppReviewManager::Instance().ShowReviewDialog(); },
       {"InAppReviewManager", "ShowReviewDialog", ""},
       "service: InAppReviewManager.ShowReviewDialog()",
       "ShowReviewDialog"},
  };
}

// The stand-in's throw switch of a service.
std::set<std::string, std::less<>>& ThrowSwitch(const std::string& service) {
  if (service == "MediationManager") return MediationManager::Instance().StandIn().throwOn;
  if (service == "AnalyticsManager") return AnalyticsManager::Instance().StandIn().throwOn;
  if (service == "OneSignalManager") return OneSignalManager::Instance().StandIn().throwOn;
  if (service == "LocalNotificationsManager") return LocalNotificationsManager::Instance().StandIn().throwOn;
  if (service == "FBManager") return FBManager::Instance().StandIn().throwOn;
  return InAppReviewManager::Instance().StandIn().throwOn;
}

// Takes every row through three calls: one that succeeds, one that the switch makes throw, and one
// after the switch is cleared.
TEST_F(ServiceSdksTest, EachOperationIsRecordedAndTheStandInLogsItOrThrowsWhenTold) {
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.logged);
    // The record is compared as a whole below, so entries of the previous row must go first.
    ServiceCalls::Instance().Clear();
    {
      // The inner block ends the capture before the throwing call, so the log holds the first
      // call's output alone.
      engine::LogCapture log;
      op.call();
      EXPECT_EQ(ServiceCalls::Instance().All(), std::vector<ServiceCall>{op.recorded});
      // The added newline makes the match run to the end of the line: anything logged after the
      // closing bracket fails the check.
      EXPECT_TRUE(log.Contains(std::string(op.logged) + "\n")) << log.Text();
    }
    // Assignment replaces the whole set, leaving one operation that throws.
    ThrowSwitch(op.service) = {op.standInOperation};
    EXPECT_THROW(op.call(), std::runtime_error);
    // Needed before the next row as well as the last call here: both TrackAdjustEvent rows use the
    // same switch name, so the second would throw on its first call.
    ThrowSwitch(op.service).clear();
    // Recorded before the SDK failed, and the next call goes through again.
    EXPECT_EQ(ServiceCalls::Instance().All(), (std::vector<ServiceCall>{op.recorded, op.recorded}));
    // Comes after the record check, so its third entry is not part of that comparison.
    EXPECT_NO_THROW(op.call());
  }
}

TEST_F(ServiceSdksTest, ThrowSwitchFailsOnlyTheNamedOperations) {
  AnalyticsManager& analytics = AnalyticsManager::Instance();
  // Holds two names at once, and each is matched separately.
  analytics.StandIn().throwOn = {"TrackAdjustEvent", "TrackGAEvent"};
  EXPECT_THROW(analytics.TrackAdjustEvent("tok"), std::runtime_error);
  EXPECT_THROW(analytics.TrackGAEvent("name", 0), std::runtime_error);
  EXPECT_NO_THROW(analytics.TrackFirebaseEvent("name"));
  EXPECT_NO_THROW(MediationManager::Instance().ShowInterstitial()); // another service's stand-in
}

// Follows one video from being shown to its two deliveries, checking the listeners after each
// delivery and the load requests at the end.
TEST_F(ServiceSdksTest, RewardedVideoDeliveriesRaiseTheirNotificationThenAskForTheNextVideo) {
  MediationManager& ads = MediationManager::Instance();
  std::vector<std::string> heard;
  // Both listeners write to the same list, so it shows the order of the notifications as well as
  // their number.
  ads.OnRewardedVideoWatchedCompletely.Add([&] { heard.push_back("watched"); });
  ads.OnRewardedVideoClosed.Add([&] { heard.push_back("closed"); });
  ads.StandIn().rewardedVideoAvailable = true;
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());
  EXPECT_TRUE(ads.ShowRewardedVideo());
  // Drops the entries of the availability question and the show, so that what follows holds just
  // what the deliveries caused.
  ServiceCalls::Instance().Clear();

  ads.StandIn().DeliverRewardedVideoWatched();
  EXPECT_EQ(heard, std::vector<std::string>{"watched"});
  ads.StandIn().DeliverRewardedVideoClosed();
  EXPECT_EQ(heard, (std::vector<std::string>{"watched", "closed"}));
  // One load request for the watched delivery and one for the closed one, so a single video that
  // is watched and then closed leads to two.
  EXPECT_EQ(ads.Calls(), (std::vector<ServiceCall>{{"MediationManager", "RequestRewardedVideoLoad", ""},
                                                   {"MediationManager", "RequestRewardedVideoLoad", ""}}));
}

// Walks through the three states of consent: unanswered, refused, then granted.
TEST_F(ServiceSdksTest, ConsentIsTrueUntilAnsweredAndKeepsTheAnswer) {
  MediationManager& ads = MediationManager::Instance();
  EXPECT_FALSE(ads.IsEUConsentTaken());
  // An unanswered question reads as consent, so callers that need a real answer must also ask
  // IsEUConsentTaken.
  EXPECT_TRUE(ads.EUConsent());
  ads.EUConsent(false);
  EXPECT_TRUE(ads.IsEUConsentTaken());
  EXPECT_FALSE(ads.EUConsent());
  // Refusal is stored as 0. The default of -1 tells a stored refusal from a key that was never
  // written.
  EXPECT_EQ(app.GetPrefs().GetInt(MediationManager::kConsentKey, -1), 0);
  // A later answer replaces the earlier one.
  ads.EUConsent(true);
  EXPECT_TRUE(ads.EUConsent());
}

TEST_F(ServiceSdksTest, AnInstalledSdkReceivesTheCallsInsteadOfTheStandIn) {
  struct Ads : AdsSdk {
    std::vector<std::string> calls;
    void Init() override { calls.push_back("Init"); }
    bool ShowInterstitial() override {
      calls.push_back("ShowInterstitial");
      return true;
    }
    bool IsInterstitialLoaded() override { return true; }
    void RequestRewardedVideoLoad() override { calls.push_back("RequestRewardedVideoLoad"); }
    bool IsRewardedVideoAvailable() override { return true; }
    bool ShowRewardedVideo() override { return true; }
  } ads;
  struct Analytics : AnalyticsSdk {
    std::vector<std::string> calls;
    void Init() override {}
    std::string GetAdjustID() override { return "device-7"; }
    // Keeps the number of parameter pairs and not their content: a=1 and b=2 give "tok:2".
    void TrackAdjustEvent(const std::string& token, const Parameters& parameters) override {
      calls.push_back(token + ":" + std::to_string(parameters.size()));
    }
    // An absent value leaves the bare name. The call below passes 0, which reaches the SDK as no
    // value, so the entry is "g" and not "g=0.000000".
    void TrackGAEvent(const std::string& name, std::optional<float> value) override {
      calls.push_back(name + (value ? "=" + std::to_string(*value) : ""));
    }
    void TrackFirebaseEvent(const std::string& name) override { calls.push_back(name); }
  } analytics;
  struct Review : ReviewSdk {
    int shown = 0;
    void ShowReviewDialog() override { ++shown; }
  } review;
  engine::LogCapture log;
  {
    // Each Scoped object keeps its double installed until the block ends. The doubles are declared
    // outside, so they outlive the installation and can be read afterwards.
    AdsSdk::Scoped installAds(ads);
    AnalyticsSdk::Scoped installAnalytics(analytics);
    ReviewSdk::Scoped installReview(review);
    MediationManager::Instance().Init();
    EXPECT_TRUE(MediationManager::Instance().ShowInterstitial());
    // Calls the reward handler directly. Its effect on the SDK is the request for the next video,
    // the third entry in the double's list.
    MediationManager::Instance().HandleRewardedVideoReward();
    EXPECT_EQ(AnalyticsManager::Instance().GetAdjustID(), "device-7");
    AnalyticsManager::Instance().TrackAdjustEvent("tok", "a", "1", "b", "2");
    AnalyticsManager::Instance().TrackGAEvent("g", 0);
    AnalyticsManager::Instance().TrackFirebaseEvent("f");
    InAppReviewManager::Instance().ShowReviewDialog();
  }
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"Init", "ShowInterstitial", "RequestRewardedVideoLoad"}));
  EXPECT_EQ(analytics.calls, (std::vector<std::string>{"tok:2", "g", "f"}));
  EXPECT_EQ(review.shown, 1);
  EXPECT_FALSE(log.Contains("service: "));              // the stand-ins were not asked
  // Seven operations called directly plus the load request made by HandleRewardedVideoReward,
  // which leaves no entry of its own.
  EXPECT_EQ(ServiceCalls::Instance().All().size(), 8u); // recorded all the same
  // Uninstalled: the stand-in answers again.
  EXPECT_FALSE(MediationManager::Instance().ShowInterstitial());
}

// Gives DeepLink::Read a set of URLs and checks both its return value and what it leaves in the
// link.
TEST_F(ServiceSdksTest, DeepLinksAreReadForTheirKeywordAndId) {
  struct Case {
    const char* url;
    const char* keyword;
    // Stays 0 when the link is rejected, even if digits follow the keyword.
    int id;
    bool go;
  };
  // "event" wins over "match" on either side of it: "match_42?ref=event_7" gives event 7, and
  // "events/match_42" stops at "event" and is rejected. After the number a '?' may follow, but not
  // '/' or '&'. A minus sign and blanks around the number are accepted, and a number too large for
  // an int is refused.
  const Case cases[] = {
      {"open/match_42", "match", 42, true},
      {"open/match_42?utm=x", "match", 42, true},
      {"open/match_42?ref=event_7", "event", 7, true},
      {"open/event_7/more", "event", 0, false},
      {"open/events/match_42", "event", 0, false}, // the word, not the prefix
      {"open/match_42&x=1", "match", 0, false},
      {"open/match_-3", "match", -3, true},
      {"open/match_ 8 ", "match", 8, true},
      {"open/match_99999999999", "match", 0, false},
      {"open/home", "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // A new link for every row, so a value left by the previous URL cannot pass for a result.
    DeepLink link;
    EXPECT_EQ(DeepLink::Read(c.url, link), c.go);
    // The keyword is filled in even for some rejected links, so it alone does not mean the link
    // can be followed.
    EXPECT_EQ(link.keyword, c.keyword);
    EXPECT_EQ(link.id, c.id);
  }
}

TEST_F(ServiceSdksTest, LinkAndPushDeliveriesReachTheirWrappers) {
  OneSignalManager& push = OneSignalManager::Instance();
  // The map is kept whole in additionalData and recorded as "id=99|kind=match", in key order.
  push.StandIn().DeliverNotificationOpened({{"id", "99"}, {"kind", "match"}});
  EXPECT_EQ(push.additionalData, (std::map<std::string, std::string>{{"id", "99"}, {"kind", "match"}}));
  push.StandIn().DeliverDeeplink("open/match_42");
  EXPECT_EQ(push.deeplink.keyword, "match");
  EXPECT_EQ(push.deeplink.id, 42);

  AnalyticsManager& analytics = AnalyticsManager::Instance();
  // The analytics link arrives after the push one and must not overwrite it.
  analytics.StandIn().DeliverDeferredDeeplink("open/event_7");
  EXPECT_EQ(analytics.deeplink.keyword, "event");
  EXPECT_EQ(analytics.deeplink.id, 7);
  EXPECT_EQ(push.deeplink.id, 42); // each wrapper keeps its own

  EXPECT_EQ(ServiceCalls::Instance().All(),
            (std::vector<ServiceCall>{{"OneSignalManager", "HandleNotificationOpened", "id=99|kind=match"},
                                      {"OneSignalManager", "ProcessDeeplink", "open/match_42"},
                                      {"AnalyticsManager", "DeferredDeeplinkCallback", "open/event_7"}}));
}

// The first id sent starts the push SDK by itself. The second finds it running, so Init is
// recorded once and ahead of both ids.
TEST_F(ServiceSdksTest, SetUserIdStartsThePushSdkFirstWhenNotStarted) {
  OneSignalManager& push = OneSignalManager::Instance();
  push.SetUserID("7");
  push.SetUserID("8");
  EXPECT_EQ(push.Calls(), (std::vector<ServiceCall>{{"OneSignalManager", "Init", ""},
                                                    {"OneSignalManager", "SetUserID", "7"},
                                                    {"OneSignalManager", "SetUserID", "8"}}));
}

// Follows the queue through a loss and a return of focus. Of the requests below, "a" and "b"
// remain: "zero" has no delay, the second "a" is a duplicate, and "c" is taken out again.
TEST_F(ServiceSdksTest, LocalNotificationsQueueWhileInFocusAndGoToTheSchedulerWhenFocusIsLost) {
  LocalNotificationsManager& local = LocalNotificationsManager::Instance();
  StandInNotificationScheduler& scheduler = local.StandIn();
  local.ScheduleNotification("a", "Title A", "Body A", 60, "a");
  local.ScheduleNotification("zero", "T", "B", 0, "zero");   // no delay: ignored
  local.ScheduleNotification("a", "Other", "Other", 5, "a"); // queued already: the first stays
  local.ScheduleNotification("b", "Title B", "Body B", 30, "b");
  local.ScheduleNotification("c", "Title C", "Body C", 10, "c");
  local.UnscheduleNotification("c");
  local.UnscheduleNotification("never"); // not queued: nothing
  // front() is the very first request, with its five arguments joined in call order.
  EXPECT_EQ(ServiceCalls::Instance().All().front(),
            (ServiceCall{"LocalNotificationsManager", "ScheduleNotification", "a|Title A|Body A|60|a"}));
  EXPECT_TRUE(scheduler.pending.empty()); // nothing leaves while the app is in focus

  // Losing focus hands the queue to the scheduler.
  scheduler.DeliverFocus(false);
  // In queue order, not by delay: the 60-second entry stays ahead of the 30-second one. The
  // manager adds the two icon names itself.
  const std::vector<ScheduledNotification> handed = {
      {"Title A", "Body A", 60, "icon_small", "icon_large", "a"},
      {"Title B", "Body B", 30, "icon_small", "icon_large", "b"},
  };
  EXPECT_EQ(scheduler.pending, handed);
  EXPECT_EQ(local.notificationsToSchedule.size(), 2u); // kept until focus comes back

  // Back in focus, not opened from a notification: everything pending is cancelled, the queue emptied, no report.
  scheduler.DeliverFocus(true);
  EXPECT_TRUE(scheduler.pending.empty());
  EXPECT_TRUE(local.notificationsToSchedule.empty());
  std::vector<std::string> names;
  for (const ServiceCall& call : local.Calls()) names.push_back(call.name);
  // The return to focus ends with a new Init, recorded last.
  EXPECT_EQ(names.back(), "Init");
  // No Process entry at any point is the "no report" part of the rule.
  EXPECT_EQ(std::count(names.begin(), names.end(), "Process"), 0);
}

// Logs in once with the SDK down and once with it up, then delivers an error and a profile to see
// what the listeners, fields and log receive.
TEST_F(ServiceSdksTest, SocialLoginIsAnsweredOnlyByADeliveryAndNotWhileTheSdkIsDown) {
  FBManager& fb = FBManager::Instance();
  std::vector<std::string> profiles;
  std::vector<std::string> errors;
  // Joining the four values into one string lets a single comparison check both their content and
  // their order.
  fb.OnFacebookProfileLoaded.Add(
      [&](const std::string& token, const std::string& id, const std::string& email, const std::string& name) {
        profiles.push_back(token + "|" + id + "|" + email + "|" + name);
      });
  fb.OnFacebookProfileError.Add(
      [&](int code, const std::string& message) { errors.push_back(std::to_string(code) + " " + message); });
  // Covers the whole test, since the last two checks look for private values in everything logged.
  engine::LogCapture log;
  fb.LoginWithReadPerm(true); // not started: the SDK is not asked
  EXPECT_FALSE(log.Contains("service: FBManager.LoginWithReadPerm"));

  // Must be set before Init, which reads it to decide that the SDK is up.
  fb.startUp = FBManager::StartUp::UpAtCreation;
  fb.Init();
  fb.LoginWithReadPerm(true);
  EXPECT_TRUE(log.Contains("service: FBManager.LoginWithReadPerm(true)"));
  EXPECT_TRUE(profiles.empty() && errors.empty()); // the stand-in answers only when told

  // The error code comes out as 5 in the text below. An error does not block the profile delivered
  // after it.
  fb.StandIn().DeliverProfileError(FBManager::ERROR_USER_CANCELLED, "User Cancelled.");
  fb.StandIn().DeliverProfileLoaded("secret-token", "1001", "ann@example.org", "Ann");
  EXPECT_EQ(errors, std::vector<std::string>{"5 User Cancelled."});
  EXPECT_EQ(profiles, std::vector<std::string>{"secret-token|1001|ann@example.org|Ann"});
  // The manager keeps the email and the token in its own fields as well as passing them to the
  // listeners.
  EXPECT_EQ(fb.fbEmail, "ann@example.org");
  EXPECT_EQ(fb.accToken, "secret-token");
  // The token and the email reach the listeners and the fields, but must stay out of the log.
  EXPECT_FALSE(log.Contains("secret-token"));
  EXPECT_FALSE(log.Contains("ann@example.org"));
}

} // namespace

// The app sent to the background is the loss of focus: the queue goes to the scheduler; its return cancels it.
TEST_F(ServiceSdksTest, TheAppGoingToTheBackgroundIsTheLossOfFocus) {
  LocalNotificationsManager& local = LocalNotificationsManager::Instance();
  local.ScheduleNotification("a", "Title A", "Body A", 60, "a");
  // Pausing maps to focus with the sense reversed: SetPaused(true) arrives as
  // OnApplicationFocus(false).
  engine::App::Get().SetPaused(true);
  // The hand-over happens within SetPaused itself, with no tick of the scene in between.
  ASSERT_EQ(local.StandIn().pending.size(), 1u);
  EXPECT_EQ(local.Calls().back(), (ServiceCall{"LocalNotificationsManager", "OnApplicationFocus", "false"}));
  engine::App::Get().SetPaused(false);
  EXPECT_TRUE(local.StandIn().pending.empty());
  EXPECT_TRUE(local.notificationsToSchedule.empty());
}
