#pragma once

#include "core/records/AppDataRecords.h"
#include "core/records/SocialRecords.h"

namespace fk {

// How the home page and the profile page read their server replies. Each
// reading updates the cached start-up payload and the player, raises the
// events and refreshes the messages tab itself, and hands back the part that
// belongs to the calling screen.
class SocialReplies {
public:
  SocialReplies() = delete;

  // What a swipe reply leaves to the home page.
  struct SwipeOutcome {
    bool openOutOfProfiles = false; // the deck has run out: open the out-of-profiles pop-up
    bool accepted = false;          // the server took the swipe
  };

  // A locked home section replaces the cached one and asks for the pop-up even
  // when the swipe was refused. Only an accepted swipe applies the user, the
  // messages section (unless its title is blank) and the profile counters by
  // their index (one outside the cached list is skipped), and raises
  // OnProfileCountersUpdated.
  static SwipeOutcome ReadSwipeReply(const SwipeResponse::RootObject& reply);

  // Applies the user. True when the reply has profiles: they became the cached
  // deck, and the home page reloads its cards and closes the offer.
  static bool ReadMoreProfilesReply(const MoreProfilesResponse::RootObject& reply);

  // The visited card, match or topic is no match any more; a messages section
  // whose title is not blank replaces each list it holds. The profile page
  // closes afterwards, whatever the reply said.
  static void ReadUnmatchReply(const UnmatchResponse::RootObject& reply, AppData::CharacterProfile& visited);
};

} // namespace fk
