// The progress body: what BuildV2 takes from the position record, what it changes in the record's own lists, and
// the exact compact text the server and the local save get.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "story/GameUpdateData.h"
#include "story/InGameWrapperState.h"

using namespace fk;
using GameContent::Chapter2;
using GameContent::Choice;

namespace {

// Chapter "ch-2" (id 34) of story 12 at sequence 3, plan 2, dialog 5, with saved entries of the previous chapter,
// a stale entry of this chapter id under an old slug, and an entry of another id under this slug.
InGameWrapperState MidChapter() {
  InGameWrapperState state;
  state.game_id = 12;
  state.chapter_id = 34;
  state.chapter_slug = "ch-2";
  state.sequence_no = 3;
  state.plan_no = 2;
  state.dialog_no = 5;
  state.keyInputValues.Set("username", "Ana");
  state.keyInputValues.Set("affinity", "7");
  state.keyInputValues.Set("alpha", "say \"hi\"\n");
  state.store_choices = std::make_shared<std::vector<Choice>>(std::vector<Choice>{
      {"ch-1", 1, 1, 0},
      {"ch-2", 1, 2, 1},
      {"ch-2", 3, 1, 2},
  });
  state.store_chapters = std::make_shared<std::vector<Chapter2>>(std::vector<Chapter2>{
      {"ch-1", 33, 9, 1, 4, 1, std::nullopt, 1},
      {"draft", 34, 1, 1, 0, 0, 5, 1},
      {"ch-2", 35, 7, 7, 7, 0, 2, std::nullopt},
  });
  return state;
}

} // namespace

TEST(GameUpdateData, BuildV2WritesThisChaptersProgressInKeyOrderWithNulls) {
  InGameWrapperState state = MidChapter();
  const std::string text = GameUpdateData::ToJson(GameUpdateData::BuildV2(state));
  EXPECT_EQ(text, R"({"data":{"game_id":12,"inputs":{"username":"Ana","affinity":"7","alpha":"say \"hi\"\n"},)"
                  R"("choices":[{"chapter":"ch-2","sequence":1,"plan":2,"choice":1},)"
                  R"({"chapter":"ch-2","sequence":3,"plan":1,"choice":2}],"liked":0,)"
                  R"("chapters":[{"chapter_slug":"ch-2","chapter_id":34,"sequence_num":3,"plan_num":2,"dialog_num":5,)"
                  R"("completed":0,"liked":null,"purchased":1},)"
                  R"({"chapter_slug":"ch-2","chapter_id":35,"sequence_num":7,"plan_num":7,"dialog_num":7,)"
                  R"("completed":0,"liked":2,"purchased":null}]}})");
}

TEST(GameUpdateData, BuildV2UpdatesTheStatesOwnEntryAndLeavesTheOthers) {
  InGameWrapperState state = MidChapter();
  const auto chapters = state.store_chapters;
  const Chapter2* before = &(*chapters)[1];
  state.endOfChapter = true;

  const GameUpdateData::RootObject body = GameUpdateData::BuildV2(state);

  ASSERT_EQ(state.store_chapters, chapters); // the very list, not a copy
  ASSERT_EQ(chapters->size(), 3u);
  const Chapter2& entry = (*chapters)[1];
  EXPECT_EQ(&entry, before);
  EXPECT_EQ(entry.chapter_slug, "ch-2");
  EXPECT_EQ(entry.sequence_num, 3);
  EXPECT_EQ(entry.plan_num, 2);
  EXPECT_EQ(entry.dialog_num, 5);
  EXPECT_EQ(entry.completed, 1); // the end of the chapter
  EXPECT_EQ(entry.liked, std::nullopt);
  EXPECT_EQ(entry.purchased, 1);
  // Another chapter's entry, and another id under this slug, are not touched.
  EXPECT_EQ((*chapters)[0].sequence_num, 9);
  EXPECT_EQ((*chapters)[0].chapter_slug, "ch-1");
  EXPECT_EQ((*chapters)[2].sequence_num, 7);
  EXPECT_EQ((*chapters)[2].liked, 2);
  // The stored answers stay as they were; only this chapter's go out.
  EXPECT_EQ(state.store_choices->size(), 3u);
  ASSERT_EQ(body.data.choices.size(), 2u);
  EXPECT_EQ(body.data.choices[0].chapter, "ch-2");
  ASSERT_EQ(body.data.chapters.size(), 2u);
  EXPECT_EQ(body.data.chapters[0].completed, 1);
}

TEST(GameUpdateData, AFirstChapterAndAStateWithoutListsSendEmptyLists) {
  InGameWrapperState first = MidChapter();
  first.chapter_id = 36;
  first.chapter_slug = "ch-3"; // no entry and no answer yet
  EXPECT_EQ(GameUpdateData::ToJson(GameUpdateData::BuildV2(first)),
            R"({"data":{"game_id":12,"inputs":{"username":"Ana","affinity":"7","alpha":"say \"hi\"\n"},)"
            R"("choices":[],"liked":0,"chapters":[]}})");
  EXPECT_EQ(first.store_chapters->size(), 3u); // nothing added for the new chapter

  InGameWrapperState unloaded; // before any chapter was loaded
  EXPECT_EQ(GameUpdateData::ToJson(GameUpdateData::BuildV2(unloaded)),
            R"({"data":{"game_id":0,"inputs":{},"choices":[],"liked":0,"chapters":[]}})");
}

// The local save is read back with the field-name mapper before it is pushed.
TEST(GameUpdateData, TheTextReadsBackWithTheVariablesInStoredOrder) {
  InGameWrapperState state = MidChapter();
  const std::string text = GameUpdateData::ToJson(GameUpdateData::BuildV2(state));
  const auto body = engine::json::Read<GameUpdateData::RootObject>(text);
  std::vector<std::pair<std::string, std::string>> inputs(body.data.inputs.begin(), body.data.inputs.end());
  EXPECT_EQ(inputs, (std::vector<std::pair<std::string, std::string>>{
                        {"username", "Ana"}, {"affinity", "7"}, {"alpha", "say \"hi\"\n"}}));
  ASSERT_EQ(body.data.chapters.size(), 2u);
  EXPECT_EQ(body.data.chapters[0].chapter_id, 34);
  EXPECT_EQ(body.data.chapters[0].liked, std::nullopt);
  EXPECT_EQ(GameUpdateData::ToJson(body), text);
}

// The text of the stored answers is kept from one body to the next and only the part after the first answer that
// differs is written again: every edit must show in the next body, as a body written from scratch would have it.
TEST(GameUpdateData, EachBodyWritesTheAnswersItHoldsAfterAnyEditOfTheList) {
  using Edit = void (*)(std::vector<Choice>&);
  const struct {
    const char* what;
    Edit edit;
  } edits[] = {
      {"first body", [](std::vector<Choice>&) {}},
      {"the same again", [](std::vector<Choice>&) {}},
      {"one appended", [](std::vector<Choice>& c) { c.push_back({"ch-2", 4, 1, 3}); }},
      {"a middle choice changed", [](std::vector<Choice>& c) { c[1].choice = 9; }},
      {"the first sequence changed", [](std::vector<Choice>& c) { c[0].sequence = 11; }},
      {"the last plan changed", [](std::vector<Choice>& c) { c.back().plan = 12; }},
      {"a slug of the same length", [](std::vector<Choice>& c) { c[2].chapter = "ch-9"; }},
      {"a slug that needs escapes", [](std::vector<Choice>& c) { c[2].chapter = "say \"\xC3\xA9\"\n"; }},
      {"a long slug", [](std::vector<Choice>& c) { c[0].chapter = std::string(40, 'x'); }},
      {"the last removed", [](std::vector<Choice>& c) { c.pop_back(); }},
      {"two swapped", [](std::vector<Choice>& c) { std::swap(c[0], c[1]); }},
      {"all removed", [](std::vector<Choice>& c) { c.clear(); }},
      {"one again", [](std::vector<Choice>& c) { c.push_back({"ch-2", 1, 1, 1}); }},
  };
  GameUpdateData::RootObject body;
  body.data.choices = {{"ch-2", 1, 1, 0}, {"ch-2", 1, 2, 1}, {"ch-2", 3, 1, 2}};
  // Another body between two of the first: what is kept follows whichever list was written last.
  GameUpdateData::RootObject other;
  other.data.choices = {{"ch-2", 1, 1, 0}, {"ch-7", 5, 5, 5}};
  for (const auto& [what, edit] : edits) {
    SCOPED_TRACE(what);
    edit(body.data.choices);
    // The mapper writes a choice as the body does (a choice has no optional member).
    const std::string expected = R"({"data":{"game_id":0,"inputs":{},"choices":)" +
                                 engine::json::Write(body.data.choices) + R"(,"liked":0,"chapters":[]}})";
    EXPECT_EQ(GameUpdateData::ToJson(body), expected);
    EXPECT_EQ(GameUpdateData::ToJson(body), expected);
    EXPECT_EQ(GameUpdateData::ToJson(other), R"({"data":{"game_id":0,"inputs":{},"choices":)" +
                                                 engine::json::Write(other.data.choices) +
                                                 R"(,"liked":0,"chapters":[]}})");
  }
}

// An answer recorded at the position changes the stored list in place; the next body carries it.
TEST(GameUpdateData, AnAnswerChangedInPlaceShowsInTheNextBody) {
  InGameWrapperState state = MidChapter();
  const std::string before = GameUpdateData::ToJson(GameUpdateData::BuildV2(state));
  (*state.store_choices)[1].choice = 3; // what a new answer at ch-2, 1, 2 does to the stored list
  const std::string after = GameUpdateData::ToJson(GameUpdateData::BuildV2(state));
  EXPECT_NE(after.find(R"({"chapter":"ch-2","sequence":1,"plan":2,"choice":3})"), std::string::npos) << after;
  EXPECT_EQ(after.find(R"("plan":2,"choice":1})"), std::string::npos) << after;
  EXPECT_EQ(after.size(), before.size());
}
