#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/records/AppData.h"
#include "engine/json/Json.h"

using namespace fk;

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Fixture(const std::string& name) { return ReadText(std::string(FK_FIXTURES_DIR) + "/" + name); }
// A full sign-in reply: every section of the start-up payload.
std::string SignInReply() { return Fixture("auth_join_sample.json"); }

} // namespace

TEST(StartUpPayload, MapsTheFullSignInReply) {
  auto root = engine::json::Read<AppData::RootObject>(SignInReply());
  EXPECT_EQ(root.status, "OK");
  EXPECT_TRUE(root.errors.messages.empty());
  ASSERT_EQ(root.callbacks.size(), 1u);
  const auto& cb = root.callbacks[0];
  EXPECT_EQ(cb.type, "message");
  EXPECT_EQ(cb.data.ui, "popup");
  ASSERT_EQ(cb.data.buttons.items.size(), 1u);
  EXPECT_EQ(cb.data.buttons.items[0].ui.color.bg, "#E91E63");
  ASSERT_EQ(cb.data.buttons.items[0].actions.size(), 2u);
  EXPECT_EQ(cb.data.buttons.items[0].actions[0].id, 812);
  EXPECT_EQ(cb.data.buttons.items[0].actions[0].profile.name, "Leo");

  const auto& p = root.payload;
  EXPECT_EQ(p.token, "eyJhbGciOiJIUzI1NiJ9.test-token.signature");
  ASSERT_TRUE(p.user.has_value());
  EXPECT_EQ(p.user->id, 48213);
  EXPECT_EQ(p.user->app_rated, 2);
  EXPECT_EQ(p.user->experience.next_level, 500);
  EXPECT_EQ(p.user->rewards.text, R"({"daily":[1,2,3],"streak":4})");
  EXPECT_FALSE(p.user->os_infos.Present()); // null counts as missing

  const auto& s = p.screens;
  EXPECT_EQ(s.profile.data.counters.at(1).value, 31);
  EXPECT_EQ(s.profile.data.counters.at(0).actions.onTap.target, "messages");
  EXPECT_TRUE(s.profile.associations.email);
  EXPECT_EQ(s.homepage.items.at(0).is_new, 1);
  EXPECT_EQ(s.homepage.items.at(0).timer, 3600);
  EXPECT_EQ(s.homepage.items.at(0).description, "Chef by day, \"poet\" by night.");
  EXPECT_TRUE(s.homepage.items.at(0).album.images.at(1).locked);
  EXPECT_FLOAT_EQ(s.homepage.locked.countdown, 5400.5f);
  EXPECT_EQ(s.homepage.locked.actions.at(0).price.amount, 10);
  EXPECT_TRUE(s.messages.items.matches.at(0).is_new);
  EXPECT_FLOAT_EQ(s.messages.items.matches.at(0).timer, 86399.5f);
  EXPECT_EQ(s.messages.items.topics.at(0).match_id, 815);
  EXPECT_EQ(s.stories.categories.at(0).items.at(0).buttons.items.at(0).actions.at(0).name, "launchStoryEvent");
  EXPECT_TRUE(s.community.locked);
  EXPECT_EQ(s.offers.items.at(1).products.at(1).ribbon.text, "Best value");
  EXPECT_TRUE(s.offers.items.at(0).videoRewards.at(0).is_active);
  EXPECT_EQ(s.support.categories.at(1).name, "Stories");

  const auto& c = p.config;
  EXPECT_FALSE(c.app.update);
  EXPECT_EQ(c.app.localisationUpdatedAt, "2026-12-01 10:00:00");
  ASSERT_TRUE(c.outOfCurrency.has_value());
  EXPECT_EQ(c.outOfCurrency->hard_currency.products, (std::vector<int>{11, 12}));
  EXPECT_TRUE(c.thirdparty.Present());
  EXPECT_FLOAT_EQ(c.gameplay.npcScaleFactor, 1.15f);
  EXPECT_FLOAT_EQ(c.gameplay.npcPositionY, -120.f);
  EXPECT_TRUE(c.gameplay.avatar.showAvatar);
  EXPECT_TRUE(c.gameplay.zoom.npc.auto_);
  EXPECT_EQ(c.content.zodiacs.at(1).value, "virgo");
  EXPECT_EQ(c.images.PROMOTE_CODE, "{{server}}/cdn/promo/banner.png");
  EXPECT_EQ(c.languages.at(1).name, "Français");
  EXPECT_EQ(c.share.actions.items.at(1).message, "This story is wild \u2764");
  EXPECT_EQ(c.localizations.at(0).value, "Découvrir");
  EXPECT_TRUE(c.features.promoteCode.enable);
  EXPECT_FALSE(c.features.mailbox.enable);
  ASSERT_EQ(c.fallback.api.size(), 2u);
  EXPECT_EQ(c.fallback.api[1].attempt, 2);
  EXPECT_EQ(c.fallback.api[1].url, "api2.fenkaria.example/fenkaria/native/");
  EXPECT_TRUE(p.userAdProfile.ads.interstitial);
  EXPECT_EQ(p.preload.assets.images.size(), 2u);
}

TEST(StartUpPayload, MapsAMinimalReplyWithEverythingElseDefault) {
  auto root = engine::json::Read<AppData::RootObject>(Fixture("auth_join_minimal.json"));
  EXPECT_EQ(root.payload.token, "t-1");
  ASSERT_TRUE(root.payload.user.has_value());
  EXPECT_EQ(root.payload.user->id, 5);
  EXPECT_TRUE(root.callbacks.empty());
  EXPECT_TRUE(root.payload.screens.offers.items.empty());
  EXPECT_FALSE(root.payload.config.app.localisationUpdatedAt.has_value());
  EXPECT_FALSE(root.payload.config.outOfCurrency.has_value());
  EXPECT_TRUE(root.payload.config.fallback.api.empty());

  auto noUser = engine::json::Read<AppData::RootObject>(
      R"({"payload":{"token":null,"config":{"app":{"localisationUpdatedAt":""}}}})");
  EXPECT_FALSE(noUser.payload.user.has_value());
  EXPECT_EQ(noUser.payload.token, "");
  EXPECT_EQ(noUser.payload.config.app.localisationUpdatedAt, ""); // present and empty
}

TEST(StartUpPayload, Lookups) {
  auto root = engine::json::Read<AppData::RootObject>(SignInReply());
  const auto& s = root.payload.screens;
  ASSERT_NE(s.offers.GetProduct(12), nullptr);
  EXPECT_EQ(s.offers.GetProduct(12)->alias, "pack_large"); // only the second offers item holds it
  EXPECT_EQ(s.offers.GetProduct(99), nullptr);
  ASSERT_NE(s.stories.GetItem(78), nullptr);
  EXPECT_EQ(s.stories.GetItem(78)->title, "Summer Camp");
  EXPECT_EQ(s.stories.GetItem(1), nullptr);
  ASSERT_NE(s.messages.GetMatchStory(812), nullptr);
  EXPECT_EQ(s.messages.GetMatchStory(812)->title, "Leo");
  EXPECT_EQ(s.messages.GetMatchStory(815), nullptr); // topics are not searched

  auto twice = engine::json::Read<AppData::Stories>(
      R"({"categories":[{"items":[{"event_id":5,"title":"first"}]},{"items":[{"event_id":5,"title":"second"}]}]})");
  EXPECT_EQ(twice.GetItem(5)->title, "first");
}

TEST(RequestBodies, FieldsInTheirOrder) {
  AppData::InputParams join;
  join.udid = "device-1";
  join.language_id = 2;
  join.platform = "android";
  join.app_version = "1.0.0";
  EXPECT_EQ(
      engine::json::Write(join),
      R"({"udid":"device-1","language_id":2,"platform":"android","gameId":"","adjust_id":"","app_version":"1.0.0"})");

  AppData::ShareInputParams share{"812", "302", "", "13"};
  EXPECT_EQ(engine::json::Write(share), R"({"match_id":"812","profile_id":"302","chapter_id":"","game_id":"13"})");
}

TEST(SharedRecords, FollowUpsNeverNest) {
  auto action = engine::json::Read<Base::Action>(
      R"({"name":"showRewardedVideo","onCompleted":[{"actions":{"name":"api","id":3,"url":"rewards/x","method":"POST",
          "onCompleted":[{"actions":{"name":"close"}}]}}]})");
  ASSERT_EQ(action.onCompleted.size(), 1u);
  Base::Action followUp = action.onCompleted[0].actions.GetAction();
  EXPECT_EQ(followUp.name, "api");
  EXPECT_EQ(followUp.id, 3);
  EXPECT_EQ(followUp.method, "POST");
  EXPECT_TRUE(followUp.onCompleted.empty());
}

TEST(SharedRecords, EnvelopeWithoutErrorsOrCallbacks) {
  auto reply = engine::json::Read<BaseRootObject>(R"({"status":"OK"})");
  EXPECT_TRUE(reply.errors.messages.empty());
  EXPECT_TRUE(reply.callbacks.empty());
  auto sameKeyOtherTypes = engine::json::Read<AppData::MessageItems>(
      R"({"matches":[{"is_new":true,"timer":1.5}],"topics":[{"is_new":false,"timer":"ignored"}]})");
  EXPECT_TRUE(sameKeyOtherTypes.matches[0].is_new);
  EXPECT_FLOAT_EQ(sameKeyOtherTypes.matches[0].timer, 1.5f);
  auto home = engine::json::Read<AppData::HomepageItem>(R"({"is_new":1,"timer":30})");
  EXPECT_EQ(home.is_new, 1);
  EXPECT_EQ(home.timer, 30);
}
