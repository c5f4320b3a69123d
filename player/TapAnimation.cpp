/*
 * Builds the tap hint in code and runs its pulse. Create makes the hand and text objects, stores
 * them in the component and hides them. From then on EnableDisableObject is the switch: showing
 * fetches the localized text and starts the looping fade, hiding deactivates both objects and
 * kills the fade. Hand and text are held as refs and tested before use, so a hint that lacks one
 * still works with the other.
 */
#include "player/TapAnimation.h"

#include "core/LocalizationManager.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PopupLayout.h"

namespace fk {

using engine::Ease;
using engine::ui::Image;
using engine::ui::RectTransform;

namespace {

// The tween keeps its own copy of the ref and tests it at each read and write, so it does nothing
// once the image is gone. The hand must exist when this is called, as its object is taken at once.
engine::TweenHandle FadeHand(const engine::Ref<Image>& hand, float to, float duration, Ease ease) {
  return engine::Tween::To(
             hand->GetObject(), [hand] { return hand ? hand->color.a : 0.0f; },
             [hand](float a) {
               if (hand) hand->color.a = a;
             },
             to, duration)
      .SetEase(ease);
}

} // namespace

TapAnimation& TapAnimation::Create(engine::Scene& scene, engine::Object& parent) {
  engine::Object& root = popup::Place(scene, parent, "TapAnimation", {0.5f, 0}, {0.5f, 0}, {600, 300}, {0, 160});
  RectTransform::Of(root).pivot = {0.5f, 0};
  TapAnimation& hint = root.AddComponent<TapAnimation>();

  // Neither part takes clicks: the tap the hint asks for goes to the screen below.
  engine::Object& hand = popup::Place(scene, root, "HandMe", {0.5f, 1}, {0.5f, 1}, {160, 160});
  RectTransform::Of(hand).pivot = {0.5f, 1};
  auto& handImage = hand.AddComponent<Image>();
  handImage.sprite = "tap_hand";
  handImage.preserveAspect = true;
  handImage.raycastTarget = false;
  hint.handMe = &handImage;

  engine::Object& line = popup::Place(scene, root, "HandText", {0, 0}, {1, 0}, {0, 80});
  RectTransform::Of(line).pivot = {0.5f, 0};
  engine::ui::Text& text = popup::AddLabel(line, 36);
  text.bold = true;
  hint.handText = &text;

  // Has to come after handMe and handText are set, because EnableDisableObject skips a part whose
  // ref is null and would leave it visible.
  hint.EnableDisableObject(false);
  return hint;
}

void TapAnimation::OnCreated() {
  SceneSingleton::OnCreated();
  EnableDisableObject(false);
}

void TapAnimation::EnableDisableObject(bool value) {
  if (Image* hand = handMe.Get()) hand->GetObject().SetActive(value);
  if (engine::ui::Text* text = handText.Get()) {
    text->GetObject().SetActive(value);
    // The play screens hide the hint at every step: the text is looked up only when it shows.
    if (value) text->text = LocalizationManager::Instance().GetValueForKey("TAP_TO_CONTINUE", true);
  }
  if (value) {
    StartAnim();
  } else {
    mySequence.Kill();
    mySequence = {};
  }
}

void TapAnimation::StartAnim() {
  mySequence.Kill();
  mySequence = {};
  Image* hand = handMe.Get();
  if (!hand) return;
  // A pulse killed halfway leaves its alpha behind; this puts the hand back to transparent so the
  // first fade-in starts from 0.
  hand->color = STARTING_INVISIBLE;
  rectHand1 = &RectTransform::Of(hand->GetObject());
  // One loop takes 0.7 + 0.2 + 0.7 = 1.6 seconds and ends at alpha 0, where the next begins, so
  // the restart shows no jump.
  mySequence = engine::Sequence::Create(hand->GetObject())
                   .Append(FadeHand(handMe, 1, kFadeInTime, Ease::InQuad))
                   .AppendInterval(kPauseTime)
                   .Append(FadeHand(handMe, 0, kFadeOutTime, Ease::OutQuad))
                   .SetLoops(-1, engine::LoopType::Restart);
}

bool TapAnimation::IsShown() const {
  const Image* hand = handMe.Get();
  return hand && hand->GetObject().ActiveSelf();
}

} // namespace fk
