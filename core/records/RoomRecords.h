#pragma once

#include <string>
#include <vector>

#include "core/records/Base.h"
#include "core/records/BaseRootObject.h"
#include "engine/json/Json.h"

// The player's home: rooms with their furniture, the boyfriends who live there
// and the card draws that win boyfriend cards.
namespace fk {

namespace FetchRoomDataResponse {

struct Home {
  int level = 0;
  template <class V> void Fields(V& v) { v("level", level); }
};

// A room or furniture price is in the cash currency, a card's in hard currency.
struct Price {
  int amount = 0;
  std::string currency;
  template <class V> void Fields(V& v) {
    v("amount", amount);
    v("currency", currency);
  }
};

struct Furniture {
  int id = 0;
  std::string title;
  bool is_default = false;
  std::string thumb; // the tile's picture
  std::string image; // the picture placed in the room
  Price price;
  bool unlocked = false;
  bool selected = false; // placed in the room; the first selected one of a category is shown
  template <class V> void Fields(V& v) {
    v("id", id);
    v("title", title);
    v("is_default", is_default);
    v("thumb", thumb);
    v("image", image);
    v("price", price);
    v("unlocked", unlocked);
    v("selected", selected);
  }
};

struct Category {
  int id = 0;
  std::string title;
  int layout = 0; // drawing layer: child position layout - 1 among the room's furniture views; 0 stays last
  std::vector<Furniture> furnitures;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("title", title);
    v("layout", layout);
    v("furnitures", furnitures);
  }
};

struct Room {
  int id = 0;
  std::string title;
  engine::json::Any game_id; // any JSON value
  Price price;
  std::string image; // the background picture
  std::vector<Category> categories;
  bool unlocked = false;
  bool has_story = false; // a story plays on entry; cleared locally once it has loaded
  template <class V> void Fields(V& v) {
    v("id", id);
    v("title", title);
    v("game_id", game_id);
    v("price", price);
    v("image", image);
    v("categories", categories);
    v("unlocked", unlocked);
    v("has_story", has_story);
  }
};

struct Boyfriend {
  int id = 0;
  std::string title; // the name
  int gender = 0;
  std::string text_color;
  float scale = 0;      // of the picture in the room, both axes
  float position_x = 0; // offsets added to the room's default position
  float position_y = 0;
  int rank = 0;
  std::vector<std::string> capacities;
  Price price;
  std::string thumb;
  std::string image; // the full picture
  bool unlocked = false;
  int counter = 0;              // cards collected
  int next_levelup_counter = 0; // cards needed for the next level
  int level = 0;
  bool selected = false; // the one shown in the room
  int ordering = 0;
  bool can_levelup = false;
  std::string card; // the card picture
  template <class V> void Fields(V& v) {
    v("id", id);
    v("title", title);
    v("gender", gender);
    v("text_color", text_color);
    v("scale", scale);
    v("position_x", position_x);
    v("position_y", position_y);
    v("rank", rank);
    v("capacities", capacities);
    v("price", price);
    v("thumb", thumb);
    v("image", image);
    v("unlocked", unlocked);
    v("counter", counter);
    v("next_levelup_counter", next_levelup_counter);
    v("level", level);
    v("selected", selected);
    v("ordering", ordering);
    v("can_levelup", can_levelup);
    v("card", card);
  }
};

// One card-draw option.
struct Card {
  int option_id = 0;
  Price price;
  int boyfriends = 0; // how many cards the draw gives
  std::string image;
  template <class V> void Fields(V& v) {
    v("option_id", option_id);
    v("price", price);
    v("boyfriends", boyfriends);
    v("image", image);
  }
};

struct Drawcards {
  std::string cardback;
  std::vector<Card> options;
  template <class V> void Fields(V& v) {
    v("cardback", cardback);
    v("options", options);
  }
};

struct Payload {
  Home home;
  std::vector<Room> rooms;
  std::vector<Boyfriend> boyfriends;
  Drawcards drawcards;
  Base::User user; // read only where an unlock reply carries the whole data
  template <class V> void Fields(V& v) {
    v("home", home);
    v("rooms", rooms);
    v("boyfriends", boyfriends);
    v("drawcards", drawcards);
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

} // namespace FetchRoomDataResponse

// Unlocking a room or a furniture; the same request places an owned furniture or opens an owned room.
namespace UnlockFurnitureItemResponse {

struct InputParams {
  int id = 0; // the room's or the furniture's
  template <class V> void Fields(V& v) { v("id", id); }
};

struct Payload {
  Base::Message message;
  FetchRoomDataResponse::Payload data; // the whole rooms data after the unlock
  template <class V> void Fields(V& v) {
    v("message", message);
    v("data", data);
  }
  // Only these two codes change anything: any other leaves the data and the currencies as they were.
  bool IsUnlocked() const {
    return message.code == "ROOM_UNLOCKED_SUCCESS" || message.code == "FURNITURE_UNLOCKED_SUCCESS";
  }
};

struct RootObject : BaseRootObject {
  Payload payload;
  template <class V> void Fields(V& v) {
    BaseRootObject::Fields(v);
    v("payload", payload);
  }
};

} // namespace UnlockFurnitureItemResponse

namespace DrawCardResponse {

struct InputParams {
  int option = 0; // the chosen card's option_id
  template <class V> void Fields(V& v) { v("option", option); }
};

struct Payload {
  std::vector<FetchRoomDataResponse::Boyfriend> boyfriendsWinned; // this draw's cards, in the order shown
  std::vector<FetchRoomDataResponse::Boyfriend> boyfriends;       // the whole list after the draw
  Base::User user;
  template <class V> void Fields(V& v) {
    v("boyfriendsWinned", boyfriendsWinned);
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

} // namespace DrawCardResponse

} // namespace fk
