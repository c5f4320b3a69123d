/*
 * Checks the JSON mapping of the social records: swipes, new profiles, unmatching, boyfriends,
 * mailbox, quests and rankings. The tests read a literal document with Read and compare fields, or
 * write a small record with Write and compare the text, so no server or scene is needed. Much of
 * the care goes into presence, as some records keep a missing list apart from an empty one while
 * others treat them alike. The rankings record also has two small calculations, which get a table
 * of edge cases.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/records/SocialRecords.h"
#include "engine/json/Json.h"

using namespace fk;
using engine::json::Read;
using engine::json::Write;

// One document fills the nested screens at once, with different values in neighbouring places,
// such as match 812 and topic 815. A field mapped from the wrong list would therefore give a wrong
// number and not a lucky match.
TEST(SwipeReply, MapsEveryField) {
  auto reply = Read<SwipeResponse::RootObject>(R"({
    "status":"OK","platform":"android","version":"3.1","errors":{"messages":[{"code":"W","message":"w"}]},
    "callbacks":[{"type":"refresh","data":{"id":"c1"}}],
    "payload":{
      "message":{"code":"PROFILE_SWIPE_SUCCESSED_MATCH","message":"It's a match"},
      "user":{"id":7,"hard_currency":40,"cash_currency":3},
      "screens":{
        "messages":{"title":"Messages","items":{"matches":[{"profile_id":302,"match_id":812,"is_new":true,"timer":9.5}],
                                                "topics":[{"profile_id":303,"match_id":815,"is_new":false}]}},
        "homepage":{"title":"Home","items":[{"profile_id":304,"title":"Ada","is_new":1,"timer":60}],
                    "locked":{"title":"Out","image":"https://cdn/l.png","message":"Come back later","countdown":90.5,
                              "actions":[{"title":"Renew","label":"MATCH_PAID_X5","type":"paid","price":{"currency":"hard","amount":10}}]}},
        "profile":{"data":{"counters":[{"title":"Likes","index":1,"value":12,"icon":"i"}]}}}}})");
  EXPECT_EQ(reply.status, "OK");
  EXPECT_EQ(reply.platform, "android");
  EXPECT_EQ(reply.version, "3.1");
  EXPECT_EQ(reply.errors.messages.at(0).code, "W");
  EXPECT_EQ(reply.callbacks.at(0).data.id, "c1");
  // The payload is optional and is dereferenced on the next line, so this check must end the test
  // if it is missing.
  ASSERT_TRUE(reply.payload.has_value());
  const auto& p = *reply.payload;
  EXPECT_EQ(p.message.code, "PROFILE_SWIPE_SUCCESSED_MATCH");
  EXPECT_EQ(p.message.message, "It's a match");
  // The user is optional inside the payload as well and needs the same check before it is used.
  ASSERT_TRUE(p.user.has_value());
  EXPECT_EQ(p.user->id, 7);
  EXPECT_EQ(p.user->hard_currency, 40);
  EXPECT_EQ(p.user->cash_currency, 3);
  const auto& messages = p.screens.messages;
  EXPECT_EQ(messages.title, "Messages");
  // In this reply the two lists can be used directly. The unmatch reply wraps the same lists in
  // optionals, so the types are not interchangeable.
  EXPECT_EQ(messages.items.matches.at(0).match_id, 812);
  EXPECT_TRUE(messages.items.matches.at(0).is_new);
  // The timer of a match may have a fraction, here 9.5, unlike the whole number used for a
  // homepage profile further down.
  EXPECT_FLOAT_EQ(messages.items.matches.at(0).timer, 9.5f);
  EXPECT_EQ(messages.items.topics.at(0).match_id, 815);
  const auto& home = p.screens.homepage;
  EXPECT_EQ(home.title, "Home");
  EXPECT_EQ(home.items.at(0).profile_id, 304);
  // Sent and compared as the number 1 here, while matches and topics use true and false for the
  // field of the same name.
  EXPECT_EQ(home.items.at(0).is_new, 1);
  EXPECT_EQ(home.items.at(0).timer, 60);
  EXPECT_EQ(home.locked.title, "Out");
  EXPECT_EQ(home.locked.image, "https://cdn/l.png");
  EXPECT_EQ(home.locked.message, "Come back later");
  EXPECT_FLOAT_EQ(home.locked.countdown, 90.5f);
  EXPECT_EQ(home.locked.actions.at(0).label, "MATCH_PAID_X5");
  EXPECT_EQ(home.locked.actions.at(0).type, "paid");
  EXPECT_EQ(home.locked.actions.at(0).price.amount, 10);
  const auto& counter = p.screens.profile.data.counters.at(0);
  EXPECT_EQ(counter.index, 1);
  EXPECT_EQ(counter.value, 12);
  EXPECT_EQ(counter.title, "Likes");
}

// Only a reply without a payload tells the reading to do nothing at all.
TEST(SwipeReply, PayloadPresence) {
  // A reply and whether its payload should count as present.
  struct Case {
    const char* json;
    bool present;
  };
  // A missing key and an explicit null both mean absent. An empty object counts as present, even
  // though it carries no more information than the first two.
  const Case cases[] = {
      {R"({"status":"OK"})", false},
      {R"({"payload":null})", false},
      {R"({"payload":{}})", true},
      {R"({"payload":{"message":{}}})", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Read<SwipeResponse::RootObject>(c.json).payload.has_value(), c.present) << c.json;
}

// The second profile has nothing but an id, which shows that the other fields may be left out.
TEST(MoreProfilesReply, MapsEveryFieldAndAnEmptyDeck) {
  auto reply = Read<MoreProfilesResponse::RootObject>(R"({"status":"OK","payload":{"user":{"id":7,"hard_currency":5},
      "profiles":[{"profile_id":401,"story_id":12,"title":"Noa","picture":"https://cdn/n.png","is_new":1,"timer":30},
                  {"profile_id":402}]}})");
  ASSERT_TRUE(reply.payload.user.has_value());
  EXPECT_EQ(reply.payload.user->hard_currency, 5);
  // Fatal, because the unchecked indexes below need two entries.
  ASSERT_EQ(reply.payload.profiles.size(), 2u);
  EXPECT_EQ(reply.payload.profiles[0].profile_id, 401);
  EXPECT_EQ(reply.payload.profiles[0].story_id, 12);
  EXPECT_EQ(reply.payload.profiles[0].title, "Noa");
  EXPECT_EQ(reply.payload.profiles[0].picture, "https://cdn/n.png");
  EXPECT_EQ(reply.payload.profiles[0].timer, 30);
  EXPECT_EQ(reply.payload.profiles[1].profile_id, 402);

  // Here a missing list and an empty one give the same result, an empty deck, in contrast to the
  // unmatch reply below.
  for (const char* json : {R"({"payload":{"user":{"id":7}}})", R"({"payload":{"profiles":[]}})"})
    EXPECT_TRUE(Read<MoreProfilesResponse::RootObject>(json).payload.profiles.empty()) << json;
}

// Both the items object and the two lists in it are optional, so a reply can mention one list and
// say nothing about the other. The first part checks a full reply, the table checks the
// combinations.
TEST(UnmatchReply, MapsEveryFieldWithEachListsPresence) {
  auto full = Read<UnmatchResponse::RootObject>(R"({"payload":{"message":{"code":"UNMATCHED","message":"bye"},
      "screens":{"messages":{"title":"Messages","items":{"matches":[{"match_id":812}],"topics":[{"match_id":815}]}},
                 "homepage":{"title":"ignored"}}}})");
  EXPECT_EQ(full.payload.message.code, "UNMATCHED");
  EXPECT_EQ(full.payload.message.message, "bye");
  EXPECT_EQ(full.payload.screens.messages.title, "Messages");
  // Three levels are checked from the outside in: items first, then the list, then its content.
  // Going further without the check would read an empty optional.
  ASSERT_TRUE(full.payload.screens.messages.items.has_value());
  ASSERT_TRUE(full.payload.screens.messages.items->matches.has_value());
  EXPECT_EQ(full.payload.screens.messages.items->matches->at(0).match_id, 812);
  ASSERT_TRUE(full.payload.screens.messages.items->topics.has_value());
  EXPECT_EQ(full.payload.screens.messages.items->topics->at(0).match_id, 815);

  // The text of the items object and which lists should count as present in it.
  struct Case {
    const char* items;
    bool matches, topics;
  };
  // An empty list is present, while a missing or null one is absent. A reader can thus tell "there
  // are no matches now" from "matches were not sent".
  const Case cases[] = {
      {R"({})", false, false},
      {R"({"matches":[]})", true, false},
      {R"({"topics":[]})", false, true},
      {R"({"matches":null,"topics":[]})", false, true},
      {R"({"matches":[],"topics":[]})", true, true},
  };
  for (const Case& c : cases) {
    // The four closing braces end messages, screens, payload and the root, in that order.
    const std::string json =
        std::string(R"({"payload":{"screens":{"messages":{"title":"M","items":)") + c.items + "}}}}";
    // A copy, so it stays valid after the temporary reply is gone.
    const auto items = Read<UnmatchResponse::RootObject>(json).payload.screens.messages.items;
    // Even an empty items object must count as present; only then may the two lists be looked at.
    ASSERT_TRUE(items.has_value()) << c.items;
    EXPECT_EQ(items->matches.has_value(), c.matches) << c.items;
    EXPECT_EQ(items->topics.has_value(), c.topics) << c.items;
  }
}

// The two entries differ in which fields they carry, so mixing them up would show: the first has
// the title and level 2, the second can be levelled up.
TEST(BoyfriendsReply, MapsTheListAndTheUser) {
  auto reply = Read<BoyfriendsUpdatedResponse::RootObject>(R"({"payload":{
      "boyfriends":[{"id":3,"title":"Leo","selected":true,"can_levelup":false,"level":2},{"id":4,"can_levelup":true}],
      "user":{"id":7,"hard_currency":12}}})");
  // Must hold before the entries are read by index.
  ASSERT_EQ(reply.payload.boyfriends.size(), 2u);
  EXPECT_EQ(reply.payload.boyfriends[0].title, "Leo");
  EXPECT_TRUE(reply.payload.boyfriends[0].selected);
  EXPECT_EQ(reply.payload.boyfriends[0].level, 2);
  EXPECT_TRUE(reply.payload.boyfriends[1].can_levelup);
  EXPECT_EQ(reply.payload.user.hard_currency, 12);
}

// Follows one message down to the action behind its button and uses a second one to check the
// order and the defaults.
TEST(MailBoxReply, MapsEveryFieldInOrder) {
  auto reply = Read<MailBox::RootObject>(R"({"payload":{"messages":[
      {"title":"Hi","message":"Welcome","thumb":"https://cdn/t.png","date":"2026-01-02","is_read":true,
       "buttons":{"align":"horizontal","items":[{"type":"action","title":"Open","actions":[{"name":"api","id":4}]}]}},
      {"title":"Second"}]}})");
  ASSERT_EQ(reply.payload.messages.size(), 2u);
  const auto& m = reply.payload.messages[0];
  EXPECT_EQ(m.title, "Hi");
  EXPECT_EQ(m.message, "Welcome");
  EXPECT_EQ(m.thumb, "https://cdn/t.png");
  EXPECT_EQ(m.date, "2026-01-02");
  EXPECT_TRUE(m.is_read);
  EXPECT_EQ(m.buttons.align, "horizontal");
  EXPECT_EQ(m.buttons.items.at(0).title, "Open");
  // Four levels deep; at() makes a missing button or action an exception, which GoogleTest reports
  // as a failure.
  EXPECT_EQ(m.buttons.items.at(0).actions.at(0).id, 4);
  EXPECT_EQ(reply.payload.messages[1].title, "Second");
  // The second message has no is_read key, so an unread message is the default.
  EXPECT_FALSE(reply.payload.messages[1].is_read);
}

// A quest tab holds rows, and a row can have buttons laid out like those of a mail.
TEST(QuestsReply, MapsTabsAndRows) {
  auto reply = Read<Quests::RootObject>(R"({"payload":{"quests":[
      {"title":"Daily","items":[{"thumb":"https://cdn/q.png","message":"Play","title":"First","date":"d",
                                 "is_completed":true,"buttons":{"align":"vertical","items":[{"title":"Go"}]}}]},
      {"title":"Weekly","items":[]}]}})");
  ASSERT_EQ(reply.payload.quests.size(), 2u);
  EXPECT_EQ(reply.payload.quests[0].title, "Daily");
  const auto& q = reply.payload.quests[0].items.at(0);
  EXPECT_EQ(q.thumb, "https://cdn/q.png");
  EXPECT_EQ(q.message, "Play");
  EXPECT_EQ(q.title, "First");
  EXPECT_EQ(q.date, "d");
  EXPECT_TRUE(q.is_completed);
  EXPECT_EQ(q.buttons.items.at(0).title, "Go");
  EXPECT_EQ(reply.payload.quests[1].title, "Weekly");
  // A tab without rows is kept in the list with its title and is not dropped.
  EXPECT_TRUE(reply.payload.quests[1].items.empty());
}

// The outer list holds the tabs and the inner one the entries of a tab.
TEST(RankingsReply, MapsTabsAndEntries) {
  auto reply = Read<Rankings::RootObject>(R"({"payload":{"rankings":[
      {"title":"Week","ranking":[{"rank":1,"value":900,"title":"Ana","xp":1200,"thumb":"https://cdn/a.png"},{"rank":2}]}]}})");
  const auto& entry = reply.payload.rankings.at(0).ranking.at(0);
  EXPECT_EQ(reply.payload.rankings[0].title, "Week");
  EXPECT_EQ(entry.rank, 1);
  EXPECT_EQ(entry.value, 900);
  EXPECT_EQ(entry.title, "Ana");
  EXPECT_EQ(entry.xp, 1200);
  EXPECT_EQ(entry.thumb, "https://cdn/a.png");
  // An entry with nothing but a rank is accepted and stays behind the first one.
  EXPECT_EQ(reply.payload.rankings[0].ranking.at(1).rank, 2);
}

// Ranks count from one and trophy indexes from zero, so rank 3 of 5 trophies gives index 2. Ranks
// past the last trophy share the last one: rank 6 of 5 gives 4.
TEST(RankingsReply, TrophyIndexIsClampedAndTopThreeHighlighted) {
  // The rank, the number of trophies available, the index expected from the two, and whether the
  // entry is highlighted, which depends on the rank alone.
  struct Case {
    int rank, trophies, index;
    bool highlighted;
  };
  // Ranks of zero or below use index 0 but are not highlighted, so highlighting covers exactly 1
  // to 3. INT_MIN is here because subtracting one from it before limiting the range would
  // overflow. With no trophies the result is -1, which is not a valid index, so a caller has to
  // check for it before picking a picture.
  const Case cases[] = {
      {1, 5, 0, true},        {3, 5, 2, true},        {4, 5, 3, false}, {5, 5, 4, false},
      {6, 5, 4, false},       {INT_MAX, 5, 4, false}, {0, 5, 0, false}, {-3, 5, 0, false},
      {INT_MIN, 5, 0, false}, {2, 1, 0, true},        {2, 0, -1, true},
  };
  for (const Case& c : cases) {
    Rankings::RankingItem item;
    item.rank = c.rank;
    // The streamed text names the rank and the trophy count, as the numbers compared don't tell
    // which row failed.
    EXPECT_EQ(item.TrophyIndex(c.trophies), c.index) << c.rank << " of " << c.trophies;
    EXPECT_EQ(item.IsHighlighted(), c.highlighted) << c.rank;
  }
}

// The server reads these bodies by key, so the text is pinned exactly.
TEST(SocialBodies, ExactText) {
  EXPECT_EQ(Write(MoreProfilesInputParams{"MATCH_FREE_RENEW"}), R"({"mode":"MATCH_FREE_RENEW"})");
  // Quotes inside a value must be escaped. The expected text is a raw string, so its backslashes
  // are real characters of the output.
  EXPECT_EQ(Write(MoreProfilesInputParams{"pack \"5\""}), R"({"mode":"pack \"5\""})");
  // The inner braces make a list with one id, so the body has an array even for a single
  // boyfriend. The level-up body below has a plain number under a singular key.
  EXPECT_EQ(Write(InputParamsBoyfriendSelect{{31}}), R"({"boyfriend_ids":[31]})");
  EXPECT_EQ(Write(InputParamsBoyfriendUpdate{32}), R"({"boyfriend_id":32})");
}
