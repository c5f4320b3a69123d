#pragma once

#include <string>
#include <vector>

#include "core/records/BaseRootObject.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The navigation service: the stack of screens. This first form holds the
// stack, shows the top screen and holds the callback queue; transitions,
// modals and the back key come with the screen framework.
class BackStackManager : public engine::PersistentSingleton<BackStackManager> {
public:
  void PushScene(CustomCanvasSceneObject* screen, bool hidePrevious, const std::vector<std::string>& parameters);
  void ReplaceAllScenes(CustomCanvasSceneObject* screen, const std::vector<std::string>& parameters);
  CustomCanvasSceneObject* PeekScene() const;
  std::size_t Count() const { return stack_.size(); }

  // The queue of server commands, last in first out; each goes to the
  // dispatcher (GameManager::CheckOneCallback) one at a time.
  void AddCallbackList(const std::vector<Callback>* newCallbacksList);
  void ConsumeOneCallback();
  void SetAsInsideCallbackPopup() { _isInsideCallbackPopup = true; }

  std::vector<Callback> callbacksList;
  bool _isInsideCallbackPopup = false;

private:
  std::vector<engine::Ref<CustomCanvasSceneObject>> stack_;
};

} // namespace fk
