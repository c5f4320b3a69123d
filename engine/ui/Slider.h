#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {

class RectTransform;

// A value between minValue and maxValue, shown by a fill rectangle that spans
// that part of its parent's width (a progress bar). It takes no input.
class Slider : public Component {
public:
  float minValue = 0, maxValue = 1; // a maxValue below minValue counts as minValue
  // Its anchors span 0 to the normalised value on x: with a sizeDelta.x of 0 it covers that part exactly.
  Ref<RectTransform> fillRect;

  // The value as set, clamped to the current range.
  float value() const { return Clamp(value_); }
  // Clamped to [minValue, maxValue]; NaN counts as minValue.
  void SetValue(float value);
  // 0 at minValue, 1 at maxValue; 0 for an empty range.
  float normalizedValue() const;

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
  void RemapRefs(const RefRemap& remap) override;
  void OnCreated() override;
  // The fill may be assigned after the value.
  void Start() override { ShowFill(); }

private:
  float Clamp(float value) const;
  void ShowFill();

  float value_ = 0;
};

} // namespace engine::ui
