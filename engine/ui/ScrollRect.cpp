#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/RefRemap.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

float Top(const engine::Rect& r) { return r.y + r.height; }
float Right(const engine::Rect& r) { return r.x + r.width; }

// Screen pixels per unit of the content's anchoredPosition, on each axis: the scale of everything above it.
Vec2 ParentScale(const RectTransform& content) {
  const RectTransform* parent = content.ParentRectTransform();
  if (!parent) return {1, 1};
  const float width = parent->Width(), height = parent->Height();
  const engine::Rect shown = parent->WorldRect();
  return {width > 0 && shown.width > 0 ? shown.width / width : 1,
          height > 0 && shown.height > 0 ? shown.height / height : 1};
}

// How far the content must move (screen pixels) on one axis to cover the
// viewport: from `low`..`high` over `viewLow`..`viewHigh`. Content no larger
// than the viewport is not moved by clamping.
float CoverShift(float low, float high, float viewLow, float viewHigh) {
  if (high - low <= viewHigh - viewLow) return 0;
  if (low > viewLow) return viewLow - low;
  if (high < viewHigh) return viewHigh - high;
  return 0;
}

} // namespace

void ScrollRect::OnCreated() { RectTransform::Of(GetObject()); }

std::unique_ptr<Component> ScrollRect::Clone() const {
  auto copy = CloneAs(*this);
  if (copy) copy->dragging_ = false;
  return copy;
}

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
  scrolled->anchoredPosition.y += (wanted - above) / ParentScale(*scrolled).y;
}

float ScrollRect::horizontalNormalizedPosition() const {
  const RectTransform* scrolled = content.Get();
  if (!scrolled) return 0;
  const engine::Rect shown = Viewport().WorldRect(), whole = scrolled->WorldRect();
  const float hidden = whole.width - shown.width;
  if (hidden <= 0) return 0;
  // How far the content's left stands left of the viewport's left.
  const float before = shown.x - whole.x;
  return std::clamp(before / hidden, 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  RectTransform* scrolled = content.Get();
  if (!scrolled || !Enabled()) return;
  value = std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
  const engine::Rect shown = Viewport().WorldRect(), whole = scrolled->WorldRect();
  const float hidden = std::max(0.0f, whole.width - shown.width);
  const float before = shown.x - whole.x;
  const float wanted = value * hidden;
  scrolled->anchoredPosition.x -= (wanted - before) / ParentScale(*scrolled).x;
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  RectTransform* scrolled = content.Get();
  if (!scrolled || !IsActiveAndEnabled()) return;
  dragging_ = true;
  dragStartContent_ = scrolled->anchoredPosition;
  dragStartPointer_ = data.pressPosition;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  RectTransform* scrolled = content.Get();
  if (!dragging_ || !scrolled || !IsActiveAndEnabled()) return;
  const Vec2 scale = ParentScale(*scrolled);
  // Where the pointer has taken the content since the press, then clamped.
  Vec2 wanted = dragStartContent_;
  if (horizontal) wanted.x += (data.position.x - dragStartPointer_.x) / scale.x;
  if (vertical) wanted.y += (data.position.y - dragStartPointer_.y) / scale.y;
  scrolled->anchoredPosition = wanted;
  const engine::Rect shown = Viewport().WorldRect(), whole = scrolled->WorldRect();
  if (horizontal) scrolled->anchoredPosition.x += CoverShift(whole.x, Right(whole), shown.x, Right(shown)) / scale.x;
  if (vertical) scrolled->anchoredPosition.y += CoverShift(whole.y, Top(whole), shown.y, Top(shown)) / scale.y;
  // An axis the content cannot scroll on stays where it was.
  if (whole.width <= shown.width) scrolled->anchoredPosition.x = dragStartContent_.x;
  if (whole.height <= shown.height) scrolled->anchoredPosition.y = dragStartContent_.y;
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

} // namespace engine::ui
