#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "story/GameContent.h"
#include "story/GamePlayScreenState.h"
#include "story/InGameWrapperState.h"

namespace fk {

// Turns the loaded chapter and the story position into the view model of one step. It keeps no state of its own:
// the story engine owns one and calls it at each chapter start, each step, each sequence's downloads and each answer.
// The content is handed over as the engine's shared handle so that the step can share the content's own lists
// (filters, camera effects) without copying them and without outliving them.
class FictionAppSceneParser {
public:
  using Content = std::shared_ptr<GameContent::RootObject>;
  // The fast-playback target while the previous chapter is replayed: beyond every real position.
  static constexpr int kBeyondEveryPosition = 999999;

  // Start position, fast-playback target, variables and stored lists of a freshly loaded chapter. needSmsHistoryMode:
  // the chat chapter is replayed from its beginning up to the saved position. Throws ContentError when the content
  // lacks the records a start needs (infos, userData, chapter).
  void ParseInitial(const Content& content, InGameWrapperState& state, bool needSmsHistoryMode) const;

  // The step at the state's position into out (a fresh state). The position may move past empty lines. Steps that
  // fail on their own report a soft error and the rest goes on; a failure of the final steps throws (no state).
  void Parse(const Content& content, InGameWrapperState& state, GamePlayScreenState& out) const;

  // Every file the sequence with that num shows, in order, duplicates and nulls kept: the background, then per actor
  // line the picture for its emotion and the thumbnail, and for skeletal characters their skeleton files. Throws
  // ContentError when the sequence is missing.
  std::vector<std::optional<std::string>> FindAssetsForSequence(const GameContent::RootObject& content,
                                                                int sequenceNo) const;

  // The fast-playback test: true while the previous chapter is replayed, else whether the position lies before the
  // target. Sets fastPlayBackMode and returns it.
  static bool CheckIfWeAreStillInFastPlaybackMode(InGameWrapperState& state);

  // The start rules of a chapter begun at (1, 1, 0).
  static void CheckStartStruct(const GameContent::RootObject& content, InGameWrapperState& state);

  // The displays whose condition holds, in content order (a display matching several stored choices is listed once
  // per match). Absent or empty: none.
  static std::vector<const GameContent::Display*>
  FindAllDisplayByCondition(const InGameWrapperState& state,
                            const std::optional<std::vector<GameContent::Display>>& displays);
  static const GameContent::Display*
  FindOneDisplayByCondition(const InGameWrapperState& state,
                            const std::optional<std::vector<GameContent::Display>>& displays);

  // "[name]" markers replaced by the variables' values in stored order; "[username]" left without such a variable
  // reads "...". One pass: a value that holds its own marker is not filled again.
  static std::string FillInTextVariables(std::string_view text, const InGameWrapperState& state);

  static bool DialogHasOptionValue(const GameContent::Dialog& dialog, std::string_view option, std::string_view value);
  // True and the value when the option is there; false and the empty text otherwise.
  static bool DialogGetOption(const GameContent::Dialog& dialog, std::string_view option, std::string& value);
  // The first actor titled name, or null. Throws ContentError when the content has no actors list.
  static const GameContent::Actor* FindActorByName(const GameContent::RootObject& content, std::string_view name);

  // A text that still names "[username]" turns the step into a request for the player's name.
  static void TestForUsageOfUserNameInsideTexts(GamePlayScreenState& state, InGameWrapperState& gameState);

private:
  // The steps of Parse, in their order. Each reads the content at the state's position and writes its share of out.
  // Steps up to ParseSMSorPhoneModes and ParseBackgroundMusic report their own failure as a soft error named after
  // the step and leave out with what they wrote; the other four let it through.
  static void ParseBackgroundImage(const Content& content, InGameWrapperState& state, GamePlayScreenState& out);
  static void ParseWeather(const Content& content, InGameWrapperState& state, GamePlayScreenState& out);
  static void ParseCharacters(const Content& content, InGameWrapperState& state, GamePlayScreenState& out);
  static void ParseExtraEvents(const Content& content, InGameWrapperState& state, GamePlayScreenState& out);
  static void ParseFilters(const Content& content, InGameWrapperState& state, GamePlayScreenState& out);
  static void ParseCameraDisplay(const Content& content, InGameWrapperState& state, GamePlayScreenState& out);
  // May move the state's dialog_no past empty lines of the plan.
  static void ParseSceneElements(const Content& content, InGameWrapperState& state, GamePlayScreenState& out);
  static void ParseSMSorPhoneModes(const Content& content, InGameWrapperState& state, GamePlayScreenState& out);
  static void ParseEndOfChapter(const Content& content, InGameWrapperState& state, GamePlayScreenState& out);
  static void ParseBackgroundMusic(const Content& content, InGameWrapperState& state, GamePlayScreenState& out);
  static void CheckForExtraEvents(const Content& content, InGameWrapperState& state, GamePlayScreenState& out);
  static void ParseFastPlayBackMode(const Content& content, InGameWrapperState& state, GamePlayScreenState& out);
  // Turns off the content's rush offer once it has been made.
  static void CheckForRushMore(const Content& content, InGameWrapperState& state, GamePlayScreenState& out);

  // The bubble, texts and answers of one dialog; true when it is a line that came out empty and is to be skipped.
  static bool ParseDialogElements(const GameContent::Dialog& dialog, InGameWrapperState& state,
                                  GamePlayScreenState& out);
};

} // namespace fk
