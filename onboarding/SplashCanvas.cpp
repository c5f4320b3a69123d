#include "onboarding/SplashCanvas.h"

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "core/records/AppData.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace fk {

void SplashCanvas::OnScreenInit(const std::vector<std::string>& parameters) {
  CustomCanvasSceneObject::OnScreenInit(parameters);
  engine::Log::Info("@@@ splash shown");
  Config::InitJsonDict();
  AuthUser();
}

void SplashCanvas::AuthUser() {
  AppData::InputParams body;
  body.udid = engine::App::Get().GetDevice().DeviceId();
  body.language_id = engine::App::Get().GetPrefs().GetInt("_localeId", 1);
  body.platform = RestApi::GetPlatform();
  body.app_version = Config::GetString("buildVersion");

  CSRequestHelper request;
  request.Uri = RestApi::PostAPI_Auth();
  request.Method = "POST";
  request.BodyString = engine::json::Write(body);
  // The pipeline reads the reply: one that is not a sign-in reply is retried as a failed attempt.
  ClientServerManager::SendServerCall<AppData::RootObject>(
      std::move(request), [](const AppData::RootObject& reply, int) {
        GameManager* root = GameManager::Instance();
        if (!root) return;
        if (!reply.payload.config.app.update || Config::IS_DEV_MODE()) {
          root->gameData->CacheAppData(&reply);
          const auto& user = reply.payload.user;
          root->RefreshUserData(user ? &*user : nullptr, reply.payload.token);
          if (root->localSaveGame) root->localSaveGame->ReadLocalSaveGameAndPushToServer();
          engine::Log::Info("@@@ signed in as user " +
                            std::to_string(root->gameData->User ? root->gameData->User->UserID : 0));
        } else {
          engine::Log::Info("@@@ sign-in: the app must be updated");
        }
        // In every case the texts of the payload's dictionary stamp follow.
        auto& texts = LocalizationManager::Instance();
        texts.ClearMemory();
        texts.LoadDictionary(reply.payload.config.app.localisationUpdatedAt);
      });
}

} // namespace fk
