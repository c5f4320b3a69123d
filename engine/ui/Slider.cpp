/*
 * Keeps a value within its range and shows it as a fill. SetValue clamps and stores, then ShowFill
 * turns the normalized value into the fill's right anchor.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/RefRemap.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::OnCreated() { RectTransform::Of(GetObject()); }

void Slider::RemapRefs(const RefRemap& remap) { fillRect = remap(fillRect); }

float Slider::Clamp(float value) const {
  // NaN fails every comparison and would pass through the min and max below.
  if (std::isnan(value)) return minValue;
  return std::min(std::max(value, minValue), std::max(minValue, maxValue));
}

void Slider::SetValue(float value) {
  value_ = Clamp(value);
  ShowFill();
}

float Slider::normalizedValue() const {
  if (!(maxValue > minValue)) return 0;
  return (value() - minValue) / (maxValue - minValue);
}

void Slider::ShowFill() {
  RectTransform* fill = fillRect.Get();
  if (!fill) return;
  // For a range of 10..30, a value of 15 puts the right anchor at 0.25, a quarter of the parent's
  // width.
  fill->anchorMin.x = 0;
  fill->anchorMax.x = normalizedValue();
}

} // namespace engine::ui
