#pragma once

#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "story/AbsGameSceneWeather.h"

namespace engine::world {
class ParticleSystem;
}

namespace fk {

// The weather of one step as the layer keeps it: at most one is on.
struct GameSceneWeatherState {
  bool isWeatherRain = false;
  bool isWeatherSnow = false;
  bool isWeatherFire = false;

  void Reset() { *this = GameSceneWeatherState{}; }
  void CopyTo(GameSceneWeatherState& target) const { target = *this; }
};

// The stage's weather layer: snow, rain and fire, each a parent object of particle systems switched on and off as a
// whole. A weather that leaves goes at once and the next one comes a second later; one that stays is not touched, so
// its particles go on without a break.
class GameSceneWeather : public AbsGameSceneWeather {
public:
  std::vector<engine::Ref<engine::world::ParticleSystem>> snow;
  std::vector<engine::Ref<engine::world::ParticleSystem>> rain;
  engine::Ref<engine::world::ParticleSystem> fire;
  engine::Ref<engine::Object> snowParent, rainParent, fireParent;
  GameSceneWeatherState currState, prevState;
  // What the last Anim_ApplyNewSceneView returned.
  float lastTransitionSeconds = 0;

  // The layer under `parent`: "Snow" and "Rain" with two systems each, "Fire" with one, all off.
  static GameSceneWeather& Create(engine::Scene& scene, engine::Object* parent);

  void EnableDisable(bool v) override;
  // Both states empty; a weather still due from the chapter before does not come.
  void CustomInit() override;
  void StartAdding() override;
  void SetWeather(const GamePlayScreenState& state) override;
  // Fire, snow, then rain: each that was on and is off now goes at once (then 1 s); the ones that come on are
  // switched on after that second, or at once when nothing went.
  float Anim_ApplyNewSceneView() override;
  void Anim_OpenNewWeather();
  // Every weather off, and none still due.
  void CustomDone() override;
};

} // namespace fk
