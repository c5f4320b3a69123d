#include "app/StoryDriver.h"

#include <charconv>
#include <string>

#include "core/GameManager.h"
#include "engine/BindToOwner.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/ChapterTitleCanvas.h"
#include "player/ChapterTitleScreen.h"
#include "player/GamePlayCanvas.h"
#include "player/GamePlayScreen.h"
#include "player/RushModePanel.h"
#include "story/GameDataWrapper.h"
#include "story/GameSceneView.h"
#include "story/StageTranscript.h"
#include "story/StepTranscript.h"
#include "story/records/ProgressReplies.h"
#include "ui/BackStackManager.h"

namespace fk {

namespace {

void Say(const std::string& line) { engine::Log::Info("story: " + line); }

std::optional<int> AnswerNumber(const std::string& token) {
  int n = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), n);
  if (error != std::errc() || end != token.data() + token.size() || n < 1) return std::nullopt;
  return n;
}

} // namespace

const std::string* StoryDriver::NextToken() const {
  return nextAnswer_ < script_.answers.size() ? &script_.answers[nextAnswer_] : nullptr;
}

void StoryDriver::Stop(const std::string& why) {
  if (stopped_) return;
  stopped_ = true;
  Say(why);
}

void StoryDriver::Update() {
  if (!script_.storyId || stopped_) return;
  if (!started_) {
    GameManager* root = GameManager::Instance();
    if (!root || !root->gameData || !root->gameData->IsAuthTokenOK()) return;
    if (!BackStackManager::HasInstance() || !ChapterTitleCanvas::Instance()) return;
    started_ = true;
    Say("starting story " + std::to_string(*script_.storyId));
    BackStackManager::Instance().PushScene(ChapterTitleCanvas::Instance(), true,
                                           {std::to_string(*script_.storyId), "", "", "", ""});
    return;
  }
  WatchTitleScreen();
  WatchModal();
  GamePlayCanvas* host = GamePlayCanvas::Instance();
  // From the start: the play screen takes its first step while it opens.
  if (host)
    if (GamePlayScreen* screen = host->gamePlayScreen.Get()) Watch(*screen);
  BackStackManager& navigation = BackStackManager::Instance();
  if (navigation.PeekScene() == ChapterTitleCanvas::Instance()) {
    // A chapter (re)starting on its title screen: the play host it opens is looked at anew.
    playScreenSeen_ = false;
    chat_ = false;
  }
  if (chat_) {
    if (chatReady_) {
      chatReady_ = false;
      PlayChat();
    }
    return;
  }
  if (!host || navigation.PeekScene() != host) return;
  if (host->sms_mode) {
    if (playScreenSeen_) return;
    playScreenSeen_ = true;
    Say("ready, mode \"" + GameDataWrapper::Instance().GetGameMode() + "\"");
    // No chat screen yet: the chapter is played on the engine, as the chat screen would play it.
    Say("a chat chapter: played on the story engine until the chat screen is built");
    chat_ = true;
    GameDataWrapper::Instance().setGamePlayScreen(engine::Ref<AbsGamePlayScreen>(this, GetLifeToken()));
    ShowChat(GameDataWrapper::Instance().GetInitialGamePlayScreenState());
    return;
  }
  if (GamePlayScreen* screen = host->gamePlayScreen.Get()) {
    // Once the step's bubbles are up, what the stage shows under them.
    if (screen->stepsShown != stageLineStep_) {
      stageLineStep_ = screen->stepsShown;
      if (const auto* stage = dynamic_cast<const GameSceneView*>(host->gameSceneView.Get()))
        engine::Log::Info("stage: " + DescribeStage(*stage));
    }
    Act(*screen);
  }
}

void StoryDriver::WatchTitleScreen() {
  ChapterTitleScreen* title = ChapterTitleScreen::Instance();
  if (!title) return;
  // Compared in place each frame; a line is made only when the screen says something new.
  if (title->isAnimFinished &&
      (title->currentGameId != titleSeen_.gameId || title->currentChapterId != titleSeen_.chapterId ||
       title->currentChapterSlugText != titleSeen_.slug || title->currentGameTitle != titleSeen_.gameTitle)) {
    titleSeen_ = {title->currentGameId, title->currentChapterId, title->currentChapterSlugText,
                  title->currentGameTitle};
    Say("chapter " + std::to_string(titleSeen_.chapterId) + " \"" + titleSeen_.slug + "\" of \"" +
        titleSeen_.gameTitle + "\" (story " + std::to_string(titleSeen_.gameId) + ")");
  }
  static const std::string kNone;
  const std::string& progress = title->txtProgress ? title->txtProgress->text : kNone;
  if (progress != progressSeen_) {
    progressSeen_ = progress;
    // "Loading (i/n)": the files part is what the transcript keeps.
    const std::size_t open = progress.rfind('(');
    if (open != std::string::npos && progress.back() == ')')
      Say("files " + progress.substr(open + 1, progress.size() - open - 2));
  }
}

void StoryDriver::WatchModal() {
  std::string modal;
  if (CustomCanvasSceneObject* top = BackStackManager::Instance().PeekScene())
    if (!top->arrModalScreens.empty())
      if (CustomCanvasSceneObject* m = top->arrModalScreens.back().Get()) modal = m->ScreenName();
  if (modal == modal_) return;
  if (!modal_.empty()) Say("the modal " + modal_ + " closes");
  if (!modal.empty()) Say("the modal " + modal + " opens");
  modal_ = modal;
  // A modal that opens takes the next input; once it is gone the step on screen takes it again.
  acted_ = false;
}

void StoryDriver::Watch(GamePlayScreen& screen) {
  if (screen_.Get() == &screen) return;
  screen_ = &screen;
  screen.StepTaken.Add(*this, [this](const GamePlayScreenState& step) {
    if (stopped_) return;
    if (!playScreenSeen_) {
      playScreenSeen_ = true;
      Say("ready, mode \"" + GameDataWrapper::Instance().GetGameMode() + "\"");
    }
    if (nextInPlace_) {
      nextInPlace_ = false;
      Say("next chapter in place, mode \"" + GameDataWrapper::Instance().GetGameMode() + "\"");
    }
    if (!watching_) {
      watching_ = true;
      Say("view model " + step.ToJson());
    }
    Say("step " + DescribeStep(GameDataWrapper::Instance().GetGameWrapperState(), step));
    acted_ = false;
  });
  screen.EndSaved.Add(*this, [this](const SaveGameStateResponse::Payload& payload) {
    // The play screen goes on to the next chapter itself; its first step says so.
    if (!stopped_) nextInPlace_ = NextChapterFollows(payload);
  });
  screen.AnswerChecked.Add(*this, [this](int check) {
    if (stopped_) return;
    if (check == 0) Say("the answer is being unlocked");
    if (check == 2) Say("not enough hard currency for that answer");
    if (check == -1) Say("the answer was unlocked");
  });
}

bool StoryDriver::NextChapterFollows(const SaveGameStateResponse::Payload& payload) {
  Say(std::string("end saved: completed ") + (payload.is_completed ? "yes" : "no") + ", next chapter " +
      (payload.is_next_chapter ? "yes" : "no"));
  // The end step shown again saves again only on the player's tap: a script does not tap it over and over.
  if (!payload.is_completed) {
    Stop("the server has not completed the chapter: the end step waits for the player");
    return false;
  }
  if (!payload.is_next_chapter) {
    Stop("the end");
    return false;
  }
  return true;
}

void StoryDriver::Act(GamePlayScreen& screen) {
  if (acted_ || !screen.GetObject().ActiveInHierarchy()) return;
  const std::string* token = NextToken();
  const bool modalOpen = !modal_.empty();
  if (!modalOpen && (!screen.nextEnabled || screen.isTextTyping)) return;
  if (token && *token == "back") {
    ++nextAnswer_;
    acted_ = true;
    Say("back");
    engine::Input::For(GetScene()).PressBack();
    return;
  }
  if (modalOpen) return; // only the back key answers a modal here
  if (screen.rushPanel && screen.rushPanel->IsShown())
    return Stop("a rush offer for " + std::to_string(screen.currState.rushModePrice) + ": left");
  if (screen.IsInputShown()) {
    engine::Object* ok = screen.GetObject().Find("InputBox/OKButton");
    if (!ok || !Reachable(*ok)) return;
    if (!token) return Stop("no more scripted answers");
    const std::string text = *token;
    ++nextAnswer_;
    acted_ = true;
    Say("types \"" + text + "\"");
    if (engine::ui::InputField* field = screen.inputField.Get()) {
      field->SetText("");
      field->Type(text);
    }
    engine::Input::For(GetScene()).ClickObject(*ok);
    return;
  }
  if (screen.ShownAnswerCount() > 0) {
    if (!token) return Stop("no more scripted answers");
    const std::optional<int> n = AnswerNumber(*token);
    if (!n) return Stop("not an answer: " + *token);
    if (*n > screen.ShownAnswerCount()) return Stop("no such answer");
    engine::Object* slot = screen.answerSlots[static_cast<std::size_t>(*n - 1)].object.Get();
    if (!slot || !Reachable(*slot)) return;
    ++nextAnswer_;
    acted_ = true;
    Say("answers " + std::to_string(*n));
    engine::Input::For(GetScene()).ClickObject(*slot);
    return;
  }
  if (!screen.clicksAnywhereEnabled) return;
  engine::Object* area = screen.GetObject().Find("TapArea");
  if (!area || !Reachable(*area)) return;
  acted_ = true;
  engine::Input::For(GetScene()).ClickObject(*area);
}

// A finger on the object's centre would touch it: nothing (a closing modal, a transition) covers it there.
bool StoryDriver::Reachable(engine::Object& object) {
  const engine::Rect r = engine::ui::RectTransform::Of(object).WorldRect();
  for (engine::Object* o = engine::Input::For(GetScene()).HitTest(r.x + r.width / 2, r.y + r.height / 2); o;
       o = o->Parent())
    if (o == &object) return true;
  return false;
}

// ---- a chat chapter, on the engine ----

void StoryDriver::ShowChat(const GamePlayScreenState& step) {
  if (stopped_) return;
  step.CopyTo(chatStep_);
  Say("step " + DescribeStep(GameDataWrapper::Instance().GetGameWrapperState(), chatStep_));
  GameDataWrapper::Instance().LoadAssetsForSequence(engine::BindToOwner(*this, [this] { chatReady_ = true; }));
}

void StoryDriver::PlayChat() {
  GameDataWrapper& story = GameDataWrapper::Instance();
  auto next = engine::BindToOwner(*this, [this](const GamePlayScreenState& step) { ShowChat(step); });
  if (chatStep_.sceneHasRushModeChoice)
    return Stop("a rush offer for " + std::to_string(chatStep_.rushModePrice) + ": left");
  if (chatStep_.endOfChapter_Completed) {
    story.SaveCurrentStateOnServer(true,
                                   engine::BindToOwner(*this, [this](const SaveGameStateResponse::Payload& payload,
                                                                     const std::string&) { OnChatEndSaved(payload); }),
                                   nullptr);
    return;
  }
  const bool needsAnswer = !chatStep_.fastPlayBackMode && (chatStep_.sceneHasAnswers || chatStep_.sceneHasInputPanel);
  if (!needsAnswer) {
    const AppData::Product* product = nullptr;
    if (story.CanSendSingleAnswer(product) != 1) return Stop("the step cannot be answered");
    const int value =
        chatStep_.answerTextsValue && chatStep_.answerTextsValue->size() == 1 ? chatStep_.answerTextsValue->front() : 1;
    return story.SendAnswer(value, next);
  }
  const std::string* token = NextToken();
  if (!token) return Stop("no more scripted answers");
  const std::string answer = *token;
  ++nextAnswer_;
  if (chatStep_.sceneHasInputPanel) {
    Say("types \"" + answer + "\"");
    return story.SendInputString(answer, next);
  }
  const std::optional<int> n = AnswerNumber(answer);
  if (!n) return Stop("not an answer: " + answer);
  Say("answers " + std::to_string(*n));
  OnAnswerButton(*n - 1, false, false);
}

void StoryDriver::OnAnswerButton(int n, bool, bool ignorePurchaseProduct) {
  if (!chat_) return;
  GameDataWrapper& story = GameDataWrapper::Instance();
  const auto& values = chatStep_.answerTextsValue;
  if (!values || n < 0 || static_cast<std::size_t>(n) >= values->size()) return Stop("no such answer");
  const int value = (*values)[static_cast<std::size_t>(n)];
  if (!ignorePurchaseProduct) {
    const AppData::Product* product = nullptr;
    switch (story.CanSendAnswer(n, value, product)) {
    case 0:
      return Say("the answer is being unlocked");
    case 2:
      return Stop("not enough hard currency for that answer");
    default:
      break;
    }
  } else {
    Say("the answer was unlocked");
  }
  story.SendAnswer(value, engine::BindToOwner(*this, [this](const GamePlayScreenState& step) { ShowChat(step); }));
}

void StoryDriver::OnChatEndSaved(const SaveGameStateResponse::Payload& payload) {
  if (!NextChapterFollows(payload)) return;
  GameDataWrapper::Instance().AdvanceToNextChapterImmediately(
      engine::BindToOwner(*this,
                          [this] {
                            Say("next chapter in place, mode \"" + GameDataWrapper::Instance().GetGameMode() + "\"");
                            ShowChat(GameDataWrapper::Instance().GetInitialGamePlayScreenState());
                          }),
      payload.next_chapter_type);
}

} // namespace fk
