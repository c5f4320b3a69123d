#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/Vector.h"
#include "engine/ui/PointerHandlers.h"
#include "social/SwipeManager.h"

namespace engine {
class Animator;
class Object;
namespace ui {
class AspectRatioFitter;
class Image;
class RectTransform;
class Text;
} // namespace ui
} // namespace engine

namespace fk {

// The one card view of the swipe deck, reused for every profile: the player drags it sideways (it tilts as it goes
// and shows the like or dislike banner past a decision line) and lets go to swipe it off, or a button swings it off
// with a rotation. A completed swipe raises OnCardSwiped once, after which the view is put back in the centre for
// the next profile, unless the deck is used up.
//
// Positions are world (screen) positions; X is the card's centre at creation. The card object is stretched over a
// card-sized holder, so that moving its pivot for a button swipe moves the point it turns about, not the card.
class Swipeable : public engine::Component,
                  public engine::ui::BeginDragHandler,
                  public engine::ui::DragHandler,
                  public engine::ui::EndDragHandler {
public:
  // The length of the fly-out, of the return to the centre and of the wait before the next card.
  static constexpr double kMoveTime = 0.2;
  // The length of a button swipe's rotation, and the angle it ends at.
  static constexpr float kButtonSwipeTime = 0.5f;
  static constexpr float kButtonSwipeAngle = 50;
  // Tilt at a full X of travel from the centre, degrees.
  static constexpr float kMaxTilt = 20;

  engine::Event<bool> OnCardSwiped; // true: liked

  engine::Ref<engine::ui::Image> cardImage;
  engine::Ref<engine::ui::Text> cardTitle;
  engine::Ref<engine::ui::Text> cardSubtitle;
  engine::Ref<engine::Object> newBanner;
  engine::Ref<engine::ui::Image> nextCardImage;
  engine::Ref<engine::ui::Text> nextCardTitle;
  engine::Ref<engine::ui::Text> nextCardSubtitle;
  engine::Ref<engine::Object> nextCardIcon;
  engine::Ref<engine::Object> rearCard;
  engine::Ref<engine::Object> yesNoBanner; // carries an Image and an Animator
  engine::Ref<engine::ui::Text> yesNoText;
  engine::Color yesColor{0.3f, 0.85f, 0.45f, 1};
  engine::Color noColor{0.95f, 0.3f, 0.35f, 1};

  engine::Vec2 offset;
  engine::Vec2 startPosition;
  engine::Ref<engine::ui::RectTransform> rectTransform;
  engine::Ref<engine::ui::AspectRatioFitter> aspectRatioFitter;
  float leftRightBufferPercentage = 30;
  float leftBufferPosition = 0;
  float rightBufferPosition = 0;
  bool lastCard = false;

  // Shows a card and the one behind it (nextCard null: none behind).
  void SetCard(const SwipeManager::CardData* card, const SwipeManager::CardData* nextCard);
  void SetLastCard();
  // A new deck: not used up any more, and the view back in the centre. A move, a button swipe's rotation, its banner or
  // a wait for the next card still under way from the old deck is stopped, so it raises nothing for the new one.
  void Reset();
  void ResetCard();
  // A like or dislike button: the card swings off about a point far to its side.
  void SwipeCard(bool like);

  void OnBeginDrag(const engine::ui::PointerEventData& data) override;
  void OnDrag(const engine::ui::PointerEventData& data) override;
  void OnEndDrag(const engine::ui::PointerEventData& data) override;

  // The tilt for a card centre at world x: 0 at X, +kMaxTilt (counter-clockwise) at 0.
  float TiltAt(float x) const;

protected:
  void Start() override;

private:
  engine::Routine MoveObject(engine::Vec3 source, engine::Vec3 target, double overTime);
  engine::Routine ShowNextCard(bool liked);
  void StartShowNextCard(bool liked);
  void StopMoves();
  void ShowLikeBanner();
  void ShowDislikeBanner();
  enum class Banner { None, Like, Dislike };
  void ShowBanner(Banner kind, engine::Vec2 textPosition, float textRotation, engine::Color color, const char* key);
  void SetBannerShown(bool shown);
  void SwitchOffOwnAnimator();

  engine::RoutineId moveRoutine_ = 0;
  engine::TweenHandle rotateTween_;
  // Counts the decks (Reset calls): a wait for the next card belongs to the deck it began in.
  unsigned resets_ = 0;
  // The banner kind on show, so that a drag step past a line does not set it again.
  Banner banner_ = Banner::None;
};

} // namespace fk
