#pragma once

#include <memory>
#include <string>
#include <vector>

// The wardrobe model that the dress-up screen builds from the wardrobe reply;
// in memory only, never exchanged with the server. Only the fields other
// screens read are here until the wardrobe itself is built.
namespace fk {

namespace FetchAvatarResponse {
// The player's relation to a wardrobe item, as the wardrobe reply carries it.
struct DressupUser {
  bool owned = false;
  int wore = 0; // 1 while worn
  int layer = 0;
};
} // namespace FetchAvatarResponse

namespace DressUpItemsAllShop {

struct Media {
  std::string icon;  // address of the small picture
  std::string image; // address of the full picture
};

struct Item {
  int id = 0;
  std::string name;
  std::string description;
  int item_category_id = 0;
  Media media;
  int price = 0; // hard currency; 0 is free
  int gender_id = 0;
  int game_currency_id = 0;
  // The reply's record, shared rather than copied.
  std::shared_ptr<FetchAvatarResponse::DressupUser> user;
};

struct ItemsList {
  std::vector<Item> items;
};

} // namespace DressUpItemsAllShop
} // namespace fk
