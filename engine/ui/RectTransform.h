#pragma once

#include "engine/Component.h"
#include "engine/Device.h"
#include "engine/Vector.h"

namespace engine {
class Object;
}

namespace engine::ui {

// Position and size of a UI object, as anchored layouts define them: the anchors
// pick a region of the parent's rectangle (fractions 0..1 on each axis),
// sizeDelta is added to that region's size, and anchoredPosition places the
// pivot relative to the anchor reference point (the point of the anchor region
// at the pivot's fractions). Point anchors (min == max) make sizeDelta the size;
// stretched anchors make it a margin.
//
// Coordinates are y-up: x grows to the right and y upwards. Rect() is in the
// parent's space, measured from the bottom-left corner of the parent's
// rectangle; WorldRect() is in screen pixels from the bottom-left corner of the
// screen, with every localScale on the way applied around the pivots. A root
// canvas always covers the screen (in reference units under a CanvasScaler:
// its Rect() is the screen divided by the scale factor, and the factor scales
// everything under it onto the screen); an object without a RectTransform
// above it lays out against the screen. Nothing is cached: every call computes the
// layout from the current fields.
//
// `rotation` turns the rectangle (and everything under it) about its pivot, in
// degrees, counter-clockwise on the screen. Only the renderer applies it: the
// layout, WorldRect, WorldPosition and hit-testing stay axis-aligned, so a
// rotated rectangle takes presses in its unrotated place. A root canvas's own
// rotation does not apply, as its other fields do not.
class RectTransform : public Component {
public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec3 localScale{1, 1, 1};
  float rotation = 0; // about z, degrees, counter-clockwise; drawn only (see above)

  // The object's RectTransform, added when it has none.
  static RectTransform& Of(Object& object);

  // The nearest RectTransform above this one, or null.
  RectTransform* ParentRectTransform() const;
  // True for a canvas that no other canvas contains: its rectangle is the screen.
  bool IsRootCanvas() const;

  engine::Rect Rect() const;
  // Point anchors on the axis make sizeDelta the size: the parents above need not be resolved (a list's layout
  // reads every row's height each frame).
  float Width() const { return anchorMin.x == anchorMax.x && !IsRootCanvas() ? sizeDelta.x : Rect().width; }
  float Height() const { return anchorMin.y == anchorMax.y && !IsRootCanvas() ? sizeDelta.y : Rect().height; }

  // Offsets of the rectangle's lower-left corner from the lower-left anchor, and
  // of its upper-right corner from the upper-right anchor. The setters keep the
  // other corner where it is.
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  void SetOffsetMin(Vec2 value);
  void SetOffsetMax(Vec2 value);

  // The pivot relative to the parent's pivot (x, y), and a depth (z) that the
  // layout does not use. Setting x and y moves anchoredPosition by the same amount.
  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 value);

  // The pivot's point on the screen, every scale above applied. The setter
  // moves anchoredPosition so that the pivot lands on the point (an axis under
  // a parent scaled to 0 on it stays; a root canvas does not move).
  Vec2 WorldPosition() const;
  void SetWorldPosition(Vec2 point);

  // Moves the object under another parent (null: a root), last among its
  // children, keeping its rectangle where it is on the screen: anchors and pivot
  // stay, anchoredPosition, sizeDelta and localScale change to match. Under a
  // parent scaled to 0 on an axis only the size is kept on that axis. A root
  // canvas covers the screen wherever it goes.
  void SetParent(Object* parent);

  // The rectangle on the screen, scales applied; width and height are never negative.
  engine::Rect WorldRect() const;
  // Half-open: a point on the right or top edge is outside.
  bool ContainsScreenPoint(Vec2 point) const;

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }

private:
  struct Layout {
    engine::Rect local; // in the parent's space, unscaled
    Vec2 worldMin;      // where the rectangle's own origin (its unscaled lower-left corner) lands on the screen
    Vec2 worldSize;     // scaled size, may be negative under a negative scale
    Vec2 worldScale;    // product of the scales down to and including this one
  };
  // The space this rectangle is laid out in: the parent's rectangle (or the screen).
  struct ParentSpace {
    Vec2 size;
    Vec2 worldMin;
    Vec2 worldScale;
  };
  ParentSpace ResolveParent() const;
  Layout Resolve() const;

  float localZ_ = 0;
};

} // namespace engine::ui
