/*
 * Carries a story chapter from the server's reply to the steps on screen. A start sends a request,
 * takes the reply into gameplayObj, loads the files of the current sequence, may put a match's
 * previous chat chapter in front and parses the first step. An answer then runs the dialog's
 * actions on inGameState, moves the position and parses the next step, and entering a new sequence
 * also saves to the server. Replies come back later, so loads carry a generation and unlocks a
 * pending record, and a reply that no longer fits does not move the story. The position in
 * inGameState has a meaning only within the content in gameplayObj, so the two have to change
 * together.
 */
#include "story/GameDataWrapper.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "core/ActionEvents.h"
#include "core/AssetCache.h"
#include "core/Config.h"
#include "core/ErrorReporting.h"
#include "core/GameManager.h"
#include "core/LocalSaveGame.h"
#include "core/Utils.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "engine/BindToOwner.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "story/AbsGamePlayScreen.h"
#include "story/GameUpdateData.h"
#include "story/ReadStoryInt.h"
#include "story/StopWatch.h"
#include "story/StoryScreens.h"
#include "ui/LoadingPanel.h"

namespace fk {

namespace gc = GameContent;

// What one chapter start carries along until it ends. It is shared because the request, the asset
// wait and the history request each hold it in their callbacks. Send fills in generation; once
// that differs from loadGeneration_, a newer start has replaced this one.
struct GameDataWrapper::Load {
  int generation = 0;
  ChapterInitCallback onChapterInitDataLoaded;
  LoadErrorCallback onLoadError;
  bool ignoreIfSameChapter = false;
};

namespace {

// What an end save's reply must hold to say anything: a payload whose is_completed is a boolean.
struct EndSaveAnswer {
  struct Payload {
    std::optional<bool> is_completed;
    template <class V> void Fields(V& v) { v("is_completed", is_completed); }
  };
  std::optional<Payload> payload;
  template <class V> void Fields(V& v) { v("payload", payload); }
};

// The question is whether the server answered at all, not what it said: a payload with
// is_completed false gives true here, and a reply without the field gives false. OnSaved needs the
// difference for an end save.
bool SaysWhetherCompleted(const std::string& reply) {
  const auto answer = engine::json::Read<EndSaveAnswer>(reply);
  return answer.payload && answer.payload->is_completed;
}

constexpr const char* kSelectedAvatar = "selectedAvatar";
constexpr const char* kNumberOfTaps = "numberOfTaps";
constexpr const char* kUserName = "username";

// The engine whose position the content lookups' soft errors quote.
GameDataWrapper*& PositionOwner() {
  static GameDataWrapper* owner = nullptr;
  return owner;
}

// The two modes count as one kind. Going on from "sms" to "chat" can start the next chapter
// directly, while "classic" to "chat" goes through the chapter title.
bool IsChatMode(const std::string& mode) { return mode == "sms" || mode == "chat"; }

// Null as long as there is no GameManager or it has no gameData, so each use has to test the
// result.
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
  // Sequences, plans and dialogs are added up to bound the walk in ProgressToNextDialog. Two
  // sequences, the first with 2 plans of 3 dialogs and the second without plans, give 2 + 2 + 6 =
  // 10.
  std::size_t count = sequences->size();
  for (const gc::Sequence& sequence : *sequences) {
    if (!sequence.plans) continue;
    count += sequence.plans->size();
    for (const gc::Plan& plan : *sequence.plans) count += plan.dialogs ? plan.dialogs->size() : 0;
  }
  // The cap lies below the largest int, so the cast cannot overflow.
  return static_cast<int>(std::min<std::size_t>(count, 1u << 30));
}

} // namespace

GameDataWrapper& GameDataWrapper::Instance() {
  static GameDataWrapper instance;
  return instance;
}

GameDataWrapper::GameDataWrapper() {
  PositionOwner() = this;
  // The callback captures nothing and asks PositionOwner at each report. After the destructor has
  // cleared the owner, a late soft error gets an empty text instead of reaching into a destroyed
  // engine.
  GameContent::SetSoftErrorPositionText([] {
    const GameDataWrapper* owner = PositionOwner();
    return owner ? owner->PositionText() : std::string();
  });
}

GameDataWrapper::~GameDataWrapper() {
  *token_ = false;
  // Cleared only while it still names this object, so an engine that has taken the place since
  // then keeps it.
  if (PositionOwner() == this) PositionOwner() = nullptr;
}

std::string GameDataWrapper::PositionText() const { return ErrorReporting::BuildSoftError_GameInfo(inGameState); }

// ---- small operations ----

void GameDataWrapper::SetGameID(int id, const std::string& opt) {
  currentGameId = id;
  // Read at the next StartChapter, which knows "EVENT", "MATCH", "RC" and "RG". Another text, the
  // empty one included, means an ordinary start.
  restartOption = opt;
}

// The pointer leads into the record inside gameplayObj. It must not be kept across a chapter
// change, which can release that content.
const gc::ChapterProgress* GameDataWrapper::GetChapterProgress() const {
  if (!gameplayObj || !gameplayObj->payload || !gameplayObj->payload->chapter_meter) return nullptr;
  return &*gameplayObj->payload->chapter_meter;
}

void GameDataWrapper::SaveAvatarSelected(int id) {
  inGameState.SetInputValue(kSelectedAvatar, std::to_string(id));
  // During a replay inGameState stands at a step the player has already passed, so it is not
  // written out as the progress reached.
  if (!inGameState.fastPlayBackMode) SaveLocalGame();
}

bool GameDataWrapper::IsAvatarSelected() const { return inGameState.IsInputKeyAvailable(kSelectedAvatar); }

int GameDataWrapper::GetSelectedAvatarID() const {
  // A missing value and one that is not a number both read as 0, so this cannot tell whether an
  // avatar was chosen; IsAvatarSelected does that.
  return ReadStoryInt(inGameState.GetInputValue(kSelectedAvatar)).value_or(0);
}

void GameDataWrapper::UpdateUsername(const std::string& username) {
  inGameState.SetInputValue(kUserName, username);
  if (!inGameState.fastPlayBackMode) SaveLocalGame();
}

int GameDataWrapper::GetNumberOfTaps() const {
  return ReadStoryInt(inGameState.GetInputValue(kNumberOfTaps)).value_or(0);
}

// Unlike the avatar and the name, a new count does not trigger a local save of its own.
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

// Without a loaded chapter the style is 1, the same value that Infos gives for an absent style_id.
int GameDataWrapper::GetGameStyleId() const {
  if (!gameplayObj || !gameplayObj->payload || !gameplayObj->payload->infos) return 1;
  return gameplayObj->payload->infos->GetStyleId();
}

std::string GameDataWrapper::GetGameMode() const {
  if (!gameplayObj || !gameplayObj->payload || !gameplayObj->payload->chapter) return "";
  return gameplayObj->payload->chapter->mode;
}

void GameDataWrapper::RemoveAssetsFromMemory() {
  // Works from the keys in chapterAssetsList and leaves the list itself alone. Accept therefore
  // has to call this before it clears the list, or the old chapter's files could no longer be
  // named.
  AssetCache& cache = AssetCache::Instance();
  for (const auto& [key, asset] : chapterAssetsList) cache.RemoveFromMemory(key, true);
}

// ---- chapter start ----

void GameDataWrapper::StartChapter(int chapterId, ChapterInitCallback onChapterInitDataLoaded,
                                   DataLoadedCallback onDataLoaded, ProgressCallback onProgress,
                                   LoadErrorCallback onLoadError, bool history, bool ignoreIfSameChapter) {
  ForgetPendingUnlocks();
  readHistory = history;
  // Emptied first because just the event and match branches below fill it. The value later chooses
  // the endpoints for saves and unlocks, so a leftover from an earlier start would send this
  // chapter's progress to the wrong one.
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
  // These two live in the engine and not in the load, so a newer start overwrites them. The
  // generation checks stop an older load before it can call a callback that belongs to the newer
  // one.
  onDataLoadedAction = std::move(onDataLoaded);
  onDataProgress = std::move(onProgress);
  StopWatch::Start(inGameState);
  Send(std::move(uri), std::move(load));
}

void GameDataWrapper::StartRoomStory(int roomID, ChapterInitCallback onChapterInitDataLoaded,
                                     DataLoadedCallback onDataLoaded, ProgressCallback onProgress) {
  ForgetPendingUnlocks();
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
  // Each start gets the full number of asset retries, whatever the one before it used up.
  assetImagesLoaderRetryCount = kAssetRetries;
  // Counting up makes earlier loads stale at once, before their replies arrive. With load 4 still
  // waiting, a new start becomes 5, and the reply for 4 fails IsCurrent and is dropped.
  load->generation = ++loadGeneration_;
  CSRequestHelper request;
  request.Uri = std::move(uri);
  request.Method = "PUT";
  request.Headers = AuthHeader();
  // The reply is asked for as plain text, so that Accept can read it with the chapter's element
  // limit and quote it in the report when it cannot be read.
  ClientServerManager::SendServerCall<std::string>(
      *this, std::move(request),
      [this, load](const std::string& text, int) {
        if (!IsCurrent(*load, "StartChapter")) return;
        Accept(load, text);
      },
      // Offline (the pipeline gave up): the caller hears of it, as for a refused start.
      [this, load] {
        // Compared directly rather than through IsCurrent, since no reply arrived that could be
        // reported as dropped.
        if (load->generation != loadGeneration_) return;
        FailLoad(load);
      });
}

bool GameDataWrapper::IsCurrent(const Load& load, const char* what) const {
  if (load.generation == loadGeneration_) return true;
  ErrorReporting::SendSoftErrorInfo(what, "A reply to a superseded chapter start was dropped." +
                                              std::string(ErrorReporting::NEW_LINE) + PositionText());
  return false;
}

void GameDataWrapper::FailLoad(const std::shared_ptr<Load>& load) {
  // StartRoomStory sets no error callback, hence the test.
  if (load->onLoadError) load->onLoadError(0);
}

void GameDataWrapper::Accept(const std::shared_ptr<Load>& load, const std::string& text) {
  try {
    if (OnGameStateChangedListener) OnGameStateChangedListener();
    auto reply = std::make_shared<gc::RootObject>(gc::ReadChapter(text));
    // The refusals are looked at before the payload is required, because a refused start need not
    // carry a chapter.
    if (reply->status == "FAILED") {
      FailLoad(load);
      return;
    }
    if (reply->payload && reply->payload->message && reply->payload->message->code == "CHAPTERS_MATCH_NOT_FOUND") {
      FailLoad(load);
      return;
    }
    if (GameManager::Response_HasErrors(*reply)) {
      // A purchase that failed leads to the bank and other errors to a message. In both cases the
      // load ends here without onLoadError, and gameplayObj keeps the chapter it had.
      if (GameManager::Response_HasError(*reply, "ERROR_HARD_CURRENCY_PURCHASE_FAILED") ||
          GameManager::Response_HasError(*reply, "ERROR_SOFT_CURRENCY_PURCHASE_FAILED")) {
        StoryScreens::Get().OpenBank();
      } else if (GameManager* root = GameManager::Instance()) {
        root->Response_ShowErrors("", *reply, true);
      }
      return;
    }
    // Both records are required before anything of the old chapter is given up. A reply without
    // them throws here and leaves gameplayObj, the chapter held aside and the listed files as they
    // were.
    gc::Payload& payload = Required(reply->payload, "payload");
    const gc::Chapter& chapter = Required(payload.chapter, "payload.chapter");
    // The same chapter as the one held aside for a history replay: a second start of it is ignored.
    if (load->ignoreIfSameChapter && fastPlayBackNextChapter && fastPlayBackNextChapter->payload &&
        fastPlayBackNextChapter->payload->chapter && fastPlayBackNextChapter->payload->chapter->id == chapter.id)
      return;

    fastPlayBackNextChapter.reset();
    // A new chapter: the files listed from here on are its own, and those of the one before leave the memory (a
    // picture still on screen keeps its sprite).
    RemoveAssetsFromMemory();
    chapterAssetsList.clear();
    gameplayObj = reply;

    const gc::Infos& infos = Required(payload.infos, "payload.infos");
    // The price passed on is what is still to be paid: a chapter at 50 with no saved entry is
    // announced with 50, the same chapter with purchased 1 with 0, and one without a price with 0.
    int price = chapter.price.value_or(0);
    if (const gc::Chapter2* saved = Required(infos.userData, "infos.userData").GetChapterById(chapter.id))
      if (saved->purchased == 1) price = 0;
    if (load->onChapterInitDataLoaded)
      load->onChapterInitDataLoaded(ChapterInitInfo(infos.id, chapter.id, chapter.slug, infos.title), price);
    if (!IsCurrent(*load, "StartChapter")) return; // the caller started another chapter meanwhile

    StopWatch::AddEvent("chapter received");
    StartAssetPhase(load);

    GameData* data = Data();
    if (data) data->UpdateUserStats(payload.user ? &*payload.user : nullptr);
    ActionEvents::CurrencyAmountUpdated();
    if (data && data->appData && payload.screens && payload.screens->messages) {
      const AppData::MessagesScreenUpdate& messages = *payload.screens->messages;
      if (!engine::IsBlank(messages.title) && messages.items) {
        AppData::MessageItems& cached = data->appData->screens.messages.items;
        // The lists are replaced one by one. A reply that brings only topics leaves the cached
        // matches in place.
        if (messages.items->matches) cached.matches = *messages.items->matches;
        if (messages.items->topics) cached.topics = *messages.items->topics;
      }
    }
    StoryScreens::Get().RefreshMessages();
  } catch (const std::exception& e) {
    // The try also spans the listener, the init callback and the start of the asset phase, so an
    // exception from one of them ends the load in the same way as unreadable JSON.
    ErrorReporting::Send("Sacrebleu! => " + std::string(e.what()) + " " +
                         " Error parsing GameContent JSON: " + ErrorReporting::CutReply(text));
    FailLoad(load);
  }
}

void GameDataWrapper::AddSequenceAssets() {
  for (const std::optional<std::string>& url :
       sceneParser.FindAssetsForSequence(*gameplayObj, inGameState.sequence_no)) {
    // A url that ends in '/' is a bare path_root, which GetFileByKey returns when neither the key
    // nor a "default" file exists, so there is no file to load. Files already listed are passed
    // over, which lets this run again for a retry or a sequence seen before without making their
    // assets twice.
    if (!url || url->empty() || url->back() == '/' || chapterAssetsList.count(*url)) continue;
    chapterAssetsList.emplace(
        *url, Asset::Create(*url, Asset::kExpiryFromConfig, engine::gfx::SpriteMeshType::FullRect, "M"));
  }
}

void GameDataWrapper::StartAssetPhase(const std::shared_ptr<Load>& load) {
  // Copied before the mode test, because the reply decides whether a requested history applies: a
  // "classic" chapter drops the wish both for this parse and for the previous chapter later on.
  bool replayFromStart = readHistory;
  if (GetGameMode() == "classic") {
    readHistory = false;
    replayFromStart = false;
  }
  // A retry passes through here again, so the start state is set up afresh. It has to come before
  // AddSequenceAssets, which lists the files of the sequence that the state now names.
  sceneParser.ParseInitial(gameplayObj, inGameState, replayFromStart);
  AddSequenceAssets();
  auto onFinished = engine::BindToOwner(*this, [this, load](bool success) {
    if (IsCurrent(*load, "StartChapter")) OnAssetsFinished(load, success);
  });
  AssetCache::Instance().EnqueueResAndWait(chapterAssetsList, onFinished, onDataProgress);
}

void GameDataWrapper::OnAssetsFinished(const std::shared_ptr<Load>& load, bool success) {
  // With a budget of 2 the files are tried three times: the first failure leaves 1, the second 0,
  // and the third falls through. The chapter then starts with whatever files did arrive instead of
  // ending the load.
  if (!success && assetImagesLoaderRetryCount > 0) {
    --assetImagesLoaderRetryCount;
    // The asset callback may come long after Accept has returned, so its catch no longer covers
    // this call and the load needs one here.
    try {
      StartAssetPhase(load);
    } catch (const std::exception& e) {
      ErrorReporting::SendSoftErrorInfo("StartChapter", ErrorReporting::BuildSoftError_ExceptionInfo(e) +
                                                            ErrorReporting::NEW_LINE + PositionText());
      FailLoad(load);
    }
    return;
  }
  StopWatch::AddEvent(success ? "assets loaded" : "assets failed");
  if (GameData* data = Data()) {
    data->gameDataLocal.AddGameAssets(currentGameId, "title..", chapterAssetsList);
    data->gameDataLocal.Save();
  }
  if (GetGameMode() == "classic") readHistory = false;
  if (gameType == "MATCH" && readHistory) {
    CSRequestHelper request;
    request.Uri = RestApi::GetAPI_GetMatchForPreviousChapter(currentGameId, inGameState.chapter_id);
    request.Method = "GET";
    request.Headers = AuthHeader();
    // A null text stands for a request that failed. Both outcomes end in FirstStep, so a current
    // load goes on whether or not a history arrives.
    auto goOn = [this, load](const std::string* text) {
      if (!IsCurrent(*load, "StartChapter")) return;
      if (text) ApplyHistory(*text);
      FirstStep(load);
    };
    // A history that never comes is no history: the chapter starts without it.
    ClientServerManager::SendServerCall<std::string>(
        *this, std::move(request), [goOn](const std::string& text, int) { goOn(&text); }, [goOn] { goOn(nullptr); });
    return;
  }
  FirstStep(load);
}

void GameDataWrapper::ApplyHistory(const std::string& text) {
  // ParseInitial writes straight into inGameState, so a throw halfway would leave a mix of two
  // chapters. The full copy lets the catch put back the state of the chapter to be played.
  const InGameWrapperState before = inGameState;
  try {
    auto history = std::make_shared<gc::RootObject>(gc::ReadChapter(text));
    const gc::Payload& payload = Required(history->payload, "payload");
    if (payload.message && payload.message->code == "CHAPTERS_NO_MORE_HISTORY") return;
    if (!IsChatMode(Required(payload.chapter, "payload.chapter").mode)) return;
    inGameState.isPreviousChapter = true;
    sceneParser.ParseInitial(history, inGameState, true);
    // The exchange comes last. Until ParseInitial has accepted the history, gameplayObj still
    // holds the chapter to be played, and a failure has only inGameState to restore.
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
    // The start position may lie on an actor line without displays. Moving on first gives the
    // parser a position that has something to show.
    CheckIfDialogEmptyWithJustActor();
    GamePlayScreenState first;
    // Parsed into a local and moved over afterwards, so a Parse that throws leaves the former
    // startGameState whole.
    sceneParser.Parse(gameplayObj, inGameState, first);
    startGameState = std::move(first);
    StopWatch::Stop(StopWatchReason::GAME_STARTED);
  } catch (const std::exception& e) {
    // The load ends here rather than leave the caller waiting for good.
    ErrorReporting::SendSoftErrorInfo("StartChapter", ErrorReporting::BuildSoftError_ExceptionInfo(e) +
                                                          ErrorReporting::NEW_LINE + PositionText());
    FailLoad(load);
    return;
  }
  // Called after the try, so that an exception from the caller's code is not reported here as a
  // first step that failed.
  if (onDataLoadedAction) onDataLoadedAction();
}

void GameDataWrapper::SwitchToNormalChapter() {
  // Nothing held aside means that no previous chapter is being replayed, and there is nothing to
  // switch to.
  if (!fastPlayBackNextChapter) return;
  inGameState.isPreviousChapter = false;
  gameplayObj = std::move(fastPlayBackNextChapter);
  fastPlayBackNextChapter.reset();
  try {
    // GetGameMode reads gameplayObj, so the chapter must have been exchanged by now; otherwise the
    // mode of the replayed chapter would decide. Position and variables are then set up anew for
    // the content just put in place.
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
    // If listing the new sequence fails, the wait below still runs with the files known so far,
    // and the caller gets its callback all the same.
    if (gameplayObj) AddSequenceAssets();
  } catch (const std::exception& e) {
    ErrorReporting::SendSoftErrorInfo("LoadAssetsForSequence", ErrorReporting::BuildSoftError_ExceptionInfo(e) +
                                                                   ErrorReporting::NEW_LINE + PositionText());
  }
  // Each call gets its own callback, once, whatever the outcome, and never
  // from inside this call: a caller that shows the next step from it would
  // otherwise go one call deeper per step (files already there finish at once).
  auto inside = std::make_shared<bool>(true);
  auto deliver = engine::BindToOwner(*this, [onDataLoaded] {
    if (onDataLoaded) onDataLoaded();
  });
  // With the files already there, this callback can run before EnqueueResAndWait returns. inside
  // is then still true and the delivery goes to the main-thread queue; after a real download it is
  // false and the delivery is direct. The flag is shared because the callback can outlive this
  // call.
  AssetCache::Instance().EnqueueResAndWait(chapterAssetsList, [inside, deliver](bool) {
    if (*inside)
      GameManager::ExecuteOnMainThread.push_back(deliver);
    else
      deliver();
  });
  *inside = false;
}

// ---- advancing ----

bool GameDataWrapper::PositionShowsNothing() const {
  if (!gameplayObj || !gameplayObj->payload) return true;
  // The silent lookups are used because a position that does not exist is an ordinary answer here,
  // not an error to report.
  const gc::Sequence* sequence = gameplayObj->payload->GetSequenceById_NoError(inGameState.sequence_no);
  const gc::Plan* plan = sequence ? sequence->GetPlanById_NoError(inGameState.plan_no) : nullptr;
  if (!plan || !plan->dialogs || inGameState.dialog_no < 0 ||
      static_cast<std::size_t>(inGameState.dialog_no) >= plan->dialogs->size())
    return true;
  const gc::Dialog& dialog = (*plan->dialogs)[static_cast<std::size_t>(inGameState.dialog_no)];
  // Only an "actor" line can be empty in this sense. A "me" line without displays still counts as
  // a step and stops the walk in ProgressToNextDialog.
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
    // An open in-game shop holds the position. When the same dialog is answered again, its "wear"
    // action clears the flag first and the walk can go on.
    if (inGameState.displayIngameShopping) break;
    // Sequences listed 1, 2, 1 without anything to show would go round for good: after 2 comes 1,
    // and the search for 1 finds the first entry, which leads to 2 again. The position is put back
    // so that the story stays on the step it came from.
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
    // With two dialogs in plan 1 and one in plan 2, the walk from (1, 1, 0) goes to (1, 1, 1),
    // then (1, 2, 0), then to plan 1 of the next sequence. A missing plan counts as having no
    // dialogs, so it is left at once.
    if (inGameState.dialog_no < dialogs - 1) {
      ++inGameState.dialog_no;
    } else if (sequence && sequence->GetPlanById_NoError(inGameState.plan_no + 1)) {
      // Plans follow one another by number, so a gap in the numbers ends the sequence, while
      // sequences follow in list order.
      ++inGameState.plan_no;
      inGameState.dialog_no = 0;
    } else {
      const int next = payload.GetNextSequenceId(inGameState.sequence_no);
      if (next == -1) {
        ErrorReporting::SendSoftErrorInfo(
            "ProgressToNextDialog",
            "I'm out of sequences/plans in JSON, trapped into an endless loop. Please help me!" +
                std::string(ErrorReporting::NEW_LINE) + PositionText());
        // Leaves the loop rather than the method: a sequence entered earlier in this walk is still
        // saved below. The position stays on the last entry reached.
        break;
      }
      inGameState.sequence_no = next;
      // A sequence is entered at plan 1, dialog 0. If it has no plan 1, PositionShowsNothing is
      // true there and the walk goes on past it.
      inGameState.plan_no = 1;
      inGameState.dialog_no = 0;
      newSequence = true;
    }
    if (!PositionShowsNothing()) break;
  }
  // One save for the whole walk, made after the loop, so the server gets the position where the
  // story stopped and not the empty entries passed on the way.
  if (newSequence) SaveCurrentStateOnServer(false, nullptr, nullptr);
}

// ---- answering ----

const gc::Dialog& GameDataWrapper::DialogAtPosition() const {
  // Throws in place of returning null, which lets callers handle a position without a dialog like
  // other content errors. The reference leads into gameplayObj and must not outlive it.
  if (!gameplayObj || !gameplayObj->payload) throw ContentError("content: no chapter loaded");
  const gc::Sequence& sequence =
      Required(gameplayObj->payload->GetSequenceById(inGameState.sequence_no), "sequence at the position");
  const gc::Plan& plan = Required(sequence.GetPlanById(inGameState.plan_no), "plan at the position");
  return Required(plan.GetDialogByNum(inGameState.dialog_no), "dialog at the position");
}

int GameDataWrapper::CanSendSingleAnswer(const AppData::Product*& product) {
  product = nullptr;
  try {
    // Called just for its check: it throws when the position has no dialog, and that becomes the
    // answer 0.
    DialogAtPosition();
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

int GameDataWrapper::CanSendAnswer(int answerSelected, int choice, const AppData::Product*& product) {
  product = nullptr;
  // One unlock at a time: its reply replays the answer.
  if (pendingChoiceUnlock_) return 0;
  // The result is 1 when the answer may go ahead, 2 when the hard currency falls short and product
  // is set, and 0 when the caller is to do nothing now: the content failed or an unlock is under
  // way.
  try {
    const gc::Dialog& dialog = DialogAtPosition();
    if (dialog.display) {
      for (const gc::Display& display : *dialog.display) {
        if (display.choice != choice || !display.onclick) continue;
        for (const gc::Onclick& action : *display.onclick) {
          if (action.action != "purchase") continue;
          const std::optional<int> cost = ReadStoryInt(Required(action.params, "purchase params").value);
          // The throw ends in the catch below as 0, so a price that cannot be read does not let
          // the answer through unpaid.
          if (!cost) throw ContentError("content: a price that is not a whole number");
          const GameData* data = Data();
          // With a balance of 30 and a cost of 50 the result is 2, along with the product closest
          // to 50. A balance of exactly 50 is enough: the request goes out, and the result is 0
          // because its reply will replay the answer.
          if ((data ? data->HardUserCurrency() : 0) < *cost) {
            product = StoryScreens::Get().GetClosestProduct(*cost);
            return 2;
          }
          SendPurchaseInfo(*cost, display.choice, answerSelected);
          return 0;
        }
      }
    }
    // Runs before SendAnswer applies the choice, so this save holds the position of the dialog
    // being answered.
    SaveCurrentStateOnServer(false, nullptr, nullptr);
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

bool GameDataWrapper::ProcessDisplayOnClickActions(const gc::Display& display) {
  if (!display.onclick) return true;
  // Tells the caller whether to step to the next dialog. It turns false when an action has settled
  // the position itself or ended the chapter.
  bool advance = true;
  // The loop runs through the whole list: a "store" listed after a "goto" or an "end" still takes
  // effect.
  for (const gc::Onclick& action : *display.onclick) {
    if (action.action == "end") {
      if (Required(action.params, "end params").value == "chapter") {
        inGameState.endOfChapter = true;
        advance = false;
      }
    } else if (action.action == "store") {
      // The sign is passed apart from the amount, which stays the content's text: a "decrement"
      // with the value "2" hands over -1 and "2".
      const gc::Params& params = Required(action.params, "store params");
      if (params.action == "increment")
        inGameState.ModIntParamValue(params.key, 1, params.value);
      else if (params.action == "decrement")
        inGameState.ModIntParamValue(params.key, -1, params.value);
      else if (params.action == "set")
        inGameState.SetInputValue(params.key, params.value);
    } else if (action.action == "wear") {
      const gc::Params& params = Required(action.params, "wear params");
      if (params.from != "shop") continue;
      // The action works as a switch. The first answer opens the shop and ProgressToNextDialog
      // holds the position; the next answer to the same dialog closes it and the story moves on.
      // With in-game shopping turned off in the config the action changes nothing and the story
      // goes straight on.
      if (inGameState.displayIngameShopping) {
        inGameState.displayIngameShopping = false;
      } else if (Config::GetBool("gamePlay-inGameShopping")) {
        inGameState.displayIngameShopping = true;
        inGameState.displayIngameShoppingCategories =
            params.display ? std::make_shared<std::vector<std::string>>(*params.display) : nullptr;
      }
    } else if (action.action == "goto") {
      const gc::Params& params = Required(action.params, "goto params");
      if (params.chapter == inGameState.chapter_slug) {
        // The target is the step to be shown next. advance turns false below because one more step
        // forward would skip its first dialog.
        inGameState.sequence_no = params.sequence;
        inGameState.plan_no = params.plan;
        inGameState.dialog_no = 0;
      } else {
        // Another chapter: the server chooses the next one when the end is saved.
        inGameState.endOfChapter = true;
      }
      advance = false;
    }
  }
  return advance;
}

// A step answered without a choice counts as choice 1.
void GameDataWrapper::SendAnswer(AnswerCallback onAnswerReceived) { SendAnswer(1, std::move(onAnswerReceived)); }

void GameDataWrapper::SendAnswer(int answerId, AnswerCallback onAnswerReceived) {
  try {
    if (!gameplayObj) throw ContentError("content: no chapter loaded");
    // Done while the position still names the dialog being answered; the actions and
    // ProgressToNextDialog below may move it.
    inGameState.UpdateHistorySelection(*gameplayObj, answerId);
    const gc::Dialog& dialog = DialogAtPosition();
    const std::size_t displays = dialog.display ? dialog.display->size() : 0;
    if (dialog.type == "me" && displays > 1) {
      // Several displays on a "me" line are alternatives, of which the answer picks those with its
      // number. If none has it, no action runs and the same dialog is parsed again.
      for (const gc::Display& display : *dialog.display)
        if (display.choice == answerId && ProcessDisplayOnClickActions(display)) ProgressToNextDialog();
    } else if (dialog.type == "me" && displays == 1) {
      // A single display leaves nothing to pick, so its choice number is not compared with
      // answerId.
      if (ProcessDisplayOnClickActions(dialog.display->front())) ProgressToNextDialog();
    } else {
      // Several displays can hold at once here, and each one's actions must run. That is why the
      // call stands to the left of &&: if the first display gives false, the second is still
      // processed, but the position is not moved once more.
      bool advance = true;
      for (const gc::Display* display : FictionAppSceneParser::FindAllDisplayByCondition(inGameState, dialog.display))
        advance = ProcessDisplayOnClickActions(*display) && advance;
      if (advance) ProgressToNextDialog();
    }
    NextStep(std::move(onAnswerReceived));
  } catch (const std::exception& e) {
    ErrorReporting::SendSoftErrorInfo("_SendAnswer", ErrorReporting::BuildSoftError_ExceptionInfo(e) +
                                                         ErrorReporting::NEW_LINE + PositionText());
  }
}

void GameDataWrapper::NextStep(AnswerCallback onAnswerReceived) {
  GamePlayScreenState next;
  // Parse comes before the local save for two reasons: it settles whether the step is still part
  // of the fast playback, and it may move dialog_no past empty lines. The save then holds the
  // position actually shown.
  sceneParser.Parse(gameplayObj, inGameState, next);
  if (!next.fastPlayBackMode) SaveLocalGame();
  // next is a local of this call, so the callback has to copy or move what it wants to keep.
  if (onAnswerReceived) onAnswerReceived(next);
}

void GameDataWrapper::SendInputString(const std::string& text, AnswerCallback onAnswerReceived) {
  if (inGameState.inputVarName.empty()) {
    // No step asked for a text: nothing is stored and the story stays where it is.
    ErrorReporting::SendSoftErrorInfo("_SendAnswer", "A typed text came for a step that asks for none." +
                                                         std::string(ErrorReporting::NEW_LINE) + PositionText());
    return;
  }
  if (!inGameState.hasExtraInputNameDialog) {
    // Stored before the answer is processed, so that conditions, actions and the texts of the next
    // step already see the new value.
    inGameState.SetInputValue(inGameState.inputVarName, text);
    SendAnswer(1, std::move(onAnswerReceived));
    return;
  }
  // The name was asked for because a variable stored after it brought its marker into a text. Stored again it
  // comes last, so its marker is filled after every other variable's: the same dialog again, now with the name.
  inGameState.keyInputValues.Erase(inGameState.inputVarName);
  inGameState.SetInputValue(inGameState.inputVarName, text);
  inGameState.hasExtraInputNameDialog = false;
  try {
    NextStep(std::move(onAnswerReceived));
  } catch (const std::exception& e) {
    ErrorReporting::SendSoftErrorInfo("_SendAnswer", ErrorReporting::BuildSoftError_ExceptionInfo(e) +
                                                         ErrorReporting::NEW_LINE + PositionText());
  }
}

// ---- saving, unlocks and switching chapters ----

void GameDataWrapper::SaveCurrentStateOnServer(bool refreshUI, DataSavedCallback onDataSaved, PassCallback passFunc) {
  if (inGameState.fastPlayBackMode) return;
  GameData* data = Data();
  if (!data || !data->IsAuthTokenOK()) return;
  // Written out now and not when the request leaves: a further answer may change inGameState while
  // this save is waiting its turn.
  std::string body = GameUpdateData::ToJson(GameUpdateData::BuildV2(inGameState));
  const int leave = refreshUI ? 1 : 0;
  CSRequestHelper request;
  if (gameType == "MATCH") {
    request.Uri = RestApi::PutAPI_PutUpdateMatchGameData(currentGameId, inGameState.chapter_id, leave);
    request.Method = "PUT";
  } else if (gameType == "EVENT") {
    request.Uri = RestApi::PutAPI_PutUpdateEventGameData(currentGameId, inGameState.chapter_id, leave);
    request.Method = "PUT";
  } else {
    request.Uri = RestApi::PutAPI_PutUpdateGameData(inGameState.game_id, inGameState.chapter_id, leave);
    // For a plain story the method tells the two kinds of save apart, PUT at the end of the
    // chapter and POST on the way. Matches and events use PUT for both.
    request.Method = inGameState.endOfChapter ? "PUT" : "POST";
  }
  // A body below the minimum length is reported and held back, so that it cannot take the place of
  // progress stored earlier.
  if (body.size() < kMinimumSaveBody) {
    ErrorReporting::Send("Sacrebleu! Possible savegame problem: " + body);
    return;
  }
  request.Headers = data->BuildAuthDict(false);
  request.BodyString = body;
  // Kept by value, as a new start may change gameType and endOfChapter before the reply comes, and
  // OnSaved has to judge the save by what it was when sent.
  const std::string savedGameType = gameType;
  const bool endSave = inGameState.endOfChapter;
  // The ordered call keeps an earlier position from overtaking a later one. The callback takes the
  // sent text along because OnSaved compares the local save with it.
  ClientServerManager::SendServerCallInOrder<std::string>(
      *this, std::move(request),
      [this, body = std::move(body), refreshUI, endSave, savedGameType, onDataSaved = std::move(onDataSaved),
       passFunc = std::move(passFunc)](const std::string& text, int) {
        OnSaved(body, text, refreshUI, endSave, savedGameType, onDataSaved, passFunc);
      });
}

void GameDataWrapper::OnSaved(const std::string& sent, const std::string& text, bool refreshUI, bool endSave,
                              const std::string& savedGameType, const DataSavedCallback& onDataSaved,
                              const PassCallback& passFunc) {
  try {
    const auto reply = engine::json::Read<SaveGameStateResponse::RootObject>(text);
    if (GameManager::Response_HasErrors(reply)) {
      // The server did not store the progress: the local save stays for the next push.
      ErrorReporting::Send("SaveGameResponse error messages non zero: " + ErrorReporting::CutReply(text));
      return;
    }
    // Without a readable answer the end save is not known to be stored (it is not "not completed" either): the
    // local save stays and nothing is told, so nothing saves again by itself.
    if (endSave && !SaysWhetherCompleted(text)) {
      ErrorReporting::Send("SaveGameResponse without a readable end: " + ErrorReporting::CutReply(text));
      return;
    }
    // An answer made while this save was under way wrote a newer local save: that one stays.
    LocalSaveGame::RemoveLocalSaveGameIfHolds(sent);
    const SaveGameStateResponse::Payload& payload = reply.payload;
    if (!payload.data.gift_actived.empty() && passFunc) passFunc(payload, true);
    if (refreshUI && payload.data.user) {
      if (GameData* data = Data()) data->UpdateUserStats(&*payload.data.user);
      ActionEvents::CurrencyAmountUpdated();
    }
    // A reply without a meter leaves the one shown.
    if (gameplayObj && gameplayObj->payload && gameplayObj->payload->chapter_meter && payload.chapter_meter)
      gameplayObj->payload->chapter_meter = payload.chapter_meter;
    // Told after the user's amounts and the meter have been brought up to date, so a callback that
    // reads them from the engine sees the new values.
    if (onDataSaved) onDataSaved(payload, savedGameType);
    if (refreshUI && OnGameStateChangedListener) OnGameStateChangedListener();
  } catch (const std::exception& e) {
    ErrorReporting::SendSoftErrorInfo("SaveCurrentStateOnServer", ErrorReporting::CutReply(text) +
                                                                      ErrorReporting::NEW_LINE + e.what() +
                                                                      ErrorReporting::NEW_LINE + PositionText());
  }
}

void GameDataWrapper::SendPurchaseInfo(int cost, int choice, int answerSelected) {
  ChapterUnlockChoice body{inGameState.chapter_slug, inGameState.sequence_no, inGameState.plan_no, choice, cost};
  CSRequestHelper request;
  if (gameType == "MATCH")
    request.Uri = RestApi::PutAPI_ChapterUnlockMatchChoice(currentGameId, inGameState.chapter_id);
  else if (gameType == "EVENT")
    request.Uri = RestApi::PutAPI_ChapterUnlockEventChoice(currentGameId, inGameState.chapter_id);
  else
    request.Uri = RestApi::PutAPI_ChapterUnlockChoice(inGameState.game_id, inGameState.chapter_id);
  request.Method = "PUT";
  request.Headers = AuthHeader();
  request.BodyString = engine::json::Write(body);
  // The answer is replayed only at the step it was bought for, in the chapter load it was bought in.
  const PendingUnlock pending{loadGeneration_, inGameState.sequence_no, inGameState.plan_no, inGameState.dialog_no};
  // Set before the request goes out, so that a reply finds its record whenever it comes. While it
  // is set, CanSendAnswer refuses further answers.
  pendingChoiceUnlock_ = pending;
  // An unlock forgotten meanwhile (a new chapter, the play screen closed) neither replays its answer nor ends the
  // wait of a later unlock.
  auto waitedFor = [this, pending] {
    return pendingChoiceUnlock_ && pendingChoiceUnlock_->generation == pending.generation &&
           pendingChoiceUnlock_->sequence == pending.sequence && pendingChoiceUnlock_->plan == pending.plan &&
           pendingChoiceUnlock_->dialog == pending.dialog;
  };
  ClientServerManager::SendServerCall<ChapterChoicePurchasedResponse::RootObject>(
      *this, std::move(request),
      [this, pending, waitedFor, cost, choice, answerSelected](const ChapterChoicePurchasedResponse::RootObject& reply,
                                                               int) {
        // The record is removed before the reply is handled, since OnChoiceUnlocked can lead to a
        // new SendPurchaseInfo. Clearing it afterwards would wipe the record of that newer unlock.
        PendingUnlock place = pending;
        if (waitedFor())
          pendingChoiceUnlock_.reset();
        else
          place.generation = -1; // no load has it: nothing is replayed
        OnChoiceUnlocked(reply, place, cost, choice, answerSelected);
      },
      [this, waitedFor] {
        // When no reply can be had the wait ends too; otherwise CanSendAnswer would go on refusing
        // answers in this chapter.
        if (waitedFor()) pendingChoiceUnlock_.reset();
      });
}

void GameDataWrapper::OnChoiceUnlocked(const ChapterChoicePurchasedResponse::RootObject& reply,
                                       const PendingUnlock& pending, int cost, int choice, int answerSelected) {
  // Comes before the other tests, so the player's amounts are brought up to date even when the
  // unlock failed or belongs to an earlier step.
  ApplyUser(reply.payload.user ? &*reply.payload.user : nullptr);
  if (GameManager::Response_HasErrors(reply)) {
    const std::string& code = reply.errors.messages.front().code;
    // These two codes lead to an offer. Once a product has been bought, the same unlock is sent
    // again with the same cost and choice, provided the story still stands at that step.
    if (code == "ERROR_SOFT_CURRENCY_PURCHASE_FAILED" || code == "CHOICE_UNLOCK_FAILED") {
      OfferProduct(cost, engine::BindToOwner(*this, [this, pending, cost, choice, answerSelected] {
                     // Bought after the story moved on: the answer belongs to an earlier step.
                     if (pending.generation != loadGeneration_ || pending.sequence != inGameState.sequence_no ||
                         pending.plan != inGameState.plan_no || pending.dialog != inGameState.dialog_no)
                       return;
                     SendPurchaseInfo(cost, choice, answerSelected);
                   }));
    } else if (GameManager* root = GameManager::Instance()) {
      // Not bought: the step stays as it is.
      root->Response_ShowErrors("", reply, false);
    }
    return;
  }
  if (gameplayObj && gameplayObj->payload && gameplayObj->payload->chapter_meter && reply.payload.chapter_meter)
    gameplayObj->payload->chapter_meter = reply.payload.chapter_meter;
  // The generation alone is not enough, because the story can move within one load. An unlock made
  // at dialog 4 whose reply arrives at dialog 5 still updates the amounts and the meter above, but
  // its answer would hit the wrong dialog.
  const bool samePlace = pending.generation == loadGeneration_ && pending.sequence == inGameState.sequence_no &&
                         pending.plan == inGameState.plan_no && pending.dialog == inGameState.dialog_no;
  if (!samePlace) {
    ErrorReporting::SendSoftErrorInfo("SendPurchaseInfo", "An answer bought for an earlier step was not replayed." +
                                                              std::string(ErrorReporting::NEW_LINE) + PositionText());
    return;
  }
  // The play screen may have closed in the meantime; then there is nowhere to replay the answer.
  if (AbsGamePlayScreen* screen = gamePlayScreen.Get()) screen->OnAnswerButton(answerSelected, true, true);
}

void GameDataWrapper::UnlockFenkaCollectionsImage(const std::string& token, int cost, int chapterId,
                                                  std::function<void(const std::string&)> onComplete) {
  if (pendingMediaUnlocks_.count(token)) return; // one unlock per media at a time
  const GameData* data = Data();
  // With a balance of 15 and a cost of 20 an offer takes the place of the request. After a
  // purchase the whole method runs again, so the balance and the pending check are both applied
  // anew.
  if ((data ? data->HardUserCurrency() : 0) < cost) {
    OfferProduct(cost, engine::BindToOwner(*this, [this, token, cost, chapterId, onComplete] {
                   UnlockFenkaCollectionsImage(token, cost, chapterId, onComplete);
                 }));
    return;
  }
  CSRequestHelper request;
  if (gameType == "EVENT")
    request.Uri = RestApi::PostAPI_UnlockCollectionFenka_Event(currentGameId, chapterId);
  else if (gameType == "MATCH")
    request.Uri = RestApi::PostAPI_UnlockCollectionFenka_Match(currentGameId, chapterId);
  else
    request.Uri = RestApi::PostAPI_UnlockCollectionFenka(currentGameId, chapterId);
  request.Method = "PUT";
  request.Headers = AuthHeader();
  request.BodyString = engine::json::Write(GameContent::UnlockFenkaCollectionInputParams{token});
  // The token alone cannot tell two requests for the same media apart. If the wait for serial 1 is
  // forgotten and the media is asked for again as 2, the late reply to 1 finds 2 in the map and
  // leaves that wait alone.
  const int serial = ++mediaUnlockSerial_;
  pendingMediaUnlocks_[token] = serial;
  // Ends this unlock's wait; false when it was forgotten meanwhile (a new chapter, the play screen closed).
  auto endWait = [this, token, serial] {
    const auto it = pendingMediaUnlocks_.find(token);
    if (it == pendingMediaUnlocks_.end() || it->second != serial) return false;
    pendingMediaUnlocks_.erase(it);
    return true;
  };
  ClientServerManager::SendServerCall<ChapterChoicePurchasedResponse::RootObject>(
      *this, std::move(request),
      [endWait, onComplete](const ChapterChoicePurchasedResponse::RootObject& reply, int) {
        // Ended before the errors are looked at, so that a refused unlock frees the token and can
        // be tried again.
        const bool waited = endWait();
        // The player's record counts either way: the server may have charged.
        ApplyUser(reply.payload.user ? &*reply.payload.user : nullptr);
        if (!waited || GameManager::Response_HasErrors(reply)) return;
        if (onComplete) onComplete(reply.payload.file);
      },
      [endWait] { endWait(); });
}

void GameDataWrapper::UnlockCollectionsImage(int collectionId, std::function<void()> onComplete) {
  CSRequestHelper request;
  request.Uri = RestApi::PostAPI_UnlockCollection(currentGameId);
  request.Method = "POST";
  request.Headers = AuthHeader();
  request.BodyString = engine::json::Write(GameContent::UnlockCollectionInputParams{collectionId});
  // The reply's text is not read here: its arrival is what calls onComplete.
  ClientServerManager::SendServerCall<std::string>(*this, std::move(request), [onComplete](const std::string&, int) {
    if (onComplete) onComplete();
  });
}

void GameDataWrapper::ApplyUser(const Base::User* user) {
  if (!user) return;
  if (GameData* data = Data()) data->UpdateUserStats(user);
  // Sent after the update, so that listeners read the new amounts.
  ActionEvents::CurrencyAmountUpdated();
}

void GameDataWrapper::OfferProduct(int cost, std::function<void()> onPurchaseSuccess) {
  StoryScreens& screens = StoryScreens::Get();
  screens.OfferProduct(screens.GetClosestProduct(cost), std::move(onPurchaseSuccess));
}

void GameDataWrapper::ForgetPendingUnlocks() {
  // Requests under way are not cancelled. Their replies find no matching record, which keeps them
  // from replaying an answer or calling onComplete.
  pendingChoiceUnlock_.reset();
  pendingMediaUnlocks_.clear();
}

void GameDataWrapper::AdvanceToNextChapterImmediately(DataLoadedCallback onOk,
                                                      std::optional<std::string> nextGameType) {
  // The chapter can follow on directly only if the next type is known and of the same kind as the
  // current one. GetGameMode has to be asked before the exchange below, while gameplayObj is still
  // the chapter on screen.
  if (!nextGameType || IsChatMode(*nextGameType) != IsChatMode(GetGameMode())) {
    RespawnGamePlay();
    return;
  }
  inGameState.isPreviousChapter = false;
  // If a replay is cut short, the chapter held aside becomes the current one, so that the engine
  // does not go on holding the replayed chapter until the new reply arrives.
  if (fastPlayBackNextChapter) gameplayObj = std::move(fastPlayBackNextChapter);
  fastPlayBackNextChapter.reset();
  // A restart was for the chapter that just ended: the next one is played, not restarted again.
  if (restartOption == "RC" || restartOption == "RG") restartOption.clear();
  StartChapter(0, nullptr, std::move(onOk), nullptr, nullptr, false, true);
}

void GameDataWrapper::RespawnGamePlay() {
  StoryScreens::Get().ShowChapterTitle({std::to_string(currentGameId), "", "0", "", gameType});
}

void GameDataWrapper::SaveLocalGame() {
  // The text is passed as a function, so it is built when the local save calls it and shows
  // inGameState as it is at that moment. Without a GameManager or a localSaveGame nothing is
  // stored.
  if (GameManager* root = GameManager::Instance(); root && root->localSaveGame)
    root->localSaveGame->SaveLocalSaveGame(
        [this] { return GameUpdateData::ToJson(GameUpdateData::BuildV2(inGameState)); });
}

} // namespace fk
