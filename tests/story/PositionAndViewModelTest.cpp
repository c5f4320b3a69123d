/*
 * Checks the rules of the two records a running story keeps: the ordered text variables with their
 * whole-number arithmetic, and the screen state that is filled, copied, reset and written as JSON.
 * Each test builds its own records, so the tests share no state and can run in any order. The
 * screen tests lean on two helpers: FilledState moves fields away from their empty values, and
 * ExpectEmpty says what empty means, both for a new state and after Reset. A further test checks
 * that the lists the story state points at belong to the content, so additions made through the
 * state are found by the content's own lookups.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/OrderedMap.h"
#include "engine/json/Json.h"
#include "story/GameContent.h"
#include "story/GamePlayScreenState.h"
#include "story/InGameWrapperState.h"

using namespace fk;
namespace gc = fk::GameContent;

namespace {

// Copies the pairs in iteration order, so that comparing two results checks the order of the
// variables as well as their values.
std::vector<std::pair<std::string, std::string>> Entries(const engine::OrderedMap<std::string, std::string>& map) {
  return {map.begin(), map.end()};
}

// ---- story variables ----

TEST(InGameWrapperStateTest, NewStateIsEmpty) {
  InGameWrapperState s;
  EXPECT_EQ(s.chapter_id, 0);
  EXPECT_EQ(s.chapter_slug, "");
  EXPECT_EQ(s.inputVarName, "");
  EXPECT_EQ(s.game_id, 0);
  EXPECT_EQ(s.sequence_no, 0);
  EXPECT_EQ(s.plan_no, 0);
  EXPECT_EQ(s.dialog_no, 0);
  EXPECT_EQ(s.dest_sequence_no, 0);
  EXPECT_EQ(s.dest_plan_no, 0);
  EXPECT_EQ(s.dest_dialog_no, 0);
  EXPECT_FALSE(s.fastPlayBackMode);
  EXPECT_FALSE(s.endOfChapter);
  EXPECT_FALSE(s.displayIngameShopping);
  EXPECT_EQ(s.displayIngameShoppingCategories, nullptr);
  EXPECT_TRUE(s.keyInputValues.Empty());
  EXPECT_EQ(s.store_chapters, nullptr);
  EXPECT_EQ(s.store_choices, nullptr);
  // An optional flag: no value is a third state, distinct from a stored false.
  EXPECT_FALSE(s.chapter_liked.has_value());
  EXPECT_FALSE(s.isPreviousChapter);
}

TEST(InGameWrapperStateTest, VariablesSetGetAndOrder) {
  InGameWrapperState s;
  EXPECT_FALSE(s.IsInputKeyAvailable("love"));
  // Reading a missing variable gives an empty text, the same as reading one stored empty; only
  // IsInputKeyAvailable tells the two apart.
  EXPECT_EQ(s.GetInputValue("love"), "");
  s.SetInputValue("love", "3");
  s.SetInputValue("username", "Ana");
  s.SetInputValue("love", "4");
  s.SetInputValue("empty", "");
  EXPECT_TRUE(s.IsInputKeyAvailable("love"));
  EXPECT_TRUE(s.IsInputKeyAvailable("empty")); // present even when its value is empty
  EXPECT_EQ(s.GetInputValue("love"), "4");
  using E = std::vector<std::pair<std::string, std::string>>;
  // "love" was set first and again after "username": the second set replaces the value 3 with 4
  // but leaves the entry in its first place.
  EXPECT_EQ(Entries(s.keyInputValues), (E{{"love", "4"}, {"username", "Ana"}, {"empty", ""}}));
}

TEST(InGameWrapperStateTest, UserNameFallsBackToMe) {
  InGameWrapperState s;
  EXPECT_EQ(s.GetUserName(), "me");
  s.SetInputValue("username", "Ana");
  EXPECT_EQ(s.GetUserName(), "Ana");
  s.SetInputValue("username", "");
  EXPECT_EQ(s.GetUserName(), ""); // present but empty is not missing
}

TEST(InGameWrapperStateTest, ModIntParamValueTable) {
  struct Case {
    std::optional<std::string> before; // nullopt: variable missing
    int dir;
    std::string value;
    std::string after;
  };
  // The expected text is before + dir * value, where a missing or unreadable number counts as 0
  // and the result is clamped to the range of int. So -3 with dir 2 and value 5 gives -3 + 10 = 7.
  // Spaces around a number and a leading plus are accepted (" 4 " and "+3" give 7), but "1.5" is
  // not read as 1: it counts as 0, and 0 + 1 = 1. In the last row -1 * INT_MIN is one more than
  // INT_MAX, so the product itself must not be computed in an int.
  const std::vector<Case> cases = {
      {std::nullopt, -1, "2", "-2"},
      {"5", -1, "2", "3"},
      {"x", -1, "2", "-2"}, // a non-number is replaced
      {"", 1, "7", "7"},
      {"10", 1, "abc", "10"},      // value not a number: adds 0
      {std::nullopt, 1, "x", "0"}, // created even when nothing is added
      {" 4 ", 1, "+3", "7"},
      {"1.5", 1, "1", "1"},
      {"-3", 2, "5", "7"},                                        // dir scales the value
      {std::to_string(INT_MAX), 1, "1", std::to_string(INT_MAX)}, // saturates instead of overflowing
      {std::to_string(INT_MIN), -1, "1", std::to_string(INT_MIN)},
      {std::nullopt, -1, std::to_string(INT_MIN), std::to_string(INT_MAX)},
  };
  // Each row gets a new state; with a shared one, "score" would survive from the row before and
  // the missing-variable rows would test nothing.
  for (const Case& c : cases) {
    InGameWrapperState s;
    // A missing variable is left unset, whereas the row with "" stores an empty text: two
    // different starting points that both count as 0.
    if (c.before) s.SetInputValue("score", *c.before);
    s.ModIntParamValue("score", c.dir, c.value);
    EXPECT_EQ(s.GetInputValue("score"), c.after)
        << "before=" << c.before.value_or("<missing>") << " dir=" << c.dir << " value=" << c.value;
  }
}

TEST(InGameWrapperStateTest, ModIntParamValueKeepsPositionOfExistingVariable) {
  InGameWrapperState s;
  s.SetInputValue("a", "1");
  s.SetInputValue("b", "x");
  // "a" becomes 1 + 1 = 2 in its first place, while the missing "c" below is created at the end
  // with 0 + 1 = 1.
  s.ModIntParamValue("a", 1, "1");
  s.ModIntParamValue("c", 1, "1");
  using E = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(Entries(s.keyInputValues), (E{{"a", "2"}, {"b", "x"}, {"c", "1"}}));
}

TEST(InGameWrapperStateTest, StoredListsAreTheContentsOwn) {
  auto owner = std::make_shared<gc::Data>();
  gc::Data& data = *owner;
  // Both optionals must hold a list before their addresses are taken below, since dereferencing an
  // empty optional is undefined.
  data.choices.emplace();
  data.chapters.emplace();
  data.choices->push_back({"ch-1", 1, 2, 3});
  InGameWrapperState s;
  // The aliasing constructor: the pointer leads to the list inside the data but shares ownership
  // of the whole data object, so the list lives as long as the state holds it. A separate owner
  // for the inner list would delete memory that is not its own.
  s.store_choices = std::shared_ptr<std::vector<gc::Choice>>(owner, &*data.choices);
  s.store_chapters = std::shared_ptr<std::vector<gc::Chapter2>>(owner, &*data.chapters);

  // Growing the list may move its elements, but the state points at the vector object itself, so
  // its pointer stays good.
  s.store_choices->push_back({"ch-1", 2, 1, 5});
  gc::Chapter2 entry;
  entry.chapter_id = 7;
  s.store_chapters->push_back(entry);

  ASSERT_EQ(data.choices->size(), 2u);
  EXPECT_EQ((*data.choices)[1].choice, 5);
  // The entry pushed through the state is found by the content's own lookup, which a copied list
  // would not allow.
  ASSERT_NE(data.FindChoice("ch-1", 2, 1), nullptr);
  ASSERT_NE(data.GetChapterById(7), nullptr);
}

// ---- GamePlayScreenState ----

void ExpectEmpty(const GamePlayScreenState& s) {
  // Fields are listed by hand, so a new one has to be added here and in FilledState to be covered.
  // The caller's face and name are left to the tests, because they are null in a new state but
  // survive a reset.
  EXPECT_FALSE(s.isCallMode || s.isSMSMode || s.sceneHasNarrative || s.sceneHasNPC || s.sceneHasMe ||
               s.sceneHasMeThoughts || s.sceneHasAnswers || s.sceneHasInputPanel || s.sceneHasInGameShopping ||
               s.npcZoom || s.answersOptionThoughts || s.endOfChapter_Completed || s.events_hasSound ||
               s.events_hasImage || s.events_hasVibrate || s.events_hasVideo || s.fastPlayBackMode ||
               s.sceneHasRushModeChoice);
  EXPECT_FALSE(s.weather.isWeatherRain || s.weather.isWeatherSnow || s.weather.isWeatherFire);
  EXPECT_EQ(s.npc_id, 0);
  EXPECT_EQ(s.events_collectionPrice, 0);
  EXPECT_EQ(s.backgroundParallaxType, 0);
  EXPECT_EQ(s.fastPlayBackChoice, 0);
  EXPECT_EQ(s.rushModePrice, 0);
  EXPECT_EQ(s.rushModeChapterId, 0);
  // Here 0 is not the empty value: no next chapter is -1.
  EXPECT_EQ(s.endOfChapter_Next, -1);
  for (const std::string* text : {&s.npcHeaderText,
                                  &s.npcHeaderTextColor,
                                  &s.meHeaderTextColor,
                                  &s.meHeaderText,
                                  &s.text,
                                  &s.gender,
                                  &s.npcName,
                                  &s.npcFace,
                                  &s.npcSmsFace,
                                  &s.endOfChapter_NextSlug,
                                  &s.endOfChapter_NextTitle,
                                  &s.endOfChapter_Timestamp,
                                  &s.endOfChapter_currentTitle,
                                  &s.endOfChapter_currentSlug,
                                  &s.events_vibrationPlan,
                                  &s.events_collectionUrl,
                                  &s.events_collectionToken,
                                  &s.sceneInputPanelPlaceholderText,
                                  &s.sceneInputPanelLabelText,
                                  &s.sceneInputPanelDefaultText,
                                  &s.musicUrl,
                                  &s.loopMusicUrl,
                                  &s.inputPanelVarName}) {
    EXPECT_EQ(*text, "");
  }
  // The background is an optional that holds an empty text, which is not the same as holding
  // nothing.
  EXPECT_EQ(s.sceneBackgroundUrl, std::optional<std::string>(""));
  // These four lists are null when there is nothing in them, unlike the five below, which exist
  // and are empty; code that reads them has to check for null.
  EXPECT_EQ(s.inGameShoppingCats, nullptr);
  EXPECT_EQ(s.npcHiddenFaces, nullptr);
  EXPECT_EQ(s.cameraEffects, nullptr);
  EXPECT_EQ(s.npcAnimEffects, nullptr);
  // A failed ASSERT leaves only this helper, before the lists are dereferenced below; the calling
  // test goes on.
  ASSERT_NE(s.answerTexts, nullptr);
  ASSERT_NE(s.answerTextsValue, nullptr);
  ASSERT_NE(s.answerTextsPrices, nullptr);
  ASSERT_NE(s.characters, nullptr);
  ASSERT_NE(s.filters, nullptr);
  EXPECT_TRUE(s.answerTexts->empty() && s.answerTextsValue->empty() && s.answerTextsPrices->empty() &&
              s.characters->empty() && s.filters->empty());
}

// A state with every kind of field set, as the parser would leave it.
GamePlayScreenState FilledState() {
  GamePlayScreenState s;
  s.isCallMode = s.isSMSMode = s.sceneHasNarrative = s.sceneHasNPC = s.sceneHasMe = s.sceneHasMeThoughts = true;
  s.sceneHasAnswers = s.sceneHasInputPanel = s.sceneHasInGameShopping = s.npcZoom = s.answersOptionThoughts = true;
  s.endOfChapter_Completed = s.events_hasSound = s.events_hasImage = s.events_hasVibrate = s.events_hasVideo = true;
  s.fastPlayBackMode = s.sceneHasRushModeChoice = true;
  s.weather.isWeatherSnow = true;
  s.npc_id = 3;
  s.events_collectionPrice = 5;
  s.backgroundParallaxType = 1;
  s.fastPlayBackChoice = 2;
  s.rushModePrice = 40;
  s.rushModeChapterId = 12;
  s.endOfChapter_Next = 8;
  s.npcHeaderText = s.npcHeaderTextColor = s.meHeaderTextColor = s.meHeaderText = "h";
  s.text = s.gender = s.npcName = s.npcFace = s.npcSmsFace = "t";
  s.endOfChapter_NextSlug = s.endOfChapter_NextTitle = s.endOfChapter_Timestamp = "e";
  s.endOfChapter_currentTitle = s.endOfChapter_currentSlug = "e";
  s.events_vibrationPlan = s.events_collectionUrl = s.events_collectionToken = "v";
  s.sceneInputPanelPlaceholderText = s.sceneInputPanelLabelText = s.sceneInputPanelDefaultText = "i";
  s.musicUrl = s.loopMusicUrl = s.inputPanelVarName = "m";
  s.sceneBackgroundUrl = "bg.png";
  s.npcCallerFace = "face.png";
  s.npcCallerName = "Bob";
  s.inGameShoppingCats = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"hair"});
  // The hidden list starts as null and is created by this first call.
  s.AddHiddenFace("Eve");
  // The three answer lists are matched by index, so each gets one entry: the text, the value to
  // send and the price.
  s.answerTexts->push_back("Yes");
  s.answerTextsValue->push_back(1);
  s.answerTextsPrices->push_back(0);
  s.characters->push_back(GamePlayScreenState::Character::NewStatic("Bob", 0, "bob.png"));
  s.filters = std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"sepia"});
  // The count builds that many default effects. One here and two for the actor keep the two lists
  // distinguishable in the JSON comparison.
  s.cameraEffects = std::make_shared<const std::vector<gc::CameraEffect>>(1);
  s.npcAnimEffects = std::make_shared<const std::vector<gc::CameraEffect>>(2);
  return s;
}

TEST(GamePlayScreenStateTest, NewStateIsEmptyWithNullCaller) {
  GamePlayScreenState s;
  ExpectEmpty(s);
  EXPECT_FALSE(s.npcCallerFace.has_value());
  EXPECT_FALSE(s.npcCallerName.has_value());
}

TEST(GamePlayScreenStateTest, ResetEmptiesEverythingButTheCaller) {
  GamePlayScreenState s = FilledState();
  s.Reset();
  ExpectEmpty(s);
  EXPECT_EQ(s.npcCallerFace, std::optional<std::string>("face.png"));
  EXPECT_EQ(s.npcCallerName, std::optional<std::string>("Bob"));
}

TEST(GamePlayScreenStateTest, CopyToSharesListsAndResetOfSourceLeavesThemIntact) {
  GamePlayScreenState source = FilledState();
  GamePlayScreenState target;
  source.CopyTo(target);

  // Shallow: the very lists, not copies.
  EXPECT_EQ(target.answerTexts, source.answerTexts);
  EXPECT_EQ(target.characters, source.characters);
  EXPECT_EQ(target.filters, source.filters);
  EXPECT_EQ(target.npcHiddenFaces, source.npcHiddenFaces);
  EXPECT_EQ(target.ToJson(), source.ToJson()); // every field arrived

  // Reset has to give the source new lists. Clearing the shared ones in place would empty the
  // target's too, which the sizes of 1 below rule out.
  source.Reset();
  ASSERT_EQ(target.answerTexts->size(), 1u);
  EXPECT_EQ((*target.answerTexts)[0], "Yes");
  ASSERT_EQ(target.characters->size(), 1u);
  EXPECT_EQ((*target.characters)[0].mediaUrl, "bob.png");
  ASSERT_EQ(target.filters->size(), 1u);
  EXPECT_EQ(target.answerTextsValue->size(), 1u);
  EXPECT_EQ(target.npcHiddenFaces->size(), 1u);
  EXPECT_TRUE(target.weather.isWeatherSnow);
  EXPECT_NE(target.answerTexts, source.answerTexts);

  // The weather is a value: changing the source's later does not reach the copy.
  source.weather.isWeatherRain = true;
  EXPECT_FALSE(target.weather.isWeatherRain);
}

TEST(GamePlayScreenStateTest, AddHiddenFaceOnceEmptiesFaceOnce) {
  GamePlayScreenState s;
  s.npcFace = "voice";
  // The first hidden face does two things: it creates the list and empties the current npcFace.
  s.AddHiddenFace("Eve");
  ASSERT_NE(s.npcHiddenFaces, nullptr);
  EXPECT_EQ(*s.npcHiddenFaces, std::vector<std::string>{"Eve"});
  EXPECT_EQ(s.npcFace, "");

  s.npcFace = "voice";
  s.AddHiddenFace("Eve"); // already hidden: nothing changes
  EXPECT_EQ(*s.npcHiddenFaces, std::vector<std::string>{"Eve"});
  EXPECT_EQ(s.npcFace, "voice");

  s.AddHiddenFace("Bob");
  EXPECT_EQ(*s.npcHiddenFaces, (std::vector<std::string>{"Eve", "Bob"}));
  EXPECT_EQ(s.npcFace, "");
}

TEST(GamePlayScreenStateTest, CharacterFactories) {
  auto still = GamePlayScreenState::Character::NewStatic("Bob", 2, "https://cdn/bob/happy.png");
  EXPECT_FALSE(still.isAnimation);
  EXPECT_EQ(still.characterName, "Bob");
  EXPECT_EQ(still.npc_id, 2);
  EXPECT_EQ(still.mediaUrl, "https://cdn/bob/happy.png");
  EXPECT_FALSE(still.asset);

  auto asset = std::make_shared<gc::Asset1>();
  asset->id = 9;
  asset->type = "animated";
  // For an animated character, mediaUrl holds the third argument as given, here "angry", and the
  // picture data comes from the asset.
  auto moving = GamePlayScreenState::Character::NewAnimated("Eve", 0, "angry", asset);
  EXPECT_TRUE(moving.isAnimation);
  EXPECT_EQ(moving.mediaUrl, "angry");
  ASSERT_TRUE(moving.asset);
  EXPECT_EQ(moving.asset->id, 9);
}

TEST(GamePlayScreenStateTest, WeatherClear) {
  GamePlayScreenState::Weather w{true, true, true};
  w.Clear();
  EXPECT_FALSE(w.isWeatherRain || w.isWeatherSnow || w.isWeatherFire);
}

TEST(GamePlayScreenStateTest, JsonTextNamesFieldsInOrderAndNullLists) {
  GamePlayScreenState s;
  s.text = "Hi \"you\"";
  const std::string json = s.ToJson();
  // rfind with position 0 can match only at the start, so this is a prefix test that also fixes
  // the order of the first fields.
  EXPECT_EQ(json.rfind("{\"isCallMode\":false,\"isSMSMode\":false,\"npc_id\":0,", 0), 0u) << json;
  EXPECT_NE(json.find("\"text\":\"Hi \\\"you\\\"\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"npcHiddenFaces\":null"), std::string::npos) << json;
  EXPECT_NE(json.find("\"npcCallerFace\":null"), std::string::npos) << json;
  // An empty list is written as [] and a null one as null, so the text keeps the two apart.
  EXPECT_NE(json.find("\"answerTexts\":[]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"weather\":{\"isWeatherRain\":false"), std::string::npos) << json;
  EXPECT_TRUE(json.ends_with(",\"rushModeChapterId\":0}")) << json;
  // Every one of the record's fields is named once (a filled state: null members would not read back).
  using Fields = std::map<std::string, engine::json::Any>;
  // The map merges repeated names and counts the weather object as one entry. The 61 are 18 flags,
  // the weather, 7 numbers, 23 texts, the background, the caller's 2 fields and 9 lists; adding a
  // field to the record changes this number.
  EXPECT_EQ(engine::json::Read<Fields>(FilledState().ToJson()).size(), 61u);
}

} // namespace
