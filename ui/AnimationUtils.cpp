/*
 * Slides one UI page out while another slides in. SetRectTransform comes first: it fits the pages
 * to the parent and derives from the first page's size the resting places beside the screen. The
 * Move methods pass these to Slide, which runs one sequence per page. Positions, timing, easing
 * and the isAnimating flag are shared by all slides.
 */
#include "ui/AnimationUtils.h"

#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"

namespace fk {

namespace {

using engine::Vec2;
using engine::ui::RectTransform;

// Only the x coordinate, or the whole anchored position.
enum class Axes { X, XY };

// The tween reads and writes through a reference to rect, so rect must outlive it.
engine::TweenHandle MoveTo(RectTransform& rect, Vec2 to, float duration, Axes axes) {
  if (axes == Axes::X)
    return engine::Tween::To(
        rect.GetObject(), [&rect] { return rect.anchoredPosition.x; },
        [&rect](float x) { rect.anchoredPosition.x = x; }, to.x, duration);
  return engine::Tween::To(
      rect.GetObject(), [&rect] { return rect.anchoredPosition; }, [&rect](Vec2 p) { rect.anchoredPosition = p; }, to,
      duration);
}

// Both halves start at once: toHide slides to `out`, toShow jumps to `in` and slides to the initial position.
void Slide(RectTransform& toHide, RectTransform& toShow, Vec2 out, Vec2 in, Axes axes) {
  engine::Object& hide = toHide.GetObject();
  engine::Sequence::Create(hide)
      .Append(MoveTo(toHide, out, AnimationUtils::animationTime, axes))
      .SetEase(AnimationUtils::currentEase)
      .OnComplete([&hide] {
        // The leaving page's sequence clears the flag that the entering page's first callback
        // sets.
        AnimationUtils::isAnimating = false;
        hide.SetActive(false);
      });
  engine::Object& show = toShow.GetObject();
  engine::Sequence::Create(show)
      .AppendCallback([&show] {
        AnimationUtils::isAnimating = true;
        show.SetActive(true);
      })
      .Append(MoveTo(toShow, in, 0.001f, axes))
      .Append(MoveTo(toShow, AnimationUtils::initialPosition, AnimationUtils::animationTime, axes))
      .SetEase(AnimationUtils::currentEase);
}

} // namespace

void AnimationUtils::SetRectTransform(const std::vector<RectTransform*>& pages, RectTransform& parent) {
  for (RectTransform* page : pages)
    if (page) SetAndStretchToParentSize(*page, parent);
  // With no first page, the screen size and positions keep their earlier values.
  if (pages.empty() || !pages.front()) return;
  RectTransform& first = *pages.front();
  first.anchoredPosition = {0, 0};
  screenSize = {first.Width(), first.Height()};
  SetAnimPositions();
}

void AnimationUtils::SetAndStretchToParentSize(RectTransform& page, RectTransform& parent) {
  page.anchoredPosition = parent.anchoredPosition;
  page.anchorMin = {0.5f, 0.5f};
  page.anchorMax = {0.5f, 0.5f};
  page.pivot = {0.5f, 0.5f};
  // Both anchors sit on the same point, so sizeDelta is the page's full size.
  page.sizeDelta = {parent.Width(), parent.Height()};
  page.SetParent(&parent.GetObject());
}

void AnimationUtils::SetAnimPositions() {
  initialPosition = {0, 0};
  // A screen 1080 wide gives -1080 on the left and 1080 on the right.
  leftPossition = {initialPosition.x - screenSize.x, 0};
  rightPosition = {initialPosition.x + screenSize.x, 0};
}

// The old page leaves to the left and the new one enters from the right; MovePrevious mirrors
// this.
void AnimationUtils::MoveNext(RectTransform& toHide, RectTransform& toShow) {
  Slide(toHide, toShow, leftPossition, rightPosition, Axes::XY);
}

void AnimationUtils::MovePrevious(RectTransform& toHide, RectTransform& toShow) {
  Slide(toHide, toShow, rightPosition, leftPossition, Axes::XY);
}

// Leaves both pages' y untouched, unlike MoveNext, which also brings it to 0.
void AnimationUtils::MoveNextX(RectTransform& toHide, RectTransform& toShow) {
  Slide(toHide, toShow, leftPossition, rightPosition, Axes::X);
}

void AnimationUtils::MovePreviousX(RectTransform& toHide, RectTransform& toShow) {
  Slide(toHide, toShow, rightPosition, leftPossition, Axes::X);
}

} // namespace fk
