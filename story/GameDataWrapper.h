#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Asset.h"
#include "engine/Ref.h"
#include "story/BaseGameWrapper.h"
#include "story/FictionAppSceneParser.h"
#include "story/records/ProgressReplies.h"

namespace fk {

// The story engine: the one object that owns the chapter being played, the player's position in it, the story
// variables and the stored answers. Created at first use of Instance and kept for the life of the process.
//
// A chapter load is the start request, the download of the first sequence's files (retried), the optional history
// of a match chat chapter, then the first step. Each start begins a new load generation: replies and download
// finishes of an older start are dropped, so the screens never get a chapter other than the one last asked for.
//
// Paid answers and media are unlocked one at a time: while an unlock is under way the same press sends nothing, and a
// bought answer is replayed only at the step it was bought for.
class GameDataWrapper : public BaseGameWrapper {
public:
  // A shorter progress body cannot hold a position: it is reported, not sent.
  static constexpr std::size_t kMinimumSaveBody = 30;
  static constexpr int kAssetRetries = 5;

  static GameDataWrapper& Instance();

  // Tests make their own engines; the game uses Instance.
  GameDataWrapper();
  ~GameDataWrapper() override;
  GameDataWrapper(const GameDataWrapper&) = delete;
  GameDataWrapper& operator=(const GameDataWrapper&) = delete;

  std::shared_ptr<GameContent::RootObject> gameplayObj; // the current chapter; null before the first start
  InGameWrapperState inGameState;
  FictionAppSceneParser sceneParser;
  GamePlayScreenState startGameState; // the step computed when loading finished
  int currentGameId = 0;              // a story id, a match id or an event id
  std::string restartOption;          // "", "MATCH", "EVENT", "RC" or "RG"
  std::string gameType;               // "MATCH", "EVENT" or "" (plain story)
  bool readHistory = false;
  // The files of the current chapter asked for so far, by URL (the sequences reached).
  std::map<std::string, Asset> chapterAssetsList;
  int assetImagesLoaderRetryCount = kAssetRetries;
  DataLoadedCallback onDataLoadedAction;
  ProgressCallback onDataProgress;

  // ---- the engine interface ----
  void StartChapter(int chapterId, ChapterInitCallback onChapterInitDataLoaded, DataLoadedCallback onDataLoaded,
                    ProgressCallback onProgress, LoadErrorCallback onLoadError, bool readHistory,
                    bool ignoreIfSameChapter) override;
  const GamePlayScreenState& GetInitialGamePlayScreenState() const override { return startGameState; }
  void SendAnswer(AnswerCallback onAnswerReceived) override;
  void SendAnswer(int answerId, AnswerCallback onAnswerReceived) override;
  void SendInputString(const std::string& text, AnswerCallback onAnswerReceived) override;
  std::vector<GameContent::AvatarItem> GetAvatarsList() override { return {}; }
  void SaveAvatarSelected(int id) override;
  bool IsAvatarSelected() const override;
  int GetSelectedAvatarID() const override;
  float GetConfigNPCScaleFactor() const override;
  void EnableLoadingPanel(bool) override {}
  void EnableLoadingPanelSplashBackground(bool b) override;
  bool IsLoadingPanelEnabled() const override { return false; }
  engine::Color GetColor(int n) const override;
  void SaveCurrentStateOnServer(bool refreshUI, DataSavedCallback onDataSaved, PassCallback passFunc) override;
  int CanSendAnswer(int answerSelected, int choice, const AppData::Product*& product) override;
  int CanSendSingleAnswer(const AppData::Product*& product) override;
  int GetGameStyleId() const override;
  std::string GetGameMode() const override;
  std::string GetGameType() const override { return gameType; }
  void StartRoomStory(int roomID, ChapterInitCallback onChapterInitDataLoaded, DataLoadedCallback onDataLoaded,
                      ProgressCallback onProgress) override;
  InGameWrapperState& GetGameWrapperState() override { return inGameState; }
  void SwitchToNormalChapter() override;
  void AdvanceToNextChapterImmediately(DataLoadedCallback onOk, std::optional<std::string> nextGameType) override;
  void LoadAssetsForSequence(DataLoadedCallback onDataLoaded) override;

  // ---- further operations ----
  // Called before StartChapter.
  void SetGameID(int currentGameId, const std::string& opt);
  int GetGameID() const { return currentGameId; }
  // The content's chapter meter; null before the first content or without one.
  const GameContent::ChapterProgress* GetChapterProgress() const;
  void UpdateUsername(const std::string& username);
  int GetNumberOfTaps() const;
  void SetNumberOfTaps(int taps);
  // Releases every chapter file from the cache's memory (the play screens call it when they close).
  void RemoveAssetsFromMemory();
  // Reloads the story through the chapter title screen.
  void RespawnGamePlay();
  // The paid unlock of a media message of the chat; onComplete gets the unlocked file's URL.
  void UnlockFenkaCollectionsImage(const std::string& token, int cost, int chapterId,
                                   std::function<void(const std::string& file)> onComplete) override;
  void UnlockCollectionsImage(int collectionId, std::function<void()> onComplete);
  // The play screen closes: no unlock under way may replay an answer into a later screen.
  void ForgetPendingUnlocks();

  // Moves the position to the next dialog that shows something; answers and the first step of a load use it.
  void ProgressToNextDialog();
  // When the position names no dialog, or an actor line that only enters the stage, moves on.
  void CheckIfDialogEmptyWithJustActor();

  // The position as soft errors quote it.
  std::string PositionText() const;

  // Its requests' and downloads' callbacks belong to it (engine::BindToOwner): none runs once it is gone.
  const engine::LifeToken& GetLifeToken() const { return token_; }

private:
  struct Load; // the callbacks and generation of one chapter start
  // Where a paid answer was bought: its replay must land on the same step of the same load.
  struct PendingUnlock {
    int generation = 0;
    int sequence = 0, plan = 0, dialog = 0;
  };

  const GameContent::Dialog& DialogAtPosition() const;
  // Runs a display's actions; true when they let the position advance.
  bool ProcessDisplayOnClickActions(const GameContent::Display& display);
  // The step at the position, the local save, then the caller.
  void NextStep(AnswerCallback onAnswerReceived);
  // endSave: the body ended the chapter, so the reply must say whether the chapter is completed.
  void OnSaved(const std::string& sent, const std::string& text, bool refreshUI, bool endSave,
               const std::string& savedGameType, const DataSavedCallback& onDataSaved, const PassCallback& passFunc);
  void SendPurchaseInfo(int cost, int choice, int answerSelected);
  void OnChoiceUnlocked(const ChapterChoicePurchasedResponse::RootObject& reply, const PendingUnlock& pending, int cost,
                        int choice, int answerSelected);
  static void ApplyUser(const Base::User* user);
  // The out-of-currency modal for the product covering cost.
  static void OfferProduct(int cost, std::function<void()> onPurchaseSuccess);

  void Send(std::string uri, std::shared_ptr<Load> load);
  void Accept(const std::shared_ptr<Load>& load, const std::string& text);
  void StartAssetPhase(const std::shared_ptr<Load>& load);
  void OnAssetsFinished(const std::shared_ptr<Load>& load, bool success);
  void ApplyHistory(const std::string& text);
  void FirstStep(const std::shared_ptr<Load>& load);
  void FailLoad(const std::shared_ptr<Load>& load);
  bool IsCurrent(const Load& load, const char* what) const;
  // Lists the current sequence's files into chapterAssetsList (skipping empty, known and folder-only URLs).
  void AddSequenceAssets();
  bool PositionShowsNothing() const;
  void SaveLocalGame();

  int loadGeneration_ = 0;
  std::optional<PendingUnlock> pendingChoiceUnlock_;
  // Unlocks under way by media token, each with its own number: a forgotten one's reply cannot end a later wait.
  std::map<std::string, int> pendingMediaUnlocks_;
  int mediaUnlockSerial_ = 0;
  // The owner of this engine's request and download callbacks: a test's engine may be gone when they come.
  engine::LifeToken token_ = std::make_shared<bool>(true);
};

} // namespace fk
