/*
 * Maps the sections of the start-up JSON to nested structs, one struct for each JSON object. Each
 * Fields template hands a visitor the JSON key together with the member itself, so one list of
 * keys can serve both reading and writing. Records that share keys derive from CharacterProfile
 * and call its Fields before adding their own. Optional members keep "not sent" apart from "sent
 * empty", which partial updates rely on. The lookup methods return pointers into the vectors held
 * here, so a caller must not keep one across a replacement of the list.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/records/Base.h"

namespace fk {

// The sections of the start-up payload of "auth/join". The payload itself and
// the request bodies are in AppData.h.
namespace AppData {

// ---- screens.profile ----

struct ProfileAccount {
  std::string username, thumb, gender, zodiac;
  template <class V> void Fields(V& v) {
    v("username", username);
    v("thumb", thumb);
    v("gender", gender);
    v("zodiac", zodiac);
  }
};

struct OnTap {
  std::string name, target;
  template <class V> void Fields(V& v) {
    v("name", name);
    v("target", target);
  }
};

struct ProfileDataActions {
  OnTap onTap;
  template <class V> void Fields(V& v) { v("onTap", onTap); }
};

struct Counter {
  std::string title;
  int index = 0;
  int value = 0;
  std::string icon;
  ProfileDataActions actions;
  template <class V> void Fields(V& v) {
    v("title", title);
    v("index", index);
    v("value", value);
    v("icon", icon);
    v("actions", actions);
  }
};

// Other namespaces have a Data with different keys, such as LinkAccountResponse::Data; the
// namespace is what keeps them apart.
struct Data {
  std::vector<Counter> counters;
  template <class V> void Fields(V& v) { v("counters", counters); }
};

struct Associations {
  bool apple = false, facebook = false, email = false;
  template <class V> void Fields(V& v) {
    v("apple", apple);
    v("facebook", facebook);
    v("email", email);
  }
};

// These flags are bools, while Base::User holds ints under other keys such as
// notifications_enabled and app_rated, so neither record can be read in place of the other.
struct Settings {
  bool notifications = false, gdpr = false, rated = false;
  // An int here, but text in ChangeLanguageInputParams: 7 has to become "7" before it goes into
  // that body.
  int language_id = 0;
  template <class V> void Fields(V& v) {
    v("notifications", notifications);
    v("gdpr", gdpr);
    v("rated", rated);
    v("language_id", language_id);
  }
};

// Much narrower than Base::Action: it has no name, target, method or follow-ups, so code that
// takes a Base::Action cannot take this one.
struct ProfileRewardAction {
  std::string type, url;
  template <class V> void Fields(V& v) {
    v("type", type);
    v("url", url);
  }
};

struct Reward {
  std::string title, image;
  std::vector<ProfileRewardAction> actions;
  template <class V> void Fields(V& v) {
    v("title", title);
    v("image", image);
    v("actions", actions);
  }
};

struct Profile {
  ProfileAccount account;
  Data data;
  Associations associations;
  Settings settings;
  std::vector<Reward> rewards;
  std::string title; // blank marks an absent section in a "refresh" command
  template <class V> void Fields(V& v) {
    v("account", account);
    v("data", data);
    v("associations", associations);
    v("settings", settings);
    v("rewards", rewards);
    v("title", title);
  }
};

// ---- character profiles ----

struct Image {
  std::string image, thumb;
  bool locked = false;
  // Nothing here ties the price to the lock: an unlocked image has a price too, by default amount
  // 0 in an empty currency. Test `locked`, not the price.
  Base::Price price;
  template <class V> void Fields(V& v) {
    v("image", image);
    v("thumb", thumb);
    v("locked", locked);
    v("price", price);
  }
};

struct Album {
  // Held separately from the list. Nothing here keeps it equal to images.size(), so never use it
  // as a bound when indexing `images`.
  int counter = 0;
  std::vector<Image> images;
  template <class V> void Fields(V& v) {
    v("counter", counter);
    v("images", images);
  }
};
using Collections = Album;

// The keys every character profile shares; `is_new` and `timer` differ by record.
struct CharacterProfile {
  int profile_id = 0;
  int story_id = 0;
  std::string thumb, picture, title, gender, description, excerpt;
  // An int, like is_read, while is_match is a bool. The visitor is called with the declared type,
  // so changing it changes what the visitor is asked to handle for this key.
  int is_online = 0;
  bool is_match = false;
  std::string zodiac;
  Album album;
  // Collections is only another name for Album, so the compiler accepts one where the other is
  // meant; the JSON key is the sole difference between these two members.
  Collections collections;
  int match_id = 0;
  std::string message;
  int is_read = 0;
  // A key added here reaches the homepage items, the matches and the topics at once. A key that
  // only one of them has, or that they hold in different types, belongs in the derived record.
  template <class V> void Fields(V& v) {
    v("profile_id", profile_id);
    v("story_id", story_id);
    v("thumb", thumb);
    v("picture", picture);
    v("title", title);
    v("gender", gender);
    v("description", description);
    v("excerpt", excerpt);
    v("is_online", is_online);
    v("is_match", is_match);
    v("zodiac", zodiac);
    v("album", album);
    v("collections", collections);
    v("match_id", match_id);
    v("message", message);
    v("is_read", is_read);
  }
};

// Here is_new and timer are ints; Match has a bool and a float under the same keys, and Topic has
// no timer. That is why these members are not in the base.
struct HomepageItem : CharacterProfile {
  int is_new = 0;
  int timer = 0;
  // This hides the base's Fields and is not virtual. Calling Fields through a CharacterProfile
  // reference visits the shared keys only and skips is_new and timer.
  template <class V> void Fields(V& v) {
    CharacterProfile::Fields(v);
    v("is_new", is_new);
    v("timer", timer);
  }
};

struct Match : CharacterProfile {
  bool is_new = false;
  float timer = 0;
  // The client's own mark, never read or written as JSON: the countdown ran out on screen, so the match is not
  // shown again from this cached list.
  bool expired = false;
  // `expired` is left out on purpose of the keys below. A Match built from a new reply therefore
  // starts with the mark at false, even if an older copy with the same match_id had run out.
  template <class V> void Fields(V& v) {
    CharacterProfile::Fields(v);
    v("is_new", is_new);
    v("timer", timer);
  }
};

struct Topic : CharacterProfile {
  bool is_new = false;
  template <class V> void Fields(V& v) {
    CharacterProfile::Fields(v);
    v("is_new", is_new);
  }
};

// ---- screens.homepage ----

// A button of the out-of-profiles offer (not the server action of the shared records).
struct Action {
  std::string title, label, type;
  Base::Price price;
  template <class V> void Fields(V& v) {
    v("title", title);
    v("label", label);
    v("type", type);
    v("price", price);
  }
};

struct Locked {
  std::string title, image, message;
  // A float, unlike the int countdown of OffersItem, so a fraction survives here and would be lost
  // there.
  float countdown = 0;
  std::vector<Action> actions;
  template <class V> void Fields(V& v) {
    v("title", title);
    v("image", image);
    v("message", message);
    v("countdown", countdown);
    v("actions", actions);
  }
};

struct Homepage {
  std::string title;
  std::vector<HomepageItem> items;
  // Not optional: the record alone cannot tell an offer that was not sent from one whose fields
  // are all empty.
  Locked locked;
  template <class V> void Fields(V& v) {
    v("title", title);
    v("items", items);
    v("locked", locked);
  }
};

// ---- screens.messages ----

struct MessageItems {
  // Two lists of different types, though both derive from CharacterProfile. GetMatchStory searches
  // `matches` only, so a topic with the same match_id is not found.
  std::vector<Match> matches;
  std::vector<Topic> topics;
  template <class V> void Fields(V& v) {
    v("matches", matches);
    v("topics", topics);
  }
};

struct MessagesScreen {
  std::string title;
  MessageItems items;
  template <class V> void Fields(V& v) {
    v("title", title);
    v("items", items);
  }
  // The first new match with this match id, or null.
  const Match* GetMatchStory(int id) const;
};

// The message lists as a reply refreshes them (a chapter reply, an unmatch): each list is replaced only when
// present, and nothing when the title is blank.
struct MessageItemsUpdate {
  // Three cases: no value leaves the current list alone, an empty vector replaces it with nothing,
  // and a filled one replaces it. For example, an update with "matches": [] and no "topics"
  // empties the matches and keeps the topics. Test has_value(), not empty().
  std::optional<std::vector<Match>> matches;
  std::optional<std::vector<Topic>> topics;
  template <class V> void Fields(V& v) {
    v("matches", matches);
    v("topics", topics);
  }
};

struct MessagesScreenUpdate {
  std::string title; // blank: the section is not applied
  // A second level of absence: without this object neither list is replaced, even when the title
  // is not blank.
  std::optional<MessageItemsUpdate> items;
  template <class V> void Fields(V& v) {
    v("title", title);
    v("items", items);
  }
};

// ---- screens.stories ----

struct StoriesItem {
  // The key that Stories::GetItem searches by. An item whose id was never set keeps 0, so
  // GetItem(0) can return it.
  int event_id = 0;
  std::string image, title, description;
  float countdown = 0;
  Base::Price price;
  Base::Buttons buttons;
  template <class V> void Fields(V& v) {
    v("event_id", event_id);
    v("image", image);
    v("title", title);
    v("description", description);
    v("countdown", countdown);
    v("price", price);
    v("buttons", buttons);
  }
};

struct StoriesCategory {
  std::string title, image;
  // GetItem does not look at this flag, so it also finds items of a locked category. A caller that
  // must respect the lock has to check the category itself.
  bool locked = false;
  std::string baseline, message;
  std::vector<StoriesItem> items;
  template <class V> void Fields(V& v) {
    v("title", title);
    v("image", image);
    v("locked", locked);
    v("baseline", baseline);
    v("message", message);
    v("items", items);
  }
};

struct Stories {
  std::string title;
  std::vector<StoriesCategory> categories;
  template <class V> void Fields(V& v) {
    v("title", title);
    v("categories", categories);
  }
  // The first item with this event id, over the categories in order, or null.
  const StoriesItem* GetItem(int id) const;
};

// ---- screens.community, offers, support ----

struct Information {
  std::string title, message, image;
  template <class V> void Fields(V& v) {
    v("title", title);
    v("message", message);
    v("image", image);
  }
};

struct Community {
  std::string title;
  // `enable` and `locked` are independent, so all four combinations can occur. A new record is
  // disabled and not locked. Support has the same pair.
  bool enable = false;
  bool locked = false;
  Information information;
  template <class V> void Fields(V& v) {
    v("title", title);
    v("enable", enable);
    v("locked", locked);
    v("information", information);
  }
};

// PostRewardResponse carries this record too, so a change to a key or a type here also changes how
// the reply to a free gift is read.
struct Gift {
  int id = 0;
  std::string label, alias, type, picture;
  int reward = 0;
  int order = 0;
  int is_best = 0;
  bool is_active = false;
  // In the reply to a claimed gift this value restarts the tile's countdown, so it must come from
  // the newest record and not from the start-up copy.
  int timer = 0;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("label", label);
    v("alias", alias);
    v("type", type);
    v("picture", picture);
    v("reward", reward);
    v("order", order);
    v("is_best", is_best);
    v("is_active", is_active);
    v("timer", timer);
  }
};

// Has the keys of Gift except is_best, but shares no base with it: a change to a common key must
// be made in both structs. PostRewardResponse carries this record as well.
struct VideoReward {
  int id = 0;
  std::string label, alias, type, picture;
  int reward = 0;
  int order = 0;
  bool is_active = false;
  int timer = 0;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("label", label);
    v("alias", alias);
    v("type", type);
    v("picture", picture);
    v("reward", reward);
    v("order", order);
    v("is_active", is_active);
    v("timer", timer);
  }
};

struct ProductRibbon {
  std::string version, color, text;
  template <class V> void Fields(V& v) {
    v("version", version);
    v("color", color);
    v("text", text);
  }
};

struct Product {
  // GetProduct searches by this id, and the claim of an offer gift sends a product entry's id
  // under the key "label".
  int id = 0;
  std::string alias, type, picture;
  // GetProductCovering compares this value alone and does not add `bonus`: a product with reward
  // 100 and bonus 50 is not a match for a shortfall of 120.
  int reward = 0;
  int order = 0;
  int is_best = 0;
  std::string currency_type;
  int bonus = 0;
  bool is_active = false;
  // A plain member, so every product has a ribbon object; one that was never filled has three
  // empty strings.
  ProductRibbon ribbon;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("alias", alias);
    v("type", type);
    v("picture", picture);
    v("reward", reward);
    v("order", order);
    v("is_best", is_best);
    v("currency_type", currency_type);
    v("bonus", bonus);
    v("is_active", is_active);
    v("ribbon", ribbon);
  }
};

struct OffersItem {
  std::string name, image;
  int countdown = 0;
  std::string type;
  // Gifts, video rewards and products are kept in separate lists, and the lookups of Offers walk
  // `products` only. The id of a gift or a video reward is never matched there.
  std::vector<Gift> gifts;
  std::vector<VideoReward> videoRewards;
  std::vector<Product> products;
  template <class V> void Fields(V& v) {
    v("name", name);
    v("image", image);
    v("countdown", countdown);
    v("type", type);
    v("gifts", gifts);
    v("videoRewards", videoRewards);
    v("products", products);
  }
};

struct Offers {
  std::string title;
  // The order matters: both lookups stop at the first match, so with the same product id in two
  // items the earlier item wins. Sorting this list can change which product is returned.
  std::vector<OffersItem> items;
  template <class V> void Fields(V& v) {
    v("title", title);
    v("items", items);
  }
  // The first product with this id, over the items in order, or null.
  const Product* GetProduct(int id) const;
  // The first product whose reward covers `shortfall`, over the items in order and their products in order, or null.
  const Product* GetProductCovering(long long shortfall) const;
};

struct SupportCategory {
  int id = 0;
  // The priority is text, so comparing two of them directly orders by character: "10" comes before
  // "9".
  std::string name, priority;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("priority", priority);
  }
};

struct Support {
  std::string title;
  bool enable = false, locked = false;
  std::vector<SupportCategory> categories;
  template <class V> void Fields(V& v) {
    v("title", title);
    v("enable", enable);
    v("locked", locked);
    v("categories", categories);
  }
};

// The sections are plain values, so a missing one cannot be seen as a missing object. Each
// section's record has a title, and for Profile a blank title is the sign of absence.
struct Screens {
  Profile profile;
  Homepage homepage;
  MessagesScreen messages;
  Stories stories;
  Community community;
  Offers offers;
  Support support;
  template <class V> void Fields(V& v) {
    v("profile", profile);
    v("homepage", homepage);
    v("messages", messages);
    v("stories", stories);
    v("community", community);
    v("offers", offers);
    v("support", support);
  }
};

// ---- config ----

struct Updates {
  bool update = false;
  // Test has_value() first: value_or("") would merge the two cases that must stay apart.
  std::optional<std::string> localisationUpdatedAt; // absent and "" differ for the dictionary
  bool clearCache = false;
  template <class V> void Fields(V& v) {
    v("update", update);
    v("localisationUpdatedAt", localisationUpdatedAt);
    v("clearCache", clearCache);
  }
};

struct HardCurrency {
  // Bare numbers, not Product records; they have no price or reward of their own.
  std::vector<int> products;
  template <class V> void Fields(V& v) { v("products", products); }
};

// This level exists because the JSON has it: the numbers are at
// outOfCurrency.hard_currency.products.
struct OutOfCurrency {
  HardCurrency hard_currency;
  template <class V> void Fields(V& v) { v("hard_currency", hard_currency); }
};

struct AvatarConfig {
  bool showAvatar = false;
  template <class V> void Fields(V& v) { v("showAvatar", showAvatar); }
};

struct NPC {
  // `auto` is a C++ keyword and cannot name a member, hence the underscore. The string passed to
  // the visitor must stay without it.
  bool auto_ = false; // JSON key "auto"
  template <class V> void Fields(V& v) { v("auto", auto_); }
};

struct ZoomConfig {
  NPC npc;
  template <class V> void Fields(V& v) { v("npc", npc); }
};

struct ConfigGamePlay {
  float npcScaleFactor = 0;
  float npcPositionY = 0;
  AvatarConfig avatar;
  ZoomConfig zoom;
  template <class V> void Fields(V& v) {
    v("npcScaleFactor", npcScaleFactor);
    v("npcPositionY", npcPositionY);
    v("avatar", avatar);
    v("zoom", zoom);
  }
};

// A label and value pair for a list of choices; the zodiac of a character or an account is a
// single string instead.
struct Zodiac {
  std::string label, value;
  template <class V> void Fields(V& v) {
    v("label", label);
    v("value", value);
  }
};

struct ConfigContent {
  std::vector<Zodiac> zodiacs;
  template <class V> void Fields(V& v) { v("zodiacs", zodiacs); }
};

struct Images {
  // The member has the JSON key's exact spelling, capitals included, since JSON keys are
  // case-sensitive.
  std::string PROMOTE_CODE;
  template <class V> void Fields(V& v) { v("PROMOTE_CODE", PROMOTE_CODE); }
};

struct Language {
  int id = 0;
  std::string code, name;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("code", code);
    v("name", name);
  }
};

// A share text (not the button record of the shared records).
struct Item {
  std::string name, message;
  template <class V> void Fields(V& v) {
    v("name", name);
    v("message", message);
  }
};

struct Actions {
  std::vector<Item> items;
  template <class V> void Fields(V& v) { v("items", items); }
};

// The texts are two levels down, at share.actions.items.
struct Share {
  Actions actions;
  template <class V> void Fields(V& v) { v("actions", actions); }
};

// The pairs stay a list and not a map, so order and repeated keys are preserved. Whoever applies
// them decides which of two equal keys wins.
struct UpdatedLocalization {
  std::string key, value;
  template <class V> void Fields(V& v) {
    v("key", key);
    v("value", value);
  }
};

// Each feature is an object in the JSON, {"enable": true}, not a bare true. A feature whose state
// was never filled is off.
struct FeatureState {
  bool enable = false;
  template <class V> void Fields(V& v) { v("enable", enable); }
};

struct Features {
  FeatureState ranking, quests, mailbox, promoteCode, homescreenShare;
  template <class V> void Fields(V& v) {
    v("ranking", ranking);
    v("quests", quests);
    v("mailbox", mailbox);
    v("promoteCode", promoteCode);
    v("homescreenShare", homescreenShare);
  }
};

struct GameConfigApi {
  int attempt = 0;
  std::string url; // the base URL without its scheme
  template <class V> void Fields(V& v) {
    v("attempt", attempt);
    v("url", url);
  }
};

struct Fallback {
  // A vector, so the entries keep the order in which they were added.
  std::vector<GameConfigApi> api;
  template <class V> void Fields(V& v) { v("api", api); }
};

struct GameConfig {
  Updates app;
  std::optional<OutOfCurrency> outOfCurrency; // a "refresh" command replaces it only when present
  // Kept as free-form JSON, with no members to rely on at compile time. Its type comes from
  // engine/json/Json.h, which reaches this header through Base.h.
  engine::json::Any thirdparty;
  ConfigGamePlay gameplay;
  ConfigContent content;
  Images images;
  std::vector<Language> languages;
  Share share;
  std::vector<UpdatedLocalization> localizations;
  Features features;
  Fallback fallback;
  template <class V> void Fields(V& v) {
    v("app", app);
    v("outOfCurrency", outOfCurrency);
    v("thirdparty", thirdparty);
    v("gameplay", gameplay);
    v("content", content);
    v("images", images);
    v("languages", languages);
    v("share", share);
    v("localizations", localizations);
    v("features", features);
    v("fallback", fallback);
  }
};

// ---- ads and preload ----

struct Ads {
  // All four kinds start as false, so an unfilled profile allows none of them.
  bool interstitial = false, rewarded = false, native = false, banner = false;
  template <class V> void Fields(V& v) {
    v("interstitial", interstitial);
    v("rewarded", rewarded);
    v("native", native);
    v("banner", banner);
  }
};

struct UserAdProfile {
  Ads ads;
  template <class V> void Fields(V& v) { v("ads", ads); }
};

struct Assets {
  std::vector<std::string> images;
  template <class V> void Fields(V& v) { v("images", images); }
};

// The list of strings is two levels down, at preload.assets.images.
struct Preload {
  Assets assets;
  template <class V> void Fields(V& v) { v("assets", assets); }
};

} // namespace AppData
} // namespace fk
