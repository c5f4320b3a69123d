#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vector.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class RectTransform;

// Scrolls a content rectangle behind a viewport, by position and by dragging.
// Vertically the content is expected top-anchored with its pivot at the top,
// horizontally left-anchored with its pivot at the left, larger than the
// viewport on an axis when there is anything to scroll on it. Content outside
// the viewport is still drawn unless a RectMask (on the viewport) clips it.
//
// A drag on the content (or on the scroll rect's own graphics) moves it with
// the pointer on the enabled axes, clamped so that the content always covers
// the viewport; on an axis where the content is no larger than the viewport it
// does not move. It stops where the pointer leaves it: no inertia, no elastic
// edges. The drag handlers are public so that a component that takes the drags
// itself (an input field in the list) can pass them on.
//
// A disabled scroll rect leaves its content alone (a screen moving the content
// itself turns it off meanwhile) and ignores drags; the positions still read.
class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport; // unset: the scroll rect's own rectangle
  bool horizontal = true;
  bool vertical = true;

  // 0: the bottom of the content shows at the bottom of the viewport; 1: its
  // top at the top. 1 when the content is no taller than the viewport (or missing).
  float verticalNormalizedPosition() const;
  // Clamped to 0..1 (NaN counts as 0). Content no taller than the viewport is
  // put with its top at the viewport's top. Nothing moves while the component
  // is disabled. A tween drives it through this getter and setter.
  void SetVerticalNormalizedPosition(float value);
  // 0: the left of the content shows at the left of the viewport; 1: its right
  // at the right. 0 when the content is no wider than the viewport (or missing).
  float horizontalNormalizedPosition() const;
  // Clamped to 0..1 (NaN counts as 0). Content no wider than the viewport is
  // put with its left at the viewport's left. Nothing moves while disabled.
  void SetHorizontalNormalizedPosition(float value);

  // The viewport's rectangle: viewport, else the scroll rect's own.
  RectTransform& Viewport() const;

  // True between a drag's begin and end.
  bool IsDragging() const { return dragging_; }
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

protected:
  std::unique_ptr<Component> Clone() const override;
  void RemapRefs(const RefRemap& remap) override;
  void OnCreated() override;
  void OnDisable() override { dragging_ = false; }

private:
  bool dragging_ = false;
  Vec2 dragStartContent_{}; // the content's anchoredPosition at the drag's begin
  Vec2 dragStartPointer_{}; // where the press went down
};

} // namespace engine::ui
