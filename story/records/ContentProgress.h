#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/OrderedMap.h"
#include "engine/json/Json.h"

namespace fk::GameContent {

// The player's saved progress in a story, as the chapter document carries it
// and the progress body sends it back. The engine keeps working on these very
// lists and map (it appends answers and variables to them), so they stay
// members of the loaded document.

// One answer the player gave.
struct Choice {
  std::string chapter; // the chapter's slug
  int sequence = 0;
  int plan = 0;
  int choice = 0;
  template <class V> void Fields(V& v) {
    v("chapter", chapter);
    v("sequence", sequence);
    v("plan", plan);
    v("choice", choice);
  }
  bool operator==(const Choice&) const = default;
};

// The saved position in one chapter played.
struct Chapter2 {
  std::string chapter_slug;
  int chapter_id = 0;
  int sequence_num = 0;
  int plan_num = 0;
  int dialog_num = 0; // 0-based dialog index
  int completed = 0;  // 1 when the chapter was finished
  std::optional<int> liked;
  std::optional<int> purchased; // 1: the chapter was bought
  template <class V> void Fields(V& v) {
    v("chapter_slug", chapter_slug);
    v("chapter_id", chapter_id);
    v("sequence_num", sequence_num);
    v("plan_num", plan_num);
    v("dialog_num", dialog_num);
    v("completed", completed);
    v("liked", liked);
    v("purchased", purchased);
  }
};

struct Data {
  int game_id = 0;
  std::optional<engine::OrderedMap<std::string, std::string>> inputs; // story variables, in stored order; absent: none
  std::optional<std::vector<Choice>> choices;                         // required, may be empty
  engine::json::Any liked;
  std::optional<std::vector<Chapter2>> chapters; // required, may be empty
  template <class V> void Fields(V& v) {
    v("game_id", game_id);
    v("inputs", inputs);
    v("choices", choices);
    v("liked", liked);
    v("chapters", chapters);
  }

  // The first stored choice at (slug, sequence, plan), or null. Throws
  // ContentError when the document has no choices list.
  const Choice* FindChoice(std::string_view chapterSlug, int sequence, int plan) const;
  Choice* FindChoice(std::string_view chapterSlug, int sequence, int plan) {
    return const_cast<Choice*>(static_cast<const Data*>(this)->FindChoice(chapterSlug, sequence, plan));
  }
  // The first chapter entry with that chapter id, or null. Throws ContentError
  // when the document has no chapters list.
  const Chapter2* GetChapterById(int id) const;
  Chapter2* GetChapterById(int id) { return const_cast<Chapter2*>(static_cast<const Data*>(this)->GetChapterById(id)); }
};

} // namespace fk::GameContent
