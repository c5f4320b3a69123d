// The user's side of the rewarded-video contract over the stand-in ads SDK: what is shown, what the reward runs,
// and that each subscription lives for one video.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Scene.h"
#include "services/MediationManager.h"
#include "services/RewardedVideo.h"
#include "support/TempDir.h"

using namespace fk;

namespace {

class RewardedVideoTest : public ::testing::Test {
protected:
  StandInAdsSdk& Ads() { return MediationManager::Instance().StandIn(); }
  test::TempDir dir;
  engine::App app{{.dataDir = dir.Path(), .packageDir = {}}};
  engine::Scene scene;
  engine::Component& owner = scene.CreateObject("Feature").AddComponent<engine::Component>();
};

} // namespace

TEST_F(RewardedVideoTest, OnlyARewardBeforeTheCloseGrantsAndEachSubscriptionLivesForOneVideo) {
  const struct {
    const char* name;
    bool available;
    std::vector<const char*> reports;
    bool shown;
    int rewards;
  } cases[] = {
      {"no video available", false, {"watched", "closed"}, false, 0},
      {"watched, then closed", true, {"watched", "closed"}, true, 1},
      {"closed first", true, {"closed", "watched"}, true, 0},
      {"watched twice", true, {"watched", "watched"}, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ads().rewardedVideoAvailable = c.available;
    RewardedVideo video;
    int rewards = 0;
    EXPECT_EQ(video.Show(owner, [&] { ++rewards; }), c.shown);
    EXPECT_EQ(video.Pending(), c.shown);
    EXPECT_FALSE(video.Show(owner, [&] { rewards += 100; })) << "one video at a time";
    for (const char* report : c.reports)
      std::string(report) == "watched" ? Ads().DeliverRewardedVideoWatched() : Ads().DeliverRewardedVideoClosed();
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_FALSE(video.Pending());
  }
}

// Two features waiting at once both get the next reward; one that gave up (or died) gets nothing.
TEST_F(RewardedVideoTest, TwoUsersAtOnceBothGetTheRewardAndACancelledOneNothing) {
  Ads().rewardedVideoAvailable = true;
  RewardedVideo first, second, cancelled;
  int a = 0, b = 0, c = 0;
  first.Show(owner, [&] { ++a; });
  second.Show(owner, [&] { ++b; });
  cancelled.Show(owner, [&] { ++c; });
  cancelled.Cancel();
  Ads().DeliverRewardedVideoWatched();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 0);
}
