/*
 * Turns progress into eased progress with one closed formula per curve; the float version runs the
 * double one and narrows its result at the end.
 */
#include "engine/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kBack = 1.70158;
constexpr double kPi = std::numbers::pi;

// Four parabolas that meet at height 1: at t = 1/d the first gives 7.5625 / 7.5625 = 1, and the
// second 7.5625 * (0.5/d)^2 + 0.75 = 1.
double OutBounce(double t) {
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

} // namespace

double EvaluateDouble(Ease ease, double t) {
  if (!(t > 0)) return 0; // NaN too
  // Needed for an exact end: OutElastic's own formula gives about 1.0005 at t = 1.
  if (t >= 1) return 1;
  switch (ease) {
  case Ease::Linear:
    return t;
  case Ease::InQuad:
    return t * t;
  case Ease::OutQuad:
    return 1 - (1 - t) * (1 - t);
  case Ease::InOutQuad:
    return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
  case Ease::InCubic:
    return t * t * t;
  case Ease::OutCubic:
    return 1 - std::pow(1 - t, 3);
  case Ease::InOutCubic:
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
  case Ease::InBack:
    return (kBack + 1) * t * t * t - kBack * t * t;
  case Ease::OutBack:
    return 1 + (kBack + 1) * std::pow(t - 1, 3) + kBack * std::pow(t - 1, 2);
  case Ease::InSine:
    return 1 - std::cos(t * kPi / 2);
  case Ease::OutSine:
    return std::sin(t * kPi / 2);
  case Ease::InOutSine:
    return -(std::cos(kPi * t) - 1) / 2;
  case Ease::OutElastic:
    return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * kPi / 3)) + 1;
  case Ease::OutBounce:
    return OutBounce(t);
  }
  // Reached just by a value outside the enumerators, which then eases like Linear.
  return t;
}

float Evaluate(Ease ease, float t) { return static_cast<float>(EvaluateDouble(ease, t)); }

} // namespace engine
