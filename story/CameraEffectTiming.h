#pragma once

#include <optional>
#include <string_view>

#include "story/GamePlayScreenState.h"

namespace fk {

// How long the stage's effect lists take: a plan's camera effects and a line's actor effects are timed by the same
// rules, which the stage adds to its transition.
namespace CameraEffectTiming {

// The speed word of an effect in seconds: "slow" 2, "fast" 0.5, anything else (or no params) 1.
float GetAnimSpeedParam(const std::optional<GameContent::CameraEffectParams>& params);
// "3s" → 3 and "150%" → 150: the last character dropped, the rest a whole decimal number; none when it does not read.
std::optional<int> ReadUnitNumber(std::string_view text);
// The length of a list: 0 for none; each "wait" with a readable `seconds` adds them, every other entry its speed.
float Calc_CameraAnimEffectsTime(const GamePlayScreenState::ContentList<GameContent::CameraEffect>& list);

} // namespace CameraEffectTiming

} // namespace fk
