#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {
class Object;
}

namespace engine::ui {

// Sizes the UI of a root canvas for the screen it covers: everything under the
// canvas is laid out in reference units (the canvas's rectangle is the screen
// divided by the scale factor) and drawn and hit in screen pixels. The factor
// blends the width's and the height's ratios to the reference resolution on a
// log scale: 2^((1 - m) * log2(w / refW) + m * log2(h / refH)) with m =
// matchWidthOrHeight (0: match the width, 1: the height). On a canvas that is
// not a root, or disabled, it does nothing.
class CanvasScaler : public Component {
public:
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0; // clamped to 0..1

  // Screen pixels per reference unit on a screen of width x height pixels; 1
  // for a screen or reference without area.
  float ScaleFactorFor(float width, float height) const;

  // The factor for a root canvas's object on a screen of that size: its
  // enabled scaler's, else 1.
  static float FactorOf(const Object& canvas, Vec2 screen);

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
  void OnCreated() override;
};

} // namespace engine::ui
