/*
 * Turns a stage's snow, rain and fire on and off by comparing the current step's weather with that
 * of the step before. A step runs through StartAdding, SetWeather and Anim_ApplyNewSceneView in
 * that order; the last one closes what has left, then opens what is new, either directly or
 * through a delayed call. The particle systems themselves are never switched here, just the parent
 * object of each kind.
 */
#include "story/GameSceneWeather.h"

#include <string>

#include "engine/world/ParticleSystem.h"

namespace fk {

namespace {

constexpr const char* kOpenNewWeather = "Anim_OpenNewWeather";
constexpr double kWeatherChangeSeconds = 1;

// Does nothing when the reference holds no object, so callers need no check of their own.
void SetActive(const engine::Ref<engine::Object>& object, bool active) {
  if (engine::Object* o = object.Get()) o->SetActive(active);
}

engine::Object* ParentOf(const engine::Ref<engine::world::ParticleSystem>& system) {
  return system ? system->GetObject().Parent() : nullptr;
}

} // namespace

GameSceneWeather& GameSceneWeather::Create(engine::Scene& scene, engine::Object* parent) {
  engine::Object& root = scene.CreateObject("GameSceneWeather", parent);
  auto& weather = root.AddComponent<GameSceneWeather>();
  // Puts a group object under the root and numbers its systems from 1: systems("Snow", 2) makes
  // Snow1 and Snow2 under Snow.
  const auto systems = [&](const char* name, int count) {
    engine::Object& group = scene.CreateObject(name, &root);
    std::vector<engine::Ref<engine::world::ParticleSystem>> made;
    for (int i = 1; i <= count; ++i)
      made.emplace_back(
          &scene.CreateObject(name + std::to_string(i), &group).AddComponent<engine::world::ParticleSystem>());
    return made;
  };
  weather.snow = systems("Snow", 2);
  weather.rain = systems("Rain", 2);
  weather.fire = systems("Fire", 1).front();
  // The parents of the first systems are what switch each weather.
  weather.snowParent = ParentOf(weather.snow.front());
  weather.rainParent = ParentOf(weather.rain.front());
  weather.fireParent = ParentOf(weather.fire);
  // The objects start off to agree with the empty states, since a weather is opened just on a
  // change from off to on.
  for (const auto* p : {&weather.snowParent, &weather.rainParent, &weather.fireParent}) SetActive(*p, false);
  return weather;
}

void GameSceneWeather::EnableDisable(bool v) { GetObject().SetActive(v); }

void GameSceneWeather::CustomInit() {
  CancelInvoke(kOpenNewWeather);
  currState.Reset();
  prevState.Reset();
}

void GameSceneWeather::StartAdding() {
  // Copy before the reset: the other way round prevState would be empty, and a weather that leaves
  // would never be closed.
  currState.CopyTo(prevState);
  currState.Reset();
}

void GameSceneWeather::SetWeather(const GamePlayScreenState& state) {
  currState.isWeatherRain = state.weather.isWeatherRain;
  currState.isWeatherSnow = state.weather.isWeatherSnow;
  currState.isWeatherFire = state.weather.isWeatherFire;
}

float GameSceneWeather::Anim_ApplyNewSceneView() {
  float t = 0;
  // From snow to rain, snow goes off, t becomes 1 and rain waits for the delayed call. From snow
  // to snow this returns early and t stays 0.
  const auto close = [&](bool before, bool now, const engine::Ref<engine::Object>& parent) {
    if (!before || now) return;
    SetActive(parent, false);
    t = static_cast<float>(kWeatherChangeSeconds);
  };
  close(prevState.isWeatherFire, currState.isWeatherFire, fireParent);
  close(prevState.isWeatherSnow, currState.isWeatherSnow, snowParent);
  close(prevState.isWeatherRain, currState.isWeatherRain, rainParent);
  if (t > 0)
    Invoke(kOpenNewWeather, t, [this] { Anim_OpenNewWeather(); });
  else
    Anim_OpenNewWeather();
  lastTransitionSeconds = t;
  return t;
}

// Compares both states as they stand when it runs; a weather on in both is left alone.
void GameSceneWeather::Anim_OpenNewWeather() {
  const auto open = [](bool before, bool now, const engine::Ref<engine::Object>& parent) {
    if (now && !before) SetActive(parent, true);
  };
  open(prevState.isWeatherFire, currState.isWeatherFire, fireParent);
  open(prevState.isWeatherSnow, currState.isWeatherSnow, snowParent);
  open(prevState.isWeatherRain, currState.isWeatherRain, rainParent);
}

void GameSceneWeather::CustomDone() {
  CancelInvoke(kOpenNewWeather);
  // The states keep their values here; CustomInit is what clears them.
  for (const auto* p : {&snowParent, &rainParent, &fireParent}) SetActive(*p, false);
}

} // namespace fk
