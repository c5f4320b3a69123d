/*
 * Works out what masks leave visible by walking up an object's ancestors at the time of the
 * question. Both queries share that walk and read each mask's current screen rectangle, so no
 * result is kept between calls.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Calls fn with the rectangle of every enabled mask on the object's ancestors, nearest first.
template <class F> void ForEachMaskAbove(const Object& object, F&& fn) {
  for (const Object* o = object.Parent(); o; o = o->Parent())
    o->ForEachComponent([&](Component& c) {
      if (auto* mask = dynamic_cast<RectMask*>(&c); mask && mask->Enabled())
        if (auto* rt = o->GetComponent<RectTransform>()) fn(*rt);
    });
}

} // namespace

void RectMask::OnCreated() { RectTransform::Of(GetObject()); }

bool RectMask::ClipRectOf(const Object& object, engine::Rect& clip) {
  bool clipped = false;
  float left = 0, bottom = 0, right = 0, top = 0;
  ForEachMaskAbove(object, [&](const RectTransform& rt) {
    const engine::Rect r = rt.WorldRect();
    // The first mask seeds the bounds; overlapping it with the initial zeros would wrongly pull
    // the region to the screen's corner.
    if (!clipped) {
      left = r.x, bottom = r.y, right = r.x + r.width, top = r.y + r.height;
      clipped = true;
      return;
    }
    left = std::max(left, r.x), bottom = std::max(bottom, r.y);
    right = std::min(right, r.x + r.width), top = std::min(top, r.y + r.height);
  });
  if (!clipped) return false;
  // Masks spanning x 0..100 and 150..200 give left 150 and right 100; the width of -50 becomes an
  // empty rectangle instead.
  clip = right > left && top > bottom ? engine::Rect{left, bottom, right - left, top - bottom}
                                      : engine::Rect{left, bottom, 0, 0};
  return true;
}

bool RectMask::IsVisibleAt(const Object& object, Vec2 screenPoint) {
  bool inside = true;
  ForEachMaskAbove(object, [&](const RectTransform& rt) { inside = inside && rt.ContainsScreenPoint(screenPoint); });
  return inside;
}

} // namespace engine::ui
