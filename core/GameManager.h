#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "core/GameData.h"
#include "core/LocalSaveGame.h"
#include "core/records/BaseRootObject.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"

namespace fk {

// The application root: one persistent component that lives for the whole
// process. It owns the player's data and the local save, pushes the splash
// screen at its first frame, drains the main-thread queue every frame, shows a
// reply's error codes and applies refreshed user records.
class GameManager : public engine::SceneSingleton<GameManager> {
public:
  // Actions run, oldest first, in the root's next per-frame step.
  static inline std::deque<std::function<void()>> ExecuteOnMainThread;

  std::unique_ptr<GameData> gameData;
  std::unique_ptr<LocalSaveGame> localSaveGame;

  // Pop-up templates of the server callbacks, set when the scene is composed.
  engine::Ref<engine::Object> callbackPopup;
  engine::Ref<engine::Object> storeCallbackPopup;
  engine::Ref<engine::Object> phoneCallbackScreen;
  engine::Ref<engine::Object> callbackPanelMessage;
  engine::Ref<engine::Component> customParticleAnim;

  static bool Response_HasErrors(const BaseRootObject& response);
  static bool Response_HasError(const BaseRootObject& response, const std::string& code);
  // Shows the reply's error codes in the yes/no dialog; call only when Response_HasErrors.
  void Response_ShowErrors(const std::string& extraHeader, const BaseRootObject& response, bool backToChaptersOnOK);
  // Applies a server user record (null: none) and a new token unless it is blank.
  void RefreshUserData(const Base::User* user, const std::string& token);
  bool ShouldShowBadge() const;
  // Failed item pictures are never retried.
  static int Response_ErrorRetry(int retryCounter, std::function<void()> retryEvent);
  // Executes one server command from the callback queue.
  void CheckOneCallback(const Callback& callback);

protected:
  void Awake() override;
  void Start() override;
  void Update() override;

private:
  void DrainMainThreadQueue();
};

} // namespace fk
