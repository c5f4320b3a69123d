#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The navigation service: the stack of screens. This first form holds the
// stack and shows the top screen; transitions, modals, the back key and the
// callback queue come with the screen framework.
class BackStackManager : public engine::PersistentSingleton<BackStackManager> {
public:
  void PushScene(CustomCanvasSceneObject* screen, bool hidePrevious, const std::vector<std::string>& parameters);
  void ReplaceAllScenes(CustomCanvasSceneObject* screen, const std::vector<std::string>& parameters);
  CustomCanvasSceneObject* PeekScene() const;
  std::size_t Count() const { return stack_.size(); }

private:
  std::vector<engine::Ref<CustomCanvasSceneObject>> stack_;
};

} // namespace fk
