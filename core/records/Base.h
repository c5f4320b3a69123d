/*
 * Gives the small records that many replies embed their JSON keys, by passing each key and its
 * member to a visitor. Buttons holds Items, an Item holds Actions, and an Action may list
 * follow-ups. A follow-up has the same shared fields but no list of its own, so the chain ends
 * after one step; GetAction turns it into a full Action, so code written for actions can take
 * both.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace fk {

// Records shared by many server replies: errors, prices, server-described
// buttons and actions, the server's user record. Field names are the JSON keys.
namespace Base {

// The code is what the program acts on: LinkAccountResponse uses it both as the sign of success
// and as a dialog's text key.
struct Message {
  std::string code;
  std::string message;
  template <class V> void Fields(V& v) {
    v("code", code);
    v("message", message);
  }
};

struct Errors {
  // A missing list and an empty one look the same here. PromoCodeResponse::Errors has an optional
  // list for the case where they must differ.
  std::vector<Message> messages;
  template <class V> void Fields(V& v) { v("messages", messages); }
};

struct Price {
  std::string currency;
  int amount = 0;
  template <class V> void Fields(V& v) {
    v("currency", currency);
    v("amount", amount);
  }
};

struct Color {
  std::string bg;
  std::string text;
  template <class V> void Fields(V& v) {
    v("bg", bg);
    v("text", text);
  }
};

struct UI {
  std::string mode; // "rounded" or "text"
  Color color;
  template <class V> void Fields(V& v) {
    v("mode", mode);
    v("color", color);
  }
};

struct ActionProfile {
  std::string picture;
  std::string name;
  template <class V> void Fields(V& v) {
    v("picture", picture);
    v("name", name);
  }
};

// The fields an action and its rewarded-video follow-up share.
struct ActionFields {
  std::string name;
  int id = 0;
  std::string target;
  std::string url;
  std::string method;
  ActionProfile profile;
  template <class V> void Fields(V& v) {
    v("name", name);
    v("id", id);
    v("target", target);
    v("url", url);
    v("method", method);
    v("profile", profile);
  }
};

// OnCompletedAction names Action as a return type before Action can be defined, because Action
// itself contains OnCompleted. A declaration may use the incomplete type; the body of GetAction
// has to wait until Action is complete.
struct Action;

// A follow-up of a rewarded video; it has no follow-ups of its own.
struct OnCompletedAction : ActionFields {
  Action GetAction() const;
};

struct OnCompleted {
  OnCompletedAction actions; // the key is plural but holds one record
  template <class V> void Fields(V& v) { v("actions", actions); }
};

// One server-described action.
struct Action : ActionFields {
  std::vector<OnCompleted> onCompleted;
  // Hides the Fields of ActionFields, so the base call is needed; without it only the follow-ups
  // would be visited.
  template <class V> void Fields(V& v) {
    ActionFields::Fields(v);
    v("onCompleted", onCompleted);
  }
};

// The inner braces copy the shared fields into the Action's base part and the empty braces give it
// no follow-ups. The result is an independent copy. It relies on Action staying an aggregate with
// the base first, so adding a constructor breaks this line. `inline` lets several source files
// include the definition.
inline Action OnCompletedAction::GetAction() const { return Action{{*this}, {}}; }

// One server-described button.
struct Item {
  UI ui;
  std::string type;
  std::string title;
  Price price;
  // A list, so one button can carry several actions or none; do not take front() without checking.
  std::vector<Action> actions;
  template <class V> void Fields(V& v) {
    v("ui", ui);
    v("type", type);
    v("title", title);
    v("price", price);
    v("actions", actions);
  }
};

// A server-described button row.
struct Buttons {
  std::string align; // "vertical" or "horizontal"
  std::vector<Item> items;
  template <class V> void Fields(V& v) {
    v("align", align);
    v("items", items);
  }
};

struct Sound {
  std::string asset;
  bool repeat = false;
  template <class V> void Fields(V& v) {
    v("asset", asset);
    v("repeat", repeat);
  }
};

struct Vibrate {
  bool enabled = false;
  // Separate from `enabled`: repeat can be true while the vibration is off. Sound has no such
  // switch, only an asset name that may be empty.
  bool repeat = false;
  template <class V> void Fields(V& v) {
    v("enabled", enabled);
    v("repeat", repeat);
  }
};

// The texts of the first-run questionnaire.
struct Localizations {
  // The member names are the JSON keys. A new text needs both a member and a line in Fields;
  // without the line the visitor never sees it and the text stays empty.
  std::string LOGIN_TITLE_USERNAME;
  std::string LOGIN_PLACEHOLDER_USERNAME;
  std::string LOGIN_BUTTON_USERNAME;
  std::string LOGIN_ERROR_USERNAME;
  std::string LOGIN_TITLE_GENDER;
  std::string LOGIN_GENDER_MAN;
  std::string LOGIN_GENDER_FEMALE;
  std::string LOGIN_GENDER_NON_BINARY;
  std::string LOGIN_BACK_BUTTON_GENDER;
  std::string LOGIN_TITLE_ZODIAC;
  std::string LOGIN_BACK_BUTTON_ZODIAC;
  template <class V> void Fields(V& v) {
    v("LOGIN_TITLE_USERNAME", LOGIN_TITLE_USERNAME);
    v("LOGIN_PLACEHOLDER_USERNAME", LOGIN_PLACEHOLDER_USERNAME);
    v("LOGIN_BUTTON_USERNAME", LOGIN_BUTTON_USERNAME);
    v("LOGIN_ERROR_USERNAME", LOGIN_ERROR_USERNAME);
    v("LOGIN_TITLE_GENDER", LOGIN_TITLE_GENDER);
    v("LOGIN_GENDER_MAN", LOGIN_GENDER_MAN);
    v("LOGIN_GENDER_FEMALE", LOGIN_GENDER_FEMALE);
    v("LOGIN_GENDER_NON_BINARY", LOGIN_GENDER_NON_BINARY);
    v("LOGIN_BACK_BUTTON_GENDER", LOGIN_BACK_BUTTON_GENDER);
    v("LOGIN_TITLE_ZODIAC", LOGIN_TITLE_ZODIAC);
    v("LOGIN_BACK_BUTTON_ZODIAC", LOGIN_BACK_BUTTON_ZODIAC);
  }
};

struct UIData {
  Localizations localizations;
  template <class V> void Fields(V& v) { v("localizations", localizations); }
};

struct UserExperience {
  int current = 0;
  int next_level = 0;
  // Stored as its own value and not computed from `current` and `next_level`, so changing those
  // two here leaves it as it was.
  int percentage = 0;
  template <class V> void Fields(V& v) {
    v("current", current);
    v("next_level", next_level);
    v("percentage", percentage);
  }
};

// The server's user record.
struct User {
  // Stays 0 in a record that was never filled. Replies that hold a User by value cannot otherwise
  // show that it is missing, whereas the start-up payload wraps it in an optional.
  int id = 0;
  std::string username;
  std::string udid;
  std::string email;
  std::string picture;
  std::string share_code;
  int guests_step = 0;
  int email_enabled = 0;
  int notifications_enabled = 0;
  int gdpr_enabled = 0;
  int app_rated = 0;
  // Four separate int balances; nothing here adds the bonus to the soft currency. Widen before
  // adding or multiplying large amounts, as signed overflow is undefined in C++.
  int soft_currency = 0;
  int soft_currency_bonus = 0;
  int hard_currency = 0;
  int cash_currency = 0;
  // These three hold free-form JSON, so they have no fixed shape that code could rely on.
  engine::json::Any rewards;
  engine::json::Any app_infos;
  engine::json::Any os_infos;
  std::string platform;
  std::string app_version;
  int language_id = 0;
  int country_id = 0;
  UserExperience experience;
  int level = 0;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("username", username);
    v("udid", udid);
    v("email", email);
    v("picture", picture);
    v("share_code", share_code);
    v("guests_step", guests_step);
    v("email_enabled", email_enabled);
    v("notifications_enabled", notifications_enabled);
    v("gdpr_enabled", gdpr_enabled);
    v("app_rated", app_rated);
    v("soft_currency", soft_currency);
    v("soft_currency_bonus", soft_currency_bonus);
    v("hard_currency", hard_currency);
    v("cash_currency", cash_currency);
    v("rewards", rewards);
    v("app_infos", app_infos);
    v("os_infos", os_infos);
    v("platform", platform);
    v("app_version", app_version);
    v("language_id", language_id);
    v("country_id", country_id);
    v("experience", experience);
    v("level", level);
  }
};

} // namespace Base
} // namespace fk
