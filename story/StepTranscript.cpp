/*
 * Turns one story step and its position into a line of text. DescribeStep writes the position,
 * then a single kind of content, then the flags in brackets. The answer list comes from a helper
 * that pairs up the step's separate lists by index.
 */
#include "story/StepTranscript.h"

#include <cstddef>
#include <vector>

namespace fk {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The texts decide how many answers are listed. A value or price list that is absent or too short
// counts as 0 for that index, and a price of 0 is not written. Texts Stay and Leave with values 1,
// 2 and prices 0, 12 give 1:"Stay" 2:"Leave" (12).
std::string Answers(const GamePlayScreenState& step) {
  std::string out;
  const std::size_t count = step.answerTexts ? step.answerTexts->size() : 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int value = step.answerTextsValue && i < step.answerTextsValue->size() ? (*step.answerTextsValue)[i] : 0;
    const int price = step.answerTextsPrices && i < step.answerTextsPrices->size() ? (*step.answerTextsPrices)[i] : 0;
    out += " " + std::to_string(value) + ":" + Quoted((*step.answerTexts)[i]);
    if (price > 0) out += " (" + std::to_string(price) + ")";
  }
  return out;
}

} // namespace

std::string DescribeStep(const InGameWrapperState& position, const GamePlayScreenState& step) {
  std::string line = std::to_string(position.sequence_no) + "/" + std::to_string(position.plan_no) + "/" +
                     std::to_string(position.dialog_no);
  // The order of this chain is the precedence: the first condition that holds names the step. A
  // step with both answers and a speaking character is therefore listed by its answers, without
  // the spoken text.
  if (step.sceneHasRushModeChoice) {
    line += " rush " + std::to_string(step.rushModePrice) + " for chapter " + std::to_string(step.rushModeChapterId);
  } else if (step.endOfChapter_Completed) {
    line += " end";
  } else if (step.sceneHasInGameShopping) {
    line += " shop";
  } else if (step.sceneHasInputPanel) {
    line += " input " + step.inputPanelVarName + " " + Quoted(step.sceneInputPanelDefaultText);
  } else if (step.sceneHasAnswers) {
    line += step.answersOptionThoughts ? " thoughts" : " answers";
    line += Answers(step);
  } else if (step.sceneHasMe) {
    line += " me " + Quoted(step.text);
  } else if (step.sceneHasNPC) {
    line += " npc " + step.npcHeaderText + " " + Quoted(step.text);
  } else if (step.sceneHasNarrative) {
    line += " narrative " + Quoted(step.text);
  } else {
    line += " nothing";
  }
  std::vector<std::string> flags;
  if (step.fastPlayBackMode) flags.push_back("fast");
  if (step.isSMSMode) flags.push_back("sms");
  if (step.isCallMode) flags.push_back("call");
  if (step.events_hasImage || step.events_hasSound || step.events_hasVideo)
    flags.push_back("media " + std::to_string(step.events_collectionPrice));
  if (step.events_hasVibrate) flags.push_back("vibrate");
  // Without flags the brackets are left out entirely.
  if (!flags.empty()) {
    line += " [";
    for (std::size_t i = 0; i < flags.size(); ++i) line += (i ? " " : "") + flags[i];
    line += "]";
  }
  return line;
}

} // namespace fk
