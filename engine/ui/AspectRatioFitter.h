#pragma once

#include "engine/Component.h"

namespace engine::ui {

// Keeps its object's rectangle at an aspect ratio (width / height).
class AspectRatioFitter : public Component {
public:
  enum class AspectMode {
    None,                // the ratio is kept but not applied
    WidthControlsHeight, // height = width / ratio
    HeightControlsWidth, // width = height * ratio
    FitInParent,         // the largest rectangle of the ratio inside the parent, centred
    EnvelopeParent,      // the smallest rectangle of the ratio covering the parent, centred
  };

  AspectMode aspectMode = AspectMode::None;

  float AspectRatio() const { return aspectRatio_; }
  // A ratio that is not a positive finite number is ignored.
  void SetAspectRatio(float ratio);
  // Sizes the rectangle for the mode (layout is computed on demand).
  void Apply();

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

private:
  float aspectRatio_ = 1;
};

} // namespace engine::ui
