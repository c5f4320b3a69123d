#pragma once

#include <optional>
#include <string>
#include <vector>

#include "story/AbsGamePlayScreen.h"
#include "story/GamePlayScreenState.h"

namespace fk {

namespace SaveGameStateResponse {
struct Payload;
}

// Plays the chapter title screen's and the play screens' part for the program: once the player is signed in, it
// starts the story given on the command line, then answers each step from a list of scripted answers (taps need
// none) and follows the chapter end into the next chapter, writing every step and save into the transcript.
class StoryDriver : public AbsGamePlayScreen {
public:
  struct Script {
    std::optional<int> storyId;
    // Per step that needs one: an answer's number on screen (from 1), or the text typed into an input.
    std::vector<std::string> answers;
  };
  void Configure(Script script) { script_ = std::move(script); }

  void OnAnswerButton(int n) override { OnAnswerButton(n, false, false); }
  void OnAnswerButton(int n, bool ignoreNextEnabled, bool ignorePurchaseProduct) override;
  void GoWithAutoPlay(const std::string&) override {}
  void SetAllowClicksTrue() override {}

protected:
  void Update() override;

private:
  void Show(const GamePlayScreenState& step);
  void Play();
  void OnEndSaved(const SaveGameStateResponse::Payload& payload);
  void Stop(const std::string& why);

  Script script_;
  std::size_t nextAnswer_ = 0;
  bool started_ = false;
  bool stopped_ = false;
  bool waiting_ = false;   // a step, save or chapter is on its way
  bool stepReady_ = false; // the step shown has its files: it is played at the next frame
  GamePlayScreenState step_;
};

} // namespace fk
