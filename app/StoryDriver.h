#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "story/AbsGamePlayScreen.h"
#include "story/GamePlayScreenState.h"

namespace fk {

class GamePlayScreen;
namespace SaveGameStateResponse {
struct Payload;
}

// Plays a chapter for the program as a player would: once signed in, it opens the chapter title screen for the
// story given on the command line; whenever the play screen takes input it taps the screen, presses the scripted
// answer's slot, or types the scripted text into the input and presses OK, all through the hit-test; the token
// "back" is the back key. What it learns from the screens (steps, prices, saves, the out-of-currency modal) goes
// into the transcript. A chat chapter, which has no play screen yet, is played on the story engine directly.
class StoryDriver : public AbsGamePlayScreen {
public:
  struct Script {
    std::optional<int> storyId;
    // Per step that needs one: an answer's number on screen (from 1), the text typed into an input, or "back".
    std::vector<std::string> answers;
  };
  void Configure(Script script) { script_ = std::move(script); }

  // The chat chapter's side: the engine replays bought answers through these.
  void OnAnswerButton(int n) override { OnAnswerButton(n, false, false); }
  void OnAnswerButton(int n, bool ignoreNextEnabled, bool ignorePurchaseProduct) override;
  void GoWithAutoPlay(const std::string&) override {}
  void SetAllowClicksTrue() override {}

protected:
  void Update() override;

private:
  void Watch(GamePlayScreen& screen);
  void WatchTitleScreen();
  void WatchModal();
  void Act(GamePlayScreen& screen);
  bool Reachable(engine::Object& object);
  // The end save's reply in the transcript; false (and the driver stops) unless a next chapter follows.
  bool NextChapterFollows(const SaveGameStateResponse::Payload& payload);
  void Stop(const std::string& why);
  const std::string* NextToken() const;

  // A chat chapter, on the engine.
  void ShowChat(const GamePlayScreenState& step);
  void PlayChat();
  void OnChatEndSaved(const SaveGameStateResponse::Payload& payload);

  Script script_;
  std::size_t nextAnswer_ = 0;
  bool started_ = false;
  bool stopped_ = false;
  bool acted_ = false;       // an input was given for the step on screen: wait for the next
  bool watching_ = false;    // the play screen's events are followed
  bool nextInPlace_ = false; // the end save said the next chapter follows in place
  std::string modal_;        // the modal open over the top screen, as last seen
  struct TitleSeen {
    int gameId = -1, chapterId = -1;
    std::string slug, gameTitle;
  } titleSeen_; // what the title screen last said of the chapter
  std::string progressSeen_;
  bool playScreenSeen_ = false;
  bool chat_ = false;
  bool chatReady_ = false;
  GamePlayScreenState chatStep_;
  engine::Ref<GamePlayScreen> screen_;
  int stageLineStep_ = 0; // the play screen's steps shown when the last stage line was written
};

} // namespace fk
