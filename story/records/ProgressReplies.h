#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/records/AppDataRecords.h"
#include "core/records/Base.h"
#include "core/records/BaseRootObject.h"
#include "story/GameContent.h"

// The story engine's progress requests and their replies, besides the progress body itself.
namespace fk {

namespace SaveGameStateResponse {

struct Credited {
  std::string type;
  int amount = 0;
  template <class V> void Fields(V& v) {
    v("type", type);
    v("amount", amount);
  }
};

// An end-of-chapter bonus.
struct GiftActived {
  int double_bonus = 0;
  std::string label;
  bool activated = false;
  Credited credited;
  template <class V> void Fields(V& v) {
    v("double_bonus", double_bonus);
    v("label", label);
    v("activated", activated);
    v("credited", credited);
  }
};

struct Game {
  int game_id = 0;
  int comments = 0;
  template <class V> void Fields(V& v) {
    v("game_id", game_id);
    v("comments", comments);
  }
};

struct Inputs {
  std::string username;
  template <class V> void Fields(V& v) { v("username", username); }
};

struct SavedChapter {
  int chapter_id = 0;
  int chapter_slug = 0;
  int updated_at = 0;
  int sequence_num = 0;
  int plan_num = 0;
  int dialog_num = 0;
  int completed = 0;
  int liked = 0;
  template <class V> void Fields(V& v) {
    v("chapter_id", chapter_id);
    v("chapter_slug", chapter_slug);
    v("updated_at", updated_at);
    v("sequence_num", sequence_num);
    v("plan_num", plan_num);
    v("dialog_num", dialog_num);
    v("completed", completed);
    v("liked", liked);
  }
};

struct Data {
  std::optional<Base::User> user; // the player's fresh record
  std::vector<GiftActived> gift_actived;
  Game game;
  Inputs inputs;
  std::vector<GameContent::Choice> choices;
  int liked = 0;
  std::vector<SavedChapter> chapters;
  int updated_at = 0;
  template <class V> void Fields(V& v) {
    v("user", user);
    v("gift_actived", gift_actived);
    v("game", game);
    v("inputs", inputs);
    v("choices", choices);
    v("liked", liked);
    v("chapters", chapters);
    v("updated_at", updated_at);
  }
};

struct Message {
  std::string code;
  template <class V> void Fields(V& v) { v("code", code); }
};

struct Payload {
  bool is_completed = false;   // the chapter counts as finished
  bool is_next_chapter = false; // the next chapter can be played at once
  std::optional<std::string> next_chapter_type; // "classic", "sms", "chat"
  std::optional<GameContent::ChapterProgress> chapter_meter;
  Data data;
  AppData::Screens screens; // an event's end refreshes the events tab from its stories section
  Message message;
  template <class V> void Fields(V& v) {
    v("is_completed", is_completed);
    v("is_next_chapter", is_next_chapter);
    v("next_chapter_type", next_chapter_type);
    v("chapter_meter", chapter_meter);
    v("data", data);
    v("screens", screens);
    v("message", message);
  }
};

struct RootObject : BaseRootObject {
  Payload payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
};

} // namespace SaveGameStateResponse

// The body of a paid-answer unlock.
struct ChapterUnlockChoice {
  std::string chapter; // the chapter's slug
  int sequence = 0;
  int plan = 0;
  int choice = 0;
  int price = 0; // hard currency
  template <class V> void Fields(V& v) {
    v("chapter", chapter);
    v("sequence", sequence);
    v("plan", plan);
    v("choice", choice);
    v("price", price);
  }
};

// The reply of a paid-answer or media unlock.
namespace ChapterChoicePurchasedResponse {

struct Payload {
  std::optional<Base::User> user;
  std::string file; // the unlocked media's URL
  std::optional<GameContent::ChapterProgress> chapter_meter;
  template <class V> void Fields(V& v) {
    v("user", user);
    v("file", file);
    v("chapter_meter", chapter_meter);
  }
};

struct RootObject : BaseRootObject {
  Payload payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
};

} // namespace ChapterChoicePurchasedResponse

namespace GameContent {

// The body of a media unlock.
struct UnlockFenkaCollectionInputParams {
  std::string token;
  template <class V> void Fields(V& v) { v("token", token); }
};

struct UnlockCollectionInputParams {
  int collection_id = 0;
  template <class V> void Fields(V& v) { v("collection_id", collection_id); }
};

} // namespace GameContent

} // namespace fk
