#pragma once

#include "FuzzEnv.h"
#include "engine/Scene.h"
#include "support/StoryScene.h"

namespace fuzz {

// The environment with the screens the request pipeline and the story engine work with (the root, the pipeline, the
// shared dialog, the callback queue), in frames of half a second.
struct StoryEnv {
  Env env;
  test::StoryScreensDouble screens;
  engine::Scene scene;
  test::StoryScene composed{scene};

  StoryEnv() { Env::Coarse(scene); }

  // The next input starts from the same screens: no dialog open, no command waiting, nothing recorded.
  void Reset() {
    if (fk::MessageBoxScreen::Instance() && fk::MessageBoxScreen::Instance()->PopupState())
      fk::MessageBoxScreen::Instance()->NoClickEvent();
    fk::BackStackManager::Instance().callbacksList.clear();
    screens.Take();
  }
};

} // namespace fuzz
