#pragma once

#include "engine/Component.h"

namespace engine {
class Object;
}

namespace engine::ui {

// Settings for a whole subtree: its opacity, whether its buttons respond, and
// whether its graphics take part in hit-testing. Groups nest: alphas multiply,
// and a false flag anywhere above an object holds for it. A disabled group
// component has no effect.
class CanvasGroup : public Component {
public:
  float alpha = 1;            // 0..1; values outside are clamped when combined
  bool interactable = true;   // false: buttons below ignore clicks (the clicks are still swallowed)
  bool blocksRaycasts = true; // false: clicks pass through everything below

  // Over the object and all its ancestors.
  static float AlphaInHierarchy(const Object& object);
  static bool InteractableInHierarchy(const Object& object);
  static bool BlocksRaycastsInHierarchy(const Object& object);

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

} // namespace engine::ui
