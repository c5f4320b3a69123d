/*
 * Sets up the player's data and the local save in Awake, so both exist before Start asks for the
 * splash screen and before Update runs queued actions. Server replies are judged only by their
 * list of error messages: empty means success. User records and tokens from the server go into
 * gameData, which the badge check also reads.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <cctype>

#include "core/ActionEvents.h"
#include "core/CallbackDispatch.h"
#include "core/Config.h"
#include "core/LocalizationManager.h"
#include "core/PlayerNotices.h"
#include "core/ScreenRequests.h"
#include "core/Utils.h"
#include "engine/App.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Text.h"

namespace fk {

void GameManager::Awake() {
  GetObject().DontDestroyOnLoad();
  gameData = std::make_unique<GameData>();
  GetScene().SetTargetFrameRate(60);
  engine::App::Get().safeAreaSimulatedDevice = Utils::IsNotchExists() ? 1 : 0;
  localSaveGame = std::make_unique<LocalSaveGame>();
}

void GameManager::Start() { ScreenRequests::Get().ShowSplash(false); }

void GameManager::Update() { DrainMainThreadQueue(); }

void GameManager::DrainMainThreadQueue() {
  // Actions queued while draining run in this same pass. One that throws
  // leaves the rest of the queue for the next frame.
  while (!ExecuteOnMainThread.empty()) {
    // Taken off the queue before it runs: the action may then push new ones, and one that throws
    // is not run again next frame.
    std::function<void()> action = std::move(ExecuteOnMainThread.front());
    ExecuteOnMainThread.pop_front();
    // An empty function is dropped without being called, and the loop goes on to the next action.
    if (action && !engine::Guarded("ExecuteOnMainThread", action)) break;
  }
}

bool GameManager::Response_HasErrors(const BaseRootObject& response) { return !response.errors.messages.empty(); }

bool GameManager::Response_HasError(const BaseRootObject& response, const std::string& code) {
  if (!Response_HasErrors(response)) return false;
  const auto& messages = response.errors.messages;
  return std::any_of(messages.begin(), messages.end(), [&](const Base::Message& m) { return m.code == code; });
}

void GameManager::Response_ShowErrors(const std::string& extraHeader, const BaseRootObject& response,
                                      bool backToChaptersOnOK) {
  PlayerNotices::Get().HideLoading();
  std::string text;
  // Codes go one per line without a trailing break: A and B give "A\nB".
  for (const auto& message : response.errors.messages) {
    if (!text.empty()) text += "\n";
    text += message.code;
  }
  if (!extraHeader.empty() && Config::IS_DEV_MODE()) text = extraHeader + "\n" + text;
  // The handler ignores which button was pressed, so either answer leads home when
  // backToChaptersOnOK is set.
  PlayerNotices::Get().ShowDialogYesNo(
      LocalizationManager::Instance().GetValueForKey("ALERT_ERRORS_TITLE", false), text,
      [backToChaptersOnOK](int) {
        if (backToChaptersOnOK) ScreenRequests::Get().ShowHome();
      },
      true, "-", "-");
}

// The record is applied before the token, because the token is stored inside gameData->User. The
// auth dictionary is built after that, from the new token.
void GameManager::RefreshUserData(const Base::User* user, const std::string& token) {
  gameData->UpdateUserStats(user);
  if (!engine::IsBlank(token)) {
    if (gameData->User) {
      gameData->User->AuthToken = token;
      gameData->BuildAuthDict(true);
    } else {
      // No user record has ever arrived: there is no profile to hold the token.
      engine::Log::Warning("@@@ RefreshUserData: a token without a user record is ignored");
    }
  }
  // Raised on every call, even when the user is null or the token was ignored.
  ActionEvents::CurrencyAmountUpdated();
}

// False until app data has arrived; after that the first active gift or video reward of any offer
// settles it.
bool GameManager::ShouldShowBadge() const {
  if (!gameData || !gameData->appData) return false;
  for (const auto& item : gameData->appData->screens.offers.items) {
    for (const auto& gift : item.gifts)
      if (gift.is_active) return true;
    for (const auto& video : item.videoRewards)
      if (video.is_active) return true;
  }
  return false;
}

int GameManager::Response_ErrorRetry(int, std::function<void()>) { return 0; }

void GameManager::CheckOneCallback(const Callback& callback) { CallbackDispatch::Get().CheckOneCallback(callback); }

} // namespace fk
