#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/records/AppDataRecords.h"
#include "core/records/Base.h"

namespace fk {
namespace Base {

struct ContentUI {
  int cols = 0;
  bool separator = false;
  std::string align;
  template <class V> void Fields(V& v) {
    v("cols", cols);
    v("separator", separator);
    v("align", align);
  }
};

// One block of a bank offer.
struct Content {
  ContentUI ui;
  std::vector<AppData::Gift> gifts;
  std::vector<AppData::VideoReward> rewardsVideo;
  std::string title;
  std::vector<AppData::Product> products;
  AppData::Product product;
  Buttons buttons;
  template <class V> void Fields(V& v) {
    v("ui", ui);
    v("gifts", gifts);
    v("rewardsVideo", rewardsVideo);
    v("title", title);
    v("products", products);
    v("product", product);
    v("buttons", buttons);
  }
};

// What a "refresh" command may carry of the configuration: the products offered when the player runs out of hard
// currency, present only when every level on the way is.
struct RefreshHardCurrency {
  std::optional<std::vector<int>> products;
  template <class V> void Fields(V& v) { v("products", products); }
};
struct RefreshOutOfCurrency {
  std::optional<RefreshHardCurrency> hard_currency;
  template <class V> void Fields(V& v) { v("hard_currency", hard_currency); }
};
struct RefreshConfig {
  std::optional<RefreshOutOfCurrency> outOfCurrency;
  template <class V> void Fields(V& v) { v("outOfCurrency", outOfCurrency); }
};

// The one data shape of every callback command; each kind reads only some fields.
struct Data {
  std::string id;
  std::string ui;
  std::string title;
  std::string subtitle;
  std::string message;
  std::string image;
  int time = 0;
  Buttons buttons;
  std::string name;
  std::string thumb;
  std::string event_id;
  int profile_id = 0;
  std::vector<Content> content;
  UIData data;
  AppData::Screens screens;
  std::string type;
  std::string source;
  std::string phonenumber;
  Sound sound;
  Vibrate vibrate;
  ActionProfile profile;
  bool closable = false;
  User user;
  RefreshConfig config;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("ui", ui);
    v("title", title);
    v("subtitle", subtitle);
    v("message", message);
    v("image", image);
    v("time", time);
    v("buttons", buttons);
    v("name", name);
    v("thumb", thumb);
    v("event_id", event_id);
    v("profile_id", profile_id);
    v("content", content);
    v("data", data);
    v("screens", screens);
    v("type", type);
    v("source", source);
    v("phonenumber", phonenumber);
    v("sound", sound);
    v("vibrate", vibrate);
    v("profile", profile);
    v("closable", closable);
    v("user", user);
    v("config", config);
  }
};

} // namespace Base

// One server command riding on a reply.
struct Callback {
  std::string type;
  Base::Data data;
  template <class V> void Fields(V& v) {
    v("type", type);
    v("data", data);
  }
};

// The envelope every reply record derives from.
struct BaseRootObject {
  std::string status;
  std::string platform;
  std::string version;
  Base::Errors errors;
  std::vector<Callback> callbacks;
  template <class V> void Fields(V& v) {
    v("status", status);
    v("platform", platform);
    v("version", version);
    v("errors", errors);
    v("callbacks", callbacks);
  }
};

} // namespace fk
