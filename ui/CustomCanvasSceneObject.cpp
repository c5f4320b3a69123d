/*
 * Gives a screen its lifecycle of init, pause, resume and close, each with an animated and a
 * direct path that end in the same finishing step. Settings looked up by class name decide whether
 * and how it animates and what happens to the tab bar. BackStackManager drives these calls and
 * sets the old and new indices beforehand, since AutoSlide takes its direction from them. The
 * finishing steps of opening and closing lift the input blocker, so the completion passed to an
 * animation has to run even when the animation cannot start.
 */
#include "ui/CustomCanvasSceneObject.h"

#include <stdexcept>
#include <typeinfo>

#include "core/Config.h"
#include "engine/Guard.h"
#include "engine/RefRemap.h"
#include "engine/Tween.h"
#include "engine/TypeName.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/BackStackManager.h"
#include "ui/BottomBarMenu.h"
#include "ui/ScreenSettings.h"

namespace fk {

namespace {

using engine::Sequence;
using engine::Tween;
using engine::TweenHandle;
using engine::Vec2;
using engine::Vec3;
using engine::ui::CanvasGroup;
using engine::ui::RectTransform;

// The tween is registered on the group's object, the one PlayShowAnimation passes to Tween::Kill
// to stop it.
TweenHandle Fade(CanvasGroup& group, float to) {
  return Tween::To(
      group.GetObject(), [&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, to,
      CustomCanvasSceneObject::ANIMATE_TIME);
}

TweenHandle Scale(RectTransform& rect, float to) {
  return Tween::To(
      rect.GetObject(), [&rect] { return rect.localScale; }, [&rect](Vec3 s) { rect.localScale = s; }, Vec3{to, to, to},
      CustomCanvasSceneObject::ANIMATE_TIME);
}

TweenHandle MoveTo(RectTransform& rect, Vec2 to) {
  return Tween::To(
      rect.GetObject(), [&rect] { return rect.anchoredPosition; }, [&rect](Vec2 p) { rect.anchoredPosition = p; }, to,
      CustomCanvasSceneObject::ANIMATE_TIME);
}

TweenHandle MoveX(RectTransform& rect, float x) {
  return Tween::To(
      rect.GetObject(), [&rect] { return rect.anchoredPosition.x; }, [&rect](float v) { rect.anchoredPosition.x = v; },
      x, CustomCanvasSceneObject::ANIMATE_TIME);
}

TweenHandle MoveY(RectTransform& rect, float y) {
  return Tween::To(
      rect.GetObject(), [&rect] { return rect.anchoredPosition.y; }, [&rect](float v) { rect.anchoredPosition.y = v; },
      y, CustomCanvasSceneObject::ANIMATE_TIME);
}

bool Animates(ScreenAnimation animation) {
  // Config is read on every such call, so a changed switch counts from the next transition.
  return animation == ScreenAnimation::Always ||
         (animation == ScreenAnimation::Config && Config::GetBool("screenTransitionAnim"));
}

void SetBlockUI(bool b) { BackStackManager::Instance().SetBlockUI(b); }

} // namespace

// ---- settings ----

bool CustomCanvasSceneObject::HasOpenAnim() const { return Animates(ScreenSettings::For(ScreenName()).animation); }
bool CustomCanvasSceneObject::HasCloseAnim() const { return Animates(ScreenSettings::For(ScreenName()).animation); }
AnimationStyle CustomCanvasSceneObject::AnimateStyle() const { return ScreenSettings::For(ScreenName()).style; }
bool CustomCanvasSceneObject::HasBottomBar() const { return ScreenSettings::For(ScreenName()).hasBottomBar; }
bool CustomCanvasSceneObject::DontAffectBars() const { return ScreenSettings::For(ScreenName()).dontAffectBars; }
int CustomCanvasSceneObject::Index() const { return ScreenSettings::For(ScreenName()).index; }

// The dynamic type's name is the key into ScreenSettings: a renamed subclass needs its settings
// entry renamed too.
std::string CustomCanvasSceneObject::ScreenName() const { return engine::ShortTypeName(typeid(*this)); }

// ---- creation ----

void CustomCanvasSceneObject::OnCreated() {
  engine::Object& object = GetObject();
  RectTransform::Of(object);
  // Each screen sorts on its own: the navigation service sets its order.
  auto* canvas = object.GetComponent<engine::ui::Canvas>();
  if (!canvas) canvas = &object.AddComponent<engine::ui::Canvas>();
  canvas->overrideSorting = true;
  if (!object.GetComponent<CanvasGroup>()) object.AddComponent<CanvasGroup>();
  object.SetActive(false);
}

void CustomCanvasSceneObject::SetSortingOrder(int order) {
  if (auto* canvas = GetObject().GetComponent<engine::ui::Canvas>()) canvas->sortingOrder = order;
}

int CustomCanvasSceneObject::SortingOrder() const {
  auto* canvas = GetObject().GetComponent<engine::ui::Canvas>();
  return canvas ? canvas->sortingOrder : 0;
}

void CustomCanvasSceneObject::CustomScreenInit() {
  // Runs once but is called from init, show and hide alike, so the refs and parking positions are
  // set up whichever comes first.
  if (isCSInitialized) return;
  isCSInitialized = true;
  engine::Object& object = GetObject();
  if (!animatingTransform) {
    // Prefers the first child, so that the content moves while the canvas object stays put;
    // without children the object itself moves.
    engine::Object* first = object.Child(0);
    animatingTransform = &RectTransform::Of(first ? *first : object);
  }
  canvasGroup = object.GetComponent<CanvasGroup>();
  const float w = animatingTransform->Width();
  // Parked 2.85 widths away: with w = 1000 that is x = -2850 and x = 2850.
  leftPos = {-2.85f * w, 0};
  rightPos = {2.85f * w, 0};
}

// ---- lifecycle ----

void CustomCanvasSceneObject::EnableDisableObject(bool b) { GetObject().SetActive(b); }

void CustomCanvasSceneObject::ShowBottomBarBySettings() {
  // The bar then keeps the state the previous screen gave it.
  if (DontAffectBars()) return;
  if (BottomBarMenu* bar = BottomBarMenu::Instance()) bar->EnableDisableObject(HasBottomBar());
}

void CustomCanvasSceneObject::OnScreenInit(const std::vector<std::string>&) {
  CustomScreenInit();
  ShowBottomBarBySettings();
  EnableDisableObject(true);
  if (HasOpenAnim())
    PlayShowAnimation([this] { OpenAnimationFinished(); });
  else
    OpenAnimationFinished();
}

void CustomCanvasSceneObject::OnScreenPause() {
  if (HasCloseAnim())
    PlayHideAnimation([this] { PauseAnimationFinished(); });
  else
    PauseAnimationFinished();
}

void CustomCanvasSceneObject::OnScreenResume() {
  // A failure stays inside, so PopModal can go on to the remaining modals.
  engine::Guarded("OnScreenResume", [this] {
    ShowBottomBarBySettings();
    EnableDisableObject(true);
  });
}

void CustomCanvasSceneObject::OnScreenClose() { EnableDisableObject(false); }

void CustomCanvasSceneObject::RemapRefs(const engine::RefRemap& remap) {
  // Open modals are not carried over; only the two component refs are translated.
  arrModalScreens.clear();
  animatingTransform = remap(animatingTransform);
  canvasGroup = remap(canvasGroup);
}

void CustomCanvasSceneObject::ResumeWithAnimation() {
  // Uses the close setting because this undoes OnScreenPause, which hid the screen by the same
  // setting.
  if (HasCloseAnim())
    PlayShowAnimation([this] { ResumeAnimationFinished(); });
  else
    ResumeWithoutAnimation();
}

void CustomCanvasSceneObject::ResumeWithoutAnimation() { OnScreenResume(); }

void CustomCanvasSceneObject::CloseWithAnimation() {
  if (HasCloseAnim())
    PlayHideAnimation([this] { CloseAnimationFinished(); });
  else
    CloseAnimationFinished();
}

void CustomCanvasSceneObject::CloseWithoutAnimation() { CloseAnimationFinished(); }

void CustomCanvasSceneObject::OpenAnimationFinished() { SetBlockUI(false); }
// Leaves the blocker alone: the screen opening on top lifts it when its own animation is done.
void CustomCanvasSceneObject::PauseAnimationFinished() { EnableDisableObject(false); }
void CustomCanvasSceneObject::ResumeAnimationFinished() { OnScreenResume(); }

void CustomCanvasSceneObject::CloseAnimationFinished() {
  // Lifted first: if OnScreenClose starts another transition, that one blocks input again, and
  // lifting it afterwards would cancel the new block.
  SetBlockUI(false);
  OnScreenClose();
}

// ---- tweens ----

void CustomCanvasSceneObject::PlayShowAnimation(std::function<void()> completion) {
  CustomScreenInit();
  bool started = engine::Guarded("show animation", [&] {
    if (!canvasGroup || !animatingTransform)
      throw std::runtime_error(ScreenName() + " has no canvas group or rectangle");
    CanvasGroup& group = *canvasGroup.Get();
    RectTransform& rect = *animatingTransform.Get();
    // A hide still under way would pull alpha and position the other way and then deactivate the
    // screen that is being shown.
    Tween::Kill(group.GetObject());
    if (&rect.GetObject() != &group.GetObject()) Tween::Kill(rect.GetObject());
    switch (AnimateStyle()) {
    case AnimationStyle::ModalStyle:
      group.alpha = 0;
      rect.localScale = {0.01f, 0.01f, 0.01f};
      Scale(rect, 1);
      // Both tweens last ANIMATE_TIME; only one carries the completion, so it runs once.
      Fade(group, 1).OnComplete(completion);
      break;
    case AnimationStyle::LeftSlide:
    case AnimationStyle::RightSlide:
    case AnimationStyle::BottomSlide: {
      const AnimationStyle style = AnimateStyle();
      group.alpha = 0;
      rect.anchoredPosition = style == AnimationStyle::LeftSlide    ? HIDDEN_POS_LEFT
                              : style == AnimationStyle::RightSlide ? HIDDEN_POS_RIGHT
                                                                    : HIDDEN_POS_BOTTOM;
      (style == AnimationStyle::BottomSlide ? MoveY(rect, 0) : MoveX(rect, 0)).SetEase(CurrentEaseType());
      Fade(group, 1).OnComplete(completion);
      break;
    }
    case AnimationStyle::AutoSlide: {
      group.alpha = 1;
      // A screen with a higher index than the old one comes from the right: old 1, own 3 gives
      // rightPos. Equal indices give leftPos.
      rect.anchoredPosition = BackStackManager::Instance().oldSceneIndex < Index() ? rightPos : leftPos;
      Sequence::Create(GetObject()).Append(MoveTo(rect, {0, 0})).SetEase(CurrentEaseType()).OnComplete(completion);
      break;
    }
    case AnimationStyle::None:
      group.alpha = 0;
      rect.anchoredPosition = {0, 0};
      Fade(group, 1).OnComplete(completion);
      break;
    }
  });
  // Setup threw: without this call nothing would finish the transition, and an opening screen
  // would leave input blocked.
  if (!started) completion();
}

void CustomCanvasSceneObject::PlayHideAnimation(std::function<void()> completion) {
  CustomScreenInit();
  bool started = engine::Guarded("hide animation", [&] {
    if (!canvasGroup || !animatingTransform)
      throw std::runtime_error(ScreenName() + " has no canvas group or rectangle");
    CanvasGroup& group = *canvasGroup.Get();
    RectTransform& rect = *animatingTransform.Get();
    switch (AnimateStyle()) {
    case AnimationStyle::ModalStyle:
      Fade(group, 0).OnComplete(completion);
      Scale(rect, 0.01f);
      break;
    case AnimationStyle::LeftSlide:
      // A short move is enough since the fade hides the rest; the next show sets its own start
      // position.
      MoveX(rect, -400).SetEase(CurrentEaseType());
      Fade(group, 0).OnComplete(completion);
      break;
    case AnimationStyle::RightSlide:
      MoveX(rect, 400).SetEase(CurrentEaseType());
      Fade(group, 0).OnComplete(completion);
      break;
    case AnimationStyle::BottomSlide:
      MoveY(rect, -600).SetEase(CurrentEaseType());
      Fade(group, 0).OnComplete(completion);
      break;
    case AnimationStyle::AutoSlide: {
      // Matches the show: when index 3 opens over 1, 3 is not below 1, so the old screen leaves to
      // the left while the new one enters from the right.
      Vec2 to = BackStackManager::Instance().newSceneIndex < Index() ? rightPos : leftPos;
      Sequence::Create(GetObject()).Append(MoveTo(rect, to)).SetEase(CurrentEaseType()).OnComplete(completion);
      break;
    }
    case AnimationStyle::None:
      // Runs inside the call, so the screen is already deactivated when the caller continues.
      completion(); // no hide tween for this style
      break;
    }
  });
  // Same fallback as for showing: a closing or paused screen must still be deactivated.
  if (!started) completion();
}

} // namespace fk
