#pragma once

#include <vector>

#include "callbacks/CallbackScreen.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace test {

// Closes, as a player's button would, every callback pop-up open on the main canvas (the sample sign-in's welcome
// message among them), so a test of something else starts on the bare screen.
inline void CloseCallbackPopups(engine::Scene& scene) {
  engine::Object* canvas = scene.Find("/Canvas");
  for (int round = 0; canvas && round < 10; ++round) {
    std::vector<fk::CallbackScreen*> open;
    for (std::size_t i = 0; i < canvas->ChildCount(); ++i)
      if (auto* popup = canvas->Child(i)->GetComponent<fk::CallbackScreen>(); popup && popup->Pushed())
        open.push_back(popup);
    if (open.empty()) return;
    open.back()->CloseAsCallback();
    scene.RunFor(0.5);
  }
}

} // namespace test
