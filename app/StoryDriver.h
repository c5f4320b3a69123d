#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "story/GamePlayScreenState.h"

namespace fk {

class ChatPlayScreen;
class PlayScreenBase;
class RushModePanel;
namespace SaveGameStateResponse {
struct Payload;
}

// Plays a chapter for the program as a player would: once the game has booted, it opens the chapter title screen for
// the story given on the command line; whenever the play screen (the visual-novel or the chat screen) takes input it
// taps the screen, presses the scripted answer's slot, or types the scripted text into the input and presses OK, all
// through the hit-test; the token "back" is the back key, on a rush offer "1" accepts and "2" declines and, in a
// chat, "buy" taps the newest locked media. A chat line that goes on by itself is left to do so. What it learns from
// the screens (steps, prices, saves, next chapters, the out-of-currency modal) goes into the transcript.
class StoryDriver : public engine::Component {
public:
  struct Script {
    std::optional<int> storyId;
    std::string option; // the title screen's start option: "" a plain story, "MATCH" a match
    // Per step that needs one: an answer's number on screen (from 1), the text typed into an input, "back" or
    // "buy".
    std::vector<std::string> answers;
  };
  void Configure(Script script) { script_ = std::move(script); }

protected:
  void Update() override;

private:
  void Watch(PlayScreenBase& screen);
  void WatchTitleScreen();
  void WatchConversation(ChatPlayScreen& chat);
  void WatchModal();
  void Act(PlayScreenBase& screen);
  void AnswerRushOffer(RushModePanel& rush, const std::string* token);
  bool Reachable(engine::Object& object);
  // The end save's reply in the transcript; false (and the driver stops) unless a next chapter follows.
  bool NextChapterFollows(const SaveGameStateResponse::Payload& payload);
  void Stop(const std::string& why);
  const std::string* NextToken() const;

  Script script_;
  std::size_t nextAnswer_ = 0;
  bool started_ = false;
  double nextCloseAt_ = 0; // when a pop-up over the home page may be tapped again
  bool stopped_ = false;
  bool acted_ = false;       // an input was given for the step on screen: wait for the next
  bool watching_ = false;    // the play screen's events are followed
  bool nextInPlace_ = false; // the end save said a next chapter follows (in place, or through the title screen)
  std::string modal_;        // the modal open over the top screen, as last seen
  struct TitleSeen {
    int gameId = -1, chapterId = -1;
    std::string slug, gameTitle;
  } titleSeen_; // what the title screen last said of the chapter
  std::string progressSeen_;
  bool playScreenSeen_ = false;
  std::vector<engine::Ref<PlayScreenBase>> screens_; // the play screens whose events are followed
  engine::Ref<engine::Object> buying_;               // the lock of the media being bought
  int bubblesSeen_ = 0;                              // the conversation's bubbles written into the transcript
  int stageLineStep_ = 0; // the play screen's steps shown when the last stage line was written
};

} // namespace fk
