#pragma once

#include "engine/Vector.h"

namespace engine::ui {

// One press of the pointer as the input system reports it. Points are screen
// pixels (y-up from the bottom left), as RectTransform::WorldRect.
struct PointerEventData {
  Vec2 position;      // where the pointer is now
  Vec2 pressPosition; // where it went down
  // For a drag: the movement since the previous drag event, or since the press
  // for the first one, so that a drag's deltas add up to its whole movement.
  // Zero for the press, the release and the drag's begin and end.
  Vec2 delta;
};

// Components that take pointer presses and drags (see engine/Input). Like
// clicks, each kind goes to every enabled handler of that kind on the nearest
// object at or above the hit graphic. A release goes to the object that took
// the press; a drag's begin, moves and end go to the object chosen at the press
// (the nearest with a DragHandler). The handlers are public entries: a
// component may pass the events it gets on to another one (a field inside a
// scroll view hands its drags to the scroll view).
class PointerDownHandler {
public:
  virtual void OnPointerDown(const PointerEventData& data) = 0;

protected:
  ~PointerDownHandler() = default;
};

class PointerUpHandler {
public:
  virtual void OnPointerUp(const PointerEventData& data) = 0;

protected:
  ~PointerUpHandler() = default;
};

// Once, when the press has moved past the drag threshold.
class BeginDragHandler {
public:
  virtual void OnBeginDrag(const PointerEventData& data) = 0;

protected:
  ~BeginDragHandler() = default;
};

// Every move of a press that became a drag, the first one in the move that began it.
class DragHandler {
public:
  virtual void OnDrag(const PointerEventData& data) = 0;

protected:
  ~DragHandler() = default;
};

// At the release of a press that became a drag.
class EndDragHandler {
public:
  virtual void OnEndDrag(const PointerEventData& data) = 0;

protected:
  ~EndDragHandler() = default;
};

// A component that a click can select (an input field). The scene has one
// selected object (Input::Selected); a click selects the nearest object at or
// above the hit graphic with a handler that CanSelect, and a click on anything
// else clears the selection. Every selectable handler of the object hears it.
class SelectHandler {
public:
  // Active, enabled and interactable: a click may select it now.
  virtual bool CanSelect() const = 0;
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;

protected:
  ~SelectHandler() = default;
};

} // namespace engine::ui
