#pragma once

namespace engine {

// Robert Penner's easing curves. Each maps progress t in [0, 1] to eased
// progress, 0 at t = 0 and 1 at t = 1 (Back and Elastic overshoot between).
enum class Ease {
  Linear,
  InQuad,
  OutQuad, // the default of tweens
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InSine,
  OutSine,
  InOutSine,
  OutElastic,
  OutBounce,
};

// t is clamped to [0, 1]; the ends are exact.
float Evaluate(Ease ease, float t);
// The same curves in double precision: a sequence maps its clock through its
// ease, and float rounding there could move a child's start by a frame.
double EvaluateDouble(Ease ease, double t);

} // namespace engine
