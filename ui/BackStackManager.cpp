#include "ui/BackStackManager.h"

#include "core/GameManager.h"
#include "engine/Log.h"

namespace fk {

namespace {
std::string Describe(const std::vector<std::string>& parameters) {
  std::string text = "[";
  for (std::size_t i = 0; i < parameters.size(); ++i) text += (i ? ", \"" : "\"") + parameters[i] + "\"";
  return text + "]";
}
} // namespace

void BackStackManager::PushScene(CustomCanvasSceneObject* screen, bool hidePrevious,
                                 const std::vector<std::string>& parameters) {
  if (!screen) {
    engine::Log::Error("@@@ PushScene: the screen does not exist");
    return;
  }
  if (auto* top = PeekScene(); top && hidePrevious) top->OnScreenPause();
  stack_.emplace_back(screen);
  engine::Log::Info("@@@ screen push " + screen->ScreenName() + " " + Describe(parameters));
  screen->OnScreenInit(parameters);
}

void BackStackManager::ReplaceAllScenes(CustomCanvasSceneObject* screen, const std::vector<std::string>& parameters) {
  if (!screen) {
    engine::Log::Error("@@@ ReplaceAllScenes: the screen does not exist");
    return;
  }
  for (auto& ref : stack_)
    if (auto* s = ref.Get(); s && s != screen) s->OnScreenClose();
  stack_.clear();
  stack_.emplace_back(screen);
  engine::Log::Info("@@@ screen replace all " + screen->ScreenName() + " " + Describe(parameters));
  screen->OnScreenInit(parameters);
}

CustomCanvasSceneObject* BackStackManager::PeekScene() const {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
    if (auto* s = it->Get()) return s;
  return nullptr;
}

void BackStackManager::AddCallbackList(const std::vector<Callback>* newCallbacksList) {
  if (!newCallbacksList) return;
  callbacksList.insert(callbacksList.end(), newCallbacksList->begin(), newCallbacksList->end());
  if (!_isInsideCallbackPopup) ConsumeOneCallback();
}

void BackStackManager::ConsumeOneCallback() {
  if (callbacksList.empty()) return;
  Callback callback = std::move(callbacksList.back());
  callbacksList.pop_back();
  if (GameManager* root = GameManager::Instance()) root->CheckOneCallback(callback);
}

} // namespace fk
