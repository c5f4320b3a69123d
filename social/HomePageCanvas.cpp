/*
 * Builds the home page and drives its deck, currency counter and share button. LoadScreen starts
 * the card pictures' download, and when that ends OnCardsDownloaded hands the cards to the
 * SwipeManager and calls LoadScene, which swaps the splash for this page. With no cards there is
 * no download: the splash is left directly and the out-of-profiles view replaces the deck. The
 * cached payload is the shared state; it is read afresh at each step, because it can change while
 * pictures load. The counter follows its own path, from the currency event to
 * HandleOnCurrencyUpdated.
 */
#include "social/HomePageCanvas.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>

#include "core/ActionEvents.h"
#include "core/Asset.h"
#include "core/AssetCache.h"
#include "core/AudioManager.h"
#include "core/Config.h"
#include "core/ErrorReporting.h"
#include "core/GameManager.h"
#include "economy/StoreScreen.h"
#include "engine/BindToOwner.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ShareElement.h"
#include "social/Badge.h"
#include "social/OutOfProfilesView.h"
#include "social/ProfileVisitCanvas.h"
#include "social/SwipeManager.h"
#include "social/Swipeable.h"
#include "ui/BackStackManager.h"
#include "ui/BottomBarMenu.h"
#include "ui/PopupLayout.h"

namespace fk {

namespace {

const engine::Color kScreenColor{0.07f, 0.06f, 0.1f, 1};
const engine::Color kPillColor{0.2f, 0.16f, 0.26f, 1};
const engine::Color kDiamondColor{0.45f, 0.85f, 1, 1};

// Returns a borrowed pointer into the game data, or null when the manager, its data or the payload
// is missing. Ask again after any wait instead of keeping it: a replaced payload would leave the
// old pointer stale.
AppData::Payload* Cached() {
  GameManager* root = GameManager::Instance();
  return root && root->gameData && root->gameData->appData ? &*root->gameData->appData : nullptr;
}

// A round button with its caption, calling `onClick`.
engine::Object& AddRoundButton(engine::Scene& scene, engine::Object& parent, const char* name, const char* caption,
                               engine::Vec2 position, engine::Color color, std::function<void()> onClick) {
  // Anchored to the middle of the parent's bottom edge, so `position` counts from there: x -200
  // and 200 put two buttons either side of the centre.
  engine::Object& object = popup::Place(scene, parent, name, {0.5f, 0}, {0.5f, 0}, {210, 210}, position);
  object.AddComponent<engine::ui::Image>().color = color;
  object.AddComponent<engine::ui::Button>().onClick.Add(std::move(onClick));
  engine::ui::Text& label = popup::AddLabel(popup::Fill(scene, object, "Caption"), 40);
  label.text = caption;
  label.color = {1, 1, 1, 1};
  return object;
}

} // namespace

void HomePageCanvas::OnCreated() {
  SceneSingleton::OnCreated();
  if (Instance() != this) return; // a second copy: its object is already gone
  engine::Scene& scene = GetScene();
  engine::Object& root = popup::AddScreenPanel(scene, GetObject(), kScreenColor);

  engine::ui::Text& title =
      popup::AddLabel(popup::Place(scene, root, "Title", {0, 1}, {1, 1}, {0, 120}, {0, -110}), 60);
  title.text = "Discover";

  // The hard-currency counter: a pill that opens the bank, its amount over a shadow of the same amount.
  engine::Object& currency = popup::Place(scene, root, "CurrencyButton", {1, 1}, {1, 1}, {250, 96}, {-170, -110});
  currency.AddComponent<engine::ui::Image>().color = kPillColor;
  currency.AddComponent<engine::ui::Button>().onClick.Add(*this, [this] { OnCurrencyClickEvent(); });
  engine::Object& diamond = popup::Place(scene, currency, "Diamond", {0, 0.5f}, {0, 0.5f}, {40, 40}, {52, 0});
  engine::ui::RectTransform::Of(diamond).rotation = 45;
  auto& diamondImage = diamond.AddComponent<engine::ui::Image>();
  diamondImage.color = kDiamondColor;
  diamondImage.raycastTarget = false;
  // Created before the white amount and offset by a further 3 in x and y, so that its edge shows
  // as a shadow.
  currency_text =
      &popup::AddLabel(popup::Place(scene, currency, "AmountShadow", {0, 0}, {1, 1}, {-60, 0}, {33, -3}), 46);
  currency_text->color = {0, 0, 0, 0.45f};
  txtHardCurrency = &popup::AddLabel(popup::Place(scene, currency, "Amount", {0, 0}, {1, 1}, {-60, 0}, {30, 0}), 46);
  txtHardCurrency->color = {1, 1, 1, 1};
  // A placeholder until HandleOnCurrencyUpdated finds a user.
  currency_text->text = txtHardCurrency->text = "0";
  engine::Object& badge = popup::Place(scene, currency, "Badge", {1, 1}, {1, 1}, {34, 34}, {-6, -6});
  auto& badgeImage = badge.AddComponent<engine::ui::Image>();
  badgeImage.color = {0.95f, 0.25f, 0.35f, 1};
  badgeImage.raycastTarget = false;
  badge.AddComponent<Badge>();

  engine::Object& share = popup::Place(scene, root, "ShareButton", {0, 1}, {0, 1}, {120, 96}, {110, -110});
  share.AddComponent<engine::ui::Image>().color = kPillColor;
  share.AddComponent<engine::ui::Button>().onClick.Add(*this, [this] { OnShareClick(); });
  popup::AddLabel(popup::Fill(scene, share, "Caption"), 36).text = "Share";
  // Hidden until OnScreenInit has read the payload's homescreenShare setting.
  share.SetActive(false);
  btnShare = &share;

  // The deck between the top row and the like and dislike buttons; the share captures it.
  engine::Object& cards = popup::Place(scene, root, "CardsPanel", {0, 0}, {1, 1}, {0, -640}, {0, 70});
  cardsPanel = &cards;
  screenShotRect = &engine::ui::RectTransform::Of(cards);
  SwipeManager& deck = SwipeManager::Build(scene, cards);
  swipeManager = &deck;
  if (Swipeable* card = deck.currentCard.Get())
    if (engine::ui::Text* cardTitle = card->cardTitle.Get()) {
      // The card's title opens the character's profile page.
      cardTitle->raycastTarget = true;
      cardTitle->GetObject().AddComponent<engine::ui::Button>().onClick.Add(*this, [this] { OnTitleClickEvent(); });
    }

  // Both round buttons go through the deck's OnLikeClickEvent, with false for a dislike and true
  // for a like. The deck's Ref is looked up at each click, so a deck that is gone makes the click
  // do nothing.
  AddRoundButton(scene, root, "DislikeButton", "Nope", {-200, 290}, {0.55f, 0.55f, 0.62f, 1}, [this] {
    if (SwipeManager* d = swipeManager.Get()) d->OnLikeClickEvent(false);
  });
  AddRoundButton(scene, root, "LikeButton", "Like", {200, 290}, {0.91f, 0.12f, 0.39f, 1}, [this] {
    if (SwipeManager* d = swipeManager.Get()) d->OnLikeClickEvent(true);
  });

  outOfCardsPanel = &OutOfProfilesView::Build(scene, popup::Fill(scene, root, "OutOfCardsPanel"));

  // The id is kept because OnDestroy needs it to take the listener off again.
  currencyListener_ = ActionEvents::OnCurrencyAmountUpdated.Add(*this, [this] { HandleOnCurrencyUpdated(); });
}

void HomePageCanvas::OnDestroy() {
  ActionEvents::OnCurrencyAmountUpdated.Remove(currencyListener_);
  CustomCanvasSceneObject::OnDestroy();
}

void HomePageCanvas::OnScreenInit(const std::vector<std::string>& parameters) {
  CustomCanvasSceneObject::OnScreenInit(parameters);
  if (BottomBarMenu* bar = BottomBarMenu::Instance()) bar->UpdateBottomBar();
  // Only the first parameter is looked at, and the empty test has to come first: front() on an
  // empty vector is undefined behaviour.
  if (!parameters.empty() && parameters.front() == "SHOW_TUTORIAL")
    if (SwipeManager* deck = swipeManager.Get()) deck->ShowTutorial();
  const AppData::Payload* cached = Cached();
  // Decided anew at each init, so a payload with a changed setting takes effect then. No payload
  // means no share button.
  if (engine::Object* share = btnShare.Get())
    share->SetActive(cached && cached->config.features.homescreenShare.enable);
}

void HomePageCanvas::OnScreenResume() {
  CustomCanvasSceneObject::OnScreenResume();
  if (BottomBarMenu* bar = BottomBarMenu::Instance()) bar->UpdateBottomBar();
}

void HomePageCanvas::LoadScreen() {
  // A std::exception thrown while the download is being queued is caught inside UpdateCards, so
  // the counter below is still refreshed.
  UpdateCards();
  HandleOnCurrencyUpdated();
}

void HomePageCanvas::UpdateCards() {
  const int expirationDays = Config::GetInt("assets_expiration_days_ui");
  const AppData::Payload* cached = Cached();
  if (!cached || cached->screens.homepage.items.empty()) {
    // The home page takes the splash's place before the pop-up is raised, so the boot ends even
    // when there is no card to show.
    LoadScene();
    ShowOutOfProfilesPopup();
    return;
  }
  // One download per picture, the cards' first, then the preload pictures.
  std::map<std::string, Asset> downloads;
  // Skips blank addresses and ones already listed. Cards with pictures A, B, A and preload images
  // B, C give three downloads: A, B and C. That is why the number of downloads can differ from the
  // number of cards.
  const auto add = [&](const std::string& url) {
    if (!engine::IsBlank(url) && !downloads.contains(url))
      downloads.emplace(url, Asset::Create(url, expirationDays, engine::gfx::SpriteMeshType::FullRect, "M"));
  };
  for (const AppData::HomepageItem& card : cached->screens.homepage.items) add(card.picture);
  for (const std::string& url : cached->preload.assets.images) add(url);
  engine::Log::Info("@@@ home: downloading " + std::to_string(downloads.size()) + " pictures for " +
                    std::to_string(cached->screens.homepage.items.size()) + " cards");
  // Captured by value in the callback, as the map is local to this call.
  const std::size_t count = downloads.size();
  try {
    // The callback ignores the bool it receives, so whatever that result says, the deck is rebuilt
    // and the splash can be left.
    AssetCache::Instance().EnqueueResAndWait(
        downloads, engine::BindToOwner(*this, [this, count](bool) { OnCardsDownloaded(count); }), nullptr);
  } catch (const std::exception&) {
    // Dropped: the deck stays as it was.
  }
}

void HomePageCanvas::OnCardsDownloaded(std::size_t downloadCount) {
  // The cached list as it is now: a home section replaced while the pictures came in is the one shown.
  const AppData::Payload* cached = Cached();
  // A copy, so the list stays valid through the calls below even if they change the cached
  // payload. Without a payload the deck is given an empty list.
  const std::vector<AppData::HomepageItem> cards =
      cached ? cached->screens.homepage.items : std::vector<AppData::HomepageItem>{};
  if (SwipeManager* deck = swipeManager.Get()) deck->UpdateCardsList(cards);
  std::string report;
  const AssetCache& assets = AssetCache::Instance();
  for (std::size_t i = 0; i < downloadCount; ++i) {
    if (i >= cards.size()) continue;
    // Each missing picture adds a line with its index and address, and the lines go out together
    // in one report.
    if (!assets.HasFile(cards[i].picture)) report += std::to_string(i) + ": " + cards[i].picture + "\n";
  }
  // Comes before the error report, so a picture that failed to arrive does not hold up the end of
  // the boot.
  LoadScene();
  if (!report.empty()) ErrorReporting::Send("Oh no! One ore more swipe card pictures was not downloaded:\n" + report);
}

void HomePageCanvas::LoadScene() {
  BackStackManager& navigation = BackStackManager::Instance();
  const CustomCanvasSceneObject* top = navigation.PeekScene();
  // Keeps a reload from disturbing navigation: when the player is on some other screen, or the
  // stack is empty, nothing is replaced and no event is raised.
  if (!top || !top->IsBootScreen()) return;
  navigation.ReplaceScene(this, 1, {});
  engine::Log::Info("@@@ game loaded completely");
  // Raised after the replacement, so listeners run with the home page already put in the splash's
  // place.
  ActionEvents::GameLoadedCompletely();
}

void HomePageCanvas::ShowOutOfProfilesPopup() {
  const AppData::Payload* cached = Cached();
  // The view receives the cached locked state, or null without a payload, and a callback that
  // brings the deck back. That callback is the counterpart of the SetActive(false) below; if it
  // were dropped, the deck would stay hidden.
  if (OutOfProfilesView* view = outOfCardsPanel.Get())
    view->ShowPopup(cached ? &cached->screens.homepage.locked : nullptr, engine::BindToOwner(*this, [this] {
                      if (engine::Object* cards = cardsPanel.Get()) cards->SetActive(true);
                    }));
  if (engine::Object* cards = cardsPanel.Get()) cards->SetActive(false);
  engine::Log::Info("@@@ home: the deck is hidden for the out-of-profiles pop-up");
}

void HomePageCanvas::HandleOnCurrencyUpdated() {
  const GameManager* root = GameManager::Instance();
  // Without a user the texts keep their last amount.
  if (!root || !root->gameData || !root->gameData->User) return;
  const std::string amount = std::to_string(root->gameData->User->HardCurrency);
  if (engine::ui::Text* text = txtHardCurrency.Get()) text->text = amount;
  // The shadow has to carry the same digits as the amount: a balance of 120 writes "120" to both,
  // otherwise two different numbers would overlap.
  if (engine::ui::Text* text = currency_text.Get()) text->text = amount;
}

void HomePageCanvas::OnCurrencyClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  // Without a StoreScreen the click only makes its sound.
  if (StoreScreen* bank = StoreScreen::Instance()) BackStackManager::Instance().PushScene(bank, true, {});
}

void HomePageCanvas::OnShareClick() {
  try {
    const SwipeManager* deck = swipeManager.Get();
    // The card on top at the moment of the click is the one shared. With no deck or no card the
    // method returns before the sound.
    const AppData::HomepageItem* card = deck ? deck->GetCurrentCard() : nullptr;
    if (!card) return;
    AudioManager::Instance().PlayButtonClickedSound();
    ShareElement* share = ShareElement::Instance();
    if (!share) return;
    // The id is copied out because the callback may run after the deck has moved on, when `card`
    // could point at nothing valid.
    const int profileId = card->profile_id;
    share->OnShare("profile_id", screenShotRect.Get(), [profileId] {
      // Has its own try because the outer one no longer covers the callback once this method has
      // returned. Here a failure is reported as a soft error, while one in the outer part is
      // swallowed.
      try {
        AppData::ShareInputParams body;
        body.profile_id = std::to_string(profileId);
        ShareElement::ReportShare(body);
      } catch (const std::exception& error) {
        ErrorReporting::SendSoftErrorInfo("home page share", error.what());
      }
    });
  } catch (const std::exception&) {
    // Dropped: nothing was shared.
  }
}

void HomePageCanvas::OnTitleClickEvent() {
  const SwipeManager* deck = swipeManager.Get();
  const AppData::HomepageItem* card = deck ? deck->GetCurrentCard() : nullptr;
  // An empty deck has no profile to open.
  if (!card) return;
  if (ProfileVisitCanvas* page = ProfileVisitCanvas::Instance()) page->VisitProfile(*card);
}

} // namespace fk
