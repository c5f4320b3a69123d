/*
 * Checks how the JSON of the rooms screens becomes records and how the two request bodies are
 * written. One sample document holds the rooms data, and one helper compares the mapped record
 * with it value by value. Two tests share that pair because the same data arrives in two places:
 * directly as the payload of the fetch reply, and one level deeper, under data, in the unlock
 * reply. The remaining tests use small inline documents for missing values, repeated cards and the
 * codes that count as an unlock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records/RoomRecords.h"
#include "engine/json/Json.h"

using namespace fk;
using engine::json::Read;
using engine::json::Write;

namespace {

// One of everything the rooms data holds.
constexpr const char* kRoomsData = R"({
  "home":{"level":3},
  "rooms":[{"id":9,"title":"Loft","game_id":{"any":[1]},"price":{"amount":150,"currency":"cash"},
            "image":"https://cdn/loft.png","unlocked":true,"has_story":true,
            "categories":[{"id":21,"title":"Sofa","layout":2,
                           "furnitures":[{"id":31,"title":"Red","is_default":true,"thumb":"https://cdn/t31.png",
                                          "image":"https://cdn/f31.png","price":{"amount":20,"currency":"cash"},
                                          "unlocked":true,"selected":true}]}]}],
  "boyfriends":[{"id":3,"title":"Leo","gender":1,"text_color":"#FFFFFF","scale":0.8,"position_x":-12.5,"position_y":40,
                 "rank":2,"capacities":["Cooking","Poetry"],"price":{"amount":5,"currency":"hard"},
                 "thumb":"https://cdn/b3t.png","image":"https://cdn/b3.png","unlocked":true,"counter":4,
                 "next_levelup_counter":10,"level":2,"selected":true,"ordering":1,"can_levelup":false,
                 "card":"https://cdn/c3.png"}],
  "drawcards":{"cardback":"https://cdn/back.png",
               "options":[{"option_id":1,"price":{"amount":30,"currency":"hard"},"boyfriends":3,"image":"https://cdn/o1.png"}]},
  "user":{"id":7,"cash_currency":130}})";

// Expects the values of kRoomsData, so the two must be changed together. Elements are reached with
// at(0), which throws on an empty list; the test then fails cleanly instead of reading past the
// end.
void ExpectFullRoomsData(const FetchRoomDataResponse::Payload& p) {
  EXPECT_EQ(p.home.level, 3);
  const auto& room = p.rooms.at(0);
  EXPECT_EQ(room.id, 9);
  EXPECT_EQ(room.title, "Loft");
  // game_id is kept as JSON text rather than mapped to a type. The sample gives it an object, to
  // show that a nested value survives whole.
  EXPECT_EQ(room.game_id.text, R"({"any":[1]})");
  EXPECT_EQ(room.price.amount, 150);
  EXPECT_EQ(room.price.currency, "cash");
  EXPECT_EQ(room.image, "https://cdn/loft.png");
  EXPECT_TRUE(room.unlocked);
  EXPECT_TRUE(room.has_story);
  const auto& category = room.categories.at(0);
  EXPECT_EQ(category.id, 21);
  EXPECT_EQ(category.title, "Sofa");
  EXPECT_EQ(category.layout, 2);
  const auto& f = category.furnitures.at(0);
  EXPECT_EQ(f.id, 31);
  EXPECT_EQ(f.title, "Red");
  EXPECT_TRUE(f.is_default);
  EXPECT_EQ(f.thumb, "https://cdn/t31.png");
  EXPECT_EQ(f.image, "https://cdn/f31.png");
  EXPECT_EQ(f.price.amount, 20);
  EXPECT_TRUE(f.unlocked);
  EXPECT_TRUE(f.selected);
  const auto& b = p.boyfriends.at(0);
  EXPECT_EQ(b.id, 3);
  EXPECT_EQ(b.title, "Leo");
  EXPECT_EQ(b.gender, 1);
  EXPECT_EQ(b.text_color, "#FFFFFF");
  // 0.8 has no exact binary form, so the floats are compared with a small tolerance.
  EXPECT_FLOAT_EQ(b.scale, 0.8f);
  // Negative and fractional, so losing the sign or rounding to a whole number would show.
  EXPECT_FLOAT_EQ(b.position_x, -12.5f);
  // Written as a plain 40 in the sample: a whole number in the JSON must be accepted for a float
  // field.
  EXPECT_FLOAT_EQ(b.position_y, 40.f);
  EXPECT_EQ(b.rank, 2);
  // The extra parentheses are needed. Without them the preprocessor would split the macro's
  // arguments at the comma between the two names.
  EXPECT_EQ(b.capacities, (std::vector<std::string>{"Cooking", "Poetry"}));
  EXPECT_EQ(b.price.amount, 5);
  EXPECT_EQ(b.thumb, "https://cdn/b3t.png");
  EXPECT_EQ(b.image, "https://cdn/b3.png");
  EXPECT_TRUE(b.unlocked);
  EXPECT_EQ(b.counter, 4);
  EXPECT_EQ(b.next_levelup_counter, 10);
  EXPECT_EQ(b.level, 2);
  EXPECT_TRUE(b.selected);
  EXPECT_EQ(b.ordering, 1);
  EXPECT_FALSE(b.can_levelup);
  EXPECT_EQ(b.card, "https://cdn/c3.png");
  EXPECT_EQ(p.drawcards.cardback, "https://cdn/back.png");
  const auto& card = p.drawcards.options.at(0);
  EXPECT_EQ(card.option_id, 1);
  EXPECT_EQ(card.price.amount, 30);
  EXPECT_EQ(card.price.currency, "hard");
  EXPECT_EQ(card.boyfriends, 3);
  EXPECT_EQ(card.image, "https://cdn/o1.png");
  EXPECT_EQ(p.user.cash_currency, 130);
}

} // namespace

TEST(RoomsReply, MapsEveryField) {
  // The sample is only the payload, so it is wrapped in a root object here. The reply is a
  // temporary, but it lives until the helper has returned, so passing its payload by reference is
  // fine.
  ExpectFullRoomsData(
      Read<FetchRoomDataResponse::RootObject>(std::string(R"({"status":"OK","payload":)") + kRoomsData + "}").payload);
}

// Values that may be absent. A null game_id counts as not present, and a boyfriend's capacities
// come out empty both when the list is empty (id 3) and when the key is missing (id 4).
TEST(RoomsReply, ABoyfriendWithoutCapacitiesAndARoomWithoutAGameId) {
  auto p = Read<FetchRoomDataResponse::Payload>(
      R"({"rooms":[{"id":1,"game_id":null}],"boyfriends":[{"id":3,"capacities":[]},{"id":4}]})");
  EXPECT_FALSE(p.rooms.at(0).game_id.Present());
  EXPECT_TRUE(p.boyfriends.at(0).capacities.empty());
  EXPECT_TRUE(p.boyfriends.at(1).capacities.empty());
}

TEST(UnlockReply, CarriesTheWholeDataAndOnlyTwoCodesUnlock) {
  // The pieces are joined starting from a std::string, because two plain character pointers can't
  // be added. The closing braces end the payload and the root.
  auto reply = Read<UnlockFurnitureItemResponse::RootObject>(
      std::string(R"({"payload":{"message":{"code":"FURNITURE_UNLOCKED_SUCCESS","message":"m"},"data":)") + kRoomsData +
      "}}");
  EXPECT_EQ(reply.payload.message.message, "m");
  // The same helper as for the fetch reply: after an unlock the record must carry the full data
  // and not just the changed item.
  ExpectFullRoomsData(reply.payload.data);

  struct Case {
    const char* code;
    bool unlocked;
  };
  // The code has to match as a whole and with the same case. An added suffix, lowercase letters,
  // an empty code and an error code all mean that nothing was unlocked.
  const Case cases[] = {
      {"ROOM_UNLOCKED_SUCCESS", true},    {"FURNITURE_UNLOCKED_SUCCESS", true}, {"", false},
      {"ROOM_UNLOCKED_SUCCESS_X", false}, {"room_unlocked_success", false},     {"ERROR_CASH_CURRENCY", false},
  };
  for (const Case& c : cases) {
    // Built by hand without any JSON, so a failure here points at IsUnlocked and not at the
    // mapping.
    UnlockFurnitureItemResponse::Payload payload;
    payload.message.code = c.code;
    EXPECT_EQ(payload.IsUnlocked(), c.unlocked) << '"' << c.code << '"';
  }
}

// Won cards are kept as sent: id 3 is listed twice and stays twice, in order, so three cards are
// expected although they name two boyfriends.
TEST(DrawCardReply, MapsWonCardsTheListAndTheUser) {
  auto reply = Read<DrawCardResponse::RootObject>(R"({"payload":{
      "boyfriendsWinned":[{"id":3,"card":"https://cdn/c3.png"},{"id":3},{"id":4}],
      "boyfriends":[{"id":3,"counter":6},{"id":4,"counter":1}],
      "user":{"id":7,"hard_currency":10}}})");
  // Fatal on purpose, since the next lines use unchecked indexes up to 2.
  ASSERT_EQ(reply.payload.boyfriendsWinned.size(), 3u);
  EXPECT_EQ(reply.payload.boyfriendsWinned[0].card, "https://cdn/c3.png");
  EXPECT_EQ(reply.payload.boyfriendsWinned[2].id, 4);
  EXPECT_EQ(reply.payload.boyfriends.at(0).counter, 6);
  EXPECT_EQ(reply.payload.user.hard_currency, 10);
}

// Compares the written text exactly, including the key names and the absence of spaces. The two
// bodies each hold one number, but under different keys: id for an unlock, option for a draw.
TEST(RoomBodies, ExactText) {
  EXPECT_EQ(Write(UnlockFurnitureItemResponse::InputParams{9}), R"({"id":9})");
  EXPECT_EQ(Write(DrawCardResponse::InputParams{2}), R"({"option":2})");
}
