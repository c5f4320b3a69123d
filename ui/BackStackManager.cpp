/*
 * Runs screen navigation over a stack of refs, any of which can die, so the operations that change
 * the stack drop dead entries before they count or peek. The old and new indices are set ahead of
 * the screens' own transitions, which read them to choose a slide direction. Where input is
 * blocked, that comes before the transition starts, because a screen without animation finishes,
 * and unblocks, inside the same call. Server callbacks wait in a separate queue, which a pop-up
 * can hold and which ConsumeOneCallback works off in a loop.
 */
#include "ui/BackStackManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputBlocker.h"
#include "ui/MessageBoxScreen.h"

namespace fk {

namespace {

std::string Describe(const std::vector<std::string>& parameters) {
  std::string text = "[";
  for (std::size_t i = 0; i < parameters.size(); ++i) text += (i ? ", \"" : "\"") + parameters[i] + "\"";
  return text + "]";
}

// Takes entries off the top until one is still alive. Null means the stack is now empty, which
// ends the callers' while loops.
CustomCanvasSceneObject* PopBack(std::vector<engine::Ref<CustomCanvasSceneObject>>& stack) {
  while (!stack.empty()) {
    CustomCanvasSceneObject* top = stack.back().Get();
    stack.pop_back();
    if (top) return top;
  }
  return nullptr;
}

} // namespace

engine::Object& BackStackManager::CreateBlocker(engine::Scene& scene) {
  // The constant is a scene path; the object's name is the same text without the leading slash, so
  // Find(kBlockerPath) reaches this root object.
  engine::Object& blocker = scene.CreateObject(std::string(kBlockerPath).substr(1));
  blocker.AddComponent<engine::ui::Canvas>().sortingOrder = kBlockerSortingOrder;
  blocker.AddComponent<engine::ui::InputBlocker>();
  blocker.SetActive(false);
  return blocker;
}

void BackStackManager::Awake() {
  if (engine::Scene* scene = engine::Scene::CurrentOrNull())
    if (engine::Object* blocker = scene->Find(kBlockerPath)) uiBlocker = blocker;
}

// ---- the stack ----

void BackStackManager::Prune() {
  std::erase_if(menuStack, [](const engine::Ref<CustomCanvasSceneObject>& r) { return !r; });
}

CustomCanvasSceneObject* BackStackManager::PeekScene() const {
  for (auto it = menuStack.rbegin(); it != menuStack.rend(); ++it)
    if (auto* s = it->Get()) return s;
  return nullptr;
}

CustomCanvasSceneObject* BackStackManager::PeekScene_1() const {
  int seen = 0;
  for (auto it = menuStack.rbegin(); it != menuStack.rend(); ++it)
    if (auto* s = it->Get(); s && ++seen == 2) return s;
  return nullptr;
}

std::vector<CustomCanvasSceneObject*> BackStackManager::Screens() const {
  std::vector<CustomCanvasSceneObject*> screens;
  for (const auto& ref : menuStack)
    if (auto* s = ref.Get()) screens.push_back(s);
  return screens;
}

bool BackStackManager::ContainsScene(const CustomCanvasSceneObject* instance) const {
  // The null check matters: a dead entry's Get() is null too and would match a null instance.
  return instance && std::any_of(menuStack.begin(), menuStack.end(), [&](auto& r) { return r.Get() == instance; });
}

bool BackStackManager::HasModalOpen() const {
  CustomCanvasSceneObject* top = PeekScene();
  return top && std::any_of(top->arrModalScreens.begin(), top->arrModalScreens.end(), [](auto& r) { return bool(r); });
}

void BackStackManager::SetBlockUI(bool b) {
  if (!uiBlocker)
    if (engine::Scene* scene = engine::Scene::CurrentOrNull())
      if (engine::Object* blocker = scene->Find(kBlockerPath)) uiBlocker = blocker;
  if (engine::Object* blocker = uiBlocker.Get()) blocker->SetActive(b);
}

bool BackStackManager::IsUIBlocked() const {
  engine::Object* blocker = uiBlocker.Get();
  return blocker && blocker->ActiveSelf();
}

void BackStackManager::SortTwoScreens(CustomCanvasSceneObject* fromScreen, CustomCanvasSceneObject* toScreen) {
  if (!fromScreen || !toScreen) return;
  fromScreen->SetSortingOrder(0);
  toScreen->SetSortingOrder(1);
}

void BackStackManager::CloseModalsWithoutAnimation(CustomCanvasSceneObject& screen) {
  while (CustomCanvasSceneObject* modal = PopBack(screen.arrModalScreens)) modal->CloseWithoutAnimation();
}

void BackStackManager::LogStack(const char* operation, const std::vector<std::string>* parameters) const {
  std::string text = std::string("@@@ screens ") + operation + ":";
  for (const auto& ref : menuStack) {
    if (auto* s = ref.Get()) {
      text += " " + s->ScreenName();
      for (const auto& modal : s->arrModalScreens)
        if (auto* m = modal.Get()) text += "+" + m->ScreenName();
    }
  }
  if (parameters && !parameters->empty()) text += " " + Describe(*parameters);
  engine::Log::Info(text);
}

void BackStackManager::PushScene(CustomCanvasSceneObject* newScene, bool hidePrevious,
                                 const std::vector<std::string>& customInitParams) {
  if (!newScene) {
    engine::Log::Error("@@@ PushScene: the screen does not exist");
    return;
  }
  Prune();
  CustomCanvasSceneObject* oldScene = PeekScene();
  if (oldScene == newScene) return;
  // Set before any transition starts: sliding screens compare these with their own index to pick a
  // side.
  newSceneIndex = newScene->Index();
  if (oldScene) oldSceneIndex = oldScene->Index();
  // Must precede OnScreenInit: without an open animation that call lifts the blocker at once, and
  // blocking afterwards would leave input off.
  SetBlockUI(true);
  SortTwoScreens(oldScene, newScene);
  menuStack.emplace_back(newScene);
  LogStack("push", &customInitParams);
  newScene->OnScreenInit(customInitParams);
  // The modals are paused but stay on the old screen's list, so PopScene can bring them back with
  // it.
  if (oldScene && hidePrevious) {
    oldScene->OnScreenPause();
    for (auto it = oldScene->arrModalScreens.rbegin(); it != oldScene->arrModalScreens.rend(); ++it)
      if (auto* modal = it->Get()) modal->OnScreenPause();
  }
}

void BackStackManager::PopScene() {
  Prune();
  if (menuStack.empty()) return;
  // The last screen is not popped: the user is asked, and only answer 1 quits.
  if (menuStack.size() == 1) {
    auto& texts = LocalizationManager::Instance();
    MessageBoxScreen::ShowDialogYesNo(
        texts.GetValueForKey("EXIT_APP_TITLE", true), texts.GetValueForKey("EXIT_APP_TEXT", false),
        [](int answer) {
          if (answer == 1) engine::App::Get().Quit();
        },
        true, "-", "-");
    return;
  }
  CustomCanvasSceneObject* leaving = PopBack(menuStack);
  CustomCanvasSceneObject* returning = PeekScene();
  // Example for sliding screens: leaving has index 3, returning has 1. The leaving screen finds 1
  // below 3 and goes right; the returning one finds 3 not below 1 and comes in from the left.
  newSceneIndex = returning->Index();
  oldSceneIndex = leaving->Index();
  SetBlockUI(true);
  CloseModalsWithoutAnimation(*leaving);
  LogStack("pop");
  leaving->CloseWithAnimation();
  returning->ResumeWithAnimation();
  for (auto it = returning->arrModalScreens.rbegin(); it != returning->arrModalScreens.rend(); ++it)
    if (auto* modal = it->Get()) modal->ResumeWithAnimation();
  SortTwoScreens(leaving, returning);
}

void BackStackManager::ReplaceScene(CustomCanvasSceneObject* newScene, int replaceCount,
                                    const std::vector<std::string>& customInitParams) {
  if (!newScene) {
    engine::Log::Error("@@@ ReplaceScene: the screen does not exist");
    return;
  }
  Prune();
  if (!menuStack.empty() && PeekScene() == newScene) return;
  CustomCanvasSceneObject* replaced = nullptr;
  // With fewer screens than replaceCount, or a count below 1, nothing is removed and the new
  // screen is simply stacked on top.
  if (replaceCount >= 1 && menuStack.size() >= static_cast<std::size_t>(replaceCount)) {
    replaced = PopBack(menuStack);
    oldSceneIndex = replaced->Index();
    newSceneIndex = newScene->Index();
    for (int i = 1; i < replaceCount; ++i)
      if (CustomCanvasSceneObject* removed = PopBack(menuStack)) oldSceneIndex = removed->Index();
  }
  SetBlockUI(true);
  SortTwoScreens(replaced, newScene);
  // Removal may have uncovered newScene itself: replacing B by A over the stack A, B leaves A on
  // top, and it must not be listed twice.
  if (PeekScene() != newScene) menuStack.emplace_back(newScene);
  if (replaced) {
    CloseModalsWithoutAnimation(*replaced);
    replaced->CloseWithAnimation();
  }
  LogStack("replace", &customInitParams);
  newScene->OnScreenInit(customInitParams);
}

void BackStackManager::ReplaceAllScenes(CustomCanvasSceneObject* newScene,
                                        const std::vector<std::string>& customInitParams) {
  if (!newScene) {
    engine::Log::Error("@@@ ReplaceAllScenes: the screen does not exist");
    return;
  }
  Prune();
  bool first = true;
  // Top to bottom: the shown screen animates out, those beneath close at once. If newScene is
  // among them, it is closed too and then opened anew.
  while (CustomCanvasSceneObject* screen = PopBack(menuStack)) {
    oldSceneIndex = screen->Index();
    newSceneIndex = newScene->Index();
    CloseModalsWithoutAnimation(*screen);
    if (first)
      screen->CloseWithAnimation();
    else
      screen->CloseWithoutAnimation();
    first = false;
  }
  menuStack.clear();
  menuStack.emplace_back(newScene);
  LogStack("replace all", &customInitParams);
  newScene->OnScreenInit(customInitParams);
}

void BackStackManager::PushModal(CustomCanvasSceneObject* newScene, const std::vector<std::string>& customInitParams) {
  Prune();
  CustomCanvasSceneObject* top = PeekScene();
  if (!top || !newScene) return;
  // The sorting order below is built from the list size, so dead modals go first: the first modal
  // gets 21, the second 22, above the tab bar's 10 and below the blocker's 100.
  std::erase_if(top->arrModalScreens, [](auto& r) { return !r; });
  top->arrModalScreens.emplace_back(newScene);
  newScene->SetSortingOrder(20 + static_cast<int>(top->arrModalScreens.size()));
  LogStack("modal", &customInitParams);
  newScene->OnScreenInit(customInitParams);
}

void BackStackManager::PopModal(bool wasCallback) {
  Prune();
  CustomCanvasSceneObject* top = PeekScene();
  if (!top) return;
  std::erase_if(top->arrModalScreens, [](auto& r) { return !r; });
  if (!top->arrModalScreens.empty()) {
    // Blocked only when a modal really closes, since its close is what lifts the block again.
    SetBlockUI(true);
    CustomCanvasSceneObject* modal = PopBack(top->arrModalScreens);
    LogStack("close modal");
    modal->CloseWithAnimation();
  }
  top->ResumeWithoutAnimation();
  for (auto it = top->arrModalScreens.rbegin(); it != top->arrModalScreens.rend(); ++it)
    if (auto* modal = it->Get()) modal->ResumeWithoutAnimation();
  if (wasCallback) {
    // Cleared first: the entry taken next may open a pop-up that sets a new hold, which a later
    // clear would wipe out.
    _isInsideCallbackPopup = false;
    ConsumeOneCallback();
  }
}

void BackStackManager::PopAllModals() {
  Prune();
  CustomCanvasSceneObject* top = PeekScene();
  if (!top) return;
  // A dead entry left at the bottom would keep the list non-empty when the last live modal is
  // popped, and that one would then close without its animation.
  std::erase_if(top->arrModalScreens, [](auto& r) { return !r; });
  if (top->arrModalScreens.empty()) return;
  SetBlockUI(true);
  while (CustomCanvasSceneObject* modal = PopBack(top->arrModalScreens)) {
    if (top->arrModalScreens.empty())
      modal->CloseWithAnimation(); // the oldest
    else
      modal->CloseWithoutAnimation();
  }
  top->ResumeWithoutAnimation();
}

// ---- the back key ----

void BackStackManager::Update() {
  if (engine::Input::For(GetScene()).BackKeyDown()) HandleBackKey();
}

void BackStackManager::HandleBackKey() {
  // The message box answers the press itself; this press is then done.
  if (MessageBoxScreen* box = MessageBoxScreen::Instance(); box && box->HandleBackKey()) return;
  CustomCanvasSceneObject* top = PeekScene();
  if (top && top->HandlesBackKeyItself()) {
    top->HandleBackKey();
    return;
  }
  if (!top) return;
  if (HasModalOpen())
    PopModal(false);
  else
    PopScene();
}

// ---- the callback queue ----

void BackStackManager::AddCallbackList(const std::vector<Callback>* newCallbacksList) {
  if (!newCallbacksList) return;
  callbacksList.insert(callbacksList.end(), newCallbacksList->begin(), newCallbacksList->end());
  if (!_isInsideCallbackPopup) ConsumeOneCallback();
}

void BackStackManager::ConsumeOneCallback() {
  // A nested call from a running dispatch only raises the counter. Example: entry X asks for the
  // next while it runs, the counter goes from 0 to 1, X returns, and the loop takes that entry.
  ++takesAsked_;
  if (dispatching_) return; // taken by the loop below once the entry under way has returned
  dispatching_ = true;
  // Resets both fields on any way out, an exception included; a dispatching_ left true would stop
  // the queue for good.
  struct Done {
    bool& flag;
    int& asked;
    ~Done() {
      flag = false;
      asked = 0;
    }
  } done{dispatching_, takesAsked_};
  while (takesAsked_ > 0) {
    --takesAsked_;
    if (callbacksList.empty()) continue;
    // Moved out and removed before the dispatch, because the handler may add to callbacksList and
    // move its storage.
    Callback callback = std::move(callbacksList.back());
    callbacksList.pop_back();
    if (GameManager* root = GameManager::Instance()) root->CheckOneCallback(callback);
  }
}

int BackStackManager::SetAsInsideCallbackPopup() {
  _isInsideCallbackPopup = true;
  return ++holdNumber;
}

void BackStackManager::ReleaseCallbackHold(int hold) {
  Invoke("ReleaseCallbackHold", 0, [this, hold] {
    // Checked when the call runs, not when it is queued: if hold 4 closes and hold 5 is set
    // meanwhile, 4 no longer matches and the queue stays held.
    if (!_isInsideCallbackPopup || hold != holdNumber) return;
    _isInsideCallbackPopup = false;
    ConsumeOneCallback();
  });
}

} // namespace fk
