#pragma once

#include <string>
#include <vector>

#include "core/records/BaseRootObject.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The navigation service: the stack of screens (top = shown, bottom = root),
// each screen's modal stack, canvas sorting orders, the transition input
// blocker, the back key and the queue of server callbacks.
class BackStackManager : public engine::PersistentSingleton<BackStackManager> {
public:
  // Scene path of the transition input blocker.
  static constexpr const char* kBlockerPath = "/UIBlockerForScreenTransitions-Canvas";
  static constexpr int kBlockerSortingOrder = 100;

  // The transition input blocker at kBlockerPath: above every screen, off until a transition runs.
  static engine::Object& CreateBlocker(engine::Scene& scene);

  void PushScene(CustomCanvasSceneObject* newScene, bool hidePrevious,
                 const std::vector<std::string>& customInitParams);
  void PopScene();
  void ReplaceScene(CustomCanvasSceneObject* newScene, int replaceCount,
                    const std::vector<std::string>& customInitParams);
  void ReplaceAllScenes(CustomCanvasSceneObject* newScene, const std::vector<std::string>& customInitParams);
  void PushModal(CustomCanvasSceneObject* newScene, const std::vector<std::string>& customInitParams);
  void PopModal(bool wasCallback);
  void PopAllModals();

  CustomCanvasSceneObject* PeekScene() const;
  // The screen under the top one, or null with fewer than two.
  CustomCanvasSceneObject* PeekScene_1() const;
  bool ContainsScene(const CustomCanvasSceneObject* instance) const;
  bool HasModalOpen() const;
  std::size_t Count() const { return Screens().size(); }
  // The live screens of the stack, bottom first.
  std::vector<CustomCanvasSceneObject*> Screens() const;

  void SetBlockUI(bool b);
  bool IsUIBlocked() const;
  void SortTwoScreens(CustomCanvasSceneObject* fromScreen, CustomCanvasSceneObject* toScreen);

  // The queue of server commands, last in first out; each goes to the
  // dispatcher (GameManager::CheckOneCallback) one at a time.
  void AddCallbackList(const std::vector<Callback>* newCallbacksList);
  void ConsumeOneCallback();
  void SetAsInsideCallbackPopup() { _isInsideCallbackPopup = true; }

  int oldSceneIndex = 0;
  int newSceneIndex = 0;
  std::vector<Callback> callbacksList;
  bool _isInsideCallbackPopup = false;

protected:
  void Awake() override;
  void Update() override;

private:
  // The stack, bottom first; dead entries are skipped.
  std::vector<engine::Ref<CustomCanvasSceneObject>> menuStack;
  engine::Ref<engine::Object> uiBlocker;
  void HandleBackKey();
  void Prune();
  void CloseModalsWithoutAnimation(CustomCanvasSceneObject& screen);
  void LogStack(const char* operation, const std::vector<std::string>* parameters = nullptr) const;
};

} // namespace fk
