#include "onboarding/SplashCanvas.h"

#include "engine/Log.h"

namespace fk {

void SplashCanvas::OnScreenInit(const std::vector<std::string>& parameters) {
  CustomCanvasSceneObject::OnScreenInit(parameters);
  engine::Log::Info("@@@ splash shown");
}

} // namespace fk
