#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "story/GameContent.h"
#include "engine/OrderedMap.h"

namespace fk {

// The player's position in the chapter being played, the story variables and the stored answers. One object lives
// with the story engine and is reused for every chapter; callers read and change it in place.
class InGameWrapperState {
public:
  int chapter_id = 0;
  std::string chapter_slug;
  std::string inputVarName; // story variable that receives the next typed text
  // The step asks for the player's name because a text still names it: once typed, the same dialog is shown again.
  bool hasExtraInputNameDialog = false;
  int game_id = 0;
  int sequence_no = 0;
  int plan_no = 0;
  int dialog_no = 0; // index within the plan, from 0
  // Fast-playback target: the saved position the chapter resumes at.
  int dest_sequence_no = 0;
  int dest_plan_no = 0;
  int dest_dialog_no = 0;
  bool fastPlayBackMode = false;
  bool endOfChapter = false;
  bool displayIngameShopping = false;
  std::shared_ptr<std::vector<std::string>> displayIngameShoppingCategories; // null: none to hand over
  engine::OrderedMap<std::string, std::string> keyInputValues;               // story variables, in stored order
  // The loaded content's own lists (answers are appended to them), never copies; null before a chapter is loaded.
  // Each handle keeps its content alive, so a list outlives a content replaced under it.
  std::shared_ptr<std::vector<GameContent::Chapter2>> store_chapters;
  std::shared_ptr<std::vector<GameContent::Choice>> store_choices;
  std::optional<int> chapter_liked; // never given a value: sent empty
  bool isPreviousChapter = false;

  // Adds value (read as a whole number, 0 when it is not one) times dir to the variable key. A missing variable or
  // one that holds no number starts from 0. The result is kept within 32 bits.
  void ModIntParamValue(const std::string& key, int dir, const std::string& value);
  void SetInputValue(const std::string& key, const std::string& value);
  bool IsInputKeyAvailable(const std::string& key) const;
  // The empty text when the variable is missing.
  std::string GetInputValue(const std::string& key) const;
  // The variable "username", or "me" when it is missing.
  std::string GetUserName() const;
  // Records an answer at a "me" dialog with several displays: the stored choice of this chapter, sequence and plan
  // takes the value, or a new one is appended to the content's list. Throws ContentError when the position names no
  // dialog or no stored list is held.
  void UpdateHistorySelection(const GameContent::RootObject& content, int answerSelected);
};

} // namespace fk
