#pragma once

#include "engine/Component.h"
#include "story/GamePlayScreenState.h"

namespace fk {

// The stage's weather layer as the play screens drive it, step by step beside the stage: they wait for the longer of
// the two transitions before showing the step's bubbles.
class AbsGameSceneWeather : public engine::Component {
public:
  // Shows or hides the weather's own object (shown at chapter start).
  virtual void EnableDisable(bool v) = 0;
  // Chapter start: no weather before or now.
  virtual void CustomInit() = 0;
  // Start of every step: what is shown becomes the previous weather, the step's own starts empty.
  virtual void StartAdding() = 0;
  // The step's weather flags.
  virtual void SetWeather(const GamePlayScreenState& state) = 0;
  // Plays the change from the previous weather to the step's; returns at once the seconds it takes.
  virtual float Anim_ApplyNewSceneView() = 0;
  // Chapter end: every weather off.
  virtual void CustomDone() = 0;
};

} // namespace fk
