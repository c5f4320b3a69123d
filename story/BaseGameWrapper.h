#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/AppDataRecords.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "story/GameContent.h"
#include "story/GamePlayScreenState.h"
#include "story/InGameWrapperState.h"

namespace fk {

class AbsGamePlayScreen;
namespace SaveGameStateResponse {
struct Payload;
}

// Who a chapter start hands the chapter's identity to.
struct ChapterInitInfo {
  int gameId = 0;
  int chapterId = 0;
  std::string chapterSlug;
  std::string gameTitle;
  ChapterInitInfo(int gameId, int chapterId, std::string chapterSlug, std::string gameTitle)
      : gameId(gameId), chapterId(chapterId), chapterSlug(std::move(chapterSlug)), gameTitle(std::move(gameTitle)) {}
};

namespace GameContent {
// An avatar a story could offer; no story offers any.
struct AvatarItem {
  std::string title;
  int id = 0;
  int amount = 0;
  int gender = 0;
  std::string image;
};
} // namespace GameContent

// The story engine as the play screens, the chapter title screen, the chat bubbles and the rooms screen see it. The
// one implementation is GameDataWrapper.
class BaseGameWrapper {
public:
  using ChapterInitCallback = std::function<void(const ChapterInitInfo& info, int price)>;
  using DataLoadedCallback = std::function<void()>;
  using ProgressCallback = std::function<void(const std::string& url, int done, int total)>;
  using LoadErrorCallback = std::function<void(int code)>;
  using AnswerCallback = std::function<void(const GamePlayScreenState& next)>;
  using DataSavedCallback =
      std::function<void(const SaveGameStateResponse::Payload& payload, const std::string& gameType)>;
  using PassCallback = std::function<int(const SaveGameStateResponse::Payload& payload, bool rewardAvailable)>;

  static constexpr int GAMEPLAY_BUBBLE_LABEL_ME_BKCOLOR = 1;
  static constexpr int GAMEPLAY_BUBBLE_LABEL_MALE_BKCOLOR = 2;
  static constexpr int GAMEPLAY_BUBBLE_LABEL_FEMALE_BKCOLOR = 3;
  static constexpr int GAMEPLAY_BUBBLE_LABEL_TEXT_COLOR = 4;

  // Runs when chapter content arrives and after a save that refreshes the screens; nothing sets it today.
  static inline std::function<void()> OnGameStateChangedListener;

  // The play screen now showing the chapter; each play screen stores itself here when it opens.
  engine::Ref<AbsGamePlayScreen> gamePlayScreen;
  // The chapter's content, held aside while the previous chapter's history is replayed before it; null otherwise.
  std::shared_ptr<GameContent::RootObject> fastPlayBackNextChapter;

  virtual ~BaseGameWrapper() = default;

  void setGamePlayScreen(engine::Ref<AbsGamePlayScreen> screen) { gamePlayScreen = std::move(screen); }

  virtual void StartChapter(int chapterId, ChapterInitCallback onChapterInitDataLoaded, DataLoadedCallback onDataLoaded,
                            ProgressCallback onProgress, LoadErrorCallback onLoadError, bool readHistory,
                            bool ignoreIfSameChapter) = 0;
  virtual const GamePlayScreenState& GetInitialGamePlayScreenState() const = 0;
  virtual void SendAnswer(AnswerCallback onAnswerReceived) = 0;
  virtual void SendAnswer(int answerId, AnswerCallback onAnswerReceived) = 0;
  virtual void SendInputString(const std::string& text, AnswerCallback onAnswerReceived) = 0;
  virtual std::vector<GameContent::AvatarItem> GetAvatarsList() = 0;
  virtual void SaveAvatarSelected(int id) = 0;
  virtual bool IsAvatarSelected() const = 0;
  virtual int GetSelectedAvatarID() const = 0;
  virtual float GetConfigNPCScaleFactor() const = 0;
  virtual void EnableLoadingPanel(bool b) = 0;
  virtual void EnableLoadingPanelSplashBackground(bool b) = 0;
  virtual bool IsLoadingPanelEnabled() const = 0;
  virtual engine::Color GetColor(int n) const = 0;
  virtual void SaveCurrentStateOnServer(bool refreshUI, DataSavedCallback onDataSaved, PassCallback passFunc) = 0;
  // 1: send now; 0: do not send; 2: not enough hard currency, product is the bank's offer (null: none).
  virtual int CanSendAnswer(int answerSelected, int choice, const AppData::Product*& product) = 0;
  virtual int CanSendSingleAnswer(const AppData::Product*& product) = 0;
  virtual int GetGameStyleId() const = 0;
  virtual std::string GetGameMode() const = 0;
  virtual std::string GetGameType() const = 0;
  virtual void StartRoomStory(int roomID, ChapterInitCallback onChapterInitDataLoaded, DataLoadedCallback onDataLoaded,
                              ProgressCallback onProgress) = 0;
  // The engine's own state object: callers read and change it in place.
  virtual InGameWrapperState& GetGameWrapperState() = 0;
  virtual void SwitchToNormalChapter() = 0;
  virtual void AdvanceToNextChapterImmediately(DataLoadedCallback onOk, std::optional<std::string> nextGameType) = 0;
  virtual void LoadAssetsForSequence(DataLoadedCallback onDataLoaded) = 0;
  // Buys a chat media message; onComplete gets the unlocked file's URL, only for a reply without errors. A media
  // whose unlock is under way is not asked for again.
  virtual void UnlockFenkaCollectionsImage(const std::string& token, int cost, int chapterId,
                                           std::function<void(const std::string& file)> onComplete) = 0;
};

} // namespace fk
