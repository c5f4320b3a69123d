#pragma once

#include "engine/Component.h"

namespace engine {
class Object;
}

namespace engine::ui {

class RectTransform;

// A component that lays out its object (VerticalLayoutGroup,
// ContentSizeFitter). While active and enabled it takes part in the frame's
// layout pass, which asks whether anything its layout is made of changed since
// it was last applied; moving a child is not a change.
class LayoutController : public Component {
public:
  virtual bool LayoutChanged() const = 0;

protected:
  void OnCreated() override;
  void OnEnable() override;
  void OnDisable() override;
};

// UI layout on demand. Once a frame, in the Layout phase (after the tweens,
// before the end-of-frame work), every active, enabled controller whose inputs
// changed lays out again, from the outermost group it is laid out by; an
// unchanged frame only compares. ForceRebuild lays out at once (a screen that
// reads sizes right after changing them). A disabled controller leaves its
// object and children where they are, also when forced.
//
// Under an object, widths go down and heights come up: a group sets a child's
// width, then lets the child's own controllers lay it out, then reads its height.
class LayoutRebuilder {
public:
  // The controllers on the object and under it, now.
  static void ForceRebuild(RectTransform& rect);

private:
  friend class LayoutController;
  friend class VerticalLayoutGroup;

  // The enabled controllers of one object: its group lays out its children
  // (each through LayOut; without a group each active child is laid out where
  // it stands), then the object's height is set.
  static void LayOut(Object& object);
  // Controllers join the pass while active and enabled.
  static void Join(LayoutController& controller);
  static void Leave(const LayoutController& controller);
};

} // namespace engine::ui
