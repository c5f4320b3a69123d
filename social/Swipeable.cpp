/*
 * Moves one card view that is used again for every profile. A drag past a line or a button press
 * sends it off, ShowNextCard waits and raises OnCardSwiped, the listener puts the next profile on
 * it, and ResetCard brings it back to the centre. The listener has to fill the card during that
 * event, because the reset follows directly. resets_ counts decks so that a wait from an old one
 * can tell it is out of date, and lastCard marks a used-up deck. Start must run before any drag,
 * since the lines and the tilt depend on startPosition.
 */
#include "social/Swipeable.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/LocalizationManager.h"
#include "engine/Animator.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fk {

namespace {

// The scene clock's tolerance for frame lengths summed up in floating point.
constexpr double kTimeEpsilon = 1e-7;
constexpr const char* kShowBanner = "showBanner";

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (engine::ui::Text* label = text.Get()) label->text = value;
}

void SetShown(const engine::Ref<engine::Object>& object, bool shown) {
  if (engine::Object* target = object.Get()) target->SetActive(shown);
}

// The end angle of a turn from `from` to `to` degrees that goes the shortest way round.
float ShortestTurnEnd(float from, float to) {
  // The remainder lies between -360 and 360, so one correction is enough. From 350 to 10 the turn
  // is -340, which becomes 20, and the end angle is 370; a tween to plain 10 would spin almost the
  // whole way back.
  float turn = std::fmod(to - from, 360.0f);
  if (turn > 180) turn -= 360;
  if (turn < -180) turn += 360;
  return from + turn;
}

} // namespace

void Swipeable::Start() {
  engine::ui::RectTransform& rect = engine::ui::RectTransform::Of(GetObject());
  rectTransform = &rect;
  startPosition = rect.WorldPosition();
  if (!aspectRatioFitter)
    if (engine::ui::Image* image = cardImage.Get())
      aspectRatioFitter = image->GetObject().GetComponent<engine::ui::AspectRatioFitter>();
  // Twice the start x is the full width when the card starts in the middle, so the two lines lie
  // equally far in from either side.
  const float doubled = 2 * startPosition.x;
  leftBufferPosition = doubled * (leftRightBufferPercentage / 100);
  rightBufferPosition = doubled * ((100 - leftRightBufferPercentage) / 100);
}

float Swipeable::TiltAt(float x) const {
  const float centre = startPosition.x;
  // Guards the division below.
  if (centre == 0) return 0;
  // Zero at the start position, kMaxTilt at x = 0 and -kMaxTilt at twice the start x. It is not
  // clamped, so it keeps growing as the card flies out.
  return (centre - x) / centre * kMaxTilt;
}

void Swipeable::SetCard(const SwipeManager::CardData* card, const SwipeManager::CardData* nextCard) {
  // The two arguments treat null differently: a null card leaves the top face as it is, while a
  // null next card blanks the rear face.
  if (card) {
    SetText(cardTitle, card->title);
    SetText(cardSubtitle, card->subtitle);
    SetShown(newBanner, card->isNew);
    if (engine::ui::Image* image = cardImage.Get()) image->loadedSprite = card->picture;
    const auto& picture = card->picture;
    // Without a texture, or with a height of 0, there is no ratio to compute and the previous one
    // stays.
    if (engine::ui::AspectRatioFitter* fitter = aspectRatioFitter.Get();
        fitter && picture && picture->texture && picture->texture->height > 0)
      fitter->SetAspectRatio(static_cast<float>(picture->texture->width) /
                             static_cast<float>(picture->texture->height));
  }
  if (nextCard) {
    SetText(nextCardTitle, nextCard->title);
    SetText(nextCardSubtitle, nextCard->subtitle);
    if (engine::ui::Image* image = nextCardImage.Get()) image->loadedSprite = nextCard->picture;
    SetShown(nextCardIcon, true);
  } else {
    SetText(nextCardTitle, "");
    SetText(nextCardSubtitle, "");
    if (engine::ui::Image* image = nextCardImage.Get()) image->loadedSprite = nullptr;
    SetShown(nextCardIcon, false);
  }
}

void Swipeable::SetLastCard() {
  lastCard = true;
  engine::Log::Info("Last Card");
}

void Swipeable::Reset() {
  // Stopping the routines is not enough when a listener calls this from inside ShowNextCard, which
  // is then still running; the changed count tells it that its deck is over.
  ++resets_;
  // The card's only routines are its moves and its waits for the next card.
  StopAllRoutines();
  // The routine is already stopped, so its id must not reach StopMoves through ResetCard below.
  moveRoutine_ = 0;
  // Otherwise the old turn would complete and start a swipe on the new deck.
  rotateTween_.Kill();
  SetBannerShown(false); // the old swipe's banner
  lastCard = false;
  ResetCard();
}

void Swipeable::StopMoves() {
  if (moveRoutine_) StopRoutine(std::exchange(moveRoutine_, 0));
}

void Swipeable::ResetCard() {
  // A fly-out that has not quite reached its target must not move the card on after this.
  StopMoves();
  engine::ui::RectTransform& rect = engine::ui::RectTransform::Of(GetObject());
  // A button swipe leaves the pivot far outside the card. It goes back first, because the position
  // is measured at the pivot.
  rect.pivot = {0.5f, 0.5f};
  rect.SetLocalPosition({0, 0, 0});
  rect.rotation = 0;
  if (auto* surface = GetObject().GetComponent<engine::ui::Image>()) surface->color = {1, 1, 1, 0};
}

void Swipeable::SwitchOffOwnAnimator() {
  // A running animator could overwrite the position and rotation set by a swipe. Nothing in this
  // class switches it on again.
  if (auto* animator = GetObject().GetComponent<engine::Animator>()) animator->SetEnabled(false);
}

void Swipeable::OnBeginDrag(const engine::ui::PointerEventData& data) {
  if (!lastCard) SetShown(rearCard, true);
  SwitchOffOwnAnimator();
  // Keeps the card from jumping under the finger: a card at 540 grabbed at 600 gives -60, so a
  // pointer at 700 puts it at 640.
  offset = engine::ui::RectTransform::Of(GetObject()).WorldPosition() - data.position;
}

void Swipeable::OnDrag(const engine::ui::PointerEventData& data) {
  engine::ui::RectTransform& rect = engine::ui::RectTransform::Of(GetObject());
  const float x = data.position.x + offset.x;
  // The height stays fixed, so the card slides sideways only, however the finger moves.
  rect.SetWorldPosition({x, startPosition.y});
  rect.rotation = TiltAt(x);
  // Between the lines the banner goes away again, so dragging back visibly withdraws the choice.
  if (x > rightBufferPosition)
    ShowLikeBanner();
  else if (x < leftBufferPosition)
    ShowDislikeBanner();
  else
    SetBannerShown(false);
}

void Swipeable::OnEndDrag(const engine::ui::PointerEventData&) {
  engine::ui::RectTransform& rect = engine::ui::RectTransform::Of(GetObject());
  const float x = rect.WorldPosition().x;
  const float travel = 10 * startPosition.x;
  // The zero target is the holder's centre, so a card let go between the lines slides back. With a
  // start x of 540 the others are 5600 and -5400, well out of view.
  engine::Vec3 target{0, 0, 0};
  if (x > rightBufferPosition)
    target = {200 + travel, 0, 0};
  else if (x < leftBufferPosition)
    target = {-travel, 0, 0};
  // Two moves at once would both write the position, so the earlier one ends first.
  StopMoves();
  moveRoutine_ = StartRoutine(MoveObject(rect.LocalPosition(), target, kMoveTime));
  // Uses the x read before the move began, so the direction of flight and the reported choice
  // agree.
  if (x > rightBufferPosition)
    StartShowNextCard(true);
  else if (x < leftBufferPosition)
    StartShowNextCard(false);
}

engine::Routine Swipeable::MoveObject(engine::Vec3 source, engine::Vec3 target, double overTime) {
  const double start = GetScene().Time();
  engine::ui::RectTransform& rect = engine::ui::RectTransform::Of(GetObject());
  for (;;) {
    const double elapsed = GetScene().Time() - start;
    if (elapsed + kTimeEpsilon >= overTime) break;
    const float t = std::clamp(static_cast<float>(elapsed / overTime), 0.0f, 1.0f);
    rect.SetLocalPosition(source + (target - source) * t);
    rect.rotation = TiltAt(rect.WorldPosition().x);
    co_await engine::NextFrame();
  }
  // The loop ends without drawing its last step, so the exact target is set here and the tilt
  // taken out.
  rect.SetLocalPosition(target);
  rect.rotation = 0;
  // A finished move clears its own id, which leaves StopMoves nothing to stop.
  moveRoutine_ = 0;
}

void Swipeable::StartShowNextCard(bool liked) { StartRoutine(ShowNextCard(liked)); }

engine::Routine Swipeable::ShowNextCard(bool liked) {
  const unsigned deck = resets_;
  SetBannerShown(false);
  // As long as a drag's fly-out, so the card is out of view before its face changes.
  co_await engine::Seconds(kMoveTime);
  if (deck != resets_) co_return; // a new deck came while this waited
  // The listener fills both faces or sets lastCard before this returns, which is why the flag is
  // read only afterwards.
  OnCardSwiped.Raise(liked);
  // A listener may have started a new deck already: that one is reset.
  if (!lastCard && deck == resets_) ResetCard();
}

void Swipeable::SwipeCard(bool like) {
  engine::Guarded("Swipeable: SwipeCard", [&] {
    if (!lastCard) SetShown(rearCard, true);
    SwitchOffOwnAnimator();
    engine::ui::RectTransform& rect = engine::ui::RectTransform::Of(GetObject());
    rect.pivot = like ? engine::Vec2{3, 0} : engine::Vec2{-3, 0};
    // A second press during the turn replaces the first, so only one completion is left to report
    // a swipe.
    rotateTween_.Kill();
    // Starts from the card's present angle, so a card already tilted by a drag turns on from
    // there.
    const float end = ShortestTurnEnd(rect.rotation, like ? -kButtonSwipeAngle : kButtonSwipeAngle);
    engine::Ref<engine::ui::RectTransform> turned = &rect;
    rotateTween_ = engine::Tween::To(
                       GetObject(), [turned] { return turned ? turned->rotation : 0.0f; },
                       [turned](float angle) {
                         if (turned) turned->rotation = angle;
                       },
                       end, kButtonSwipeTime)
                       .OnComplete([this, like] {
                         // Tested when the turn ends: on a used-up deck the card may still turn,
                         // but no swipe is reported.
                         if (!lastCard) StartShowNextCard(like);
                       });
    if (like)
      ShowLikeBanner();
    else
      ShowDislikeBanner();
  });
}

void Swipeable::ShowLikeBanner() { ShowBanner(Banner::Like, {-170, 400}, 35, yesColor, "SWIPE_LIKE"); }

void Swipeable::ShowDislikeBanner() { ShowBanner(Banner::Dislike, {200, 400}, -35, noColor, "SWIPE_DISLIKE"); }

void Swipeable::ShowBanner(Banner kind, engine::Vec2 textPosition, float textRotation, engine::Color color,
                           const char* key) {
  // Every drag step past a line asks again; the banner already on show stays as it is.
  if (banner_ == kind && yesNoBanner && yesNoBanner->ActiveSelf()) return;
  banner_ = kind;
  if (engine::ui::Text* text = yesNoText.Get()) {
    engine::ui::RectTransform& rect = engine::ui::RectTransform::Of(text->GetObject());
    rect.anchoredPosition = textPosition;
    rect.rotation = textRotation;
    text->color = color;
    text->text = LocalizationManager::Instance().GetValueForKey(key, false);
  }
  if (engine::Object* banner = yesNoBanner.Get())
    if (auto* image = banner->GetComponent<engine::ui::Image>()) image->color = color;
  // Shown last, so the banner never appears with the previous choice's text or colour.
  SetBannerShown(true);
}

void Swipeable::SetBannerShown(bool shown) {
  // Forgotten on hiding, so the next request fills the banner anew, even for the same choice.
  if (!shown) banner_ = Banner::None;
  engine::Object* banner = yesNoBanner.Get();
  if (!banner) return;
  // The flag is set while a banner being hidden is still active, before the object itself is
  // switched off.
  if (auto* animator = banner->GetComponent<engine::Animator>()) animator->SetBool(kShowBanner, shown);
  // The banner is drawn while its flag holds.
  banner->SetActive(shown);
}

} // namespace fk
