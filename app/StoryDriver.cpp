#include "app/StoryDriver.h"

#include <charconv>
#include <string>

#include "core/GameManager.h"
#include "engine/BindToOwner.h"
#include "engine/Log.h"
#include "player/ChapterTitleCanvas.h"
#include "story/GameDataWrapper.h"
#include "story/StepTranscript.h"
#include "ui/BackStackManager.h"

namespace fk {

namespace {

void Say(const std::string& line) { engine::Log::Info("story: " + line); }

} // namespace

void StoryDriver::Update() {
  // One step a frame, from here: the driver loops through a chapter instead of each step calling the next.
  if (stepReady_ && !stopped_) {
    stepReady_ = false;
    Play();
    return;
  }
  if (!script_.storyId || started_) return;
  GameManager* root = GameManager::Instance();
  if (!root || !root->gameData || !root->gameData->IsAuthTokenOK()) return;
  started_ = true;
  waiting_ = true;

  GameDataWrapper& story = GameDataWrapper::Instance();
  story.setGamePlayScreen(engine::Ref<AbsGamePlayScreen>(this, GetLifeToken()));
  // A chapter reloaded through the title screen continues here, as the play screens would.
  ChapterTitleCanvas::OnChapterReady.Add(*this, [this] {
    Say("chapter ready, mode \"" + GameDataWrapper::Instance().GetGameMode() + "\"");
    Show(GameDataWrapper::Instance().GetInitialGamePlayScreenState());
  });
  Say("starting story " + std::to_string(*script_.storyId));
  story.SetGameID(*script_.storyId, "");
  story.StartChapter(
      0,
      [](const ChapterInitInfo& info, int price) {
        Say("chapter " + std::to_string(info.chapterId) + " \"" + info.chapterSlug + "\" of \"" + info.gameTitle +
            "\" (story " + std::to_string(info.gameId) + "), price " + std::to_string(price));
      },
      engine::BindToOwner(*this,
                          [this, &story] {
                            Say("ready, mode \"" + story.GetGameMode() + "\"");
                            Say("view model " + story.GetInitialGamePlayScreenState().ToJson());
                            Show(story.GetInitialGamePlayScreenState());
                          }),
      [](const std::string&, int done, int total) {
        Say("files " + std::to_string(done) + "/" + std::to_string(total));
      },
      engine::BindToOwner(*this,
                          [this](int code) { Stop("the chapter cannot be played (" + std::to_string(code) + ")"); }),
      true, false);
}

void StoryDriver::Show(const GamePlayScreenState& step) {
  if (stopped_) return;
  step_ = step;
  Say("step " + DescribeStep(GameDataWrapper::Instance().GetGameWrapperState(), step_));
  // As the play screens do: the files of the step's sequence (a jump may have entered a new one), then the step.
  waiting_ = true;
  GameDataWrapper::Instance().LoadAssetsForSequence(engine::BindToOwner(*this, [this] {
    if (stopped_) return;
    waiting_ = false;
    stepReady_ = true;
  }));
}

void StoryDriver::Stop(const std::string& why) {
  stopped_ = true;
  Say(why);
}

void StoryDriver::Play() {
  GameDataWrapper& story = GameDataWrapper::Instance();
  auto next = engine::BindToOwner(*this, [this](const GamePlayScreenState& step) { Show(step); });
  if (step_.sceneHasRushModeChoice) return Stop("a rush offer for " + std::to_string(step_.rushModePrice) + ": left");
  if (step_.endOfChapter_Completed) {
    waiting_ = true;
    story.SaveCurrentStateOnServer(true,
                                   engine::BindToOwner(*this, [this](const SaveGameStateResponse::Payload& payload,
                                                                     const std::string&) { OnEndSaved(payload); }),
                                   nullptr);
    return;
  }
  // Fast playback answers with the stored value, and taps need no answer.
  const bool needsAnswer = !step_.fastPlayBackMode && (step_.sceneHasAnswers || step_.sceneHasInputPanel);
  if (!needsAnswer) {
    const AppData::Product* product = nullptr;
    if (story.CanSendSingleAnswer(product) != 1) return Stop("the step cannot be answered");
    const int value =
        step_.answerTextsValue && step_.answerTextsValue->size() == 1 ? step_.answerTextsValue->front() : 1;
    waiting_ = true;
    return story.SendAnswer(value, next);
  }
  if (nextAnswer_ >= script_.answers.size()) return Stop("no more scripted answers");
  const std::string& answer = script_.answers[nextAnswer_++];
  if (step_.sceneHasInputPanel) {
    Say("types \"" + answer + "\"");
    waiting_ = true;
    return story.SendInputString(answer, next);
  }
  int n = 0;
  const auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), n);
  if (error != std::errc() || end != answer.data() + answer.size() || n < 1) return Stop("not an answer: " + answer);
  Say("answers " + std::to_string(n));
  OnAnswerButton(n - 1, false, false);
}

void StoryDriver::OnAnswerButton(int n, bool, bool ignorePurchaseProduct) {
  GameDataWrapper& story = GameDataWrapper::Instance();
  const auto& values = step_.answerTextsValue;
  if (!values || n < 0 || static_cast<std::size_t>(n) >= values->size()) return Stop("no such answer");
  const int value = (*values)[static_cast<std::size_t>(n)];
  if (!ignorePurchaseProduct) {
    const AppData::Product* product = nullptr;
    switch (story.CanSendAnswer(n, value, product)) {
    case 0:
      waiting_ = true;
      return Say("the answer is being unlocked");
    case 2:
      return Stop("not enough hard currency for that answer");
    default:
      break;
    }
  } else {
    Say("the answer was unlocked");
  }
  waiting_ = true;
  story.SendAnswer(value, engine::BindToOwner(*this, [this](const GamePlayScreenState& step) { Show(step); }));
}

void StoryDriver::OnEndSaved(const SaveGameStateResponse::Payload& payload) {
  Say(std::string("end saved: completed ") + (payload.is_completed ? "yes" : "no") + ", next chapter " +
      (payload.is_next_chapter ? "yes" : "no"));
  if (!payload.is_completed) {
    // The end step is shown again and saves again only on the player's tap, which a script does not give: the
    // driver stops rather than tapping it over and over.
    return Stop("the server has not completed the chapter: the end step waits for the player");
  }
  if (!payload.is_next_chapter) return Stop("the end");
  GameDataWrapper& story = GameDataWrapper::Instance();
  story.AdvanceToNextChapterImmediately(
      engine::BindToOwner(*this,
                          [this] {
                            Say("next chapter in place, mode \"" + GameDataWrapper::Instance().GetGameMode() + "\"");
                            Show(GameDataWrapper::Instance().GetInitialGamePlayScreenState());
                          }),
      payload.next_chapter_type);
}

} // namespace fk
