#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/records/AppDataRecords.h"
#include "core/records/Base.h"
#include "core/records/BaseRootObject.h"

// The wardrobe's requests and replies: the catalogue ("store"), buying an item
// ("store/me") and saving the worn outfit ("store/me/1").
namespace fk {

// ---- the catalogue ----

namespace FetchAvatarResponse {

// The player's relation to a wardrobe item.
struct DressupUser {
  bool owned = false;
  int wore = 0; // 1 while worn; any other value is not worn
  int layer = 0;
  template <class V> void Fields(V& v) {
    v("owned", owned);
    v("wore", wore);
    v("layer", layer);
  }
};

struct Tokens {
  std::string thumb;
  std::string default_;
  template <class V> void Fields(V& v) {
    v("thumb", thumb);
    v("default", default_);
  }
};

// File names below the asset's path_root.
struct Files {
  std::string thumb;
  std::string default_;
  template <class V> void Fields(V& v) {
    v("thumb", thumb);
    v("default", default_);
  }
};

struct Asset {
  int id = 0;
  int type_id = 0;
  int category_id = 0;
  int state = 0;
  int is_animated = 0;
  std::string name;
  std::string slug;
  std::string type;
  std::vector<std::string> tags;
  Tokens tokens;
  std::string path_root; // the address prefix of the files
  Files files;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("type_id", type_id);
    v("category_id", category_id);
    v("state", state);
    v("is_animated", is_animated);
    v("name", name);
    v("slug", slug);
    v("type", type);
    v("tags", tags);
    v("tokens", tokens);
    v("path_root", path_root);
    v("files", files);
  }
};

struct Style {
  int id = 0;
  std::string name;
  int enabled = 0;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("enabled", enabled);
  }
};

// The item's own copy of its category; the enclosing CategoryElement is the one used.
struct ItemCategory {
  int id = 0;
  std::string name;
  std::string icon;
  int layer = 0;
  int enabled = 0;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("icon", icon);
    v("layer", layer);
    v("enabled", enabled);
  }
};

struct CategoryItem {
  int id = 0;
  std::string title;
  std::string description;
  int gender_id = 0;
  int type_id = 0;
  int is_avatar = 0;
  int amount = 0; // hard currency; 0 is free
  int game_currency_id = 0;
  Asset asset;
  Style style;
  ItemCategory category;
  DressupUser user;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("title", title);
    v("description", description);
    v("gender_id", gender_id);
    v("type_id", type_id);
    v("is_avatar", is_avatar);
    v("amount", amount);
    v("game_currency_id", game_currency_id);
    v("asset", asset);
    v("style", style);
    v("category", category);
    v("user", user);
  }
};

struct CategoryElement {
  int id = 0;
  std::string name;
  std::string icon;
  int layer = 0; // worn items are drawn in ascending layer order
  int enabled = 0;
  std::string icon_path;
  std::vector<CategoryItem> items;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("icon", icon);
    v("layer", layer);
    v("enabled", enabled);
    v("icon_path", icon_path);
    v("items", items);
  }
};

struct Store {
  int id = 0;
  std::string name;
  int enabled = 0;
  std::vector<CategoryElement> categories;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("enabled", enabled);
    v("categories", categories);
  }
};

// Only the first store is read.
struct RootObject : BaseRootObject {
  std::vector<Store> payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
};

} // namespace FetchAvatarResponse

// ---- buying an item ----

namespace DressUpPurchaseItems {

struct InputParams {
  std::vector<int> items_id; // the one item to buy
  int is_video_watched = 0;
  template <class V> void Fields(V& v) {
    v("items_id", items_id);
    v("is_video_watched", is_video_watched);
  }
};

struct Item {
  int id = 0;
  template <class V> void Fields(V& v) { v("id", id); }
};

struct Payload {
  std::vector<Item> payment_valid; // bought: owned and worn
  std::vector<Item> payment_error;
  // The player after paying; a reply without it leaves the player as it was.
  std::optional<Base::User> user;
  template <class V> void Fields(V& v) {
    v("payment_valid", payment_valid);
    v("payment_error", payment_error);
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

} // namespace DressUpPurchaseItems

// ---- saving the outfit ----

namespace DressupUserItemsWeared {

struct InputParams {
  std::vector<int> items_id; // the worn ids in their current order
  template <class V> void Fields(V& v) { v("items_id", items_id); }
};

} // namespace DressupUserItemsWeared

namespace SaveDressupResponse {

// Of the reply's screen sections only the profile's account is read, and
// only when present: it replaces the cached one.
struct Profile {
  std::optional<AppData::ProfileAccount> account;
  template <class V> void Fields(V& v) { v("account", account); }
};

struct Screens {
  Profile profile;
  template <class V> void Fields(V& v) { v("profile", profile); }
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

} // namespace SaveDressupResponse

} // namespace fk
