// How long the stage's effect lists take.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "story/CameraEffectTiming.h"

namespace fk {
namespace {

using GameContent::CameraEffect;
using GameContent::CameraEffectParams;

// Builds one stage effect. The params record stays absent unless a speed or a duration is given,
// so Effect("wait") tests an effect with no params at all, while Effect("move", "slow") carries
// params with the speed set and its duration left at the default.
CameraEffect Effect(const char* action, const char* speed = nullptr, const char* seconds = nullptr) {
  CameraEffect effect;
  effect.action = action;
  if (speed || seconds) {
    effect.params.emplace();
    if (speed) effect.params->speed = speed;
    if (seconds) effect.params->seconds = seconds;
  }
  return effect;
}

TEST(CameraEffectTiming, SpeedWordsAndUnitNumbers) {
  EXPECT_EQ(CameraEffectTiming::GetAnimSpeedParam(std::nullopt), 1);
  const struct {
    const char* speed;
    float seconds;
  } speeds[] = {{"slow", 2}, {"fast", 0.5f}, {"normal", 1}, {"", 1}, {"Slow", 1}};
  // Words match by exact case, and whatever is not recognised counts as one second: "Slow" and ""
  // both give 1.
  for (const auto& c : speeds) {
    CameraEffectParams params;
    params.speed = c.speed;
    EXPECT_EQ(CameraEffectTiming::GetAnimSpeedParam(params), c.seconds) << c.speed;
  }
  const struct {
    const char* text;
    std::optional<int> value;
  } numbers[] = {{"3s", 3},           {"150%", 150},      {"100%", 100},         {"1.5s", std::nullopt},
                 {"s", std::nullopt}, {"", std::nullopt}, {"x3s", std::nullopt}, {"12", 1}};
  // The last character is taken as the unit whatever it is, and the rest must be a whole number:
  // "12" loses its 2 and reads 1, while "1.5s" leaves "1.5", which does not read.
  for (const auto& c : numbers) EXPECT_EQ(CameraEffectTiming::ReadUnitNumber(c.text), c.value) << c.text;
}

TEST(CameraEffectTiming, AListTakesItsWaitsAndTheSpeedsOfEverythingElse) {
  using List = std::vector<CameraEffect>;
  const struct {
    const char* name;
    List list;
    float seconds;
  } cases[] = {
      {"a slow pan, a 2 s wait, a fast zoom",
       {Effect("move", "slow"), Effect("wait", nullptr, "2s"), Effect("zoom", "fast")},
       4.5f},
      {"a wait of 1.5s does not read: its speed", {Effect("wait", nullptr, "1.5s")}, 1},
      {"a wait without params: its speed", {Effect("wait")}, 1},
      {"an action of no Part still takes its speed", {Effect("spin", "fast")}, 0.5f},
      {"appear and disappear", {Effect("appear"), Effect("disappear", "slow")}, 3},
      {"empty", {}, 0},
  };
  // In the first case the slow pan gives 2, the wait 2 and the fast zoom 0.5, together 4.5.
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(CameraEffectTiming::Calc_CameraAnimEffectsTime(std::make_shared<const List>(c.list)), c.seconds)
        << c.name;
  }
  EXPECT_EQ(CameraEffectTiming::Calc_CameraAnimEffectsTime(nullptr), 0);
}

} // namespace
} // namespace fk
