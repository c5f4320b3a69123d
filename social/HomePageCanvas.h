#pragma once

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "ui/CustomCanvasSceneObject.h"

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

namespace fk {

class OutOfProfilesView;
class SwipeManager;

// The home page with the swipe deck, root of the navigation stack once the game has booted. At boot it downloads
// the card pictures and the payload's preload pictures, fills the deck, takes the splash's place and raises the
// game-loaded-completely event; a later card loading only rebuilds the deck.
class HomePageCanvas : public Screen<HomePageCanvas> {
public:
  engine::Ref<SwipeManager> swipeManager;
  engine::Ref<engine::ui::Text> txtHardCurrency;
  engine::Ref<engine::ui::Text> currency_text;
  engine::Ref<engine::Object> cardsPanel;
  engine::Ref<OutOfProfilesView> outOfCardsPanel;
  engine::Ref<engine::ui::RectTransform> screenShotRect;
  engine::Ref<engine::Object> btnShare;

  void OnScreenInit(const std::vector<std::string>& parameters) override;
  void OnScreenResume() override;

  // The boot's call: the cards, then the counter.
  void LoadScreen();
  // Downloads the pictures of the cached deck and rebuilds it once they are in; leaves the splash when it is on top.
  void UpdateCards();
  // The home page in the splash's place, then the game-loaded-completely event; nothing unless the splash is on top.
  void LoadScene();
  // The out-of-profiles pop-up for the cached locked state; the deck is hidden even when the pop-up declines.
  void ShowOutOfProfilesPopup();
  void HandleOnCurrencyUpdated();
  void OnCurrencyClickEvent();
  void OnShareClick();
  void OnTitleClickEvent();

protected:
  void OnCreated() override;
  void OnDestroy() override;

private:
  void OnCardsDownloaded(std::size_t downloadCount);

  engine::ListenerId currencyListener_ = 0;
  // Each card loading's batch; an older batch that ends late changes nothing.
  int batch_ = 0;
};

} // namespace fk
