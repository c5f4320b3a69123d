#pragma once

#include <string>
#include <vector>

#include "core/AssetCache.h"
#include "core/records/AppDataRecords.h"
#include "core/records/SocialRecords.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {
class Object;
class Scene;
namespace ui {
class Slider;
}
} // namespace engine

namespace fk {

class Swipeable;

// The home page's deck of character profiles: one card view shows the profile on top and the next one behind it.
// Each completed swipe goes to the server at once and the deck moves on; the reply may end the deck (the
// out-of-profiles pop-up), bring a match and update the player's currencies and counters. Only the pictures of the
// top card and the one behind it are held, one ahead is fetched as the deck moves. Left untouched for a while, the
// deck shows an animated swipe hint once.
class SwipeManager : public engine::Component {
public:
  // One deck entry.
  struct CardData {
    int id = 0;
    std::string title;
    std::string subtitle;
    AssetCache::SpritePtr picture; // only for the card on top and the one behind it
    bool isNew = false;
  };

  engine::Ref<Swipeable> currentCard;
  // The deck's own copies of the list it was built from: the cached home section may be replaced under it.
  std::vector<AppData::HomepageItem> serverCardsList;
  std::vector<AppData::HomepageItem> swipeableCardsCache; // also kept when empty; the prefetch reads it
  std::vector<CardData> allCards;
  int currentCardIndex = 0;
  AssetCache::SpritePtr placeholderMale;
  AssetCache::SpritePtr placeholderFemale;
  engine::Ref<engine::Object> animationGroup;
  engine::Ref<engine::ui::Slider> leftSlider;
  engine::Ref<engine::ui::Slider> rightSlider;
  engine::Ref<engine::Object> tapIcon;
  float slidingTime = 1.2f;
  bool isAnimating = false;
  double lastSwipeTime = 0; // scene time of the last touch, or of the deck's start
  float delayBeforeAnimation = 25;
  bool _tutorialWasAlreadySeen = false;

  // The deck's layout under `deckPanel` (the card view, the card behind it, the banner, the hint) with this manager
  // on the panel itself; the card is about 860 x 1180 canvas units, centred in the panel.
  static SwipeManager& Build(engine::Scene& scene, engine::Object& deckPanel);

  // Rebuilds the deck from a server list, back at its first card. An empty list is logged and leaves the deck
  // showing what it showed.
  void UpdateCardsList(const std::vector<AppData::HomepageItem>& list);
  // The profile on top; null outside the list (the deck is used up).
  const AppData::HomepageItem* GetCurrentCard() const;
  const CardData* GetCurrentSwipeableCard() const;
  // The like and dislike buttons.
  void OnLikeClickEvent(bool liked);
  // Shows the swipe hint now, whether or not it has shown before.
  void ShowTutorial();
  // A swipe of the card on top completed: fetches the picture of the card that comes next behind, sends the swipe
  // and moves the deck on.
  void HandleCardSwiped(bool liked);

protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void PlayAnimation();
  AssetCache::SpritePtr LoadPicture(const AppData::HomepageItem& item);
  void SendSwipe(int id, bool liked);
  void OnSwipeReply(const SwipeResponse::RootObject& reply);
  void ShowCurrentCards();

  engine::ListenerId swipedListener_ = 0;
};

} // namespace fk
