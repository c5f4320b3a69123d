/*
 * Checks how chapter JSON becomes story records and how those records are searched. Text goes
 * through Read into the GameContent types, and the lookups then return pointers into the mapped
 * lists or file addresses built from them. Three results are kept apart throughout: a search that
 * finds nothing gives null or none, some of those misses also post a report, and a missing list
 * throws ContentError. ContentTest gives a test its own app, whose scripted transport collects the
 * reports so they can be counted. The last part feeds damaged and extreme documents through the
 * same mapping and lookups.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/ErrorReporting.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/json/Json.h"
#include "story/ContentError.h"
#include "story/GameContent.h"
#include "story/ReadStoryInt.h"
#include "support/Mutate.h"
#include "support/TempDir.h"

using namespace fk;
namespace gc = fk::GameContent;
using engine::json::Read;

namespace {

// These names drive the mapping test and the mutation test. A new file added here is checked for
// warnings and damaged in the rounds as well, without any other change.
const std::vector<std::string> kFixtures = {
    "harbour_ball_classic.json", "match_chat.json",    "minimal_free.json",    "paid_purchased.json",
    "history_none.json",         "status_failed.json", "purchase_failed.json",
};

// Read in binary so the bytes stay as stored. A file that cannot be opened gives an empty string
// and no error.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(FK_FIXTURES_DIR) + "/chapters/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every test here runs in its own app environment: soft errors post reports,
// which the scripted transport records instead of sending.
class ContentTest : public ::testing::Test {
protected:
  // The raw pointer is taken before ownership moves into the app. After the move the app owns the
  // transport, and the pointer stays good for as long as the app keeps it.
  ContentTest() : app(Settings(dir)) {
    auto owned = std::make_unique<engine::http::ScriptedTransport>();
    transport = owned.get();
    app.SetHttpClient(std::move(owned));
  }
  // The position text source is set globally, not per app. Without this reset, a source set by one
  // test would add its lines to the reports of the next.
  ~ContentTest() override { gc::SetSoftErrorPositionText(nullptr); }

  // Static because it runs in the constructor's initialiser list, before the app exists.
  static engine::AppSettings Settings(const test::TempDir& dir) {
    engine::AppSettings settings;
    settings.dataDir = dir.Path();
    return settings;
  }

  // The messages of the reports posted so far.
  std::vector<std::string> Reports() const {
    // Every request sent is read as an ErrorReport, and nothing is removed. The count therefore
    // covers the whole test up to this call, not just the part since the last one.
    std::vector<std::string> messages;
    for (const auto& request : transport->Sent()) messages.push_back(Read<ErrorReport>(request.body).message);
    return messages;
  }

  // Maps a fixture and fails the test if the mapping logged any "json:" mismatch. The log is
  // captured only for the length of this call, so later warnings are not caught by it.
  gc::RootObject Load(const std::string& name) {
    engine::LogCapture log;
    gc::RootObject root = Read<gc::RootObject>(Fixture(name));
    EXPECT_FALSE(log.Contains("json:")) << name << ": " << log.Text();
    return root;
  }

  // Declared before app because members are built in this order: the app's settings need the
  // folder's path, and the folder must outlast the app when both are destroyed.
  test::TempDir dir;
  engine::App app;
  engine::http::ScriptedTransport* transport = nullptr;
};

// A scenario of sequences numbered as listed, each with plans numbered as listed.
gc::Payload Script(const std::vector<std::pair<int, std::vector<int>>>& sequences) {
  // Script({{7, {2, 1}}}) gives one sequence numbered 7 with plans numbered 2 and 1, in that
  // order. Numbers may repeat or run backwards, which is what the lookup tests need.
  gc::Payload payload;
  auto& list = payload.scenario.emplace().sequences.emplace();
  for (const auto& [num, plans] : sequences) {
    gc::Sequence& sequence = list.emplace_back();
    sequence.num = num;
    // The title comes from the place in the list, s1, s2 and so on, so two sequences with the same
    // number can still be told apart.
    sequence.title = "s" + std::to_string(list.size());
    auto& planList = sequence.plans.emplace();
    for (int planNum : plans) planList.emplace_back().num = planNum;
  }
  return payload;
}

} // namespace

// ---- reading story numbers ----

TEST(ContentReadStoryInt, StrictWholeNumbersWithin32Bits) {
  // The whole text must be one decimal number. Space around it, one sign and leading zeros are
  // accepted; space inside it, a second sign, or anything after the digits makes it unreadable.
  // The two limits of a 32-bit int read, and one step beyond either gives none and does not wrap
  // round. The lowest value is written as a subtraction because 2147483648 does not fit an int
  // literal.
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"0", 0},
      {"12", 12},
      {"-7", -7},
      {"+7", 7},
      {"007", 7},
      {"-0", 0},
      {"  42\t\n", 42},
      {"\r\v\f-3 ", -3},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"00000000000000000000123", 123},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"+-1", std::nullopt},
      {"--1", std::nullopt},
      {"12abc", std::nullopt},
      {"abc", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"1 2", std::nullopt},
      {"- 1", std::nullopt},
      {"１２", std::nullopt}, // full-width digits are not decimal digits here
      {"3%", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadStoryInt(c.text), c.value) << '"' << c.text << '"';
  // A text view need not end where the string ends.
  EXPECT_EQ(ReadStoryInt(std::string_view("150%").substr(0, 3)), 150);
}

// ---- fixtures ----

TEST_F(ContentTest, EveryFixtureMapsWithoutWarnings) {
  for (const std::string& name : kFixtures) {
    SCOPED_TRACE(name);
    // A missing file would read as empty text, so this names the cause before the mapping fails on
    // it.
    EXPECT_FALSE(Fixture(name).empty());
    Load(name);
  }
}

// Reads a full classic chapter and samples at least one value from each part of it. The ASSERT
// lines guard the optionals that the next lines open, so a missing part ends the test there with a
// message.
TEST_F(ContentTest, ClassicChapterMapsEveryRecordGroup) {
  const gc::RootObject root = Load("harbour_ball_classic.json");
  EXPECT_EQ(root.status, "OK");
  ASSERT_TRUE(root.payload);
  const gc::Payload& p = *root.payload;

  ASSERT_TRUE(p.infos);
  EXPECT_EQ(p.infos->id, 311);
  EXPECT_EQ(p.infos->title, "Harbour Lights");
  EXPECT_EQ(p.infos->GetStyleId(), 2);
  // The fixture has the key with a null value, which maps to none just like a key that is not
  // there.
  EXPECT_FALSE(p.infos->music_id); // null
  ASSERT_TRUE(p.infos->userData);
  const gc::Data& data = *p.infos->userData;
  ASSERT_TRUE(data.inputs);
  ASSERT_TRUE(data.inputs->Contains("love") && data.inputs->Contains("trust"));
  // Input values are held as text, even those that look like numbers.
  EXPECT_EQ(*data.inputs->Find("love"), "2");
  EXPECT_EQ(*data.inputs->Find("trust"), "-1");
  ASSERT_TRUE(data.choices);
  EXPECT_EQ(data.choices->size(), 2u);
  // This field keeps the JSON it was given as text and does not map it to a list; season below
  // works the same way.
  EXPECT_EQ(data.liked.text, "[4101]");
  ASSERT_TRUE(data.chapters);
  EXPECT_EQ(data.chapters->at(0).dialog_num, 3);
  EXPECT_EQ(data.chapters->at(0).purchased, 0);

  ASSERT_TRUE(p.rush_mode);
  EXPECT_TRUE(p.rush_mode->enable);
  EXPECT_EQ(p.rush_mode->chapter_id, 4103);
  ASSERT_TRUE(p.rush_mode->price);
  EXPECT_EQ(p.rush_mode->price->amount, 30);

  ASSERT_TRUE(p.chapter);
  EXPECT_EQ(p.chapter->slug, "the-harbour-ball");
  EXPECT_EQ(p.chapter->price, 25);
  EXPECT_EQ(p.chapter->mode, "classic");
  EXPECT_EQ(p.chapter->season.text, R"({"num":1,"title":"Season 1"})");
  // A raw field has no optional around it, so whether it was given is asked through Present().
  EXPECT_FALSE(p.chapter->parent_id.Present());
  EXPECT_FALSE(p.message); // null
  EXPECT_FALSE(p.user);
  EXPECT_FALSE(p.screens);
  ASSERT_TRUE(p.chapter_meter);
  EXPECT_EQ(p.chapter_meter->experience_need, 500);

  ASSERT_TRUE(p.assets && p.assets->actors && p.assets->backgrounds);
  const auto& actors = *p.assets->actors;
  ASSERT_EQ(actors.size(), 3u);
  EXPECT_EQ(actors[0].text_color, "#1E88E5");
  EXPECT_EQ(actors[1].asset.type, "animated");
  EXPECT_EQ(*actors[1].asset.FindFileByKey("resource"), "https://cdn.fenkaria.example/actors/mara/mara.json");
  EXPECT_FALSE(actors[2].gender);
  EXPECT_EQ(p.assets->audios.at(0).asset.files.default_, "waltz.mp3");

  ASSERT_TRUE(p.scenario && p.scenario->start && p.scenario->sequences);
  const gc::Start& rule = p.scenario->start->at(0);
  ASSERT_TRUE(rule.condition && rule.condition->params && rule.condition->goto_);
  EXPECT_EQ(rule.condition->params->choice, 2);
  EXPECT_EQ(rule.condition->goto_->actor, "Leo");
  ASSERT_TRUE(rule.media && rule.media->params);
  EXPECT_EQ(rule.media->name, "music");
  EXPECT_FALSE(p.scenario->start->at(1).media);

  const gc::Sequence& first = p.scenario->sequences->at(0);
  EXPECT_EQ(first.fx, "rain");
  const gc::Plan& opening = first.plans->at(0);
  EXPECT_EQ(*opening.effects, std::vector<std::string>{"flashback"});
  ASSERT_EQ(opening.animation->size(), 3u);
  EXPECT_EQ(opening.animation->at(0).params->direction, "left_to_right");
  EXPECT_EQ(opening.animation->at(1).params->seconds, "2s");
  // The reply gave no percent for this effect. The record's own default fills in, so code that
  // reads the percent needs no case for a missing one.
  EXPECT_EQ(opening.animation->at(1).params->percent, "100%"); // absent reads as 100%
  EXPECT_EQ(opening.animation->at(2).params->percent, "120%");
  // A dialog without a display list is an instruction to the stage and not a line. The absence is
  // what tells them apart, so it must not turn into an empty list.
  EXPECT_FALSE(opening.dialogs->at(1).display); // a stage entry
  EXPECT_TRUE(opening.dialogs->at(2).zoom);
  EXPECT_EQ(opening.dialogs->at(3).text_color, "#E91E63");

  const gc::Dialog& answers = first.plans->at(1).dialogs->at(2);
  EXPECT_EQ(answers.options->at("display"), "thoughts");
  ASSERT_EQ(answers.display->size(), 3u);
  EXPECT_EQ(answers.display->at(1).onclick->at(0).action, "purchase");
  EXPECT_EQ(answers.display->at(1).onclick->at(0).params->value, "12");
  EXPECT_EQ(answers.display->at(2).condition->params->sequence, 4);
  EXPECT_EQ(answers.display->at(2).onclick->at(1).params->plan, 2);

  const gc::Plan& ballroom = p.scenario->sequences->at(1).plans->at(0);
  // The list was given but is empty. That counts as present, unlike a plan without the key.
  EXPECT_TRUE(ballroom.effects && ballroom.effects->empty());
  EXPECT_EQ(ballroom.dialogs->at(0).display->at(0).condition->params->comparator, ">=");
  const gc::Display& input = ballroom.dialogs->at(3).display->at(0);
  ASSERT_TRUE(input.input);
  EXPECT_EQ(input.input->name, "pet");
  EXPECT_EQ(input.input->default_, "Biscuit");
  EXPECT_EQ(ballroom.dialogs->at(4).type, "voice");

  const gc::Plan& finale = p.scenario->sequences->at(1).plans->at(1);
  EXPECT_EQ(*finale.dialogs->at(0).media->params->milliseconds, (std::vector<int>{200, 300}));
  EXPECT_EQ(finale.dialogs->at(1).media->params->token, "col-311-cabin");
  EXPECT_EQ(finale.dialogs->at(2).display->at(0).onclick->at(0).params->value, "chapter");
}

// Covers what the classic fixture lacks: callbacks around the payload, the refreshed user record,
// message lists and a parent chapter.
TEST_F(ContentTest, ChatChapterMapsItsEnvelopeAndRefreshes) {
  const gc::RootObject root = Load("match_chat.json");
  ASSERT_EQ(root.callbacks.size(), 1u);
  EXPECT_EQ(root.callbacks[0].type, "analytics");
  const gc::Payload& p = *root.payload;
  EXPECT_TRUE(p.configuration.chapter_free);
  // No style id in the reply, so the getter answers 1.
  EXPECT_EQ(p.infos->GetStyleId(), 1); // absent
  EXPECT_FALSE(p.rush_mode);
  EXPECT_FALSE(p.scenario->start);
  EXPECT_FALSE(p.chapter->price); // null
  // The id arrives as a number but is kept as the text it was written in.
  EXPECT_EQ(p.chapter->parent_id.text, "7001");
  ASSERT_TRUE(p.user);
  EXPECT_EQ(p.user->hard_currency, 42);
  ASSERT_TRUE(p.screens && p.screens->messages && p.screens->messages->items && p.screens->messages->items->matches);
  EXPECT_EQ(p.screens->messages->title, "Messages");
  EXPECT_EQ(p.screens->messages->items->matches->at(0).match_id, 815);
  // Entry 1 states that it was purchased, while entry 0 says nothing about it. That is none and
  // not 0, so the two remain distinguishable.
  EXPECT_EQ(p.infos->userData->chapters->at(1).purchased, 1);
  EXPECT_FALSE(p.infos->userData->chapters->at(1).liked); // null
  EXPECT_FALSE(p.infos->userData->chapters->at(0).purchased);
  const gc::Dialog& caller = p.scenario->sequences->at(1).plans->at(0).dialogs->at(0);
  EXPECT_EQ(caller.options->at("surname"), "Unknown number");
  const gc::Onclick& wear = p.scenario->sequences->at(1).plans->at(1).dialogs->at(1).display->at(0).onclick->at(0);
  EXPECT_EQ(wear.params->from, "shop");
  EXPECT_EQ(*wear.params->display, (std::vector<std::string>{"tops", "shoes"}));
}

// Replies that carry only a message or an error have no chapter parts. Mapping them must succeed,
// and the failure comes only when code asks for a part that is missing.
TEST_F(ContentTest, RepliesWithoutAChapterStillMap) {
  const gc::RootObject history = Load("history_none.json");
  ASSERT_TRUE(history.payload && history.payload->message);
  EXPECT_EQ(history.payload->message->code, "CHAPTERS_NO_MORE_HISTORY");
  EXPECT_FALSE(history.payload->infos);
  EXPECT_FALSE(history.payload->chapter);
  EXPECT_FALSE(history.payload->scenario);

  const gc::RootObject failed = Load("status_failed.json");
  EXPECT_EQ(failed.status, "FAILED");
  EXPECT_EQ(failed.payload->message->code, "CHAPTERS_MATCH_NOT_FOUND");

  const gc::RootObject purchase = Load("purchase_failed.json");
  EXPECT_EQ(purchase.errors.messages.at(0).code, "ERROR_HARD_CURRENCY_PURCHASE_FAILED");
  EXPECT_FALSE(purchase.payload); // null
  // A document needing a required record it lacks fails at that use, typed.
  EXPECT_THROW(Required(purchase.payload, "payload"), ContentError);
  EXPECT_THROW(Required(history.payload->scenario, "payload.scenario"), ContentError);
  EXPECT_THROW(history.payload->GetSequenceById(1), ContentError);
  // A missing part is thrown and not posted, so the lookups above leave no report behind.
  EXPECT_TRUE(Reports().empty());
}

// The smallest chapter that still plays. It shows which parts callers have to expect as missing,
// and that their absence alone causes no report.
TEST_F(ContentTest, OptionalPartsMayAllBeMissing) {
  const gc::RootObject root = Load("minimal_free.json");
  const gc::Payload& p = *root.payload;
  EXPECT_FALSE(p.rush_mode);
  EXPECT_FALSE(p.message);
  EXPECT_FALSE(p.user);
  EXPECT_FALSE(p.screens);
  EXPECT_FALSE(p.chapter_meter);
  EXPECT_FALSE(p.scenario->start);
  EXPECT_FALSE(p.infos->userData->inputs);
  EXPECT_FALSE(p.chapter->price);
  EXPECT_EQ(p.infos->GetStyleId(), 1);
  // The saved chapters list exists but has no entry for 120, so the answer is null; without the
  // list itself the call would throw.
  EXPECT_EQ(p.infos->userData->GetChapterById(120), nullptr);
  ASSERT_NE(p.GetSequenceById(3), nullptr);
  EXPECT_EQ(p.GetSequenceById(3)->variant, "storm");
  EXPECT_TRUE(Reports().empty());
}

// ---- presence: absent and null are none, anything present is engaged ----

TEST(ContentPresence, AbsentAndNullDifferFromEmpty) {
  // Captured so that the check at the end can show that null and missing keys are ordinary input
  // and cause no mismatch message.
  engine::LogCapture log;
  using Probe = std::function<bool(const std::string&)>;
  // One row for each optional field: its key, an empty value of the right kind, and a probe that
  // maps a document and tells whether the field is engaged. A new optional field of the content
  // needs a row here.
  const struct {
    const char* field;
    const char* empty;
    Probe present;
  } cases[] = {
      {"effects", "[]", [](const std::string& t) { return Read<gc::Plan>(t).effects.has_value(); }},
      {"animation", "[]", [](const std::string& t) { return Read<gc::Plan>(t).animation.has_value(); }},
      {"media", "{}", [](const std::string& t) { return Read<gc::Plan>(t).media.has_value(); }},
      {"dialogs", "[]", [](const std::string& t) { return Read<gc::Plan>(t).dialogs.has_value(); }},
      {"options", "{}", [](const std::string& t) { return Read<gc::Dialog>(t).options.has_value(); }},
      {"display", "[]", [](const std::string& t) { return Read<gc::Dialog>(t).display.has_value(); }},
      {"animation", "[]", [](const std::string& t) { return Read<gc::Dialog>(t).animation.has_value(); }},
      {"media", "{}", [](const std::string& t) { return Read<gc::Dialog>(t).media.has_value(); }},
      {"onclick", "[]", [](const std::string& t) { return Read<gc::Display>(t).onclick.has_value(); }},
      {"condition", "{}", [](const std::string& t) { return Read<gc::Display>(t).condition.has_value(); }},
      {"input", "{}", [](const std::string& t) { return Read<gc::Display>(t).input.has_value(); }},
      {"params", "{}", [](const std::string& t) { return Read<gc::Condition>(t).params.has_value(); }},
      {"params", "{}", [](const std::string& t) { return Read<gc::Onclick>(t).params.has_value(); }},
      {"params", "{}", [](const std::string& t) { return Read<gc::Media>(t).params.has_value(); }},
      {"params", "{}", [](const std::string& t) { return Read<gc::CameraEffect>(t).params.has_value(); }},
      {"params", "{}", [](const std::string& t) { return Read<gc::StartCondition>(t).params.has_value(); }},
      {"goto", "{}", [](const std::string& t) { return Read<gc::StartCondition>(t).goto_.has_value(); }},
      {"condition", "{}", [](const std::string& t) { return Read<gc::Start>(t).condition.has_value(); }},
      {"media", "{}", [](const std::string& t) { return Read<gc::Start>(t).media.has_value(); }},
      {"milliseconds", "[]", [](const std::string& t) { return Read<gc::Params3>(t).milliseconds.has_value(); }},
      {"display", "[]", [](const std::string& t) { return Read<gc::Params>(t).display.has_value(); }},
      {"start", "[]", [](const std::string& t) { return Read<gc::Scenario>(t).start.has_value(); }},
      {"sequences", "[]", [](const std::string& t) { return Read<gc::Scenario>(t).sequences.has_value(); }},
      {"plans", "[]", [](const std::string& t) { return Read<gc::Sequence>(t).plans.has_value(); }},
      {"inputs", "{}", [](const std::string& t) { return Read<gc::Data>(t).inputs.has_value(); }},
      {"choices", "[]", [](const std::string& t) { return Read<gc::Data>(t).choices.has_value(); }},
      {"chapters", "[]", [](const std::string& t) { return Read<gc::Data>(t).chapters.has_value(); }},
      {"actors", "[]", [](const std::string& t) { return Read<gc::Assets>(t).actors.has_value(); }},
      {"backgrounds", "[]", [](const std::string& t) { return Read<gc::Assets>(t).backgrounds.has_value(); }},
      {"price", "{}", [](const std::string& t) { return Read<gc::RushMode>(t).price.has_value(); }},
      {"userData", "{}", [](const std::string& t) { return Read<gc::Infos>(t).userData.has_value(); }},
      {"rush_mode", "{}", [](const std::string& t) { return Read<gc::Payload>(t).rush_mode.has_value(); }},
      {"chapter_meter", "{}", [](const std::string& t) { return Read<gc::Payload>(t).chapter_meter.has_value(); }},
      {"payload", "{}", [](const std::string& t) { return Read<gc::RootObject>(t).payload.has_value(); }},
  };
  for (const auto& c : cases) {
    // Several rows share a field name, so the row's index, found by subtracting the start of the
    // array, goes into the trace as well.
    SCOPED_TRACE(std::to_string(&c - cases) + ": " + c.field);
    // The four documents are put together from the quoted key. For "effects" they are {},
    // {"effects":null}, {"effects":[]}, and one that gives the key twice with null last.
    const std::string key = std::string("\"") + c.field + "\"";
    EXPECT_FALSE(c.present("{}"));
    EXPECT_FALSE(c.present("{" + key + ":null}"));
    EXPECT_TRUE(c.present("{" + key + ":" + c.empty + "}"));
    // A last null counts as missing, like a missing key.
    EXPECT_FALSE(c.present("{" + key + ":" + c.empty + "," + key + ":null}"));
  }
  EXPECT_FALSE(log.Contains("json:")) << log.Text();
}

// A stated value is kept even when it is 0 or empty; only a missing or null one gives none or the
// default.
TEST(ContentPresence, OptionalNumbersAndTheirDefaults) {
  EXPECT_FALSE(Read<gc::Chapter>(R"({"price":null})").price);
  EXPECT_FALSE(Read<gc::Chapter>(R"({})").price);
  EXPECT_EQ(Read<gc::Chapter>(R"({"price":0})").price, 0);
  EXPECT_EQ(Read<gc::Infos>(R"({})").GetStyleId(), 1);
  EXPECT_EQ(Read<gc::Infos>(R"({"style_id":null})").GetStyleId(), 1);
  // Zero was stated, so the getter returns it; the fallback to 1 does not treat 0 as missing.
  EXPECT_EQ(Read<gc::Infos>(R"({"style_id":0})").GetStyleId(), 0);
  EXPECT_EQ(Read<gc::Infos>(R"({"style_id":3})").GetStyleId(), 3);
  EXPECT_FALSE(Read<gc::Chapter2>(R"({"purchased":null,"liked":null})").purchased);
  EXPECT_EQ(Read<gc::Chapter2>(R"({"purchased":1})").purchased, 1);
  EXPECT_EQ(Read<gc::CameraEffectParams>(R"({"percent":null})").percent, "100%");
  // An empty percent remains empty. Code that reads it as a number has to cope with that itself.
  EXPECT_EQ(Read<gc::CameraEffectParams>(R"({"percent":""})").percent, "");
}

// A value of the wrong kind costs only its own field. The rest of the document still maps, and the
// log says where the mismatch was.
TEST(ContentPresence, WrongTypesKeepDefaultsAndAreLogged) {
  engine::LogCapture log;
  const auto plan = Read<gc::Plan>(R"({"num":"two","effects":"blur","mode":7,"dialogs":[{"type":"me","zoom":"yes"},
    17,{"type":"narrative","options":{"display":"hidden","surname":false}}]})");
  // "two" cannot be read as an integer, so num keeps its default of 0.
  EXPECT_EQ(plan.num, 0);
  EXPECT_FALSE(plan.effects);
  EXPECT_EQ(plan.mode, "7"); // numbers are read as their text
  ASSERT_TRUE(plan.dialogs);
  // The bare 17 between two dialogs is no record, but it still takes a place in the list. If it
  // were dropped, the third dialog would move from index 2 to 1, and saved positions, which are
  // indexes, would point at the wrong line.
  ASSERT_EQ(plan.dialogs->size(), 3u); // indexes stay aligned
  EXPECT_FALSE(plan.dialogs->at(0).zoom);
  EXPECT_EQ(plan.dialogs->at(1).type, "");
  // Only the entry that failed is left out of the map: surname was false where text belongs, and
  // display beside it stays.
  EXPECT_EQ(*plan.dialogs->at(2).options, (std::map<std::string, std::string>{{"display", "hidden"}}));
  EXPECT_TRUE(log.Contains("json: num: expected integer, got string"));
  // The path in the message includes the list index, so one bad line in a long chapter can be
  // found.
  EXPECT_TRUE(log.Contains("json: dialogs[0].zoom: expected bool, got string"));
}

// ---- lookups ----

TEST_F(ContentTest, SequenceLookupFindsTheFirstByNum) {
  // Number 5 appears twice and the numbers are out of order, so a lookup that assumed sorted or
  // unique numbers would fail here.
  gc::Payload p = Script({{1, {1}}, {5, {1}}, {3, {1}}, {5, {2}}});
  const auto& list = *p.scenario->sequences;
  const struct {
    int id;
    const gc::Sequence* expected;
  } cases[] = {{1, &list[0]}, {5, &list[1]}, {3, &list[2]}, {2, nullptr}, {0, nullptr}, {-1, nullptr}};
  // Both forms must give the same pointer into the payload's own list, not a copy. They differ
  // only in that a miss in GetSequenceById posts a report.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(p.GetSequenceById_NoError(c.id), c.expected);
    EXPECT_EQ(p.GetSequenceById(c.id), c.expected);
  }
  // The mutable form hands out the content's own sequence.
  p.GetSequenceById(3)->fx = "snow";
  EXPECT_EQ(list[2].fx, "snow");
  // Only the three misses of the reporting form were reported.
  const auto reports = Reports();
  // The misses are 2, 0 and -1. Each was asked for through both forms, so six misses leave three
  // reports.
  ASSERT_EQ(reports.size(), 3u);
  // rfind at position 0 compares only the beginning, since what follows the app version text is
  // not fixed here.
  EXPECT_EQ(reports[0].rfind("Try/Catch error: GetSequenceById\n2 not found in chapter in JSON\n\n\nApp Version: ", 0),
            0u)
      << reports[0];
  EXPECT_EQ(reports[2].rfind("Try/Catch error: GetSequenceById\n-1 not found in chapter in JSON\n", 0), 0u);
}

// The next sequence is the one that stands after it in the list, and its number plays no part.
// Minus one serves both for the end of the chapter and for a number that is not found.
TEST_F(ContentTest, NextSequenceFollowsListOrder) {
  const gc::Payload p = Script({{1, {}}, {5, {}}, {3, {}}, {5, {}}, {2, {}}});
  const struct {
    int id;
    int next;
  } cases[] = {
      {1, 5},  {5, 3},  // the first sequence numbered 5 decides
      {3, 5},  {2, -1}, // the last one ends the chapter, whatever follows in numbering
      {4, -1}, {-1, -1},
  };
  // For 5 the search stops at the first of the two, at index 1, so the answer is the 3 at index 2.
  // Had the second been used, it would be the 2 at the end.
  for (const auto& c : cases) EXPECT_EQ(p.GetNextSequenceId(c.id), c.next) << c.id;
  EXPECT_EQ(Script({}).GetNextSequenceId(1), -1);
}

// The same rules one level down: the first plan with the number wins, and only the reporting form
// posts its misses.
TEST_F(ContentTest, PlanLookupFindsTheFirstByNum) {
  gc::Payload p = Script({{7, {2, 1, 2, 4}}});
  gc::Sequence& sequence = p.scenario->sequences->at(0);
  const auto& plans = *sequence.plans;
  const struct {
    int id;
    const gc::Plan* expected;
  } cases[] = {{1, &plans[1]}, {2, &plans[0]}, {4, &plans[3]}, {3, nullptr}, {0, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(sequence.GetPlanById_NoError(c.id), c.expected);
    EXPECT_EQ(sequence.GetPlanById(c.id), c.expected);
  }
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 2u);
  // The report names the sequence that was searched, 7, because plan numbers repeat from one
  // sequence to another.
  EXPECT_EQ(reports[0].rfind("Try/Catch error: GetPlanById\n3 not found in sequence.num=7 in JSON\n", 0), 0u)
      << reports[0];
}

// Dialogs are found by their place from 0, although the method's name speaks of a number. With
// three dialogs, 0 to 2 are valid and 3 is the first miss.
TEST_F(ContentTest, DialogLookupIsByIndex) {
  const gc::Plan plan = Read<gc::Plan>(R"({"num":4,"dialogs":[{"type":"narrative"},{"type":"me"},{"type":"me"}]})");
  const struct {
    int index;
    const gc::Dialog* expected;
  } cases[] = {{0, &plan.dialogs->at(0)}, {2, &plan.dialogs->at(2)}, {3, nullptr}, {99, nullptr}, {-1, nullptr}};
  for (const auto& c : cases) EXPECT_EQ(plan.GetDialogByNum(c.index), c.expected) << c.index;
  const auto reports = Reports();
  // Three of the five lookups miss, 3, 99 and -1, and a negative index is handled as a miss like
  // the others.
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].rfind("Try/Catch error: GetDialogByNum\n3 not found in plan.num=4 in JSON\n", 0), 0u)
      << reports[0];
  EXPECT_EQ(Read<gc::Plan>(R"({"dialogs":[]})").GetDialogByNum(0), nullptr);
}

TEST_F(ContentTest, SoftErrorsEndWithTheStoryPosition) {
  // A source of position text is asked for when a report is written, and its lines go between the
  // message and the app version. It is global, and the fixture's destructor removes it.
  gc::SetSoftErrorPositionText([] { return std::string("Game ID: 311 Chapter ID: 4102\nSeq: 9 Plan: 1 Dialog: 0\n"); });
  const gc::Payload p = Script({{1, {1}}});
  EXPECT_EQ(p.GetSequenceById(9), nullptr);
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("Try/Catch error: GetSequenceById\n9 not found in chapter in JSON\n"
                             "Game ID: 311 Chapter ID: 4102\nSeq: 9 Plan: 1 Dialog: 0\n\n\nApp Version: ",
                             0),
            0u)
      << reports[0];
  // A position source that fails does not fail the lookup.
  gc::SetSoftErrorPositionText([]() -> std::string { throw std::runtime_error("no state"); });
  EXPECT_EQ(p.GetSequenceById(9), nullptr);
}

// Draws the line between a search that finds nothing and one that has no list to search. The
// second means the document lacks a part it needs, and returning null for it would hide that from
// the caller.
TEST_F(ContentTest, LookupsOnMissingListsThrowContentError) {
  engine::LogCapture log;
  const gc::Payload noScenario;
  // Here the scenario is present but holds no sequences, so the check one level further in is
  // reached as well.
  const gc::Payload noSequences = Read<gc::Payload>(R"({"scenario":{}})");
  const gc::Sequence noPlans;
  const gc::Plan noDialogs;
  const gc::Data noLists;
  const gc::Assets noBackgrounds;
  // The lookups take different arguments, so each is wrapped in a function without any and run by
  // the one loop below.
  const std::vector<std::pair<const char*, std::function<void()>>> uses = {
      {"GetSequenceById", [&] { noScenario.GetSequenceById(1); }},
      {"GetSequenceById_NoError", [&] { noScenario.GetSequenceById_NoError(1); }},
      {"GetNextSequenceId", [&] { noScenario.GetNextSequenceId(1); }},
      {"GetSequenceById without sequences", [&] { noSequences.GetSequenceById(1); }},
      {"GetNextSequenceId without sequences", [&] { noSequences.GetNextSequenceId(1); }},
      {"GetPlanById", [&] { noPlans.GetPlanById(1); }},
      {"GetPlanById_NoError", [&] { noPlans.GetPlanById_NoError(1); }},
      {"GetDialogByNum", [&] { noDialogs.GetDialogByNum(0); }},
      {"FindChoice", [&] { noLists.FindChoice("c", 1, 1); }},
      {"GetChapterById", [&] { noLists.GetChapterById(1); }},
      {"FindBackgroundFileUri", [&] { noBackgrounds.FindBackgroundFileUri("t", "v"); }},
  };
  for (const auto& [name, use] : uses) EXPECT_THROW(use(), ContentError) << name;
  EXPECT_TRUE(Reports().empty()); // a missing list is a failure, not a lookup miss
}

TEST_F(ContentTest, StoredChoiceLookup) {
  // The first two entries share chapter, sequence and plan, and differ only in the answer: 3 and
  // 9. The rest differ from them in one part or more of the place.
  gc::Data data = Read<gc::Data>(R"({"choices":[
    {"chapter":"ch-1","sequence":2,"plan":1,"choice":3},
    {"chapter":"ch-1","sequence":2,"plan":1,"choice":9},
    {"chapter":"ch-2","sequence":2,"plan":1,"choice":4},
    {"chapter":"ch-1","sequence":1,"plan":2,"choice":5}]})");
  const auto& stored = *data.choices;
  const struct {
    const char* slug;
    int sequence, plan;
    const gc::Choice* expected;
  } cases[] = {
      {"ch-1", 2, 1, &stored[0]}, // the first of two stored at one place
      {"ch-2", 2, 1, &stored[2]}, {"ch-1", 1, 2, &stored[3]}, {"ch-1", 2, 2, nullptr},
      {"ch-1", 1, 1, nullptr},    {"CH-1", 2, 1, nullptr}, // slugs compare exactly
      {"", 2, 1, nullptr},
  };
  // All three parts of the place have to match. ("ch-1", 2, 2) finds nothing although chapter and
  // sequence occur in the list.
  for (const auto& c : cases) EXPECT_EQ(data.FindChoice(c.slug, c.sequence, c.plan), c.expected) << c.slug;
  // Answers are recorded into the content's own list.
  data.FindChoice("ch-2", 2, 1)->choice = 1;
  EXPECT_EQ(stored[2].choice, 1);
  EXPECT_EQ(Read<gc::Data>(R"({"choices":[]})").FindChoice("ch-1", 2, 1), nullptr);
}

TEST_F(ContentTest, SavedChapterLookup) {
  // Chapter 120 is listed twice, with sequences 3 and 8. The first entry is the one found, so the
  // saved place is sequence 3.
  gc::Data data = Read<gc::Data>(R"({"chapters":[
    {"chapter_id":120,"sequence_num":3},{"chapter_id":121,"purchased":1},{"chapter_id":120,"sequence_num":8}]})");
  EXPECT_EQ(data.GetChapterById(120), &data.chapters->at(0));
  EXPECT_EQ(data.GetChapterById(120)->sequence_num, 3);
  EXPECT_EQ(data.GetChapterById(121)->purchased, 1);
  // A chapter without a saved entry gives null and posts no report: it has simply not been started
  // yet.
  EXPECT_EQ(data.GetChapterById(122), nullptr);
  EXPECT_EQ(data.GetChapterById(0), nullptr);
  EXPECT_EQ(Read<gc::Data>(R"({"chapters":[]})").GetChapterById(120), nullptr);
}

// A key picks its first match, but the fallback takes the last file named default. Both orders are
// part of the rule, and the two defaults a.png and b.png make them visible.
TEST(ContentFiles, ActorAndBackgroundFileFallsBackToTheLastDefault) {
  // Asked for "default" itself, the direct match finds a.png. Asked for "angry", nothing matches
  // and the fallback gives b.png. "smile" is there twice and gives smile1.png.
  const gc::Actor actor = Read<gc::Actor>(R"({"title":"Jules","asset":{"path_root":"https://cdn/j/","files":[
    {"key":"default","url":"a.png"},{"key":"smile","url":"smile1.png"},{"key":"smile","url":"smile2.png"},
    {"key":"default","url":"b.png"},{"key":"thumb","url":"t.png"}]}})");
  // Without a default there is nothing to fall back to. An unknown key then gives the root path
  // alone, which ends in a slash and names no file.
  const gc::Actor bare =
      Read<gc::Actor>(R"({"asset":{"path_root":"https://cdn/r/","files":[{"key":"stern","url":"s.png"}]}})");
  const gc::Background background = Read<gc::Background>(R"({"title":"harbour","asset":{"path_root":"https://cdn/h/",
    "files":[{"key":"default","url":"day.jpg"},{"key":"night","url":"night.jpg"}]}})");
  const struct {
    // Actors and backgrounds are different types with the same lookup rule; the function wrapper
    // lets both stand in one table.
    std::function<std::string(std::string_view)> lookup;
    const char* key;
    const char* expected;
  } cases[] = {
      {[&](std::string_view k) { return actor.GetFileByKey(k); }, "smile", "https://cdn/j/smile1.png"},
      {[&](std::string_view k) { return actor.GetFileByKey(k); }, "thumb", "https://cdn/j/t.png"},
      {[&](std::string_view k) { return actor.GetFileByKey(k); }, "angry", "https://cdn/j/b.png"},
      {[&](std::string_view k) { return actor.GetFileByKey(k); }, "Smile", "https://cdn/j/b.png"},
      {[&](std::string_view k) { return actor.GetFileByKey(k); }, "default", "https://cdn/j/a.png"},
      {[&](std::string_view k) { return actor.GetFileByKey(k); }, "", "https://cdn/j/b.png"},
      {[&](std::string_view k) { return bare.GetFileByKey(k); }, "stern", "https://cdn/r/s.png"},
      {[&](std::string_view k) { return bare.GetFileByKey(k); }, "smile", "https://cdn/r/"}, // a folder: not downloaded
      {[&](std::string_view k) { return gc::Actor{}.GetFileByKey(k); }, "smile", ""},
      {[&](std::string_view k) { return background.GetFileByKey(k); }, "night", "https://cdn/h/night.jpg"},
      {[&](std::string_view k) { return background.GetFileByKey(k); }, "dawn", "https://cdn/h/day.jpg"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.lookup(c.key), c.expected) << c.key;
}

// The strict form, for files that have no substitute. It answers none for a key that is missing,
// even where a default exists, so the caller can tell that the file was not supplied.
TEST(ContentFiles, FindFileByKeyHasNoFallback) {
  const gc::Asset1 asset = Read<gc::Asset1>(R"({"path_root":"https://cdn/m/","type":"animated","files":[
    {"key":"default","url":"d.png"},{"key":"sprite","url":"m.png"},{"key":"sprite","url":"m2.png"}]})");
  EXPECT_EQ(asset.FindFileByKey("sprite"), "https://cdn/m/m.png");
  EXPECT_EQ(asset.FindFileByKey("default"), "https://cdn/m/d.png");
  EXPECT_EQ(asset.FindFileByKey("resource"), std::nullopt);
  EXPECT_EQ(gc::Asset1{}.FindFileByKey("sprite"), std::nullopt);
}

// Two steps: the title picks one background, then the variant picks a file in it with the default
// as fallback. None is returned only when no title matches.
TEST(ContentFiles, BackgroundByTitleAndVariant) {
  const gc::Assets assets = Read<gc::Assets>(R"({"backgrounds":[
    {"title":"ballroom","asset":{"path_root":"p1/","files":[{"key":"default","url":"a.jpg"},{"key":"candlelit","url":"c.jpg"}]}},
    {"title":"ballroom","asset":{"path_root":"p2/","files":[{"key":"dawn","url":"d.jpg"}]}},
    {"title":"deck","asset":{"path_root":"p3/","files":[{"key":"storm","url":"s.jpg"}]}}]})");
  const struct {
    const char* title;
    const char* variant;
    std::optional<std::string> expected;
  } cases[] = {
      {"ballroom", "candlelit", "p1/c.jpg"},
      {"ballroom", "dawn", "p1/a.jpg"}, // the first background with the title
                                        // decides; its default serves
      {"deck", "storm", "p3/s.jpg"},
      {"deck", "calm", "p3/"},
      {"Ballroom", "candlelit", std::nullopt},
      {"garden", "default", std::nullopt},
  };
  // The second ballroom has a dawn file, but the first one with the title is the only one
  // searched, so its default a.jpg is returned. "deck" with "calm" has no default either, and
  // gives only p3/.
  for (const auto& c : cases) EXPECT_EQ(assets.FindBackgroundFileUri(c.title, c.variant), c.expected) << c.title;
  EXPECT_EQ(Read<gc::Assets>(R"({"backgrounds":[]})").FindBackgroundFileUri("deck", "storm"), std::nullopt);
}

// Runs the lookups on a real chapter in the order a play needs them, sequence, plan, then dialog,
// and then adds an answer and an input while the earlier pointers are still held.
TEST_F(ContentTest, FixtureLookupsResolveTheScript) {
  gc::RootObject root = Load("harbour_ball_classic.json");
  gc::Payload& p = *root.payload;
  const gc::Assets& assets = *p.assets;
  EXPECT_EQ(assets.FindBackgroundFileUri("harbour", "night"),
            "https://cdn.fenkaria.example/backgrounds/harbour/harbour_night.jpg");
  EXPECT_EQ(assets.actors->at(0).GetFileByKey("smile"), "https://cdn.fenkaria.example/actors/leo/leo_smile.png");
  EXPECT_EQ(assets.actors->at(2).GetFileByKey("smile"), "https://cdn.fenkaria.example/actors/rui/");
  gc::Data& data = *p.infos->userData;
  EXPECT_EQ(data.FindChoice("arrival", 3, 1)->choice, 2);
  EXPECT_EQ(data.GetChapterById(4101)->completed, 1);
  EXPECT_EQ(data.GetChapterById(4102), nullptr); // no saved entry yet: start rules apply

  // The engine appends into the content's own lists; pointers handed out stay valid in between.
  gc::Sequence* second = p.GetSequenceById(2);
  const gc::Plan* finale = Required(second, "sequence").GetPlanById(2);
  const gc::Dialog* end = Required(finale, "plan").GetDialogByNum(2);
  // push_back may move the choices to new memory, so a Choice pointer taken earlier must not be
  // used after it. The sequences are a separate list and do not move.
  Required(data.choices, "choices").push_back({"the-harbour-ball", 1, 2, 1});
  // Set on the mapped content directly, so the input is part of the same data that the saved ones
  // came in.
  data.inputs->Set("pet", "Biscuit");
  EXPECT_EQ(data.FindChoice("the-harbour-ball", 1, 2), &data.choices->back());
  EXPECT_EQ(p.GetSequenceById(2), second);
  EXPECT_EQ(end->display->at(0).onclick->at(0).action, "end");
  EXPECT_EQ(p.GetNextSequenceId(1), 2);
  EXPECT_EQ(p.GetNextSequenceId(2), -1);
  // Plan 3 does not exist, so the lookup posts its report and returns null, and Required then
  // throws on the null. That one report is the single one counted below.
  EXPECT_THROW(Required(second->GetPlanById(3), "plan"), ContentError);
  EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(ContentTest, SavedProgressListsAreRequiredAtTheirUse) {
  // No chapters list: the load (which looks the saved entry up) fails; no choices list: the first answer does.
  const gc::RootObject noChapters = Read<gc::RootObject>(R"({"payload":{"infos":{"id":1,"userData":{"choices":[]}}}})");
  const gc::Data& a = *noChapters.payload->infos->userData;
  EXPECT_THROW(a.GetChapterById(1), ContentError);
  // With the choices list there but empty, the same document answers this lookup with null. Only
  // the missing chapters list makes a lookup throw.
  EXPECT_EQ(a.FindChoice("x", 1, 1), nullptr);
  const gc::RootObject noChoices = Read<gc::RootObject>(R"({"payload":{"infos":{"id":1,"userData":{"chapters":[]}}}})");
  const gc::Data& b = *noChoices.payload->infos->userData;
  EXPECT_EQ(b.GetChapterById(1), nullptr);
  EXPECT_THROW(b.FindChoice("x", 1, 1), ContentError);
  try {
    b.FindChoice("x", 1, 1);
  } catch (const ContentError& error) {
    // The message names the missing part with its path, which is what a reader of the error has to
    // go on.
    EXPECT_STREQ(error.what(), "content: missing userData.choices");
  }
}

// ---- untrusted text ----

namespace {

// Runs every lookup over whatever a document mapped to; lookups may throw ContentError, nothing else.
void Walk(gc::RootObject& root) {
  if (!root.payload) return;
  gc::Payload& p = *root.payload;
  // Swallows the expected error for one part of the walk. The calls are nested so that a missing
  // list ends only its own branch: a sequence without plans does not keep the next sequence from
  // being walked.
  auto guarded = [](const std::function<void()>& use) {
    try {
      use();
    } catch (const ContentError&) {
    }
  };
  guarded([&] {
    for (gc::Sequence& sequence : Required(Required(p.scenario, "scenario").sequences, "sequences")) {
      p.GetSequenceById(sequence.num);
      p.GetNextSequenceId(sequence.num);
      guarded([&] {
        for (gc::Plan& plan : Required(sequence.plans, "plans")) {
          sequence.GetPlanById(plan.num);
          guarded([&] {
            const int count = static_cast<int>(Required(plan.dialogs, "dialogs").size());
            // The bound is inclusive on purpose. With three dialogs the last index tried is 3, one
            // past the end, so the miss is exercised for every plan that has a list.
            for (int i = 0; i <= count; ++i) plan.GetDialogByNum(i);
          });
        }
      });
    }
  });
  guarded([&] {
    const gc::Assets& assets = Required(p.assets, "assets");
    // A guard of its own, so that a missing actors list still lets the background lookup below
    // run.
    guarded([&] {
      for (const gc::Actor& actor : Required(assets.actors, "actors")) {
        actor.GetFileByKey("default");
        actor.asset.FindFileByKey("thumb");
      }
    });
    assets.FindBackgroundFileUri("harbour", "night");
  });
  guarded([&] {
    const gc::Data& data = Required(Required(p.infos, "infos").userData, "userData");
    guarded([&] { data.FindChoice("arrival", 3, 1); });
    guarded([&] { data.GetChapterById(4101); });
  });
}

} // namespace

// Damages each fixture 60 times, 420 documents in all, then maps and walks them. The only failure
// allowed is a ParseError for text that is no longer valid JSON.
TEST_F(ContentTest, MutatedDocumentsNeverCrash) {
  engine::LogCapture log; // mismatches are logged by the hundred
  // A fixed seed makes the run repeatable: the same damage occurs each time, so a failing round
  // can be run again.
  std::mt19937 random(20260411);
  int parsed = 0;
  int rejected = 0;
  for (const std::string& name : kFixtures) {
    const std::string original = Fixture(name);
    for (int round = 0; round < 60; ++round) {
      // Every third round damages the raw text, which mostly stops at the parser. The other two
      // keep it valid JSON, so that the damage reaches the records. That is 20 and 40 rounds per
      // fixture.
      const std::string text = round % 3 == 0 ? test::MutateRaw(original, random) : test::MutateValid(original, random);
      try {
        gc::RootObject root = Read<gc::RootObject>(text);
        Walk(root);
        ++parsed;
      } catch (const engine::json::ParseError&) {
        ++rejected;
      }
    }
  }
  // Both outcomes occur, so the damage reaches the mapping as well as the parser.
  EXPECT_GT(parsed, 200) << rejected;
  EXPECT_GT(rejected, 50) << parsed;
  // Shows that values inside the payload were hit, and not only the outer shell of the document.
  EXPECT_TRUE(log.Contains("json: payload."));
}

// Shapes that random damage is unlikely to produce: extreme nesting, a very long text, and a wrong
// kind of value at nearly every place.
TEST_F(ContentTest, HostileShapesMapOrFailCleanly) {
  engine::LogCapture log;
  // One hundred thousand arrays opened and none closed. It must be refused with a ParseError and
  // must not use up the stack.
  const std::string deep(100000, '[');
  // Deep arrays under a key no record declares, inside a sequence: skipped, not mapped.
  const std::string deepUnknown = [] {
    const int depth = 1000;
    return R"({"payload":{"scenario":{"sequences":[{"num":1,"notes":)" + std::string(depth, '[') +
           std::string(depth, ']') + "}]}}}";
  }();
  const std::string hugeText = R"({"payload":{"scenario":{"sequences":[{"num":1,"plans":[{"num":1,"dialogs":[
    {"type":"narrative","display":[{"text":")" +
                               std::string(8 << 20, 'a') + R"("}]}]}]}]}}})";
  const std::string everythingWrong = R"({"status":[],"payload":{"infos":"x","chapter":[1,2],"assets":{"actors":{},
    "backgrounds":[1,"a",null]},"scenario":{"start":7,"sequences":[null,{"num":{},"plans":"p"},[]]},
    "rush_mode":{"enable":"yes","price":[]}}})";
  // Nine hundred levels around the number 1, placed in two fields that keep their JSON as text, so
  // the value has to be carried over and not just skipped.
  const std::string deepValues = [] {
    std::string inner = "1";
    for (int i = 0; i < 900; ++i) inner = "[" + inner + "]";
    return R"({"payload":{"chapter":{"parent_id":)" + inner + R"(},"infos":{"userData":{"liked":)" + inner + "}}}}";
  }();
  // The first loop only asks that each text maps or is refused. The exact results follow below.
  for (const std::string* text : {&deep, &deepUnknown, &hugeText, &everythingWrong, &deepValues}) {
    try {
      gc::RootObject root = Read<gc::RootObject>(*text);
      Walk(root);
    } catch (const engine::json::ParseError&) {
    }
  }
  const gc::RootObject wrong = Read<gc::RootObject>(everythingWrong);
  ASSERT_TRUE(wrong.payload);
  EXPECT_FALSE(wrong.payload->infos);   // a string where a record belongs: missing
  EXPECT_FALSE(wrong.payload->chapter); // an array where a record belongs: missing
  EXPECT_FALSE(wrong.payload->assets->actors);
  // All three entries are of the wrong kind, a number, a string and a null, and each still takes
  // its place as a record with defaults.
  EXPECT_EQ(wrong.payload->assets->backgrounds->size(), 3u);
  EXPECT_EQ(wrong.payload->scenario->sequences->size(), 3u);
  EXPECT_FALSE(wrong.payload->scenario->sequences->at(1).plans);
  // "yes" is not a bool, so enable keeps its default of false and the offer stays off.
  EXPECT_FALSE(wrong.payload->rush_mode->enable);
  EXPECT_FALSE(wrong.payload->rush_mode->price);
  const gc::RootObject huge = Read<gc::RootObject>(hugeText);
  // The 8 MiB text, 8,388,608 characters, must come through whole and not cut short.
  EXPECT_EQ(huge.payload->GetSequenceById(1)->GetPlanById(1)->GetDialogByNum(0)->display->at(0).text.size(),
            std::size_t{8} << 20);
  EXPECT_THROW(Read<gc::RootObject>(deep), engine::json::ParseError);
  // Valid JSON, but the outermost value has to be an object for a reply, so a bare array is
  // refused like broken text.
  EXPECT_THROW(Read<gc::RootObject>("[]"), engine::json::ParseError);
  EXPECT_THROW(Read<gc::RootObject>(""), engine::json::ParseError);
  EXPECT_THROW(Read<gc::RootObject>("<html>502 Bad Gateway</html>"), engine::json::ParseError);
}
