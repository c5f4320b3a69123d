/*
 * Builds the deck panel and moves the deck through its profiles. The card view raises an event
 * when a swipe is finished; HandleCardSwiped then loads a picture ahead, sends the swipe and
 * advances currentCardIndex, from which both card faces are filled. Replies arrive later through
 * OnSwipeReply and do not move the deck. A list with entries fills serverCardsList,
 * swipeableCardsCache and allCards in step, so one index fits all three. Update runs the idle
 * clock of the swipe hint beside this, sharing only the scene with the deck logic.
 */
#include "social/SwipeManager.h"

#include <exception>
#include <memory>
#include <utility>

#include "core/ErrorReporting.h"
#include "core/GameManager.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "social/HomePageCanvas.h"
#include "social/SocialReplies.h"
#include "social/Swipeable.h"
#include "ui/PopupLayout.h"

namespace fk {

namespace {

// Idle time is measured on frame lengths summed up in floating point.
constexpr double kTimeEpsilon = 1e-6;
// Seconds the bars wait before sweeping; the hand starts pulsing without this wait.
constexpr float kHintDelay = 0.5f;

// ---- layout ----

constexpr engine::Vec2 kCardSize{860, 1180};
const engine::Color kCardFaceColor{0.2f, 0.17f, 0.27f, 1};
const engine::Color kCardTextColor{1, 1, 1, 1};

AssetCache::SpritePtr SolidSprite(std::uint32_t rgba) {
  // The square 4 x 4 texture also gives the card's fitter a ratio of 1 when such a sprite is shown
  // on it.
  return engine::gfx::Sprite::Create(std::make_shared<engine::gfx::Texture>(4, 4, rgba));
}

// A stamp's outline: a thin opaque frame round a transparent middle, tinted by the image's colour.
AssetCache::SpritePtr FrameSprite() {
  constexpr int kSide = 128;
  auto texture = std::make_shared<engine::gfx::Texture>(kSide, kSide, 0xFFFFFF00);
  for (int i = 0; i < kSide; ++i)
    for (int edge : {0, 1, kSide - 2, kSide - 1}) {
      // The edges are 0, 1, 126 and 127, which makes a frame two pixels thick; one loop draws the
      // rows and the columns together.
      texture->Set(i, edge, 0xFFFFFFFF);
      texture->Set(edge, i, 0xFFFFFFFF);
    }
  return engine::gfx::Sprite::Create(std::move(texture));
}

// The hint's hand: a white disc.
AssetCache::SpritePtr DiscSprite() {
  constexpr int kSide = 64;
  auto texture = std::make_shared<engine::gfx::Texture>(kSide, kSide, 0xFFFFFF00);
  // Distances are taken from pixel centres. With r = 32, pixel (0, 32) gives 31.5² + 0.5² = 992.5,
  // within 1024, and is filled; the corner (0, 0) gives 1984.5 and stays clear.
  const float r = kSide / 2.0f;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      if ((x + 0.5f - r) * (x + 0.5f - r) + (y + 0.5f - r) * (y + 0.5f - r) <= r * r) texture->Set(x, y, 0xFFFFFFFF);
  return engine::gfx::Sprite::Create(std::move(texture));
}

engine::ui::Image& AddPicture(engine::Object& object, engine::Color color = {1, 1, 1, 1}) {
  auto& image = object.AddComponent<engine::ui::Image>();
  image.color = color;
  // These pictures lie over the drag surface, so they must not take the touches meant for it.
  image.raycastTarget = false;
  return image;
}

engine::ui::Text& AddCardText(engine::Scene& scene, engine::Object& card, const char* name, float y, float height,
                              int fontSize, bool bold) {
  // Anchored to the card's bottom edge: y counts upwards from there, and the label is 80 units
  // narrower than the card.
  auto& text = popup::AddLabel(popup::Place(scene, card, name, {0, 0}, {1, 0}, {-80, height}, {0, y}), fontSize);
  text.color = kCardTextColor;
  text.bold = bold;
  return text;
}

// A hint bar: a dim track and a white fill that the slider spans.
engine::ui::Slider& AddHintSlider(engine::Scene& scene, engine::Object& group, const char* name, float x,
                                  bool mirrored) {
  engine::Object& bar = popup::Place(scene, group, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {320, 24}, {x, -260});
  AddPicture(bar, {1, 1, 1, 0.3f});
  // Flipping the whole bar makes the same fill grow towards the other side, so both bars can run
  // the same tween from 0 to 1.
  if (mirrored) engine::ui::RectTransform::Of(bar).localScale = {-1, 1, 1};
  engine::Object& fill = popup::Fill(scene, bar, "Fill");
  AddPicture(fill);
  auto& slider = bar.AddComponent<engine::ui::Slider>();
  slider.fillRect = &engine::ui::RectTransform::Of(fill);
  // The hint's tween reads the slider's current value as its starting point, so the bar has to
  // begin empty.
  slider.SetValue(0);
  return slider;
}

} // namespace

SwipeManager& SwipeManager::Build(engine::Scene& scene, engine::Object& deckPanel) {
  engine::ui::RectTransform::Of(deckPanel);
  // The component exists before its refs do. Start subscribes to currentCard, so everything below
  // has to be set by the time it runs.
  auto& manager = deckPanel.AddComponent<SwipeManager>();
  manager.placeholderMale = SolidSprite(0x8FA8C8FF);
  manager.placeholderFemale = SolidSprite(0xC8A0B4FF);

  // The card behind: shown once the first swipe starts.
  engine::Object& rear = popup::Place(scene, deckPanel, "RearCard", {0.5f, 0.5f}, {0.5f, 0.5f}, kCardSize);
  AddPicture(rear, kCardFaceColor);
  auto& nextImage = AddPicture(popup::Fill(scene, rear, "NextCardImage"));
  nextImage.preserveAspect = true;
  auto& nextTitle = AddCardText(scene, rear, "NextCardTitle", 200, 90, 64, true);
  auto& nextSubtitle = AddCardText(scene, rear, "NextCardSubtitle", 110, 70, 40, false);
  engine::Object& nextIcon = popup::Place(scene, rear, "NextCardIcon", {1, 1}, {1, 1}, {96, 96}, {-80, -80});
  AddPicture(nextIcon, {1, 0.45f, 0.55f, 1});
  // The stacking follows the order of creation: this card first, then the holder with the card
  // view, then the hint on top. Swipeable switches this one on when a drag or a button swipe
  // begins.
  rear.SetActive(false);

  // The card view, stretched over a card-sized holder: a button swipe moves its pivot far to one side to swing it
  // about that point, and the card stays where it is.
  engine::Object& holder = popup::Place(scene, deckPanel, "CardHolder", {0.5f, 0.5f}, {0.5f, 0.5f}, kCardSize);
  engine::Object& card = popup::Fill(scene, holder, "Card");
  // Added directly and not through AddPicture, which would switch off raycastTarget: this image is
  // invisible but has to receive the drag.
  card.AddComponent<engine::ui::Image>().color = {1, 1, 1, 0}; // the drag surface
  card.AddComponent<engine::Animator>();                       // the idle animation, off from the first swipe
  auto& view = card.AddComponent<Swipeable>();
  view.rectTransform = &engine::ui::RectTransform::Of(card);

  // The card's own face under its picture; the drag surface itself stays clear.
  AddPicture(popup::Fill(scene, card, "CardBackground"), kCardFaceColor);
  engine::Object& picture = popup::Fill(scene, card, "CardImage");
  auto& cardImage = AddPicture(picture, {1, 1, 1, 1});
  auto& fitter = picture.AddComponent<engine::ui::AspectRatioFitter>();
  // The picture keeps its own proportions inside the card, and the background made above shows in
  // whatever it leaves free.
  fitter.aspectMode = engine::ui::AspectRatioFitter::AspectMode::FitInParent;
  view.cardImage = &cardImage;
  view.aspectRatioFitter = &fitter;
  view.cardTitle = &AddCardText(scene, card, "Title", 200, 90, 64, true);
  view.cardSubtitle = &AddCardText(scene, card, "Subtitle", 110, 70, 40, false);
  engine::Object& newBanner = popup::Place(scene, card, "NewBanner", {0, 1}, {0, 1}, {180, 72}, {130, -70});
  AddPicture(newBanner, {1, 0.45f, 0.55f, 1});
  popup::AddLabel(popup::Fill(scene, newBanner, "Text"), 40).text = "NEW";
  newBanner.SetActive(false);

  engine::Object& banner = popup::Fill(scene, card, "YesNoBanner");
  // The frame is white, so that ShowBanner can tint it with the like or the dislike colour.
  AddPicture(banner).loadedSprite = FrameSprite();
  banner.AddComponent<engine::Animator>();
  auto& bannerText =
      popup::AddLabel(popup::Place(scene, banner, "YesNoText", {0.5f, 0.5f}, {0.5f, 0.5f}, {520, 150}), 96);
  bannerText.bold = true;
  // The text is localized, so a longer word may shrink from 96 down to 40 to fit the 520 x 150
  // box.
  bannerText.bestFit = true;
  bannerText.minSize = 40;
  bannerText.maxSize = 96;
  banner.SetActive(false);

  // The view gets the rear card's parts as well, because one SetCard call fills both faces; the
  // manager itself needs only currentCard.
  view.newBanner = &newBanner;
  view.nextCardImage = &nextImage;
  view.nextCardTitle = &nextTitle;
  view.nextCardSubtitle = &nextSubtitle;
  view.nextCardIcon = &nextIcon;
  view.rearCard = &rear;
  view.yesNoBanner = &banner;
  view.yesNoText = &bannerText;
  manager.currentCard = &view;

  // The swipe hint over the card: a bar sweeping out to each side and a pulsing hand.
  engine::Object& hint = popup::Fill(scene, deckPanel, "SwipeHint");
  manager.leftSlider = &AddHintSlider(scene, hint, "LeftSlider", -200, true);
  // Bars 320 wide and centred 200 out span 40 to 360 on either side, so the hand, 150 wide, covers
  // the inner 35 units of each.
  manager.rightSlider = &AddHintSlider(scene, hint, "RightSlider", 200, false);
  engine::Object& tap = popup::Place(scene, hint, "TapIcon", {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 150}, {0, -260});
  AddPicture(tap, {1, 1, 1, 0.9f}).loadedSprite = DiscSprite();
  manager.animationGroup = &hint;
  manager.tapIcon = &tap;
  hint.SetActive(false);
  return manager;
}

void SwipeManager::Start() {
  if (Swipeable* card = currentCard.Get())
    swipedListener_ = card->OnCardSwiped.Add(*this, [this](bool liked) { HandleCardSwiped(liked); });
  // Idle time counts from here. Left at 0, a scene that had already run for 25 seconds would show
  // the hint at once.
  lastSwipeTime = GetScene().Time();
}

void SwipeManager::OnDestroy() {
  // The listener captures this manager, so it must not stay on a card that outlives it. If the
  // card went first, there is nothing to remove.
  if (Swipeable* card = currentCard.Get()) card->OnCardSwiped.Remove(swipedListener_);
  swipedListener_ = 0;
}

AssetCache::SpritePtr SwipeManager::LoadPicture(const AppData::HomepageItem& item) {
  // A picture that fails to load costs only the picture: the card is shown without one.
  // UpdateCardsList and HandleCardSwiped rely on this, as they call here outside any try of their
  // own.
  try {
    // Only the exact text "male" picks the first placeholder; any other value, an empty one
    // included, gets the second.
    return AssetCache::Instance().LoadSprite(item.picture, item.gender == "male" ? placeholderMale : placeholderFemale);
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string("SwipeManager: no picture for a card: ") + error.what());
    return nullptr;
  }
}

void SwipeManager::UpdateCardsList(const std::vector<AppData::HomepageItem>& list) {
  // Stored before the empty test, unlike the other lists. After an empty list the old deck plays
  // on, and the prefetch, finding no entry here, leaves the picture null.
  swipeableCardsCache = list;
  if (list.empty()) {
    engine::Log::Error("No Cards found to swipe...");
    return;
  }
  currentCardIndex = 0;
  serverCardsList = list;
  // Resizing keeps old entries, so the loop has to rewrite every field; setting the picture to
  // null lets go of the previous deck's sprite. The card view copies what it needs from an entry,
  // so it holds no pointer that this could break.
  allCards.resize(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const AppData::HomepageItem& item = list[i];
    CardData& card = allCards[i];
    card.id = item.profile_id;
    card.title = item.title;
    card.subtitle = item.excerpt;
    card.isNew = item.is_new == 1;
    // Of five cards, 0 and 1 are loaded here; card 2 follows on the first swipe, when it is about
    // to become the rear card.
    card.picture = i < 2 ? LoadPicture(item) : nullptr;
  }
  if (Swipeable* card = currentCard.Get()) {
    // Has to come before SetCard: it stops the old deck's moves and waits and clears the last-card
    // flag, which would otherwise keep the view from returning to the centre after a swipe.
    card->Reset();
    // A deck of one card passes null, which empties the rear face.
    card->SetCard(&allCards[0], allCards.size() >= 2 ? &allCards[1] : nullptr);
  }
}

const AppData::HomepageItem* SwipeManager::GetCurrentCard() const {
  // After the last swipe the index equals the list's size, so a deck of three gives null at index
  // 3.
  if (currentCardIndex < 0 || static_cast<std::size_t>(currentCardIndex) >= serverCardsList.size()) return nullptr;
  return &serverCardsList[static_cast<std::size_t>(currentCardIndex)];
}

const SwipeManager::CardData* SwipeManager::GetCurrentSwipeableCard() const {
  if (currentCardIndex < 0 || static_cast<std::size_t>(currentCardIndex) >= allCards.size()) return nullptr;
  return &allCards[static_cast<std::size_t>(currentCardIndex)];
}

void SwipeManager::OnLikeClickEvent(bool liked) {
  // This only starts the card's turn. The swipe is sent when the card reports it finished, by the
  // same path as a drag.
  if (Swipeable* card = currentCard.Get()) card->SwipeCard(liked);
}

void SwipeManager::HandleCardSwiped(bool liked) {
  if (allCards.empty()) return;
  const int count = static_cast<int>(allCards.size());

  // The card that will be drawn behind the new top card.
  const int ahead = currentCardIndex + 2;
  // With five cards and the top at index 1, card 3 is loaded; from index 3 on there is none left
  // to fetch.
  if (ahead >= 0 && ahead < count) {
    CardData& card = allCards[static_cast<std::size_t>(ahead)];
    card.picture = static_cast<std::size_t>(ahead) < swipeableCardsCache.size()
                       ? LoadPicture(swipeableCardsCache[static_cast<std::size_t>(ahead)])
                       : nullptr;
  }

  try {
    if (currentCardIndex >= 0 && currentCardIndex < count) {
      // Taken before the index moves on, because both the id sent and the picture dropped belong
      // to the card that just left.
      CardData& swiped = allCards[static_cast<std::size_t>(currentCardIndex)];
      SendSwipe(swiped.id, liked);
      // The first card's picture stays held.
      if (currentCardIndex >= 1) AssetCache::Instance().RemoveFromMemory(swiped.picture);
    }
    // The deck does not wait for the reply, and a refused swipe does not bring the card back. The
    // index may reach the count, which means the deck is used up.
    ++currentCardIndex;
    ShowCurrentCards();
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string("SwipeManager: HandleCardSwiped: ") + error.what());
  }
}

void SwipeManager::ShowCurrentCards() {
  const int count = static_cast<int>(allCards.size());
  Swipeable* card = currentCard.Get();
  if (!card) return;
  // With three cards, index 1 shows card 1 with card 2 behind it, index 2 shows card 2 alone, and
  // index 3 fills nothing and goes to the last-card step.
  if (currentCardIndex < count - 1)
    card->SetCard(&allCards[static_cast<std::size_t>(currentCardIndex)],
                  &allCards[static_cast<std::size_t>(currentCardIndex + 1)]);
  else if (currentCardIndex == count - 1)
    card->SetCard(&allCards[static_cast<std::size_t>(currentCardIndex)], nullptr);
  // This runs inside the card's own event, so ShowNextCard sees the flag when the event returns
  // and leaves the card out of view instead of centring it with an old profile.
  if (currentCardIndex >= count) card->SetLastCard();
}

void SwipeManager::SendSwipe(int id, bool liked) {
  CSRequestHelper request;
  request.Uri = liked ? RestApi::PutAPI_LikeProfile(id) : RestApi::PutAPI_DislikeProfile(id);
  request.Method = "PUT";
  if (GameManager* root = GameManager::Instance(); root && root->gameData)
    request.Headers = root->gameData->BuildAuthDict(false);
  // The status is ignored here: ReadSwipeReply judges acceptance by the message code in the reply.
  ClientServerManager::SendServerCall<SwipeResponse::RootObject>(
      *this, std::move(request), [this](const SwipeResponse::RootObject& reply, int) { OnSwipeReply(reply); });
}

void SwipeManager::OnSwipeReply(const SwipeResponse::RootObject& reply) {
  // The reply has been read and may have been applied in part: a failure here is reported, never sent again.
  try {
    const SocialReplies::SwipeOutcome outcome = SocialReplies::ReadSwipeReply(reply);
    if (!outcome.openOutOfProfiles) return;
    engine::Log::Info("SwipeManager: the deck has run out");
    // The locked home section was offered to the cache before this, so the pop-up opens after that
    // update. Without a live home page nothing is opened.
    if (HomePageCanvas* home = HomePageCanvas::Instance()) home->ShowOutOfProfilesPopup();
  } catch (const std::exception& error) {
    ErrorReporting::SendSoftErrorInfo("SwipeManager:OnSwipeReply", ErrorReporting::BuildSoftError_ExceptionInfo(error));
  } catch (...) {
    ErrorReporting::SendSoftErrorInfo("SwipeManager:OnSwipeReply", "unknown exception");
  }
}

// ---- the swipe hint ----

void SwipeManager::Update() {
  const double now = GetScene().Time();
  // Any press counts, not only one on the card. It restarts the idle time and hides the hint, and
  // the test below cannot bring it back in the same frame.
  if (engine::Input* input = engine::Input::Find(GetScene()); input && input->PointerPressed()) {
    lastSwipeTime = now;
    isAnimating = false;
    PlayAnimation();
  }
  // The tolerance lets a sum of frames such as 24.9999995 count as the full 25 seconds. The seen
  // flag is not cleared with a new deck, so the idle hint comes once per manager.
  if (now - lastSwipeTime + kTimeEpsilon >= delayBeforeAnimation && !isAnimating && !_tutorialWasAlreadySeen) {
    isAnimating = true;
    _tutorialWasAlreadySeen = true;
    PlayAnimation();
  }
}

void SwipeManager::ShowTutorial() {
  // The seen flag is left alone, so the idle hint can still come later if it has not been shown
  // yet.
  isAnimating = true;
  PlayAnimation();
}

void SwipeManager::PlayAnimation() {
  engine::Object* group = animationGroup.Get();
  // One method serves both directions: callers set isAnimating first, and false means hide.
  if (!isAnimating) {
    if (group) group->SetActive(false);
    return;
  }
  if (group) group->SetActive(true);
  // The refs in this list live only as long as the loop, while the tweens run on, so each lambda
  // captures its own copy.
  for (const engine::Ref<engine::ui::Slider>& bar : {rightSlider, leftSlider}) {
    engine::ui::Slider* slider = bar.Get();
    if (!slider) continue;
    slider->GetObject().SetActive(true);
    // Repeats without end, and Restart jumps from full back to the starting value instead of
    // sweeping backwards. The lambdas test the ref each time, as the slider may be gone by then.
    engine::Tween::To(
        slider->GetObject(), [bar] { return bar ? bar->value() : 0.0f; },
        [bar](float value) {
          if (bar) bar->SetValue(value);
        },
        1.0f, slidingTime)
        .SetDelay(kHintDelay)
        .SetLoops(-1, engine::LoopType::Restart);
  }
  if (engine::Object* icon = tapIcon.Get()) {
    engine::Ref<engine::ui::RectTransform> rect = &engine::ui::RectTransform::Of(*icon);
    // Half of 1.2 seconds makes a pulse 0.6 long, two for each sweep of a bar. Each one shrinks
    // the hand to 0.9 and jumps back.
    engine::Tween::To(
        *icon,
        [rect] {
          return rect ? rect->localScale : engine::Vec3{1, 1, 1};
        },
        [rect](engine::Vec3 scale) {
          if (rect) rect->localScale = scale;
        },
        engine::Vec3{0.9f, 0.9f, 0.9f}, slidingTime * 0.5f)
        .SetLoops(-1, engine::LoopType::Restart);
  }
}

} // namespace fk
