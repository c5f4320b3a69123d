/*
 * Carries a filled pop-up from its push to its close. PushWhenReady leads to TryPush, which either
 * pushes or waits for the game-loaded event and tries again. Closing and destruction both go
 * through StopWaiting and GiveBackHold; these zero what they release, so running both is harmless.
 */
#include "callbacks/CallbackScreen.h"

#include "callbacks/CallbackScreenCalls.h"
#include "core/ActionEvents.h"
#include "engine/Log.h"
#include "engine/RefRemap.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "onboarding/SplashCanvas.h"
#include "onboarding/StartupScreen.h"
#include "ui/BackStackManager.h"
#include "ui/PopupLayout.h"

namespace fk {

void CallbackScreen::BuildLayout(engine::Scene& scene, CallbackScreen& screen) {
  engine::Object& panel = popup::AddPanel(scene, screen.GetObject(), {900, 700});
  screen.text = &popup::AddLabel(popup::Place(scene, panel, "Text", {0, 0}, {1, 1}, {-80, -260}, {0, 60}), 48);
  screen.text->color = {0.13f, 0.12f, 0.16f, 1};
  screen.closeButton = &popup::AddCaptionButton(scene, panel, "CloseButton", "OK", {0, 110}, [] {});
}

void CallbackScreen::Awake() {
  if (engine::ui::Button* button = closeButton.Get()) button->onClick.Add(*this, [this] { CloseAsCallback(); });
}

// Until remapped, a copy's references still name the template's label and button.
void CallbackScreen::RemapRefs(const engine::RefRemap& remap) {
  CustomCanvasSceneObject::RemapRefs(remap);
  text = remap(text);
  closeButton = remap(closeButton);
}

void CallbackScreen::Fill(const char* call, const std::string& entry, const std::string& shownText) {
  CallbackScreenCalls::Instance().Record(ScreenName(), call, entry);
  if (engine::ui::Text* label = text.Get()) label->text = shownText;
}

bool CallbackScreen::StartUpScreenOnTop() const {
  const CustomCanvasSceneObject* top = BackStackManager::Instance().PeekScene();
  if (!top) return false;
  // The splash screen defers every pop-up; the start-up screen only those whose Deferral() asks
  // for it.
  if (top == SplashCanvas::Instance()) return true;
  return Deferral() == DeferWhile::SplashOrFirstRun && top == StartupScreen::Instance();
}

void CallbackScreen::PushWhenReady() {
  if (pushed_ || !BackStackManager::HasInstance()) return;
  TryPush();
}

void CallbackScreen::TryPush() {
  if (StartUpScreenOnTop()) {
    // The event may find a start-up screen still on top; the listener already in place is then
    // kept, not doubled.
    if (!loadedListener_) {
      loadedListener_ = ActionEvents::OnGameLoadedCompletely.Add(*this, [this] { TryPush(); });
      engine::Log::Info("callback screen: " + ScreenName() + " waits for the game to load");
    }
    return;
  }
  StopWaiting();
  pushed_ = true;
  BackStackManager::Instance().PushModal(this, {});
}

void CallbackScreen::StopWaiting() {
  ActionEvents::OnGameLoadedCompletely.Remove(loadedListener_);
  loadedListener_ = 0;
}

// `hold` is zeroed before the pop, so that OnScreenClose finds nothing to release a second time.
void CallbackScreen::CloseAsCallback() {
  // The queue's own release: whatever hold is in place goes, and one entry is taken.
  hold = 0;
  BackStackManager::Instance().PopModal(true);
}

void CallbackScreen::GiveBackHold() {
  if (hold && BackStackManager::HasInstance()) BackStackManager::Instance().ReleaseCallbackHold(hold);
  hold = 0;
}

void CallbackScreen::OnScreenClose() {
  CustomCanvasSceneObject::OnScreenClose();
  StopWaiting();
  GiveBackHold();
  // Comes last, after the listener and the hold are given up.
  GetScene().Destroy(GetObject());
}

void CallbackScreen::OnDestroy() {
  StopWaiting();
  GiveBackHold();
  CustomCanvasSceneObject::OnDestroy();
}

} // namespace fk
