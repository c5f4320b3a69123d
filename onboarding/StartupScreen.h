#pragma once

#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The first-run questionnaire. The navigation service hands it the back key
// while it is on top.
class StartupScreen : public Screen<StartupScreen> {
public:
  // Goes back a page from the zodiac or gender page; the questionnaire has no
  // pages yet, so there is nothing to go back from.
  void HandleBackKey() {}
};

} // namespace fk
