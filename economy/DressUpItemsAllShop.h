#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/records/DressUpRecords.h"

// The wardrobe's items as the dress-up screen builds them from the catalogue
// reply; in memory only, never exchanged with the server.
namespace fk {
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
  // The reply's record, shared by every copy of the item rather than copied.
  std::shared_ptr<FetchAvatarResponse::DressupUser> user;
};

struct ItemsList {
  std::vector<Item> items;
};

} // namespace DressUpItemsAllShop
} // namespace fk
