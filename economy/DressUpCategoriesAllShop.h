#pragma once

#include <string>
#include <vector>

// The wardrobe's categories that hold at least one item, in the catalogue's
// order; in memory only, never exchanged with the server.
namespace fk {
namespace DressUpCategoriesAllShop {

struct Category {
  int id = 0;
  std::string name;
  std::string icon; // address of the icon
  int layer = 0;
};

struct CategoriesList {
  std::vector<Category> categories;
};

} // namespace DressUpCategoriesAllShop
} // namespace fk
