/*
 * Adds up effect lengths in seconds, one after another: a wait of "3s" followed by a "fast" effect
 * gives 3 + 0.5 = 3.5.
 */
#include "story/CameraEffectTiming.h"

#include "story/ReadStoryInt.h"

namespace fk::CameraEffectTiming {

float GetAnimSpeedParam(const std::optional<GameContent::CameraEffectParams>& params) {
  if (!params) return 1;
  if (params->speed == "slow") return 2;
  if (params->speed == "fast") return 0.5f;
  return 1;
}

std::optional<int> ReadUnitNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // The unit is dropped unseen, so a bare "12" reads as 1.
  text.remove_suffix(1);
  return ReadStoryInt(text);
}

float Calc_CameraAnimEffectsTime(const GamePlayScreenState::ContentList<GameContent::CameraEffect>& list) {
  if (!list) return 0;
  float total = 0;
  for (const GameContent::CameraEffect& effect : *list) {
    if (effect.action == "wait" && effect.params)
      if (const std::optional<int> seconds = ReadUnitNumber(effect.params->seconds)) {
        total += static_cast<float>(*seconds);
        continue;
      }
    // A wait whose seconds cannot be read also lands here and is timed by its speed word.
    total += GetAnimSpeedParam(effect.params);
  }
  return total;
}

} // namespace fk::CameraEffectTiming
