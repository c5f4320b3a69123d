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
  // dispatcher (GameManager::CheckOneCallback) one at a time. An entry asked
  // for while one is being dispatched is taken once that one has returned, so
  // a run of entries that each take the next is a loop, never a recursion.
  void AddCallbackList(const std::vector<Callback>* newCallbacksList);
  void ConsumeOneCallback();
  // Holds the queue; the number names this hold for ReleaseCallbackHold.
  int SetAsInsideCallbackPopup();
  // What a holding pop-up does when it closes other than as a callback (the
  // back key, a replaced stack, its object destroyed): in the next frame, when
  // its hold is still the one in place, the hold is released and one entry
  // taken. A hold already released (or replaced by a later one) stays as it is.
  void ReleaseCallbackHold(int hold);

  int oldSceneIndex = 0;
  int newSceneIndex = 0;
  std::vector<Callback> callbacksList;
  bool _isInsideCallbackPopup = false;
  int holdNumber = 0; // the latest hold set

protected:
  void Awake() override;
  void Update() override;

private:
  // The stack, bottom first; dead entries are skipped.
  std::vector<engine::Ref<CustomCanvasSceneObject>> menuStack;
  engine::Ref<engine::Object> uiBlocker;
  bool dispatching_ = false; // an entry is being dispatched
  int takesAsked_ = 0;       // entries asked for meanwhile
  void HandleBackKey();
  void Prune();
  void CloseModalsWithoutAnimation(CustomCanvasSceneObject& screen);
  void LogStack(const char* operation, const std::vector<std::string>* parameters = nullptr) const;
};

} // namespace fk
