/*
 * Links a graphic to its object's rectangle for hits and to the groups above for opacity.
 */
#include "engine/ui/Graphic.h"

#include "engine/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Graphic::OnCreated() { RectTransform::Of(GetObject()); }

RectTransform* Graphic::GetRectTransform() const { return GetObject().GetComponent<RectTransform>(); }

// color.a is not clamped here: 0.5 under two groups of 0.5 gives 0.125.
float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::AlphaInHierarchy(GetObject()); }

bool Graphic::Contains(Vec2 screenPoint) const {
  RectTransform* rt = GetRectTransform();
  return rt && rt->ContainsScreenPoint(screenPoint);
}

} // namespace engine::ui
