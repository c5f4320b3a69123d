#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/records/AppDataRecords.h"
#include "core/records/Base.h"
#include "core/records/BaseRootObject.h"
#include "core/records/RoomRecords.h"

// The home page and the social screens: swipes, more profiles, unmatching,
// boyfriends, the mailbox, the quests and the rankings.
namespace fk {

namespace SwipeResponse {

struct Screens {
  AppData::MessagesScreen messages; // applied only when its title is not blank
  AppData::Homepage homepage;       // a locked section with a message: the deck has run out
  AppData::Profile profile;         // only data.counters is read
  template <class V> void Fields(V& v) {
    v("messages", messages);
    v("homepage", homepage);
    v("profile", profile);
  }
};

struct Payload {
  Base::Message message;          // a code beginning with "PROFILE_SWIPE_SUCCESSED": the server took the swipe
  std::optional<Base::User> user; // absent: the player stays as they are
  Screens screens;
  template <class V> void Fields(V& v) {
    v("message", message);
    v("user", user);
    v("screens", screens);
  }
};

struct RootObject : BaseRootObject {
  std::optional<Payload> payload; // a reply without one changes nothing
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
};

} // namespace SwipeResponse

// The body of "profiles/more".
struct MoreProfilesInputParams {
  // "MATCH_FREE_RENEW", "REWARDED_X1", or the label of the offer's paid button.
  std::string mode;
  template <class V> void Fields(V& v) { v("mode", mode); }
};

namespace MoreProfilesResponse {

struct Payload {
  std::optional<Base::User> user;              // absent: the player stays as they are
  std::vector<AppData::HomepageItem> profiles; // the new deck; an empty one keeps the deck
  template <class V> void Fields(V& v) {
    v("user", user);
    v("profiles", profiles);
  }
};

struct RootObject : BaseRootObject {
  Payload payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
};

} // namespace MoreProfilesResponse

namespace UnmatchResponse {

// The message lists as an unmatch refreshes them: each is replaced only when present.
// The start-up screens' shape; of its sections only the messages are read.
struct Screens {
  AppData::MessagesScreenUpdate messages;
  template <class V> void Fields(V& v) { v("messages", messages); }
};

struct Payload {
  Base::Message message;
  Screens screens;
  template <class V> void Fields(V& v) {
    v("message", message);
    v("screens", screens);
  }
};

struct RootObject : BaseRootObject {
  Payload payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
};

} // namespace UnmatchResponse

// The body of choosing a boyfriend: the one chosen boyfriend's id.
struct InputParamsBoyfriendSelect {
  std::vector<int> boyfriend_ids;
  template <class V> void Fields(V& v) { v("boyfriend_ids", boyfriend_ids); }
};

// The body of levelling a boyfriend up.
struct InputParamsBoyfriendUpdate {
  int boyfriend_id = 0;
  template <class V> void Fields(V& v) { v("boyfriend_id", boyfriend_id); }
};

namespace BoyfriendsUpdatedResponse {

struct Payload {
  std::vector<FetchRoomDataResponse::Boyfriend> boyfriends; // the whole list after the change
  Base::User user;
  template <class V> void Fields(V& v) {
    v("boyfriends", boyfriends);
    v("user", user);
  }
};

struct RootObject : BaseRootObject {
  Payload payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
};

} // namespace BoyfriendsUpdatedResponse

namespace MailBox {

struct MailBoxItem {
  std::string title;
  std::string message;
  std::string thumb; // shown once downloaded
  Base::Buttons buttons;
  std::string date; // shown as sent
  bool is_read = false;
  template <class V> void Fields(V& v) {
    v("title", title);
    v("message", message);
    v("thumb", thumb);
    v("buttons", buttons);
    v("date", date);
    v("is_read", is_read);
  }
};

struct Payload {
  std::vector<MailBoxItem> messages; // in display order
  template <class V> void Fields(V& v) { v("messages", messages); }
};

struct RootObject : BaseRootObject {
  Payload payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
};

} // namespace MailBox

namespace Quests {

struct QuestItem {
  std::string thumb;
  std::string message;
  std::string title;
  Base::Buttons buttons;
  std::string date;
  bool is_completed = false;
  template <class V> void Fields(V& v) {
    v("thumb", thumb);
    v("message", message);
    v("title", title);
    v("buttons", buttons);
    v("date", date);
    v("is_completed", is_completed);
  }
};

// One tab.
struct QuestList {
  std::string title;
  std::vector<QuestItem> items;
  template <class V> void Fields(V& v) {
    v("title", title);
    v("items", items);
  }
};

struct Payload {
  std::vector<QuestList> quests; // the first tab is open at start
  template <class V> void Fields(V& v) { v("quests", quests); }
};

struct RootObject : BaseRootObject {
  Payload payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
};

} // namespace Quests

namespace Rankings {

struct RankingItem {
  int rank = 0; // shown as "<rank>."
  int value = 0;
  std::string title; // the player's name
  int xp = 0;
  std::string thumb;
  template <class V> void Fields(V& v) {
    v("rank", rank);
    v("value", value);
    v("title", title);
    v("xp", xp);
    v("thumb", thumb);
  }
  // The trophy picture among `trophies` of them: rank 1 the first, clamped to
  // the first and the last; -1 when there is none.
  int TrophyIndex(int trophies) const {
    if (trophies <= 0) return -1;
    if (rank <= 1) return 0; // before subtracting: any int is a rank
    return std::min(rank - 1, trophies - 1);
  }
  // The first three places get the highlighted row.
  bool IsHighlighted() const { return rank >= 1 && rank <= 3; }
};

// One tab.
struct RankingList {
  std::string title;
  std::vector<RankingItem> ranking; // in display order
  template <class V> void Fields(V& v) {
    v("title", title);
    v("ranking", ranking);
  }
};

struct Payload {
  std::vector<RankingList> rankings; // the first tab is open at start
  template <class V> void Fields(V& v) { v("rankings", rankings); }
};

struct RootObject : BaseRootObject {
  Payload payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
};

} // namespace Rankings

} // namespace fk
