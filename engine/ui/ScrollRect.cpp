#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/RefRemap.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

float Top(const engine::Rect& r) { return r.y + r.height; }

// Screen pixels per unit of the content's anchoredPosition: the scale of everything above it.
float ParentScale(const RectTransform& content) {
  const RectTransform* parent = content.ParentRectTransform();
  if (!parent) return 1;
  const float height = parent->Height();
  const float shown = parent->WorldRect().height;
  return height > 0 && shown > 0 ? shown / height : 1;
}

} // namespace

void ScrollRect::OnCreated() { RectTransform::Of(GetObject()); }

void ScrollRect::RemapRefs(const RefRemap& remap) {
  content = remap(content);
  viewport = remap(viewport);
}

RectTransform& ScrollRect::Viewport() const {
  if (RectTransform* own = viewport.Get()) return *own;
  return RectTransform::Of(GetObject());
}

float ScrollRect::verticalNormalizedPosition() const {
  const RectTransform* scrolled = content.Get();
  if (!scrolled) return 1;
  const engine::Rect shown = Viewport().WorldRect(), whole = scrolled->WorldRect();
  const float hidden = whole.height - shown.height;
  if (hidden <= 0) return 1;
  // How far the content's top stands above the viewport's top.
  const float above = Top(whole) - Top(shown);
  return std::clamp(1 - above / hidden, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  RectTransform* scrolled = content.Get();
  if (!scrolled || !Enabled()) return;
  value = std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
  const engine::Rect shown = Viewport().WorldRect(), whole = scrolled->WorldRect();
  const float hidden = std::max(0.0f, whole.height - shown.height);
  const float above = Top(whole) - Top(shown);
  const float wanted = (1 - value) * hidden;
  scrolled->anchoredPosition.y += (wanted - above) / ParentScale(*scrolled);
}

} // namespace engine::ui
