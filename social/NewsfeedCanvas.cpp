/*
 * Lays out an empty newsfeed screen with a back button, and gives the row component handlers that
 * only play the click sound or write a log line. Nothing here fills the container.
 */
#include "social/NewsfeedCanvas.h"

#include "core/AudioManager.h"
#include "engine/Log.h"
#include "ui/BackStackManager.h"
#include "ui/PopupLayout.h"

namespace fk {

void NewsfeedCanvas::OnCreated() {
  SceneSingleton::OnCreated();
  if (Instance() != this) return; // a second copy: its object is already gone
  engine::Scene& scene = GetScene();
  engine::Object& root = popup::AddScreenPanel(scene, GetObject(), {0.07f, 0.06f, 0.1f, 1});
  newsfeedContainer = &popup::Place(scene, root, "Container", {0, 0}, {1, 1}, {0, -200}, {0, -100});
  popup::AddCaptionButton(scene, root, "BackButton", "<", {-390, 1790}, [this] { BackClickEvent(); });
}

// Leaves by popping the back stack, so the screen is expected to have been opened through
// BackStackManager::PushScene, as the other screens here are.
void NewsfeedCanvas::BackClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  BackStackManager::Instance().PopScene();
}

void NewsfeedItemView::OnActionButtonClicked() { AudioManager::Instance().PlayButtonClickedSound(); }

void NewsfeedItemView::LoadVideo() { engine::Log::Info("------> [NewsfeedItemView] - LOAD VIDEO"); }

void NewsfeedItemView::LoadYoutubeVideo() { engine::Log::Info("------> [NewsfeedItemView] - LOAD YOUTUBE VIDEO"); }

} // namespace fk
