#pragma once

#include "engine/Component.h"
#include "engine/Device.h"
#include "engine/Vector.h"

namespace engine {
class Object;
}

namespace engine::ui {

// Clips what lies under its object to its rectangle: the graphics of the
// object's descendants are drawn only inside it and hit only inside it. The
// object's own graphics are not clipped by it. Masks nest: a graphic under
// several shows only where all their rectangles overlap. A disabled mask
// component clips nothing.
class RectMask : public Component {
public:
  // The screen rectangle the object's graphics are clipped to: the overlap of
  // the rectangles of every enabled mask on its ancestors (empty, width and
  // height 0, where they do not overlap). False, `clip` untouched, when no
  // mask is above the object.
  static bool ClipRectOf(const Object& object, engine::Rect& clip);
  // Whether the object's graphics can be seen and hit at this screen point:
  // inside every enabled mask above it (half-open, as RectTransform's), true
  // with none.
  static bool IsVisibleAt(const Object& object, Vec2 screenPoint);

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
  void OnCreated() override;
};

} // namespace engine::ui
