#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/AppDataRecords.h"
#include "core/records/Base.h"
#include "core/records/BaseRootObject.h"
#include "engine/json/Json.h"
#include "story/ContentError.h"
#include "story/records/ContentAssets.h"
#include "story/records/ContentProgress.h"
#include "story/records/ContentScript.h"

// One chapter of one story with the player's saved progress in it: the reply
// of the chapter endpoints and the only script the client has. Field names are
// the JSON keys. Read with ReadChapter (below); the
// downloaded text is untrusted, so every lookup returns null or none rather
// than assume, and uses that cannot go on throw ContentError.
namespace fk::GameContent {

struct Configuration {
  bool chapter_free = false;
  template <class V> void Fields(V& v) { v("chapter_free", chapter_free); }
};

// The story and the player's saved progress in it.
struct Infos {
  int id = 0;
  std::string title;
  std::optional<int> style_id;  // absent: 1
  std::optional<Data> userData; // required
  std::string excerpt;
  std::string description;
  std::string promotion;
  std::string cover;
  std::string type;
  std::string mode;
  int language_id = 0;
  int state = 0;
  std::optional<int> music_id;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("title", title);
    v("style_id", style_id);
    v("userData", userData);
    v("excerpt", excerpt);
    v("description", description);
    v("promotion", promotion);
    v("cover", cover);
    v("type", type);
    v("mode", mode);
    v("language_id", language_id);
    v("state", state);
    v("music_id", music_id);
  }

  int GetStyleId() const { return style_id.value_or(1); }
};

// The chapter being played.
struct Chapter {
  int id = 0;
  std::string slug;         // stored choices and chapter entries name chapters by it
  std::optional<int> price; // hard currency; absent: free
  std::string mode;         // "classic" (visual novel), "sms" or "chat" (chat screen)
  int game_id = 0;
  int parser_version = 0;
  int ordering = 0;
  int state = 0;
  std::string title;
  std::string description;
  std::string available_at;
  engine::json::Any parent_id;
  engine::json::Any season;
  engine::json::Any pre_available_at;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("slug", slug);
    v("price", price);
    v("mode", mode);
    v("game_id", game_id);
    v("parser_version", parser_version);
    v("ordering", ordering);
    v("state", state);
    v("title", title);
    v("description", description);
    v("available_at", available_at);
    v("parent_id", parent_id);
    v("season", season);
    v("pre_available_at", pre_available_at);
  }
};

struct Message {
  std::string code; // "CHAPTERS_MATCH_NOT_FOUND", "CHAPTERS_NO_MORE_HISTORY", ...
  template <class V> void Fields(V& v) { v("code", code); }
};

struct RushModePrice {
  int amount = 0;
  std::string currency;
  template <class V> void Fields(V& v) {
    v("amount", amount);
    v("currency", currency);
  }
};

// The offer to unlock the next chapter at once.
struct RushMode {
  bool enable = false;
  int chapter_id = 0; // the chapter the offer unlocks
  std::optional<RushModePrice> price;
  template <class V> void Fields(V& v) {
    v("enable", enable);
    v("chapter_id", chapter_id);
    v("price", price);
  }
};

struct ChapterProgress {
  int experience_current = 0;
  int experience_need = 0;
  int level = 0;
  template <class V> void Fields(V& v) {
    v("experience_current", experience_current);
    v("experience_need", experience_need);
    v("level", level);
  }
};

// The part of the start-up screens a chapter reply may carry.
struct ChapterScreens {
  std::optional<AppData::MessagesScreenUpdate> messages;
  template <class V> void Fields(V& v) { v("messages", messages); }
};

// The chapter document.
struct Payload {
  Configuration configuration;
  std::optional<Infos> infos; // required
  std::optional<RushMode> rush_mode;
  std::optional<Chapter> chapter;   // required
  std::optional<Assets> assets;     // required
  std::optional<Scenario> scenario; // required
  std::optional<Message> message;
  std::optional<Base::User> user;
  std::optional<ChapterScreens> screens;
  std::optional<ChapterProgress> chapter_meter;
  template <class V> void Fields(V& v) {
    v("configuration", configuration);
    v("infos", infos);
    v("rush_mode", rush_mode);
    v("chapter", chapter);
    v("assets", assets);
    v("scenario", scenario);
    v("message", message);
    v("user", user);
    v("screens", screens);
    v("chapter_meter", chapter_meter);
  }

  // The first sequence with that num; null, with a soft error, when missing.
  // All three throw ContentError when the document has no scenario or no
  // sequences list.
  const Sequence* GetSequenceById(int id) const;
  Sequence* GetSequenceById(int id) {
    return const_cast<Sequence*>(static_cast<const Payload*>(this)->GetSequenceById(id));
  }
  // The same without a report.
  const Sequence* GetSequenceById_NoError(int id) const;
  Sequence* GetSequenceById_NoError(int id) {
    return const_cast<Sequence*>(static_cast<const Payload*>(this)->GetSequenceById_NoError(id));
  }
  // The num of the sequence listed after the first one with num id; -1 when
  // that one is the last or missing.
  int GetNextSequenceId(int id) const;
};

// The reply of the chapter endpoints.
struct RootObject : BaseRootObject {
  std::optional<Payload> payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
};

// The most array elements and map entries one chapter reply may hold, every
// level counted. A chapter of this game holds some hundreds; the generated
// 1.8 MB chapter of the benchmarks (5,000 dialogs) holds 16,000. A reply beyond
// it is refused rather than mapped: with its largest record at under 600 bytes,
// a chapter never takes more than about 120 MB however it is written.
inline constexpr std::size_t kMaxChapterElements = 200'000;

// Maps a chapter reply (ParseError when it is not one, or holds too much).
inline RootObject ReadChapter(std::string_view text) {
  return engine::json::Read<RootObject>(text, engine::json::Limits{kMaxChapterElements});
}

// The story position the lookups' soft errors end with. The story engine sets
// it to its position text; without it the reports end with none.
using PositionText = std::function<std::string()>;
void SetSoftErrorPositionText(PositionText positionText);

} // namespace fk::GameContent
