#pragma once

#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Object;
}

namespace engine::ui {

class ScrollRect;

// A horizontal scroll view that snaps to pages: put on the object of a
// ScrollRect, its pages are the active children of the scroll rect's content,
// left to right, each expected as wide as the viewport (a carousel). After a
// drag the content moves to the page whose centre is nearest the viewport's
// centre, over snapDuration; a new drag stops that move where it is.
class HorizontalPicker : public Component, public BeginDragHandler, public EndDragHandler {
public:
  float snapDuration = 0.2f; // seconds; 0: at once

  int PageCount() const;
  // The page being moved to, else the one whose centre is nearest the
  // viewport's centre; -1 without pages (or without a scroll rect).
  int CurrentPage() const;
  // Moves to a page (clamped to the pages there are): at once, or over snapDuration.
  void SetPage(int index, bool animate = false);
  // The page at that index (the content's active children, left to right); null outside them.
  Object* Page(int index) const;

  void OnBeginDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

protected:
  std::unique_ptr<Component> Clone() const override;
  void OnCreated() override;

private:
  ScrollRect* Scroll() const;
  int NearestPage() const;

  int target_ = -1;
  TweenHandle snap_;
};

} // namespace engine::ui
