#pragma once

#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The settings screen, pushed by the play menus.
class SettingScreen : public Screen<SettingScreen> {
public:
  static bool IsAutoPlayEnabled();
  static int AutoPlaySpeed();
  // The tap hint is never shown: the stored switch is not read.
  static bool IsTapToContinueEnabled() { return false; }
};

} // namespace fk
