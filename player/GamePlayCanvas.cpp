#include "player/GamePlayCanvas.h"

namespace fk {

void GamePlayCanvas::OnCreated() { SceneSingleton::OnCreated(); }

void GamePlayCanvas::OnScreenInit(const std::vector<std::string>& parameters) {
  CustomCanvasSceneObject::OnScreenInit(parameters);
}

void GamePlayCanvas::OnScreenPause() { CustomCanvasSceneObject::OnScreenPause(); }

void GamePlayCanvas::OnScreenResume() { CustomCanvasSceneObject::OnScreenResume(); }

void GamePlayCanvas::OnScreenClose() { CustomCanvasSceneObject::OnScreenClose(); }

void GamePlayCanvas::SetTopBarNpcNameAndThumb(const std::string&, const std::string&) {}

} // namespace fk
