/*
 * Runs the boot as a chain of callbacks, each step starting the next. The screen's showing and the
 * social SDK's report meet in CheckFbInitState, which leads through the optional app link to the
 * sign-in; the reply fills the game data and starts the text load, and the loaded texts lead to
 * the update dialog or, past the consent gate, to the home page. Callbacks are bound to this
 * object, and the two listener ids are kept so that each subscription can be removed. What one
 * step stores, such as the app link or showUpdatePopup, a later one reads.
 */
#include "onboarding/SplashCanvas.h"

#include <cstdio>

#include "core/AudioManager.h"
#include "core/Config.h"
#include "core/ErrorReporting.h"
#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/PlayerNotices.h"
#include "core/Utils.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "core/records/AppData.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/OpenUrl.h"
#include "engine/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "onboarding/PrivacyPopupCanvas.h"
#include "services/AnalyticsManager.h"
#include "services/FBManager.h"
#include "services/LocalNotificationsManager.h"
#include "services/MediationManager.h"
#include "services/OneSignalManager.h"
#include "social/HomePageCanvas.h"
#include "social/UserID.h"
#include "ui/MessageBoxScreen.h"
#include "ui/PopupLayout.h"

namespace fk {

namespace {
void Step(const std::string& what) { engine::Log::Info("@@@ boot: " + what); }
} // namespace

void SplashCanvas::OnCreated() {
  SceneSingleton::OnCreated();
  if (Instance() != this) return; // a second copy: its object is already gone
  engine::Scene& scene = GetScene();
  engine::Object& root = popup::AddScreenPanel(scene, GetObject(), {0.09f, 0.05f, 0.12f, 1});
  engine::ui::Text& logo =
      popup::AddLabel(popup::Place(scene, root, "Logo", {0, 0.5f}, {1, 0.5f}, {0, 200}, {0, 180}), 110);
  logo.text = "fenkaria";
  logo.color = {0.98f, 0.72f, 0.8f, 1};
  engine::Object& track = popup::Place(scene, root, "ProgressTrack", {0.5f, 0}, {0.5f, 0}, {720, 24}, {0, 360});
  track.AddComponent<engine::ui::Image>().color = {1, 1, 1, 0.15f};
  engine::Object& bar = popup::Place(scene, track, "ProgressBar", {0, 0}, {0, 1}, {0, 0});
  // The pivot on the left edge makes the bar grow rightwards as its width rises from 0.
  engine::ui::RectTransform::Of(bar).pivot = {0, 0.5f};
  bar.AddComponent<engine::ui::Image>().color = {0.98f, 0.72f, 0.8f, 1};
  imgProgressBar = &engine::ui::RectTransform::Of(bar);
  textLoadingProgress =
      &popup::AddLabel(popup::Place(scene, root, "ProgressText", {0, 0}, {1, 0}, {0, 80}, {0, 280}), 36);

  // The count is reset and the listener added before Init, so a report that arrives during Init is
  // counted too.
  fbInitState = 0;
  FBManager& social = FBManager::Instance();
  fbListener_ = social.OnFacebookInitialized.Add(*this, [this](bool result) { LoadUserAfterFacebookInit(result); });
  social.Init();
}

// Drops both subscriptions with the splash, touching each manager only while its instance exists.
void SplashCanvas::OnDestroy() {
  if (FBManager::HasInstance()) FBManager::Instance().OnFacebookInitialized.Remove(fbListener_);
  if (LocalizationManager::IsInstanceNotNull())
    LocalizationManager::Instance().OnLocalizationInitialized.Remove(textsListener_);
  CustomCanvasSceneObject::OnDestroy();
}

void SplashCanvas::OnScreenInit(const std::vector<std::string>& parameters) {
  CustomCanvasSceneObject::OnScreenInit(parameters);
  engine::Log::Info("@@@ splash shown");
  AnalyticsManager::Instance().Init();
  OneSignalManager::Instance().Init();
  LocalNotificationsManager::Instance().Init();
  Step("services started");
  if (engine::ui::RectTransform* bar = imgProgressBar.Get()) bar->sizeDelta.x = 0;
  if (engine::ui::Text* text = textLoadingProgress.Get()) text->text.clear();
  Config::InitJsonDict();
  // The showing's half of the count. It comes after the services and the configuration are set up,
  // because the check below may go straight on to the sign-in, which reads both.
  fbInitState += 1;
  CheckFbInitState();
}

void SplashCanvas::LoadUserAfterFacebookInit(bool result) {
  fbInitResult = result;
  fbInitState += 1;
  CheckFbInitState();
}

// Either event may come first: the one that brings the count to 1 returns here, the other brings
// it to 2 and goes on. A later showing of the same object makes it 3 and passes at once, using the
// result stored from the first report.
void SplashCanvas::CheckFbInitState() {
  if (fbInitState <= 1) return;
  if (FBManager::HasInstance()) FBManager::Instance().OnFacebookInitialized.Remove(fbListener_);
  fbListener_ = 0;
  if (!fbInitResult) {
    Step("social SDK down, no app link");
    // Without the SDK no link is asked for, yet the sign-in still happens.
    ProceedWithAuthUser();
    return;
  }
  Step("social SDK up, asking for the app link");
  FBManager::Instance().GetAppLinks(engine::BindToOwner(*this, [this](const std::optional<std::string>& game) {
    authUserAppLink = game;
    Step(game ? "app link: game=" + *game : "app link: none");
    ProceedWithAuthUser();
  }));
}

void SplashCanvas::ProceedWithAuthUser() {
  // A stored locale is kept; the system language only fills the gap. This has to precede AuthUser,
  // which sends the locale's id.
  if (!Utils::IsLocaleAvailable()) Utils::SetLocale(Utils::GetSystemLanguage());
  AuthUser();
}

void SplashCanvas::AuthUser() {
  AppData::InputParams body;
  body.udid = engine::App::Get().GetDevice().DeviceId();
  body.language_id = Utils::GetLocaleID();
  body.platform = RestApi::GetPlatform();
  // With no app link the story id goes out as an empty string.
  body.gameId = authUserAppLink.value_or("");
  body.adjust_id = AnalyticsManager::Instance().GetAdjustID();
  body.app_version = Config::GetString("buildVersion");

  CSRequestHelper request;
  request.Uri = RestApi::PostAPI_Auth();
  request.Method = "POST";
  request.BodyString = engine::json::Write(body);
  Step("signing in (language " + std::to_string(body.language_id) + ")");
  // The pipeline reads the reply: one that is not a sign-in reply is retried as a failed attempt.
  ClientServerManager::SendServerCall<AppData::RootObject>(
      *this, std::move(request), [this](const AppData::RootObject& reply, int) { OnSignInReply(reply); });
}

// Takes one of three ways: an update demand skips the player data and goes to the texts, a reply
// without a player stops the run with a network error, and any other reply signs the player in
// before the texts load.
void SplashCanvas::OnSignInReply(const AppData::RootObject& reply) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", GetScene().Time());
  engine::Log::Info(std::string("@ .../join received at: ") + seconds);
  GameManager* root = GameManager::Instance();
  if (!root) return;
  const AppData::Payload& payload = reply.payload;
  // In dev mode the server's update demand is ignored and the sign-in goes on as usual.
  showUpdatePopup = !Config::IS_DEV_MODE() && payload.config.app.update;
  if (!showUpdatePopup) {
    if (!payload.user) {
      // Nothing to sign in with: every later request would sign in again, without end. The run stops here, as
      // on an empty reply.
      ErrorReporting::Send("Sign-in reply without a player");
      PlayerNotices::Get().ShowErrorNetwork();
      Step("the sign-in reply holds no player: stopped");
      return;
    }
    root->gameData->CacheAppData(&reply);
    // The player and token are set before the local save is pushed, since that push is a server
    // call made for this player, and before the user id is read for the notification service.
    root->RefreshUserData(&*payload.user, payload.token);
    if (root->localSaveGame) root->localSaveGame->ReadLocalSaveGameAndPushToServer();
    const int userId = root->gameData->User ? root->gameData->User->UserID : 0;
    OneSignalManager::Instance().SetUserID(std::to_string(userId));
    MediationManager::Instance().Init();
    engine::Log::Info("@@@ signed in as user " + std::to_string(userId));
  } else {
    engine::Log::Info("@@@ sign-in: the app must be updated");
  }
  // Reached with an update demand too, because the update dialog takes its title and text from the
  // loaded texts. The old texts are cleared first.
  LocalizationManager::Instance().ClearMemory();
  LoadLocalization(payload.config.app.localisationUpdatedAt);
}

void SplashCanvas::LoadLocalization(const std::optional<std::string>& localizationUpdatedAt) {
  LocalizationManager& texts = LocalizationManager::Instance();
  // Once, whatever runs overlap: a second subscription would hand over twice.
  texts.OnLocalizationInitialized.Remove(textsListener_);
  textsListener_ = texts.OnLocalizationInitialized.Add(*this, [this] { HandleOnLocalizationInitialized(); });
  texts.LoadDictionary(localizationUpdatedAt);
}

void SplashCanvas::HandleOnLocalizationInitialized() {
  LocalizationManager& texts = LocalizationManager::Instance();
  // One load, one hand-over: the subscription ends here, so a later text load elsewhere does not
  // run the rest of the boot again.
  texts.OnLocalizationInitialized.Remove(textsListener_);
  textsListener_ = 0;
  Step("texts loaded");
  // The run ends at this dialog: neither the consent nor the home page follows, and OK opens the
  // store page.
  if (showUpdatePopup) {
    Step("update demanded: the update dialog");
    MessageBoxScreen::ShowDialogOK(texts.GetValueForKey("UPDATE_VERSION_TITLE"),
                                   texts.GetValueForKey("UPDATE_VERSION_TEXT"),
                                   [](int) { engine::OpenUrl(Utils::GetStoreLink()); });
    return;
  }
  AskGDPRConsent();
}

// LoadUI runs from one place only: from the pop-up's close callback when ShowDialog returns true,
// or directly below when the gate is off, the consent is already stored or there is no pop-up in
// the scene.
void SplashCanvas::AskGDPRConsent() {
  if (Config::GetBool("enableGDPR") &&
      PrivacyPopupCanvas::ShowDialog(false, engine::BindToOwner(*this, [this] { LoadUI(); }))) {
    Step("waiting for the privacy consent");
    return;
  }
  LoadUI();
}

void SplashCanvas::LoadUI() {
  Step("loading the home page");
  if (HomePageCanvas* home = HomePageCanvas::Instance()) home->LoadScreen();
  AudioManager::Instance().PlayBackgroundMusic(0);
  GameManager* root = GameManager::Instance();
  // The id comes from the cached sign-in payload; if any part of that chain is missing, the stored
  // preference stays as it was.
  if (root && root->gameData && root->gameData->appData && root->gameData->appData->user)
    engine::App::Get().GetPrefs().SetString(UserID::USER_ID, std::to_string(root->gameData->appData->user->id));
}

} // namespace fk
