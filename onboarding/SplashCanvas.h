#pragma once

#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The boot screen: the application root pushes it at its first frame. The boot
// sequence itself (services, sign-in, texts, update check, consent, home page)
// comes with the onboarding screens; until then showing it only logs.
class SplashCanvas : public Screen<SplashCanvas> {
public:
  void OnScreenInit(const std::vector<std::string>& parameters) override;
};

} // namespace fk
