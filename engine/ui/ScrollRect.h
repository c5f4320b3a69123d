#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {

class RectTransform;

// Scrolls a content rectangle up and down behind a viewport, by position only
// (no dragging). The content is expected top-anchored with its pivot at the
// top, taller than the viewport when there is anything to scroll. Content
// outside the viewport is still drawn unless a RectMask (on the viewport) clips it. A
// disabled scroll rect leaves its content alone (a screen moving the content
// itself turns it off meanwhile); the position still reads.
class ScrollRect : public Component {
public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport; // unset: the scroll rect's own rectangle

  // 0: the bottom of the content shows at the bottom of the viewport; 1: its
  // top at the top. 1 when the content is no taller than the viewport (or missing).
  float verticalNormalizedPosition() const;
  // Clamped to 0..1 (NaN counts as 0). Content no taller than the viewport is
  // put with its top at the viewport's top. Nothing moves while the component
  // is disabled. A tween drives it through this getter and setter.
  void SetVerticalNormalizedPosition(float value);

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
  void RemapRefs(const RefRemap& remap) override;
  void OnCreated() override;

private:
  RectTransform& Viewport() const;
};

} // namespace engine::ui
