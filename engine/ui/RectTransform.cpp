/*
 * Turns anchors, pivot, offsets and scale into rectangles. Resolve and ResolveParent call each
 * other up the hierarchy until a root canvas or the bare screen ends the climb, and sizes, origins
 * and scales build up on the way back down. The rectangle queries pick the local or the screen
 * form of that result. The setters go the other way, from a wanted result to the stored fields, so
 * they measure the present layout before writing to it.
 */
#include "engine/ui/RectTransform.h"

#include "engine/App.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace engine::ui {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

Vec2 ScreenSize() {
  Device& device = App::Get().GetDevice();
  return {static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight())};
}

} // namespace

RectTransform& RectTransform::Of(Object& object) {
  if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
  return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRectTransform() const {
  // Ancestors without a RectTransform are stepped over, so they add neither offset nor scale to
  // the layout.
  for (Object* o = GetObject().Parent(); o; o = o->Parent())
    if (auto* rt = o->GetComponent<RectTransform>()) return rt;
  return nullptr;
}

bool RectTransform::IsRootCanvas() const {
  auto* canvas = GetObject().GetComponent<Canvas>();
  return canvas && canvas->IsRootCanvas();
}

RectTransform::ParentSpace RectTransform::ResolveParent() const {
  if (RectTransform* parent = ParentRectTransform()) {
    // The size passed down is unscaled, since a child's anchors and offsets are in the parent's
    // own units; the accumulated scale travels beside it and is applied only on the way to the
    // screen.
    Layout p = parent->Resolve();
    // worldMin is where the parent's own origin lands, mirrored or not.
    return {{p.local.width, p.local.height}, p.worldMin, p.worldScale};
  }
  return {ScreenSize(), {0, 0}, {1, 1}};
}

RectTransform::Layout RectTransform::Resolve() const {
  // The screen drives a root canvas entirely: its own fields and scale do not apply. Under a scaler its
  // rectangle is in reference units, scaled by the factor onto the screen's pixels.
  if (IsRootCanvas()) {
    const Vec2 screen = ScreenSize();
    const float factor = CanvasScaler::FactorOf(GetObject(), screen);
    // A screen 1920 wide with a factor of 2 gives a local width of 960, while worldSize stays at
    // 1920.
    return {{0, 0, screen.x / factor, screen.y / factor}, {0, 0}, screen, {factor, factor}};
  }
  const auto [parentSize, parentWorldMin, parentScale] = ResolveParent();
  Vec2 anchorMinPos = Mul(parentSize, anchorMin);
  Vec2 anchorMaxPos = Mul(parentSize, anchorMax);
  // With a parent 200 wide, anchors 0 and 1, sizeDelta -20, a centred pivot and no offset, the
  // size is 180, the pivot sits at 100 and the left edge at 10.
  Vec2 size = anchorMaxPos - anchorMinPos + sizeDelta;
  Vec2 pivotPos = anchorMinPos + Mul(anchorMaxPos - anchorMinPos, pivot) + anchoredPosition;
  Vec2 min = pivotPos - Mul(size, pivot);

  Vec2 scale{localScale.x, localScale.y};
  // Scaling happens about the pivot, which therefore stays put: in the example above a scale of
  // 0.5 moves the left edge from 10 to 55, while the local rectangle keeps 10.
  Vec2 scaledMin = pivotPos - Mul(Mul(size, pivot), scale);
  Layout out;
  out.local = {min.x, min.y, size.x, size.y};
  out.worldMin = parentWorldMin + Mul(scaledMin, parentScale);
  out.worldSize = Mul(Mul(size, scale), parentScale);
  out.worldScale = Mul(parentScale, scale);
  return out;
}

engine::Rect RectTransform::Rect() const { return Resolve().local; }

// The anchor region's size cancels out of the corner's distance to its anchor, so the parent need
// not be resolved.
Vec2 RectTransform::OffsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }

Vec2 RectTransform::OffsetMax() const { return anchoredPosition + Mul(sizeDelta, Vec2{1 - pivot.x, 1 - pivot.y}); }

void RectTransform::SetOffsetMin(Vec2 value) {
  Vec2 change = value - OffsetMin();
  // Raising the lower-left offset by 10 shrinks the size by 10, and a centred pivot moves by 5,
  // which leaves the upper-right corner in place.
  sizeDelta = sizeDelta - change;
  anchoredPosition = anchoredPosition + Mul(change, Vec2{1 - pivot.x, 1 - pivot.y});
}

void RectTransform::SetOffsetMax(Vec2 value) {
  Vec2 change = value - OffsetMax();
  sizeDelta = sizeDelta + change;
  anchoredPosition = anchoredPosition + Mul(change, pivot);
}

Vec3 RectTransform::LocalPosition() const {
  engine::Rect r = Rect();
  Vec2 pivotPos{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
  Vec2 parentPivot{0, 0};
  if (!IsRootCanvas())
    if (RectTransform* parent = ParentRectTransform()) {
      engine::Rect pr = parent->Rect();
      parentPivot = Mul(Vec2{pr.width, pr.height}, parent->pivot);
    }
  // Both points are measured from the parent's lower-left corner, so their difference is free of
  // any scale.
  Vec2 local = pivotPos - parentPivot;
  return {local.x, local.y, localZ_};
}

void RectTransform::SetLocalPosition(Vec3 value) {
  Vec3 current = LocalPosition();
  anchoredPosition = anchoredPosition + Vec2{value.x - current.x, value.y - current.y};
  localZ_ = value.z;
}

void RectTransform::SetParent(Object* parent) {
  // Must be taken before the object moves, because the same fields resolve differently under the
  // new parent.
  const Layout before = Resolve();
  // The pivot's screen point: where the pivot lands under every scale above.
  const Vec2 worldPivot = before.worldMin + Mul(before.worldSize, pivot);
  GetObject().SetParent(parent);
  if (IsRootCanvas()) return;
  const auto [parentSize, parentWorldMin, parentScale] = ResolveParent();
  const Vec2 anchorMinPos = Mul(parentSize, anchorMin);
  const Vec2 anchorRegion = Mul(parentSize, anchorMax) - anchorMinPos;
  // Cancels the new anchor region, so that Resolve arrives at the old unscaled size again.
  sizeDelta = Vec2{before.local.width, before.local.height} - anchorRegion;
  const Vec2 anchorRef = anchorMinPos + Mul(anchorRegion, pivot);
  // Per axis: the screen pivot is parentWorldMin + pivotPos * parentScale (see Resolve).
  const auto keep = [](float& scale, float& position, float worldScale, float point, float min, float ref, float by) {
    if (by == 0) return;
    // An old screen scale of 2 under a parent scaled by 4 gives a local scale of 0.5.
    scale = worldScale / by;
    position = (point - min) / by - ref;
  };
  keep(localScale.x, anchoredPosition.x, before.worldScale.x, worldPivot.x, parentWorldMin.x, anchorRef.x,
       parentScale.x);
  keep(localScale.y, anchoredPosition.y, before.worldScale.y, worldPivot.y, parentWorldMin.y, anchorRef.y,
       parentScale.y);
}

Vec2 RectTransform::WorldPosition() const {
  const Layout l = Resolve();
  return l.worldMin + Mul(l.worldSize, pivot);
}

void RectTransform::SetWorldPosition(Vec2 point) {
  if (IsRootCanvas()) return;
  const Vec2 change = point - WorldPosition();
  // The pivot moves on the screen by anchoredPosition's change times the parents' scales.
  const Vec2 parentScale = ResolveParent().worldScale;
  if (parentScale.x != 0) anchoredPosition.x += change.x / parentScale.x;
  if (parentScale.y != 0) anchoredPosition.y += change.y / parentScale.y;
}

engine::Rect RectTransform::WorldRect() const {
  Layout l = Resolve();
  engine::Rect r{l.worldMin.x, l.worldMin.y, l.worldSize.x, l.worldSize.y};
  // A mirrored axis has its origin on the far side: origin 150 with width -100 becomes x 50 with
  // width 100.
  if (r.width < 0) {
    r.x += r.width;
    r.width = -r.width;
  }
  if (r.height < 0) {
    r.y += r.height;
    r.height = -r.height;
  }
  return r;
}

bool RectTransform::ContainsScreenPoint(Vec2 point) const {
  engine::Rect r = WorldRect();
  return point.x >= r.x && point.x < r.x + r.width && point.y >= r.y && point.y < r.y + r.height;
}

} // namespace engine::ui
