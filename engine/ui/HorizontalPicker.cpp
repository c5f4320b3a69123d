/*
 * Snaps a scroll rect's content so that one page sits centred in the viewport. Pages are looked up
 * from the content's children on each call, so added, removed or deactivated children count at
 * once. A drag's start kills the running move, and its end passes the nearest page to SetPage,
 * which shifts the content directly or through a tween held in snap_.
 */
#include "engine/ui/HorizontalPicker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

namespace {

float CentreX(const engine::Rect& r) { return r.x + r.width / 2; }

// Screen pixels per unit of the content's anchored x.
float ParentScaleX(const RectTransform& content) {
  const RectTransform* parent = content.ParentRectTransform();
  if (!parent || parent->IsRootCanvas()) return 1;
  const float width = parent->Width(), shown = parent->WorldRect().width;
  return width > 0 && shown > 0 ? shown / width : 1;
}

} // namespace

void HorizontalPicker::OnCreated() { RectTransform::Of(GetObject()); }

std::unique_ptr<Component> HorizontalPicker::Clone() const {
  auto copy = CloneAs(*this);
  if (copy) {
    // target_ has meaning only while snap_ is active, so the two are reset together.
    copy->target_ = -1;
    copy->snap_ = {};
  }
  return copy;
}

ScrollRect* HorizontalPicker::Scroll() const { return GetObject().GetComponent<ScrollRect>(); }

Object* HorizontalPicker::Page(int index) const {
  const ScrollRect* scroll = Scroll();
  const RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  if (!content || index < 0) return nullptr;
  const Object& holder = content->GetObject();
  // The index counts down on active, living children only: with the second of three inactive,
  // Page(1) is the third.
  for (std::size_t i = 0; i < holder.ChildCount(); ++i)
    if (Object* child = holder.Child(i); child->IsAlive() && child->ActiveSelf() && index-- == 0) return child;
  return nullptr;
}

int HorizontalPicker::PageCount() const {
  int count = 0;
  while (Page(count)) ++count;
  return count;
}

int HorizontalPicker::NearestPage() const {
  const ScrollRect* scroll = Scroll();
  if (!scroll) return -1;
  const float centre = CentreX(scroll->Viewport().WorldRect());
  int nearest = -1;
  float best = std::numeric_limits<float>::infinity();
  for (int i = 0; Object* page = Page(i); ++i) {
    const float distance = std::abs(CentreX(RectTransform::Of(*page).WorldRect()) - centre);
    // The strict comparison keeps the lower index when two pages are equally near.
    if (distance < best) best = distance, nearest = i;
  }
  return nearest;
}

int HorizontalPicker::CurrentPage() const { return snap_.IsActive() ? target_ : NearestPage(); }

void HorizontalPicker::SetPage(int index, bool animate) {
  snap_.Kill();
  ScrollRect* scroll = Scroll();
  const int count = PageCount();
  // An empty page list must leave before the clamp, whose upper bound would be -1; past this point
  // Page(target_) is not null.
  if (!scroll || count == 0 || !scroll->content) return;
  target_ = std::clamp(index, 0, count - 1);
  RectTransform& content = *scroll->content;
  const float shift = CentreX(scroll->Viewport().WorldRect()) - CentreX(RectTransform::Of(*Page(target_)).WorldRect());
  // The shift is in screen pixels, the anchored position in units: -200 pixels at 2 pixels per
  // unit moves x by -100.
  const float end = content.anchoredPosition.x + shift / ParentScaleX(content);
  if (!animate || snapDuration <= 0) {
    content.anchoredPosition.x = end;
    return;
  }
  // The tween may outlive the content, so both callbacks test the reference before using it.
  Ref<RectTransform> moved(&content);
  snap_ = Tween::To(
      GetObject(), [moved] { return moved ? moved->anchoredPosition.x : 0.0f; },
      [moved](float x) {
        if (RectTransform* rect = moved.Get()) rect->anchoredPosition.x = x;
      },
      end, snapDuration);
}

void HorizontalPicker::OnBeginDrag(const PointerEventData&) { snap_.Kill(); }

void HorizontalPicker::OnEndDrag(const PointerEventData&) {
  if (IsActiveAndEnabled()) SetPage(NearestPage(), true);
}

} // namespace engine::ui
