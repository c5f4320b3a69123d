#pragma once

#include <vector>

#include "engine/Ease.h"
#include "engine/Vector.h"

namespace engine::ui {
class RectTransform;
}

namespace fk {

// Sideways page slides for paged screens: full-size panels registered over a
// parent, one shown, the others parked to its left and right. One set of
// positions for the whole app: the last registration wins.
class AnimationUtils {
public:
  static inline engine::Vec2 initialPosition{0, 0};
  static inline engine::Vec2 leftPossition{0, 0};
  static inline engine::Vec2 rightPosition{0, 0};
  // The first page's size; (0, 0) until pages are registered.
  static inline engine::Vec2 screenSize{0, 0};
  static inline engine::Ease currentEase = engine::Ease::OutQuad;
  static inline float animationTime = 0.3f;
  // True from the start of a slide-in until its slide-out ends.
  static inline bool isAnimating = false;

  // Fits each page over the parent, the first at (0, 0), and derives the parking positions from its size.
  static void SetRectTransform(const std::vector<engine::ui::RectTransform*>& pages, engine::ui::RectTransform& parent);
  // Centres the page on the parent's position at the parent's size, then moves it under the parent in place.
  static void SetAndStretchToParentSize(engine::ui::RectTransform& page, engine::ui::RectTransform& parent);
  static void SetAnimPositions();

  // toHide leaves to the left (and is deactivated), toShow comes in from the right.
  static void MoveNext(engine::ui::RectTransform& toHide, engine::ui::RectTransform& toShow);
  // The mirror: toHide leaves to the right, toShow comes in from the left.
  static void MovePrevious(engine::ui::RectTransform& toHide, engine::ui::RectTransform& toShow);
  // The same slides on the x coordinate only; each page keeps its y.
  static void MoveNextX(engine::ui::RectTransform& toHide, engine::ui::RectTransform& toShow);
  static void MovePreviousX(engine::ui::RectTransform& toHide, engine::ui::RectTransform& toShow);

  static bool IsAnimating() { return isAnimating; }
};

} // namespace fk
