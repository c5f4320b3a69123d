#include "app/StoryDriver.h"

#include <charconv>
#include <string>

#include "callbacks/CallbackScreen.h"
#include "core/GameManager.h"
#include "engine/BindToOwner.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/ChapterTitleCanvas.h"
#include "player/ChapterTitleScreen.h"
#include "player/ChatPlayPhoneSMS.h"
#include "player/ChatPlayScreen.h"
#include "player/ChatSMSView.h"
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
    // Once the boot has handed over to the home page, as a player starts a story from there.
    if (!BackStackManager::HasInstance() || !ChapterTitleCanvas::Instance()) return;
    const CustomCanvasSceneObject* top = BackStackManager::Instance().PeekScene();
    if (!top || top->IsBootScreen()) return;
    // A server pop-up over the home page (the sign-in's welcome) is closed first, by its button.
    if (!top->arrModalScreens.empty()) {
      auto* popup = dynamic_cast<CallbackScreen*>(top->arrModalScreens.back().Get());
      engine::ui::Button* close = popup ? popup->closeButton.Get() : nullptr;
      if (close && GetScene().Time() >= nextCloseAt_) {
        Say("closes the pop-up over the home page");
        engine::Input::For(GetScene()).ClickObject(close->GetObject());
        nextCloseAt_ = GetScene().Time() + 0.5;
      }
      return;
    }
    started_ = true;
    Say((script_.option == "MATCH" ? "starting match " : "starting story ") + std::to_string(*script_.storyId));
    BackStackManager::Instance().PushScene(ChapterTitleCanvas::Instance(), true,
                                           {std::to_string(*script_.storyId), "", "", "", script_.option});
    return;
  }
  WatchTitleScreen();
  WatchModal();
  GamePlayCanvas* host = GamePlayCanvas::Instance();
  // From the start: the play screen takes its first step while it opens.
  if (host) {
    if (GamePlayScreen* screen = host->gamePlayScreen.Get()) Watch(*screen);
    if (ChatPlayScreen* chat = host->chatPlayScreen.Get()) Watch(*chat);
  }
  BackStackManager& navigation = BackStackManager::Instance();
  if (navigation.PeekScene() == ChapterTitleCanvas::Instance()) {
    // A chapter (re)starting on its title screen: the play host it opens is looked at anew.
    playScreenSeen_ = false;
    if (nextInPlace_) {
      nextInPlace_ = false;
      Say("next chapter through the title screen");
    }
  }
  if (!host || navigation.PeekScene() != host) return;
  PlayScreenBase* screen = host->ActiveScreen();
  if (!screen) return;
  if (host->sms_mode) WatchConversation(*host->chatPlayScreen.Get());
  // Once the step's bubbles are up, what the stage shows under them.
  if (screen->stepsShown != stageLineStep_) {
    stageLineStep_ = screen->stepsShown;
    if (const auto* stage = dynamic_cast<const GameSceneView*>(host->gameSceneView.Get()))
      engine::Log::Info("stage: " + DescribeStage(*stage));
  }
  Act(*screen);
}

// Each new bubble of the conversation: its kind, its text (or that it is typing, or its media's lock) and the list's
// active and total bubbles.
void StoryDriver::WatchConversation(ChatPlayScreen& chat) {
  ChatPlayPhoneSMS* list = chat.chatPlayPhoneSMS.Get();
  if (!list || !list->container) return;
  const engine::Object& content = list->container->GetObject();
  const int total = static_cast<int>(content.ChildCount());
  if (total < bubblesSeen_) {
    Say("the conversation is cleared");
    bubblesSeen_ = 0;
  }
  if (total == bubblesSeen_) return;
  static const std::pair<const char*, const char*> kKinds[] = {
      {"IncomingSMS", "incoming"}, {"OutgoingSMS", "outgoing"}, {"NarrativeSMS", "narrative"},
      {"PictureSMS", "picture"},   {"VideoSMS", "video"},       {"SoundSMS", "sound"},
  };
  const int active = list->ActiveBubbleCount();
  for (int i = bubblesSeen_; i < total; ++i) {
    const engine::Object* bubble = content.Child(static_cast<std::size_t>(i));
    std::string kind = bubble->Name();
    for (const auto& [name, word] : kKinds)
      if (kind == name) kind = word;
    std::string line = "bubble " + kind;
    if (const ChatSMSView* view = bubble->GetComponent<ChatSMSView>()) {
      if (view->IsTyping())
        line += " typing";
      else if (const engine::ui::Text* label = view->Label(); label && !label->text.empty())
        line += " \"" + label->text + "\"";
      if (view->unlockMessage && view->unlockMessage->ActiveSelf())
        line += " locked " + std::to_string(view->_collectionCost);
    }
    Say(line + " (" + std::to_string(active) + "/" + std::to_string(total) + " active)");
  }
  bubblesSeen_ = total;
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

void StoryDriver::Watch(PlayScreenBase& screen) {
  for (const engine::Ref<PlayScreenBase>& seen : screens_)
    if (seen.Get() == &screen) return;
  screens_.emplace_back(&screen);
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

void StoryDriver::Act(PlayScreenBase& screen) {
  if (acted_ || !screen.GetObject().ActiveInHierarchy()) return;
  const std::string* token = NextToken();
  const bool modalOpen = !modal_.empty();
  auto* novel = dynamic_cast<GamePlayScreen*>(&screen);
  auto* chat = dynamic_cast<ChatPlayScreen*>(&screen);
  if (!modalOpen && (!screen.nextEnabled || (novel && novel->isTextTyping))) return;
  if (token && *token == "back") {
    ++nextAnswer_;
    acted_ = true;
    Say("back");
    engine::Input::For(GetScene()).PressBack();
    return;
  }
  if (modalOpen) return; // only the back key answers a modal here
  if (RushModePanel* rush = screen.rushPanel.Get(); rush && rush->IsShown()) return AnswerRushOffer(*rush, token);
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
  // A purchase under way: the step goes on once the media is unlocked.
  if (buying_ && buying_->ActiveInHierarchy()) return;
  if (buying_) {
    buying_.Reset();
    Say("the media was unlocked");
  }
  if (chat && token && *token == "buy") {
    engine::Object* lock = chat->chatPlayPhoneSMS ? chat->chatPlayPhoneSMS->NewestLock() : nullptr;
    // Lines that go on by themselves may come before the media.
    if (!lock) return chat->AdvancesByItself() ? void() : Stop("no locked media to buy");
    if (!Reachable(*lock)) return;
    ++nextAnswer_;
    buying_ = lock;
    Say("buys the newest locked media");
    engine::Input::For(GetScene()).ClickObject(*lock);
    return;
  }
  // The player's line waits in the fake input: tapping it sends it.
  if (chat && chat->IsFakeInputShown()) {
    engine::Object* fake = chat->fakeInputPanel.Get();
    if (!fake || !Reachable(*fake)) return;
    acted_ = true;
    engine::Input::For(GetScene()).ClickObject(*fake);
    return;
  }
  // A line of the conversation goes on by itself after its reading time; the player waits for it.
  if (chat && chat->AdvancesByItself()) return;
  if (!screen.clicksAnywhereEnabled) return;
  engine::Object* area = screen.GetObject().Find("TapArea");
  if (!area || !Reachable(*area)) return;
  acted_ = true;
  engine::Input::For(GetScene()).ClickObject(*area);
}

// The rush offer: "1" accepts (the rush request, or the out-of-currency offer when short), "2" declines (the home
// page, where the script ends). Its buttons are pressed once they have slid in.
void StoryDriver::AnswerRushOffer(RushModePanel& rush, const std::string* token) {
  if (!token) return Stop("no more scripted answers");
  const std::optional<int> n = AnswerNumber(*token);
  if (!n || *n > 2) return Stop("not an answer to the rush offer: " + *token);
  engine::Object* button = rush.GetObject().Find(*n == 1 ? "AnswersPanel/AnswersContainer/Choice1"
                                                         : "AnswersPanel/AnswersContainer/Choice2");
  if (!button || !Reachable(*button)) return;
  ++nextAnswer_;
  acted_ = true;
  Say(*n == 1 ? "accepts the rush offer" : "declines the rush offer");
  engine::Input::For(GetScene()).ClickObject(*button);
  if (*n == 2) Stop("left for the home page");
}

// A finger on the object's centre would touch it: nothing (a closing modal, a transition) covers it there.
bool StoryDriver::Reachable(engine::Object& object) {
  const engine::Rect r = engine::ui::RectTransform::Of(object).WorldRect();
  for (engine::Object* o = engine::Input::For(GetScene()).HitTest(r.x + r.width / 2, r.y + r.height / 2); o;
       o = o->Parent())
    if (o == &object) return true;
  return false;
}

} // namespace fk
