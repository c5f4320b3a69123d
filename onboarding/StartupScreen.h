#pragma once

#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The first-run questionnaire. While it is on top it takes the back key.
class StartupScreen : public Screen<StartupScreen> {
public:
  bool HandlesBackKeyItself() const override { return true; }
  // Goes back a page from the zodiac or gender page; the questionnaire has no
  // pages yet, so there is nothing to go back from.
  void HandleBackKey() override {}
};

} // namespace fk
