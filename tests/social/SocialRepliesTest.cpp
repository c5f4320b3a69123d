/*
 * Checks how parsed server replies to swipes, requests for more profiles and unmatches change the
 * player's record and the cached payload. A test builds a Signed fixture, parses JSON with Read,
 * hands it to one of the SocialReplies readers, then looks at some mix of the returned outcome,
 * the cached lists, the balance, the event counts and the log. The readers are not handed the
 * fixture, so it has to exist before they are called. The table-driven tests build a new fixture
 * for each row, so no row sees what an earlier one changed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/ActionEvents.h"
#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/json/Json.h"
#include "social/MessageScreen.h"
#include "social/SocialReplies.h"
#include "support/TempDir.h"

using namespace fk;
using engine::json::Read;

namespace {

// A refresh of the messages tab is observed only through this log line, so the text has to match
// what the screen logs.
constexpr const char* kRefreshed = "MessageScreen: the screen is refreshed";

engine::AppSettings Settings(const test::TempDir& dir) {
  engine::AppSettings settings;
  settings.dataDir = dir.Path();
  return settings;
}

AppData::Counter Counter(int index, int value) {
  AppData::Counter counter;
  counter.index = index;
  counter.value = value;
  return counter;
}

// A signed-in player with 5 hard currency, one card in the deck, a match 1 and
// a topic 2, and the profile counters 10, 20, 30.
// One per case: the app, its root and the messages tab.
struct Signed {
  // The initializer reads dir, which works because dir is declared before app and so is
  // constructed first.
  Signed() : app(Settings(dir)) {
    root = &scene.CreateObject("GameManager").AddComponent<GameManager>();
    scene.CreateObject("MessageScreen").AddComponent<MessageScreen>();
    root->gameData->User = UserProfile{};
    root->gameData->User->HardCurrency = 5;
    AppData::Payload payload;
    payload.screens.homepage.title = "cached home";
    payload.screens.homepage.items.resize(1);
    payload.screens.homepage.items[0].profile_id = 1;
    payload.screens.messages.title = "cached messages";
    payload.screens.messages.items.matches.resize(1);
    payload.screens.messages.items.matches[0].match_id = 1;
    payload.screens.messages.items.topics.resize(1);
    payload.screens.messages.items.topics[0].match_id = 2;
    // Each counter's index equals its place in the list, so a reply entry with index 1 and value
    // 21 turns 10, 20, 30 into 10, 21, 30.
    payload.screens.profile.data.counters = {Counter(0, 10), Counter(1, 20), Counter(2, 30)};
    root->gameData->appData = payload;
    // Added after the state is in place, so the counts start from zero with the fixture ready.
    // Both lambdas hold this, which ties them to the fixture's lifetime.
    countersListener = ActionEvents::OnProfileCountersUpdated.Add([this] { ++countersEvents; });
    currencyListener = ActionEvents::OnCurrencyAmountUpdated.Add([this] { ++currencyEvents; });
  }
  // ActionEvents is shared between fixtures; a listener left behind would write to a destroyed
  // Signed when a later case raises the event.
  ~Signed() {
    ActionEvents::OnProfileCountersUpdated.Remove(countersListener);
    ActionEvents::OnCurrencyAmountUpdated.Remove(currencyListener);
  }

  // Dereferences the optional payload, so this and the list helpers below may be used only while
  // appData is set.
  AppData::Payload& Cached() { return *root->gameData->appData; }
  int Hard() const { return root->gameData->User->HardCurrency; }
  std::vector<int> Counters() {
    std::vector<int> values;
    for (const auto& c : Cached().screens.profile.data.counters) values.push_back(c.value);
    return values;
  }
  std::vector<int> Matches() {
    std::vector<int> ids;
    for (const auto& m : Cached().screens.messages.items.matches) ids.push_back(m.match_id);
    return ids;
  }
  std::vector<int> Topics() {
    std::vector<int> ids;
    for (const auto& t : Cached().screens.messages.items.topics) ids.push_back(t.match_id);
    return ids;
  }

  // Declaration order matters: members are destroyed in reverse, so the scene goes before the app,
  // and the app before the directory it was given for its data.
  test::TempDir dir;
  engine::App app;
  engine::Scene scene;
  GameManager* root = nullptr;
  int countersEvents = 0;
  int currencyEvents = 0;
  engine::ListenerId countersListener{};
  engine::ListenerId currencyListener{};
};

// The reply's sections: a home section locked with `locked`, a messages
// section titled `messagesTitle` with match 7 and topic 8, counters as given.
std::string SwipeReply(const std::string& code, const std::string& locked, const std::string& messagesTitle,
                       const std::string& counters = R"([{"index":1,"value":21}])") {
  // Left open after the lock message; the return statement closes the string, the lock and the
  // section. Arguments are spliced in unescaped, so they must already be valid inside a JSON
  // string: " \\t" arrives as a space and a JSON tab escape.
  std::string home = R"("homepage":{"title":"server home","items":[],"locked":{"title":"Out","message":")" + locked;
  std::string messages = R"("messages":{"title":")" + messagesTitle;
  return R"({"payload":{"message":{"code":")" + code + R"("},"user":{"id":9,"hard_currency":40},"screens":{)" + home +
         R"("}},)" + messages + R"(","items":{"matches":[{"match_id":7}],"topics":[{"match_id":8}]}},)" +
         R"("profile":{"data":{"counters":)" + counters + "}}}}}";
}

} // namespace

// The rows show which effects are independent. The lock message alone decides whether the home
// section is replaced, even on a refusal; acceptance lets in the user and the counters; the match
// and topic lists also need a messages title that is not blank.
TEST(SocialReplies, SwipeReplies) {
  struct Case {
    const char* name;
    std::string reply;
    // The two flags vary separately: the refused swipe with a lock message expects true and false,
    // the accepted one with a lock expects true for both.
    bool outOfProfiles, accepted;
    const char* home; // the cached home section's title afterwards
    int hard;
    std::vector<int> matches, topics, counters;
    bool refreshed;
    // Expected to be 1 for an accepted swipe even when the reply's counter list is empty, and 0
    // for a refused one.
    int countersEvents;
  };
  const std::string ok = "PROFILE_SWIPE_SUCCESSED";
  // Against three cached counters, -1, 3 and 2147483647 fall outside. The valid entries 0 and 2
  // come last, so the expected 11, 20, 31 also proves that a bad index does not end the loop.
  const std::string outOfRange = R"([{"index":-1,"value":1},{"index":3,"value":2},{"index":2147483647,"value":3},)"
                                 R"({"index":0,"value":11},{"index":2,"value":31}])";
  // clang-format off
  const Case cases[] = {
      {"accepted", SwipeReply(ok, "", "Messages"),
       false, true, "cached home", 40, {7}, {8}, {10, 21, 30}, true, 1},
      {"any code with the prefix", SwipeReply(ok + "_MATCH", "", "Messages"),
       false, true, "cached home", 40, {7}, {8}, {10, 21, 30}, true, 1},
      {"a locked home on a refusal", SwipeReply("PROFILE_SWIPE_FAILED", "No more profiles", "Messages"),
       true, false, "server home", 5, {1}, {2}, {10, 20, 30}, false, 0},
      {"a locked home on an accepted swipe", SwipeReply(ok, "No more profiles", "Messages"),
       true, true, "server home", 40, {7}, {8}, {10, 21, 30}, true, 1},
      {"a blank lock message is no lock", SwipeReply(ok, " \\t", "Messages"),
       false, true, "cached home", 40, {7}, {8}, {10, 21, 30}, true, 1},
      {"a blank messages title", SwipeReply(ok, "", "  "),
       false, true, "cached home", 40, {1}, {2}, {10, 21, 30}, false, 1},
      {"counters outside the cached list are skipped", SwipeReply(ok, "", "", outOfRange),
       false, true, "cached home", 40, {1}, {2}, {11, 20, 31}, false, 1},
      {"no counters", SwipeReply(ok, "", "", "[]"),
       false, true, "cached home", 40, {1}, {2}, {10, 20, 30}, false, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Signed fresh;
    engine::LogCapture log;
    const auto outcome = SocialReplies::ReadSwipeReply(Read<SwipeResponse::RootObject>(c.reply));
    EXPECT_EQ(outcome.openOutOfProfiles, c.outOfProfiles);
    EXPECT_EQ(outcome.accepted, c.accepted);
    EXPECT_EQ(fresh.Cached().screens.homepage.title, c.home);
    EXPECT_EQ(fresh.Hard(), c.hard);
    EXPECT_EQ(fresh.Matches(), c.matches);
    EXPECT_EQ(fresh.Topics(), c.topics);
    EXPECT_EQ(fresh.Cached().screens.messages.title, "cached messages"); // only the lists are taken
    EXPECT_EQ(fresh.Counters(), c.counters);
    EXPECT_EQ(log.Contains(kRefreshed), c.refreshed);
    EXPECT_EQ(fresh.countersEvents, c.countersEvents);
  }
}

// A refused swipe leaves everything; so does one whose message code only looks like a success.
TEST(SocialReplies, SwipeRefusalsChangeNothing) {
  // The third reply carries a user with 40 hard currency but no message, so the balance staying at
  // 5 shows that the user is applied only once the swipe is accepted. The last three codes differ
  // from the accepted prefix by a shorter ending, letter case and a leading space.
  const std::string replies[] = {
      R"({"status":"OK"})",
      R"({"payload":null})",
      R"({"payload":{"user":{"hard_currency":40}}})",
      SwipeReply("", "", "Messages"),
      SwipeReply("PROFILE_SWIPE_SUCCESS", "", "Messages"),
      SwipeReply("profile_swipe_successed", "", "Messages"),
      SwipeReply(" PROFILE_SWIPE_SUCCESSED", "", "Messages"),
  };
  for (const std::string& reply : replies) {
    SCOPED_TRACE(reply);
    Signed fresh;
    engine::LogCapture log;
    const auto outcome = SocialReplies::ReadSwipeReply(Read<SwipeResponse::RootObject>(reply));
    EXPECT_FALSE(outcome.accepted);
    EXPECT_FALSE(outcome.openOutOfProfiles);
    EXPECT_EQ(fresh.Hard(), 5);
    EXPECT_EQ(fresh.Matches(), std::vector<int>{1});
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(fresh.Counters(), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(fresh.Cached().screens.homepage.title, "cached home");
    EXPECT_FALSE(log.Contains(kRefreshed));
    EXPECT_EQ(fresh.countersEvents, 0);
    EXPECT_EQ(fresh.currencyEvents, 0);
  }
}

// An empty profile list and a missing one are treated alike: the result is false and the deck
// keeps profile 1. A filled list replaces the items, while the section's title stays.
TEST(SocialReplies, MoreProfilesReplies) {
  struct Case {
    const char* reply;
    bool reload;
    std::vector<int> deck;
  };
  const Case cases[] = {
      {R"({"payload":{"user":{"hard_currency":40},"profiles":[{"profile_id":401},{"profile_id":402}]}})",
       true,
       {401, 402}},
      {R"({"payload":{"user":{"hard_currency":40},"profiles":[]}})", false, {1}},
      {R"({"payload":{"user":{"hard_currency":40}}})", false, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    Signed fresh;
    EXPECT_EQ(SocialReplies::ReadMoreProfilesReply(Read<MoreProfilesResponse::RootObject>(c.reply)), c.reload);
    EXPECT_EQ(fresh.Hard(), 40); // the user is applied whatever the deck
    EXPECT_EQ(fresh.currencyEvents, 1);
    std::vector<int> deck;
    for (const auto& item : fresh.Cached().screens.homepage.items) deck.push_back(item.profile_id);
    EXPECT_EQ(deck, c.deck);
    EXPECT_EQ(fresh.Cached().screens.homepage.title, "cached home");
  }
}

// A reply without a user record leaves the player's balances as they were (an empty record would zero them).
TEST(SocialReplies, RepliesWithoutAUserLeaveThePlayer) {
  {
    // The block destroys this fixture, and with it the app and the listeners, before the next one
    // is built.
    Signed fresh;
    SocialReplies::ReadMoreProfilesReply(Read<MoreProfilesResponse::RootObject>(R"({"payload":{"profiles":[]}})"));
    EXPECT_EQ(fresh.Hard(), 5);
  }
  {
    Signed fresh;
    const auto outcome = SocialReplies::ReadSwipeReply(Read<SwipeResponse::RootObject>(
        R"({"payload":{"message":{"code":"PROFILE_SWIPE_SUCCESSED_LIKE"},"screens":{}}})"));
    // Acceptance is checked so that the unchanged balance below can be put down to the missing
    // user and not to a refusal.
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(fresh.Hard(), 5);
  }
}

// A messages title that is not blank opens the way; then each list is judged alone. An empty array
// empties the cached list, while an absent or null one leaves it, so "matches":[] with no topics
// gives no matches and topic 2.
TEST(SocialReplies, UnmatchReplies) {
  struct Case {
    const char* messages;
    std::vector<int> matches, topics;
    // Follows the title and not the lists: a titled section without items still refreshes the
    // screen.
    bool refreshed;
  };
  const Case cases[] = {
      {R"({"title":"M","items":{"matches":[{"match_id":7}],"topics":[{"match_id":8}]}})", {7}, {8}, true},
      {R"({"title":"M","items":{"matches":[]}})", {}, {2}, true},
      {R"({"title":"M","items":{"topics":[{"match_id":8}]}})", {1}, {8}, true},
      {R"({"title":"M","items":{"matches":null,"topics":null}})", {1}, {2}, true},
      {R"({"title":"M"})", {1}, {2}, true},
      {R"({"title":" ","items":{"matches":[],"topics":[]}})", {1}, {2}, false},
      {R"({"items":{"matches":[],"topics":[]}})", {1}, {2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messages);
    Signed fresh;
    engine::LogCapture log;
    AppData::Topic visited;
    // Set beforehand so that the check after the call sees it being cleared, which is expected
    // even in the rows whose section is ignored.
    visited.is_match = true;
    SocialReplies::ReadUnmatchReply(
        Read<UnmatchResponse::RootObject>(std::string(R"({"payload":{"screens":{"messages":)") + c.messages + "}}}"),
        visited);
    EXPECT_FALSE(visited.is_match);
    EXPECT_EQ(fresh.Matches(), c.matches);
    EXPECT_EQ(fresh.Topics(), c.topics);
    EXPECT_EQ(log.Contains(kRefreshed), c.refreshed);
  }
}

// Before sign-in there is nothing cached: the readings still hand back the screen's part.
TEST(SocialReplies, WithoutACachedPayload) {
  Signed fresh;
  // Only the payload is dropped; the user record remains, which is why the balance can still be
  // seen going from 5 to 40.
  fresh.root->gameData->appData.reset();
  engine::LogCapture log;
  const auto outcome = SocialReplies::ReadSwipeReply(
      Read<SwipeResponse::RootObject>(SwipeReply("PROFILE_SWIPE_SUCCESSED", "No more profiles", "Messages")));
  EXPECT_TRUE(outcome.openOutOfProfiles);
  EXPECT_TRUE(outcome.accepted);
  EXPECT_EQ(fresh.Hard(), 40);
  EXPECT_TRUE(log.Contains(kRefreshed));
  // The event is raised although there are no cached counters to update.
  EXPECT_EQ(fresh.countersEvents, 1);
  // True comes from the reply holding a profile, even with no cached deck to put it in.
  EXPECT_TRUE(SocialReplies::ReadMoreProfilesReply(
      Read<MoreProfilesResponse::RootObject>(R"({"payload":{"profiles":[{"profile_id":401}]}})")));
  // A Match here, where the unmatch table passes a Topic: the reader accepts both, and clears the
  // flag even when the payload has no screens.
  AppData::Match visited;
  visited.is_match = true;
  SocialReplies::ReadUnmatchReply(Read<UnmatchResponse::RootObject>(R"({"payload":{}})"), visited);
  EXPECT_FALSE(visited.is_match);
}
