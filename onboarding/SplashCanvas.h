#pragma once

#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The boot screen: the application root pushes it at its first frame. Showing
// it builds the configuration table, signs in and loads the texts; the rest of
// the boot (services, update check, consent, home page) comes with the
// onboarding screens.
class SplashCanvas : public Screen<SplashCanvas> {
public:
  void OnScreenInit(const std::vector<std::string>& parameters) override;

  // Posts "auth/join" without authorisation and applies the start-up payload.
  void AuthUser();
};

} // namespace fk
