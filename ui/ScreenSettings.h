#pragma once

#include <string_view>

namespace fk {

enum class AnimationStyle : int;

// When a screen class plays its show and hide tweens.
enum class ScreenAnimation { Never, Config, Always };

// The per-class settings of the screens; a class not in the table keeps the base values.
struct ScreenSettings {
  AnimationStyle style;
  int index = 0;
  bool hasBottomBar = false;
  bool dontAffectBars = false;
  ScreenAnimation animation = ScreenAnimation::Never;

  static const ScreenSettings& For(std::string_view screenClass);
};

} // namespace fk
