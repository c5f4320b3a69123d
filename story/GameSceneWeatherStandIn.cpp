/*
 * Logs the calls made to a weather layer as text and answers with a preset duration instead of
 * playing anything. StartAdding shifts the current weather to the previous one before SetWeather
 * fills it again, and EnableDisable also switches the object.
 */
#include "story/GameSceneWeatherStandIn.h"

#include <charconv>

#include "engine/Object.h"

namespace fk {

std::string StandInSecondsLine(const char* name, float seconds) {
  char text[32];
  // to_chars adds no terminating zero, so the returned end pointer bounds the text.
  const auto end = std::to_chars(text, text + sizeof text, seconds).ptr;
  return std::string(name) + "=" + std::string(text, end);
}

void GameSceneWeatherStandIn::EnableDisable(bool v) {
  calls.push_back(v ? "EnableDisable(true)" : "EnableDisable(false)");
  GetObject().SetActive(v);
}

void GameSceneWeatherStandIn::CustomInit() {
  calls.push_back("CustomInit");
  current_.Clear();
  previous_.Clear();
}

void GameSceneWeatherStandIn::StartAdding() {
  calls.push_back("StartAdding");
  previous_ = current_;
  current_.Clear();
}

void GameSceneWeatherStandIn::SetWeather(const GamePlayScreenState& state) {
  current_ = state.weather;
  std::string names;
  // Joins the names in the fixed order fire, snow, rain: fire and rain together give "fire,rain".
  const auto add = [&names](bool on, const char* name) {
    if (!on) return;
    if (!names.empty()) names += ",";
    names += name;
  };
  add(current_.isWeatherFire, "fire");
  add(current_.isWeatherSnow, "snow");
  add(current_.isWeatherRain, "rain");
  calls.push_back("SetWeather(" + (names.empty() ? std::string("none") : names) + ")");
}

float GameSceneWeatherStandIn::Anim_ApplyNewSceneView() {
  calls.push_back(StandInSecondsLine("Anim_ApplyNewSceneView", applySeconds));
  return applySeconds;
}

void GameSceneWeatherStandIn::CustomDone() { calls.push_back("CustomDone"); }

} // namespace fk
