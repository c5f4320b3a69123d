/*
 * Turns changes of the home page into log lines, partly by listening and partly by polling. Start
 * subscribes to two events, whose handlers report the diamonds and the profile counters. Update
 * compares the deck, the matches and the pop-up's messages with the values kept from earlier
 * frames and logs the differences.
 */
#include "app/HomeTranscript.h"

#include "core/ActionEvents.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "social/HomePageCanvas.h"
#include "social/OutOfProfilesView.h"
#include "social/SwipeManager.h"
#include "social/Swipeable.h"

namespace fk {

namespace {
// Null until the whole chain down to the app data exists, so callers test one pointer. They ask
// again at each use instead of keeping it.
const AppData::Payload* Cached() {
  const GameManager* root = GameManager::Instance();
  return root && root->gameData && root->gameData->appData ? &*root->gameData->appData : nullptr;
}
} // namespace

void HomeTranscript::Say(const std::string& line) { engine::Log::Info(line); }

void HomeTranscript::Start() {
  currency_ = ActionEvents::OnCurrencyAmountUpdated.Add(*this, [this] {
    const GameManager* root = GameManager::Instance();
    if (!root || !root->gameData || !root->gameData->User) return;
    const int diamonds = root->gameData->User->HardCurrency;
    // The first amount is only stored: -1, then 50, logs nothing; a later 40 logs "player: 40
    // diamonds".
    if (diamonds_ >= 0 && diamonds != diamonds_) Say("player: " + std::to_string(diamonds) + " diamonds");
    diamonds_ = diamonds;
  });
  counters_ = ActionEvents::OnProfileCountersUpdated.Add(*this, [this] { SayCounters(); });
}

void HomeTranscript::OnDestroy() {
  // Both handlers capture this, so they must be gone before the component is.
  ActionEvents::OnCurrencyAmountUpdated.Remove(currency_);
  ActionEvents::OnProfileCountersUpdated.Remove(counters_);
}

void HomeTranscript::SayCounters() {
  const AppData::Payload* cached = Cached();
  if (!cached) return;
  std::string line = "profile counters:";
  for (const AppData::Counter& counter : cached->screens.profile.data.counters)
    line += " " + counter.title + " " + std::to_string(counter.value);
  Say(line);
}

void HomeTranscript::Update() {
  const HomePageCanvas* home = HomePageCanvas::Instance();
  const SwipeManager* deck = home ? home->swipeManager.Get() : nullptr;
  if (!deck) return;
  if (Swipeable* card = deck->currentCard.Get(); card && !swipeWatched_) {
    // The flag keeps later frames from adding the handler again, which would log one swipe several
    // times.
    swipeWatched_ = true;
    // Runs after the deck's own handler: the card swiped is the one that was on top before.
    card->OnCardSwiped.Add(
        *this, [this](bool liked) { Say("swipe: " + std::to_string(topId_) + (liked ? " liked" : " disliked")); });
  }
  const int cards = static_cast<int>(deck->allCards.size());
  const int index = deck->currentCardIndex;
  // Nothing to say of the deck before its first cards.
  if ((cards != cards_ || index != index_) && (cards > 0 || cards_ > 0)) {
    cards_ = cards;
    index_ = index;
    if (const SwipeManager::CardData* top = deck->GetCurrentSwipeableCard()) {
      // Not reset when the deck is used up, so the id of the last top card stays known.
      topId_ = top->id;
      Say("deck: " + std::to_string(cards) + " cards, top " + std::to_string(top->id));
    } else {
      Say("deck: " + std::to_string(cards) + " cards, used up");
    }
  }
  if (const AppData::Payload* cached = Cached()) {
    const int matches = static_cast<int>(cached->screens.messages.items.matches.size());
    if (matches_ >= 0 && matches != matches_) Say("messages: " + std::to_string(matches) + " matches");
    matches_ = matches;
  }
  // home cannot be null here: without it deck is null too, and Update has returned.
  if (const OutOfProfilesView* popup = home->outOfCardsPanel.Get()) {
    const auto& shown = popup->ShownMessages();
    // popups_ counts the messages already written: if the list grows from 1 to 3, two lines
    // follow.
    for (; popups_ < shown.size(); ++popups_) Say("out-of-profiles pop-up: \"" + shown[popups_] + "\"");
  }
}

} // namespace fk
