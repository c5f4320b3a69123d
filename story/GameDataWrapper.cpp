#include "story/GameDataWrapper.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "core/ActionEvents.h"
#include "core/GameManager.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "economy/StoreScreen.h"
#include "engine/Log.h"
#include "social/MessageScreen.h"
#include "story/ReadStoryInt.h"
#include "ui/AssetCache.h"
#include "ui/BackStackManager.h"
#include "ui/ErrorReporting.h"
#include "ui/LoadingPanel.h"
#include "ui/Utils.h"

namespace fk {

namespace gc = GameContent;

struct GameDataWrapper::Load {
  int generation = 0;
  ChapterInitCallback onChapterInitDataLoaded;
  LoadErrorCallback onLoadError;
  bool ignoreIfSameChapter = false;
};

namespace {

constexpr const char* kSelectedAvatar = "selectedAvatar";
constexpr const char* kNumberOfTaps = "numberOfTaps";
constexpr const char* kUserName = "username";

// The engine whose position the content lookups' soft errors quote.
GameDataWrapper*& PositionOwner() {
  static GameDataWrapper* owner = nullptr;
  return owner;
}

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool IsChatMode(const std::string& mode) { return mode == "sms" || mode == "chat"; }

GameData* Data() {
  GameManager* root = GameManager::Instance();
  return root ? root->gameData.get() : nullptr;
}

std::shared_ptr<const HeaderMap> AuthHeader() {
  GameData* data = Data();
  return data ? data->BuildAuthDict(false) : nullptr;
}

int CountOf(const std::optional<std::vector<gc::Sequence>>& sequences) {
  if (!sequences) return 0;
  std::size_t count = sequences->size();
  for (const gc::Sequence& sequence : *sequences) {
    if (!sequence.plans) continue;
    count += sequence.plans->size();
    for (const gc::Plan& plan : *sequence.plans) count += plan.dialogs ? plan.dialogs->size() : 0;
  }
  return static_cast<int>(std::min<std::size_t>(count, 1u << 30));
}

} // namespace

GameDataWrapper& GameDataWrapper::Instance() {
  static GameDataWrapper instance;
  return instance;
}

GameDataWrapper::GameDataWrapper() {
  PositionOwner() = this;
  GameContent::SetSoftErrorPositionText([] {
    const GameDataWrapper* owner = PositionOwner();
    return owner ? owner->PositionText() : std::string();
  });
}

GameDataWrapper::~GameDataWrapper() {
  *alive_ = false;
  if (PositionOwner() == this) PositionOwner() = nullptr;
}

std::string GameDataWrapper::PositionText() const { return ErrorReporting::BuildSoftError_GameInfo(inGameState); }

// ---- small operations ----

void GameDataWrapper::SetGameID(int id, const std::string& opt) {
  currentGameId = id;
  restartOption = opt;
}

const gc::ChapterProgress* GameDataWrapper::GetChapterProgress() const {
  if (!gameplayObj || !gameplayObj->payload || !gameplayObj->payload->chapter_meter) return nullptr;
  return &*gameplayObj->payload->chapter_meter;
}

void GameDataWrapper::SaveAvatarSelected(int id) {
  inGameState.SetInputValue(kSelectedAvatar, std::to_string(id));
  if (!inGameState.fastPlayBackMode) SaveLocalGame();
}

bool GameDataWrapper::IsAvatarSelected() const { return inGameState.IsInputKeyAvailable(kSelectedAvatar); }

int GameDataWrapper::GetSelectedAvatarID() const {
  return ReadStoryInt(inGameState.GetInputValue(kSelectedAvatar)).value_or(0);
}

void GameDataWrapper::UpdateUsername(const std::string& username) {
  inGameState.SetInputValue(kUserName, username);
  if (!inGameState.fastPlayBackMode) SaveLocalGame();
}

int GameDataWrapper::GetNumberOfTaps() const {
  return ReadStoryInt(inGameState.GetInputValue(kNumberOfTaps)).value_or(0);
}

void GameDataWrapper::SetNumberOfTaps(int taps) { inGameState.SetInputValue(kNumberOfTaps, std::to_string(taps)); }

float GameDataWrapper::GetConfigNPCScaleFactor() const {
  const GameData* data = Data();
  return data && data->appData ? data->appData->config.gameplay.npcScaleFactor : 0.0f;
}

void GameDataWrapper::EnableLoadingPanelSplashBackground(bool b) {
  if (LoadingPanel* panel = LoadingPanel::Instance()) panel->ShowLoading(false, b, false);
}

engine::Color GameDataWrapper::GetColor(int n) const {
  switch (n) {
  case GAMEPLAY_BUBBLE_LABEL_ME_BKCOLOR:
    return Utils::GetColor("#FEA005");
  case GAMEPLAY_BUBBLE_LABEL_MALE_BKCOLOR:
    return Utils::GetColor("#03A9F4");
  case GAMEPLAY_BUBBLE_LABEL_FEMALE_BKCOLOR:
    return Utils::GetColor("#E83687");
  default:
    return engine::Color{1, 1, 1, 1};
  }
}

int GameDataWrapper::GetGameStyleId() const {
  if (!gameplayObj || !gameplayObj->payload || !gameplayObj->payload->infos) return 1;
  return gameplayObj->payload->infos->GetStyleId();
}

std::string GameDataWrapper::GetGameMode() const {
  if (!gameplayObj || !gameplayObj->payload || !gameplayObj->payload->chapter) return "";
  return gameplayObj->payload->chapter->mode;
}

void GameDataWrapper::RemoveAssetsFromMemory() {
  AssetCache& cache = AssetCache::Instance();
  for (const auto& [key, asset] : chapterAssetsList) cache.RemoveFromMemory(key, true);
}

// ---- chapter start ----

void GameDataWrapper::StartChapter(int chapterId, ChapterInitCallback onChapterInitDataLoaded,
                                   DataLoadedCallback onDataLoaded, ProgressCallback onProgress,
                                   LoadErrorCallback onLoadError, bool history, bool ignoreIfSameChapter) {
  readHistory = history;
  gameType.clear();
  std::string uri;
  if (restartOption == "EVENT") {
    uri = RestApi::PutAPI_StartEvent(currentGameId);
    gameType = "EVENT";
  } else if (restartOption == "MATCH") {
    uri = RestApi::PutAPI_StartMatch(currentGameId);
    gameType = "MATCH";
  } else if (restartOption == "RC") {
    uri = RestApi::PutAPI_RestartChapter(currentGameId, chapterId);
  } else if (restartOption == "RG") {
    uri = RestApi::PutAPI_RestartGame(currentGameId);
  } else {
    uri = RestApi::PutAPI_StartGame(currentGameId, chapterId);
  }
  auto load = std::make_shared<Load>();
  load->onChapterInitDataLoaded = std::move(onChapterInitDataLoaded);
  load->onLoadError = std::move(onLoadError);
  load->ignoreIfSameChapter = ignoreIfSameChapter;
  onDataLoadedAction = std::move(onDataLoaded);
  onDataProgress = std::move(onProgress);
  Send(std::move(uri), std::move(load));
}

void GameDataWrapper::StartRoomStory(int roomID, ChapterInitCallback onChapterInitDataLoaded,
                                     DataLoadedCallback onDataLoaded, ProgressCallback onProgress) {
  // A room story is a plain story: its progress must never go to an earlier start's match or event endpoint.
  gameType.clear();
  readHistory = false;
  auto load = std::make_shared<Load>();
  load->onChapterInitDataLoaded = std::move(onChapterInitDataLoaded);
  onDataLoadedAction = std::move(onDataLoaded);
  onDataProgress = std::move(onProgress);
  Send(RestApi::PutAPI_GetRoomStory(roomID), std::move(load));
}

void GameDataWrapper::Send(std::string uri, std::shared_ptr<Load> load) {
  assetImagesLoaderRetryCount = kAssetRetries;
  load->generation = ++loadGeneration_;
  CSRequestHelper request;
  request.Uri = std::move(uri);
  request.Method = "PUT";
  request.Headers = AuthHeader();
  std::weak_ptr<bool> alive = alive_;
  ClientServerManager::SendServerCall<std::string>(std::move(request),
                                                   [this, alive, load](const std::string& text, int) {
                                                     if (alive.expired()) return;
                                                     if (!IsCurrent(*load, "StartChapter")) return;
                                                     Accept(load, text);
                                                   });
}

bool GameDataWrapper::IsCurrent(const Load& load, const char* what) const {
  if (load.generation == loadGeneration_) return true;
  ErrorReporting::SendSoftErrorInfo(what, "A reply to a superseded chapter start was dropped." +
                                              std::string(ErrorReporting::NEW_LINE) + PositionText());
  return false;
}

void GameDataWrapper::FailLoad(const std::shared_ptr<Load>& load) {
  if (load->onLoadError) load->onLoadError(0);
}

void GameDataWrapper::Accept(const std::shared_ptr<Load>& load, const std::string& text) {
  try {
    if (OnGameStateChangedListener) OnGameStateChangedListener();
    auto reply = std::make_shared<gc::RootObject>(engine::json::Read<gc::RootObject>(text));
    if (reply->status == "FAILED") {
      FailLoad(load);
      return;
    }
    if (reply->payload && reply->payload->message && reply->payload->message->code == "CHAPTERS_MATCH_NOT_FOUND") {
      FailLoad(load);
      return;
    }
    if (GameManager::Response_HasErrors(*reply)) {
      if (GameManager::Response_HasError(*reply, "ERROR_HARD_CURRENCY_PURCHASE_FAILED") ||
          GameManager::Response_HasError(*reply, "ERROR_SOFT_CURRENCY_PURCHASE_FAILED")) {
        if (BackStackManager::HasInstance() && StoreScreen::Instance())
          BackStackManager::Instance().ReplaceScene(StoreScreen::Instance(), 1, {});
      } else if (GameManager* root = GameManager::Instance()) {
        root->Response_ShowErrors("", *reply, true);
      }
      return;
    }
    gc::Payload& payload = Required(reply->payload, "payload");
    const gc::Chapter& chapter = Required(payload.chapter, "payload.chapter");
    // The same chapter as the one held aside for a history replay: a second start of it is ignored.
    if (load->ignoreIfSameChapter && fastPlayBackNextChapter && fastPlayBackNextChapter->payload &&
        fastPlayBackNextChapter->payload->chapter && fastPlayBackNextChapter->payload->chapter->id == chapter.id)
      return;

    fastPlayBackNextChapter.reset();
    gameplayObj = reply;

    const gc::Infos& infos = Required(payload.infos, "payload.infos");
    int price = chapter.price.value_or(0);
    if (const gc::Chapter2* saved = Required(infos.userData, "infos.userData").GetChapterById(chapter.id))
      if (saved->purchased == 1) price = 0;
    if (load->onChapterInitDataLoaded)
      load->onChapterInitDataLoaded(ChapterInitInfo(infos.id, chapter.id, chapter.slug, infos.title), price);
    if (!IsCurrent(*load, "StartChapter")) return; // the caller started another chapter meanwhile

    StartAssetPhase(load);

    GameData* data = Data();
    if (data) data->UpdateUserStats(payload.user ? &*payload.user : nullptr);
    ActionEvents::CurrencyAmountUpdated();
    if (data && data->appData && payload.screens && payload.screens->messages) {
      const gc::ChapterMessagesScreen& messages = *payload.screens->messages;
      if (!IsBlank(messages.title) && messages.items) {
        AppData::MessageItems& cached = data->appData->screens.messages.items;
        if (messages.items->matches) cached.matches = *messages.items->matches;
        if (messages.items->topics) cached.topics = *messages.items->topics;
      }
    }
    if (MessageScreen* screen = MessageScreen::Instance()) screen->RefreshScreen();
  } catch (const std::exception& e) {
    ErrorReporting::Send("Sacrebleu! => " + std::string(e.what()) + " " + " Error parsing GameContent JSON: " +
                         ErrorReporting::CutReply(text));
    FailLoad(load);
  }
}

void GameDataWrapper::AddSequenceAssets() {
  for (const std::optional<std::string>& url : sceneParser.FindAssetsForSequence(*gameplayObj, inGameState.sequence_no)) {
    if (!url || url->empty() || url->back() == '/' || chapterAssetsList.count(*url)) continue;
    chapterAssetsList.emplace(*url, Asset::Create(*url, Asset::kExpiryFromConfig,
                                                  engine::gfx::SpriteMeshType::FullRect, "M"));
  }
}

void GameDataWrapper::StartAssetPhase(const std::shared_ptr<Load>& load) {
  bool replayFromStart = readHistory;
  if (GetGameMode() == "classic") {
    readHistory = false;
    replayFromStart = false;
  }
  sceneParser.ParseInitial(gameplayObj, inGameState, replayFromStart);
  AddSequenceAssets();
  std::weak_ptr<bool> alive = alive_;
  AssetCache::Instance().EnqueueResAndWait(
      chapterAssetsList,
      [this, alive, load](bool success) {
        if (alive.expired() || !IsCurrent(*load, "StartChapter")) return;
        OnAssetsFinished(load, success);
      },
      onDataProgress);
}

void GameDataWrapper::OnAssetsFinished(const std::shared_ptr<Load>& load, bool success) {
  if (!success && assetImagesLoaderRetryCount > 0) {
    --assetImagesLoaderRetryCount;
    try {
      StartAssetPhase(load);
    } catch (const std::exception& e) {
      ErrorReporting::SendSoftErrorInfo("StartChapter", ErrorReporting::BuildSoftError_ExceptionInfo(e) +
                                                            ErrorReporting::NEW_LINE + PositionText());
      FailLoad(load);
    }
    return;
  }
  if (GetGameMode() == "classic") readHistory = false;
  if (gameType == "MATCH" && readHistory) {
    CSRequestHelper request;
    request.Uri = RestApi::GetAPI_GetMatchForPreviousChapter(currentGameId, inGameState.chapter_id);
    request.Method = "GET";
    request.Headers = AuthHeader();
    std::weak_ptr<bool> alive = alive_;
    auto goOn = [this, alive, load](const std::string* text) {
      if (alive.expired() || !IsCurrent(*load, "StartChapter")) return;
      if (text) ApplyHistory(*text);
      FirstStep(load);
    };
    // A history that never comes is no history: the chapter starts without it.
    ClientServerManager::SendServerCall<std::string>(
        std::move(request), [goOn](const std::string& text, int) { goOn(&text); }, [goOn] { goOn(nullptr); });
    return;
  }
  FirstStep(load);
}

void GameDataWrapper::ApplyHistory(const std::string& text) {
  const InGameWrapperState before = inGameState;
  try {
    auto history = std::make_shared<gc::RootObject>(engine::json::Read<gc::RootObject>(text));
    const gc::Payload& payload = Required(history->payload, "payload");
    if (payload.message && payload.message->code == "CHAPTERS_NO_MORE_HISTORY") return;
    if (!IsChatMode(Required(payload.chapter, "payload.chapter").mode)) return;
    inGameState.isPreviousChapter = true;
    sceneParser.ParseInitial(history, inGameState, true);
    fastPlayBackNextChapter = gameplayObj;
    gameplayObj = history;
  } catch (const std::exception& e) {
    // An unreadable history is left out: the chapter starts normally, from where it stood.
    inGameState = before;
    engine::Log::Info(std::string("@@@ chapter history left out: ") + e.what());
  }
}

void GameDataWrapper::FirstStep(const std::shared_ptr<Load>& load) {
  try {
    CheckIfDialogEmptyWithJustActor();
    GamePlayScreenState first;
    sceneParser.Parse(gameplayObj, inGameState, first);
    startGameState = std::move(first);
  } catch (const std::exception& e) {
    // The load ends here rather than leave the caller waiting for good.
    ErrorReporting::SendSoftErrorInfo("StartChapter", ErrorReporting::BuildSoftError_ExceptionInfo(e) +
                                                          ErrorReporting::NEW_LINE + PositionText());
    FailLoad(load);
    return;
  }
  if (onDataLoadedAction) onDataLoadedAction();
}

void GameDataWrapper::SwitchToNormalChapter() {
  if (!fastPlayBackNextChapter) return;
  inGameState.isPreviousChapter = false;
  gameplayObj = std::move(fastPlayBackNextChapter);
  fastPlayBackNextChapter.reset();
  try {
    sceneParser.ParseInitial(gameplayObj, inGameState, IsChatMode(GetGameMode()));
    CheckIfDialogEmptyWithJustActor();
    GamePlayScreenState first;
    sceneParser.Parse(gameplayObj, inGameState, first);
    startGameState = std::move(first);
  } catch (const std::exception& e) {
    ErrorReporting::SendSoftErrorInfo("SwitchToNormalChapter", ErrorReporting::BuildSoftError_ExceptionInfo(e) +
                                                                   ErrorReporting::NEW_LINE + PositionText());
  }
}

void GameDataWrapper::LoadAssetsForSequence(DataLoadedCallback onDataLoaded) {
  try {
    if (gameplayObj) AddSequenceAssets();
  } catch (const std::exception& e) {
    ErrorReporting::SendSoftErrorInfo("LoadAssetsForSequence", ErrorReporting::BuildSoftError_ExceptionInfo(e) +
                                                                   ErrorReporting::NEW_LINE + PositionText());
  }
  // Each call gets its own callback, once, whatever the outcome.
  std::weak_ptr<bool> alive = alive_;
  AssetCache::Instance().EnqueueResAndWait(chapterAssetsList, [alive, onDataLoaded](bool) {
    if (!alive.expired() && onDataLoaded) onDataLoaded();
  });
}

// ---- advancing ----

bool GameDataWrapper::PositionShowsNothing() const {
  if (!gameplayObj || !gameplayObj->payload) return true;
  const gc::Sequence* sequence = gameplayObj->payload->GetSequenceById_NoError(inGameState.sequence_no);
  const gc::Plan* plan = sequence ? sequence->GetPlanById_NoError(inGameState.plan_no) : nullptr;
  if (!plan || !plan->dialogs || inGameState.dialog_no < 0 ||
      static_cast<std::size_t>(inGameState.dialog_no) >= plan->dialogs->size())
    return true;
  const gc::Dialog& dialog = (*plan->dialogs)[static_cast<std::size_t>(inGameState.dialog_no)];
  return dialog.type == "actor" && (!dialog.display || dialog.display->empty());
}

void GameDataWrapper::CheckIfDialogEmptyWithJustActor() {
  if (PositionShowsNothing()) ProgressToNextDialog();
}

void GameDataWrapper::ProgressToNextDialog() {
  if (!gameplayObj || !gameplayObj->payload) return;
  gc::Payload& payload = *gameplayObj->payload;
  const int startSequence = inGameState.sequence_no;
  const int startPlan = inGameState.plan_no;
  const int startDialog = inGameState.dialog_no;
  // Forward moves only ever pass each entry once; more moves than entries means the script loops.
  const int bound = payload.scenario ? CountOf(payload.scenario->sequences) : 0;
  bool newSequence = false;
  for (int moves = 0;; ++moves) {
    if (inGameState.displayIngameShopping) break;
    if (moves > bound) {
      inGameState.sequence_no = startSequence;
      inGameState.plan_no = startPlan;
      inGameState.dialog_no = startDialog;
      ErrorReporting::SendSoftErrorInfo("ProgressToNextDialog", "The script loops: no dialog to move on to." +
                                                                    std::string(ErrorReporting::NEW_LINE) +
                                                                    PositionText());
      return;
    }
    const gc::Sequence* sequence = payload.GetSequenceById_NoError(inGameState.sequence_no);
    const gc::Plan* plan = sequence ? sequence->GetPlanById_NoError(inGameState.plan_no) : nullptr;
    const int dialogs = plan && plan->dialogs ? static_cast<int>(plan->dialogs->size()) : 0;
    if (inGameState.dialog_no < dialogs - 1) {
      ++inGameState.dialog_no;
    } else if (sequence && sequence->GetPlanById_NoError(inGameState.plan_no + 1)) {
      ++inGameState.plan_no;
      inGameState.dialog_no = 0;
    } else {
      const int next = payload.GetNextSequenceId(inGameState.sequence_no);
      if (next == -1) {
        ErrorReporting::SendSoftErrorInfo(
            "ProgressToNextDialog", "I'm out of sequences/plans in JSON, trapped into an endless loop. Please help me!" +
                                        std::string(ErrorReporting::NEW_LINE) + PositionText());
        break;
      }
      inGameState.sequence_no = next;
      inGameState.plan_no = 1;
      inGameState.dialog_no = 0;
      newSequence = true;
    }
    if (!PositionShowsNothing()) break;
  }
  if (newSequence) SaveCurrentStateOnServer(false, nullptr, nullptr);
}

// ---- answering, saving and switching chapters: built with the progress save ----

void GameDataWrapper::SendAnswer(AnswerCallback onAnswerReceived) { SendAnswer(1, std::move(onAnswerReceived)); }

void GameDataWrapper::SendAnswer(int, AnswerCallback) {}

void GameDataWrapper::SendInputString(const std::string&, AnswerCallback) {}

void GameDataWrapper::SaveCurrentStateOnServer(bool, DataSavedCallback, PassCallback) {}

int GameDataWrapper::CanSendAnswer(int, int, const AppData::Product*& product) {
  product = nullptr;
  return 0;
}

int GameDataWrapper::CanSendSingleAnswer(const AppData::Product*& product) {
  product = nullptr;
  return 0;
}

void GameDataWrapper::AdvanceToNextChapterImmediately(DataLoadedCallback, std::optional<std::string>) {}

void GameDataWrapper::SaveLocalGame() {}

} // namespace fk
