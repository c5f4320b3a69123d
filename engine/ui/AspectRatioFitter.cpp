/*
 * Resizes the object's rectangle to the stored ratio, through sizeDelta alone or, against the
 * parent, with centred anchors too; SetAspectRatio applies at once, while a change of aspectMode
 * waits for Apply.
 */
#include "engine/ui/AspectRatioFitter.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void AspectRatioFitter::SetAspectRatio(float ratio) {
  if (!(ratio > 0) || !std::isfinite(ratio)) return;
  aspectRatio_ = ratio;
  Apply();
}

void AspectRatioFitter::Apply() {
  RectTransform& rect = RectTransform::Of(GetObject());
  switch (aspectMode) {
  case AspectMode::None:
    return;
  case AspectMode::WidthControlsHeight: {
    float height = rect.Width() / aspectRatio_;
    // Adds the difference instead of assigning the height, because with stretched anchors
    // sizeDelta is not the size itself.
    rect.sizeDelta.y += height - rect.Height();
    return;
  }
  case AspectMode::HeightControlsWidth: {
    float width = rect.Height() * aspectRatio_;
    rect.sizeDelta.x += width - rect.Width();
    return;
  }
  case AspectMode::FitInParent:
  case AspectMode::EnvelopeParent: {
    RectTransform* parent = rect.ParentRectTransform();
    if (!parent && !rect.IsRootCanvas()) return;
    const float pw = parent ? parent->Width() : rect.Width();
    const float ph = parent ? parent->Height() : rect.Height();
    if (pw <= 0 || ph <= 0) return;
    const bool fit = aspectMode == AspectMode::FitInParent;
    // For a 200 by 100 parent and ratio 1, 2 > 1 holds: fitting follows the height, giving 100 by
    // 100, and enveloping the width, giving 200 by 200.
    const bool widthBound = (pw / ph > aspectRatio_) != fit; // the parent's width decides
    const float width = widthBound ? pw : ph * aspectRatio_;
    const float height = widthBound ? pw / aspectRatio_ : ph;
    rect.anchorMin = {0.5f, 0.5f};
    rect.anchorMax = {0.5f, 0.5f};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {width, height};
    return;
  }
  }
}

} // namespace engine::ui
