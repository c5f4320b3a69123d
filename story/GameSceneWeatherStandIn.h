#pragma once

#include <string>
#include <vector>

#include "story/AbsGameSceneWeather.h"
#include "story/GamePlayScreenState.h"

namespace fk {

// A stand-in's line for a call that returns seconds: "Name=0.5", the seconds written shortest.
std::string StandInSecondsLine(const char* name, float seconds);

// A recording double of the weather layer: it records every call as one line, keeps the step's weather and the
// one before, and returns the seconds it is configured with. GameSceneViewStandIn::Create makes it beside the stage.
class GameSceneWeatherStandIn : public AbsGameSceneWeather {
public:
  // "StartAdding", "SetWeather(snow)", "Anim_ApplyNewSceneView=1", ...
  std::vector<std::string> calls;
  // What Anim_ApplyNewSceneView returns.
  float applySeconds = 0;

  const GamePlayScreenState::Weather& Current() const { return current_; }
  const GamePlayScreenState::Weather& Previous() const { return previous_; }

  void EnableDisable(bool v) override;
  void CustomInit() override;
  void StartAdding() override;
  void SetWeather(const GamePlayScreenState& state) override;
  float Anim_ApplyNewSceneView() override;
  void CustomDone() override;

private:
  GamePlayScreenState::Weather current_;
  GamePlayScreenState::Weather previous_;
};

} // namespace fk
