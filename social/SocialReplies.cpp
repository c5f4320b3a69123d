/*
 * Carries server replies into the cached start-up payload and hands the user record to the game
 * manager, so the callers keep only what concerns their own page. Cached() is asked again before
 * each group of writes, and a null just skips that group, so the outcome is still returned. The
 * cache is written before the messages screen is refreshed or the counters event is raised; in the
 * other order they could show the old values.
 */
#include "social/SocialReplies.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/ActionEvents.h"
#include "core/GameManager.h"
#include "engine/Text.h"
#include "social/MessageScreen.h"

namespace fk {

namespace {

// The cached start-up payload, or null before sign-in.
AppData::Payload* Cached() {
  GameManager* root = GameManager::Instance();
  // The pointer leads into data the game manager holds, so callers use it at once and do not store
  // it.
  return root && root->gameData && root->gameData->appData ? &*root->gameData->appData : nullptr;
}

// A server user record with a blank token. A reply without one leaves the player as they are: an empty record
// would zero the balances.
void ApplyUser(const std::optional<Base::User>& user) {
  if (!user) return;
  if (GameManager* root = GameManager::Instance(); root && root->gameData) root->RefreshUserData(&*user, "");
}

void RefreshMessages() {
  // With no messages screen alive there is nothing to redraw; the cache already has the new lists.
  if (MessageScreen* screen = MessageScreen::Instance()) screen->RefreshScreen();
}

} // namespace

SocialReplies::SwipeOutcome SocialReplies::ReadSwipeReply(const SwipeResponse::RootObject& reply) {
  SwipeOutcome outcome;
  if (!reply.payload) return outcome;
  const SwipeResponse::Payload& payload = *reply.payload;
  const SwipeResponse::Screens& screens = payload.screens;

  // Before the code: the deck can run out on a refused swipe too.
  if (!engine::IsBlank(screens.homepage.locked.message)) {
    if (AppData::Payload* cached = Cached()) cached->screens.homepage = screens.homepage;
    outcome.openOutOfProfiles = true;
  }
  // A prefix test: a code that goes on after this text counts as accepted too. Everything below
  // runs for accepted swipes only.
  if (!payload.message.code.starts_with("PROFILE_SWIPE_SUCCESSED")) return outcome;
  outcome.accepted = true;

  ApplyUser(payload.user);
  if (!engine::IsBlank(screens.messages.title)) {
    if (AppData::Payload* cached = Cached()) {
      // A blank title marks a section the server left out; copying its lists would empty the
      // cached ones.
      cached->screens.messages.items.matches = screens.messages.items.matches;
      cached->screens.messages.items.topics = screens.messages.items.topics;
    }
    RefreshMessages();
  }
  if (AppData::Payload* cached = Cached()) {
    std::vector<AppData::Counter>& counters = cached->screens.profile.data.counters;
    for (const AppData::Counter& entry : screens.profile.data.counters) {
      // With three cached counters, index 2 is written while 3 and -1 are skipped. Only the value
      // is copied, and the list never grows here.
      if (entry.index < 0 || static_cast<std::size_t>(entry.index) >= counters.size()) continue;
      counters[static_cast<std::size_t>(entry.index)].value = entry.value;
    }
  }
  // Raised for every accepted swipe, even one that brought no counters.
  ActionEvents::ProfileCountersUpdated();
  return outcome;
}

bool SocialReplies::ReadMoreProfilesReply(const MoreProfilesResponse::RootObject& reply) {
  // Applied before the empty test, so a reply without profiles still updates the player.
  ApplyUser(reply.payload.user);
  if (reply.payload.profiles.empty()) return false;
  if (AppData::Payload* cached = Cached()) cached->screens.homepage.items = reply.payload.profiles;
  return true;
}

void SocialReplies::ReadUnmatchReply(const UnmatchResponse::RootObject& reply, AppData::CharacterProfile& visited) {
  // Set before the early return, so the visited profile changes even when no messages section
  // came.
  visited.is_match = false;
  const AppData::MessagesScreenUpdate& messages = reply.payload.screens.messages;
  if (engine::IsBlank(messages.title)) return;
  if (AppData::Payload* cached = Cached(); cached && messages.items) {
    // An absent list keeps the cached one; a list that is present but empty clears it.
    if (messages.items->matches) cached->screens.messages.items.matches = *messages.items->matches;
    if (messages.items->topics) cached->screens.messages.items.topics = *messages.items->topics;
  }
  RefreshMessages();
}

} // namespace fk
