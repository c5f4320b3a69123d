/*
 * Sends requests through ClientServerManager to a local test server and checks both directions.
 * The fixture starts the server, points Config at it and sets up a signed-in user. The test then
 * takes one table row at a time: it registers the canned reply, sends the request, runs the scene
 * until a callback has delivered a text, and compares what the server received and what the record
 * held. Builders, body records, headers, transport and JSON mapping are thus tested together, in
 * the combination a screen would use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "core/records/AccountRecords.h"
#include "core/records/RoomRecords.h"
#include "core/records/SocialRecords.h"
#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/json/Json.h"
#include "support/Pump.h"
#include "support/RecordedScreens.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"

using namespace fk;
using engine::json::Write;
using testserver::Reply;

namespace {

// Sends a request with the endpoint's reply type and reports one mapped value as text, or "gave up".
using Send = std::function<void(CSRequestHelper, std::function<void(std::string)>)>;

// Hides the reply type T behind the common Send signature, so rows with different records fit in
// one array. T has to be named by the caller, because it can't be deduced from a lambda. The pick
// function turns the mapped record into a short text that can be compared.
template <class T> Send As(std::function<std::string(const T&)> pick) {
  // Captures pick by value, since the returned function outlives this call.
  return [pick](CSRequestHelper request, std::function<void(std::string)> done) {
    // Two callbacks are passed, one for a mapped reply and one for failure, and both hold their
    // own copy of done. Failure is reported as text as well, so a request that fails ends the wait
    // with a readable mismatch instead of a timeout.
    ClientServerManager::SendServerCall<T>(
        std::move(request), [pick, done](const T& reply, int) { done(pick(reply)); }, [done] { done("gave up"); });
  };
}

// The screens that take the reply as text and map it themselves.
template <class T> Send AsText(std::function<std::string(const T&)> pick) {
  // Like As, but asks for the reply as a plain string and does the mapping to T inside the
  // callback. The mailbox, quests and rankings rows use it.
  return [pick](CSRequestHelper request, std::function<void(std::string)> done) {
    ClientServerManager::SendServerCall<std::string>(
        std::move(request), [pick, done](const std::string& text, int) { done(pick(engine::json::Read<T>(text))); },
        [done] { done("gave up"); });
  };
}

// One row of the table: what to send, what the server answers, and what should come out at the
// end.
struct Endpoint {
  const char* name;
  // Used twice: to register the route and to send the request. Loading the rooms and unlocking a
  // room share a path, so the verb is what tells them apart.
  const char* method;
  // The full address from RestApi, compared indirectly: it has to lead to the target below.
  std::string url;
  const char* target; // as the server sees it, below the API base path
  // Stays empty for requests that send no body, and the server must then receive an empty one.
  std::string body;
  // What the test server answers, cut down to the fields the row looks at.
  const char* reply;
  Send send;
  // The text that the row's pick function should produce from the reply.
  const char* mapped;
};

// Puts the app's data directory inside the test's temporary one, so a run doesn't touch data from
// elsewhere.
engine::AppSettings Settings(const test::TempDir& dir) {
  engine::AppSettings settings;
  settings.dataDir = dir.Path();
  return settings;
}

// Supplies what a server call needs: an app, a running server, a scene with the two managers, and
// a user with a token.
class ServerRecordsRequestsTest : public ::testing::Test {
protected:
  // app is built from dir, which works because dir is declared first and members are constructed
  // in order of declaration.
  ServerRecordsRequestsTest() : app(Settings(dir)) {
    // The server is started before its address is read, and the address is set before the managers
    // are created and before the test body builds its table.
    server.Start();
    Config::SetServerUrl(server.BaseUrl());
    root = &scene.CreateObject("GameManager").AddComponent<GameManager>();
    scene.CreateObject("ClientServerManager").AddComponent<ClientServerManager>();
    // The profile has to exist before the token can be written through it on the next line.
    root->gameData->User = UserProfile{};
    // This token is what the bearer check in the test looks for.
    root->gameData->User->AuthToken = "tok-48213";
  }
  // A destructor body runs before the members are destroyed, so the setting stops pointing at the
  // test server before that server goes away.
  ~ServerRecordsRequestsTest() override { Config::SetServerUrl(""); }

  // The order of these members matters. They are destroyed from last to first: the scene with its
  // managers goes before the server and the app, and the directory goes last, when its users are
  // gone.
  test::TempDir dir;
  engine::App app;
  testserver::TestServer server;
  test::RecordedScreens screens;
  engine::Scene scene;
  // Points at the component inside scene and doesn't own it, so it must not be used once the scene
  // is gone.
  GameManager* root = nullptr;
};

} // namespace

// Every request of the home, social, account, reward and rooms screens: its
// verb, target, bearer header and exact body, and its reply mapped onto the
// record that screen reads. Distinct ids everywhere, so a swapped argument shows.
TEST_F(ServerRecordsRequestsTest, EveryEndpointSendsItsBodyAndMapsItsReply) {
  // The addresses are built while this array is filled, so the server override from the fixture
  // has to be in place by then. The pick functions read a value that the canned reply sets, so a
  // field that isn't mapped gives a different text.
  const Endpoint endpoints[] = {
      {"like", "PUT", RestApi::PutAPI_LikeProfile(101), "profile/101/swipe/like", "",
       R"({"payload":{"message":{"code":"PROFILE_SWIPE_SUCCESSED"}}})",
       As<SwipeResponse::RootObject>([](auto& r) { return r.payload ? r.payload->message.code : "no payload"; }),
       "PROFILE_SWIPE_SUCCESSED"},
      {"dislike", "PUT", RestApi::PutAPI_DislikeProfile(102), "profile/102/swipe/dislike", "",
       R"({"payload":{"screens":{"homepage":{"locked":{"message":"out"}}}}})",
       As<SwipeResponse::RootObject>(
           [](auto& r) { return r.payload ? r.payload->screens.homepage.locked.message : "no payload"; }),
       "out"},
      {"more profiles", "POST", RestApi::PostAPI_MoreProfiles(), "profiles/more",
       Write(MoreProfilesInputParams{"REWARDED_X1"}), R"({"payload":{"profiles":[{"profile_id":401}]}})",
       As<MoreProfilesResponse::RootObject>(
           [](auto& r) { return std::to_string(r.payload.profiles.at(0).profile_id); }),
       "401"},
      {"unmatch", "PUT", RestApi::PutAPI_UnmatchProfile(103, 56), "profile/103/unmatch/56", "",
       R"({"payload":{"screens":{"messages":{"title":"M","items":{"topics":[]}}}}})",
       As<UnmatchResponse::RootObject>([](auto& r) {
         // A reference into the reply, used only while the callback runs.
         const auto& items = r.payload.screens.messages.items;
         // Reports which lists are present, not how long they are. The canned reply has an empty
         // topics list and no matches, so the result is "topics"; a missing items object would
         // give "no items" instead. The std::string conversions give both branches the same type.
         return !items ? std::string("no items")
                       : std::string(items->matches ? "matches " : "") + (items->topics ? "topics" : "");
       }),
       "topics"},
      {"choose boyfriend", "PUT", RestApi::PutAPI_BoyfriendSelect(), "users/current/boyfriends/select?os=android",
       Write(InputParamsBoyfriendSelect{{31}}), R"({"payload":{"boyfriends":[{"id":31,"selected":true}]}})",
       As<BoyfriendsUpdatedResponse::RootObject>(
           [](auto& r) { return r.payload.boyfriends.at(0).selected ? "selected" : "not selected"; }),
       "selected"},
      {"level up boyfriend", "PUT", RestApi::PutAPI_BoyfriendLevelUp(), "users/current/boyfriends/levelup?os=android",
       Write(InputParamsBoyfriendUpdate{32}), R"({"payload":{"boyfriends":[{"id":32,"level":4}]}})",
       As<BoyfriendsUpdatedResponse::RootObject>(
           [](auto& r) { return std::to_string(r.payload.boyfriends.at(0).level); }),
       "4"},
      {"mailbox", "GET", RestApi::GetAPI_Mailbox(), "mailbox", "", R"({"payload":{"messages":[{"title":"Hi"}]}})",
       AsText<MailBox::RootObject>([](auto& r) { return r.payload.messages.at(0).title; }), "Hi"},
      {"quests", "GET", RestApi::GetAPI_Quests(), "quests", "", R"({"payload":{"quests":[{"title":"Daily"}]}})",
       AsText<Quests::RootObject>([](auto& r) { return r.payload.quests.at(0).title; }), "Daily"},
      {"rankings", "GET", RestApi::GetAPI_Rankings(), "rankings", "",
       R"({"payload":{"rankings":[{"ranking":[{"rank":1,"title":"Ana"}]}]}})",
       AsText<Rankings::RootObject>([](auto& r) { return r.payload.rankings.at(0).ranking.at(0).title; }), "Ana"},

      {"link social network", "PUT", RestApi::PutAPI_AssignFB(), "users/current/assign/fb",
       Write(LinkAccountResponse::AssignFbInputParams{"fb-1", "a@b.c", "Ana", 2, RestApi::GetPlatform()}),
       R"({"payload":{"message":{"code":"FB_OK"},"data":{"token":"tok-2"}}})",
       As<LinkAccountResponse::RootObject>([](auto& r) { return r.payload.message.code + " " + r.payload.data.token; }),
       "FB_OK tok-2"},
      {"link Apple account", "PUT", RestApi::PutAPI_LoginApple(), "users/current/assign/apple",
       Write(LinkAccountResponse::LoginAppleInputParams{"ap-1", "a@b.c", "Ana", "id-tok", "code", 3,
                                                        RestApi::GetPlatform()}),
       R"({"errors":{"messages":[{"code":"ERROR_ALREADY_LINKED"}]}})", As<LinkAccountResponse::RootObject>([](auto& r) {
         // The reply holds an error and no payload. Its error has a code but no message, and the
         // row expects that code as the dialog's text.
         return r.GetDialog(LinkAccountResponse::Network::Apple).text;
       }),
       "ERROR_ALREADY_LINKED"},
      {"change language", "PUT", RestApi::PutAPI_UserCurrentLanguageChanged(), "users/current/language",
       Write(LoginResponse::ChangeLanguageInputParams{{RestApi::GetPlatform()}, "2", "fr-FR"}), R"({"status":"OK"})",
       As<std::string>([](auto& text) { return text; }), R"({"status":"OK"})"},
      {"promo code", "POST", RestApi::PostAPI_PromoCode(), "rewards/promoteCode",
       Write(PromoCodeResponse::InputParams{"WELCOME"}), R"({"status":"OK","payload":{"reward":{"amount":25}}})",
       As<PromoCodeResponse::RootObject>([](auto& r) {
         // Two facts in one text: the amount of 25 was mapped, and a reply without an errors key
         // leaves the list of error messages unset.
         return std::to_string(r.payload.reward.amount) + (r.errors.messages ? " errors" : " no errors");
       }),
       "25 no errors"},
      {"end-of-chapter bonus", "PUT", RestApi::PutAPI_EndOfChapterVideoBonus(34), "rewards/double/chapter/34", "",
       R"({"payload":{"user":{"soft_currency":80}}})", As<EndOfChapterVideoBonusResponse::RootObject>([](auto& r) {
         return std::to_string(r.payload.user.soft_currency);
       }),
       "80"},
      {"bank video reward", "POST", RestApi::PostAPI_VideoReward(), "rewards/store/video", "",
       R"({"payload":{"videoReward":{"timer":600}}})",
       As<PostRewardResponse::RootObject>([](auto& r) { return std::to_string(r.payload.videoReward.timer); }), "600"},
      {"bank free gift", "POST", RestApi::PostAPI_DailyReward(), "rewards/store/daily", "",
       R"({"payload":{"gift":{"timer":3600}}})",
       As<PostRewardResponse::RootObject>([](auto& r) { return std::to_string(r.payload.gift.timer); }), "3600"},
      {"offer free gift", "PUT", RestApi::PutAPI_ClaimOfferGift(), "rewards/daily/bank?os=android",
       Write(OfferGiftClaimResponse::InputParams{12}), R"({"payload":{"user":{"hard_currency":4}}})",
       As<OfferGiftClaimResponse::RootObject>([](auto& r) { return std::to_string(r.payload.user.hard_currency); }),
       "4"},
      {"house ad", "GET", RestApi::GetAPI_RewardedBackFill(), "ad/rewarded/backfill?os=android", "",
       R"({"payload":{"target":{"type":"external","url":{"android":"market://x"}}}})",
       As<RewardedBackfillResponse::RootObject>([](auto& r) { return r.payload.target.AddressToOpen(); }),
       "market://x"},

      {"load the rooms", "GET", RestApi::GetAPI_FetchRoomData(), "users/current/home/rooms", "",
       R"({"payload":{"rooms":[{"id":9,"image":"https://cdn/r.png"}]}})",
       As<FetchRoomDataResponse::RootObject>([](auto& r) { return r.payload.rooms.at(0).image; }), "https://cdn/r.png"},
      {"unlock a room", "POST", RestApi::PostAPI_UnlockRoom(), "users/current/home/rooms",
       Write(UnlockFurnitureItemResponse::InputParams{9}),
       R"({"payload":{"message":{"code":"ROOM_UNLOCKED_SUCCESS"},"data":{"rooms":[{"id":9,"unlocked":true}]}}})",
       As<UnlockFurnitureItemResponse::RootObject>([](auto& r) {
         // Joins the code check and the room's own flag, giving "unlocked room 9" when both hold;
         // a shorter text shows which half was lost. The first part is made a std::string because
         // two character pointers can't be added.
         return std::string(r.payload.IsUnlocked() ? "unlocked " : "") +
                (r.payload.data.rooms.at(0).unlocked ? "room 9" : "");
       }),
       "unlocked room 9"},
      {"unlock a furniture", "POST", RestApi::PostAPI_UnlockFurniture(8), "users/current/home/rooms/8/furnitures",
       Write(UnlockFurnitureItemResponse::InputParams{31}), R"({"payload":{"message":{"code":"ERROR_CASH_CURRENCY"}}})",
       As<UnlockFurnitureItemResponse::RootObject>(
           [](auto& r) { return r.payload.IsUnlocked() ? "unlocked" : "refused"; }),
       "refused"},
      {"draw cards", "PUT", RestApi::PutAPI_DrawCard(), "users/current/boyfriends/chest?os=android",
       Write(DrawCardResponse::InputParams{2}), R"({"payload":{"boyfriendsWinned":[{"id":3},{"id":4}]}})",
       As<DrawCardResponse::RootObject>([](auto& r) { return std::to_string(r.payload.boyfriendsWinned.size()); }),
       "2"},
  };

  // Written out here instead of being taken from RestApi, so a changed API path would be caught.
  const std::string basePath = "/fenkaria/native/";
  for (const Endpoint& e : endpoints) {
    // Adds the row's name to failures inside the loop, including those of the fatal checks.
    SCOPED_TRACE(e.name);
    std::string target = basePath + e.target;
    // The route is registered without the query, while the target keeps it for the check below.
    // For example, users/current/boyfriends/select?os=android is registered up to "select".
    // Without a question mark, find returns npos and substr keeps the whole text.
    server.Route(e.method, target.substr(0, target.find('?')), {Reply::Json(e.reply)});
    // Forgets the requests of earlier rows, so the count below belongs to this row alone.
    server.ClearRequests();

    CSRequestHelper request;
    request.Uri = e.url;
    request.Method = e.method;
    // Built from the fixture's user, which is where the bearer token comes from.
    request.Headers = root->gameData->BuildAuthDict(false);
    request.BodyString = e.body;
    // Being optional, it can tell "no callback yet" from a callback that delivered an empty text.
    std::optional<std::string> mapped;
    e.send(request, [&mapped](std::string value) { mapped = std::move(value); });
    // The callbacks arrive while the scene is being run, so the test has to keep it going. Fatal
    // if nothing arrives, since the value is dereferenced further down.
    ASSERT_TRUE(test::RunUntil(scene, [&] { return mapped.has_value(); }));

    const auto sent = server.Requests();
    // Exactly one: none would make the index below invalid, and a second one would mean the
    // request was repeated.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, e.method);
    // Compared with the query included, so a lost or altered os parameter shows even though the
    // route ignores it.
    EXPECT_EQ(sent[0].target, target);
    EXPECT_EQ(sent[0].Header("Authorization"), "Bearer tok-48213");
    // Byte for byte, so the transport may not reformat the JSON that Write produced.
    EXPECT_EQ(sent[0].body, e.body);
    // Checked last: a failed call gives "gave up" here, after the checks above have shown what was
    // sent.
    EXPECT_EQ(*mapped, e.mapped);
  }
}
