/*
 * Builds one looping sequence that dips and restores the object while an optional halo behind it
 * grows and fades. StartAnimation creates it, from Start or for a caller, and StopAnimation kills
 * it; both work on the shared sequence member. The duration and ScaleVector are read while the
 * sequence is built, so a change shows only after a stop and a new start.
 */
#include "ui/ScaleAnimation.h"

#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace fk {

using engine::Ease;
using engine::Tween;
using engine::TweenHandle;
using engine::Vec3;
using engine::ui::RectTransform;

namespace {

// The callbacks hold rect by reference, so it must outlive the tween.
TweenHandle ScaleTo(RectTransform& rect, Vec3 to, float seconds) {
  return Tween::To(
             rect.GetObject(), [&rect] { return rect.localScale; }, [&rect](Vec3 s) { rect.localScale = s; }, to,
             seconds)
      .SetEase(Ease::Linear);
}

} // namespace

void ScaleAnimation::Start() {
  if (PlayAnimationOnStart) StartAnimation();
}

void ScaleAnimation::StartAnimation() {
  // A second pulse could not be stopped: StopAnimation stops the one it holds.
  if (sequence.IsActive()) return;
  const float d = duration;
  sequence = engine::Sequence::Create(GetObject());
  RectTransform& self = RectTransform::Of(GetObject());
  // With duration 1 the dip runs from 0 to 0.5 and the return from 0.5 to 1.5, the span the halo's
  // tweens share.
  sequence.Insert(0, ScaleTo(self, {0.99f, 0.99f, 0.99f}, d * 0.5f)).Insert(d * 0.5f, ScaleTo(self, {1, 1, 1}, d));
  if (engine::ui::Image* halo = shadowImage.Get()) {
    sequence.Insert(d * 0.5f, Tween::To(
                                  halo->GetObject(), [halo] { return halo->color.a; },
                                  [halo](float a) { halo->color.a = a; }, 0.0f, d)
                                  .SetEase(Ease::Linear));
    sequence.Insert(d * 0.5f, ScaleTo(RectTransform::Of(halo->GetObject()), {ScaleVector.x, ScaleVector.y, 1}, d));
  }
  // The cycle rests for one more duration after its longest part.
  sequence.AppendInterval(d).SetLoops(-1, engine::LoopType::Restart);
}

void ScaleAnimation::StopAnimation() {
  sequence.Kill();
  sequence = {};
}

} // namespace fk
