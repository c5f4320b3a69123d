/*
 * Hosts the play session: builds the stage and both play screens once, then forwards init, pause,
 * resume and close to the screen that fits the game mode. OnScreenInit sets sms_mode and
 * ActiveScreen reads it in the later calls, so init has to come first. The black background goes
 * off at the end of init and resume and on again at pause and close.
 */
#include "player/GamePlayCanvas.h"

#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/SpriteRenderer.h"
#include "player/ChatPlayScreen.h"
#include "player/GamePlayDressUp.h"
#include "player/GamePlayScreen.h"
#include "story/GameDataWrapper.h"
#include "story/GameSceneView.h"
#include "story/StopWatch.h"
#include "ui/PopupLayout.h"

namespace fk {

void GamePlayCanvas::OnCreated() {
  SceneSingleton::OnCreated();
  if (Instance() != this) return; // a second copy: its object is already gone
  engine::Scene& scene = GetScene();
  engine::Object& root = GetObject();
  auto& rect = engine::ui::RectTransform::Of(root);
  // Anchors at opposite corners with no extra size make the canvas fill its parent.
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  engine::Object& black = popup::Fill(scene, root, "BlackBg");
  black.AddComponent<engine::ui::Image>().color = {0, 0, 0, 1};
  blackBg = &black;
  // A makeStage function, when set, supplies the stage in place of the default one. The stage must
  // exist before the avatar is moved under it below.
  gameSceneView = makeStage ? &makeStage(scene, &root) : &GameSceneView::Create(scene, &root);
  GamePlayScreen& play = GamePlayScreen::Create(scene, root);
  gamePlayScreen = &play;
  // The player's avatar stands on the stage, among its characters, and goes with it.
  if (GamePlayDressUp* dress = play.dressUp.Get())
    if (engine::world::SpriteRenderer* avatar = dress->avatarImageHolderOnScene.Get())
      avatar->GetObject().SetParent(&gameSceneView->GetObject());
  chatPlayScreen = &ChatPlayScreen::Create(scene, root);
  if (engine::Object* background = scene.Find("/AppBackgroundCanvas")) backgroundCanvas = background;
}

// The casts give both branches the common base type, which the conditional needs. The result is
// null when the chosen screen is gone.
PlayScreenBase* GamePlayCanvas::ActiveScreen() const {
  return sms_mode ? static_cast<PlayScreenBase*>(chatPlayScreen.Get())
                  : static_cast<PlayScreenBase*>(gamePlayScreen.Get());
}

void GamePlayCanvas::OnScreenInit(const std::vector<std::string>& parameters) {
  CustomCanvasSceneObject::OnScreenInit(parameters);
  const std::string mode = GameDataWrapper::Instance().GetGameMode();
  sms_mode = mode == "sms" || mode == "chat";
  AbsGameSceneView* stage = gameSceneView.Get();
  if (stage) stage->EnableDisable(true);
  if (PlayScreenBase* play = ActiveScreen(); play && stage) {
    play->EnableDisableObject(true);
    play->OnScreenInit(parameters, *stage);
  }
  if (blackBg) blackBg->SetActive(false);
}

void GamePlayCanvas::OnScreenPause() {
  CustomCanvasSceneObject::OnScreenPause();
  if (blackBg) blackBg->SetActive(true);
  if (PlayScreenBase* play = ActiveScreen()) play->OnScreenPause();
}

// Runs in the reverse order of the pause: the play screen resumes first and the black background
// goes last.
void GamePlayCanvas::OnScreenResume() {
  if (PlayScreenBase* play = ActiveScreen()) play->OnScreenResume();
  CustomCanvasSceneObject::OnScreenResume();
  if (blackBg) blackBg->SetActive(false);
}

void GamePlayCanvas::OnScreenClose() {
  // The play screen closes first, while the story's assets are still in memory.
  if (PlayScreenBase* play = ActiveScreen()) play->OnScreenClose();
  StopWatch::Stop(StopWatchReason::LOADING_CANCELED);
  GameDataWrapper& story = GameDataWrapper::Instance();
  story.RemoveAssetsFromMemory();
  // No unlock under way may replay an answer into a later opening.
  story.ForgetPendingUnlocks();
  CustomCanvasSceneObject::OnScreenClose();
  // Both screens are switched off, whichever was active, so the next opening can choose either
  // mode from the same state.
  if (gamePlayScreen) gamePlayScreen->EnableDisableObject(false);
  if (chatPlayScreen) chatPlayScreen->EnableDisableObject(false);
  if (gameSceneView) gameSceneView->EnableDisable(false);
  if (blackBg) blackBg->SetActive(true);
  if (backgroundCanvas) backgroundCanvas->SetActive(true);
}

void GamePlayCanvas::SetTopBarNpcNameAndThumb(const std::string& name, const std::string& thumbUrl) {
  if (chatPlayScreen) chatPlayScreen->SetTopBarNpcNameAndThumb(name, thumbUrl);
}

} // namespace fk
