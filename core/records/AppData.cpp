/*
 * Finds one record in the start-up lists by walking them in order and returns a pointer into the
 * list itself, so the result lasts only until that list is changed or destroyed.
 */
#include "core/records/AppData.h"

namespace fk::AppData {

const Product* Offers::GetProduct(int id) const {
  for (const auto& item : items)
    for (const auto& product : item.products)
      if (product.id == id) return &product;
  return nullptr;
}

// The first match is not always the smallest: with rewards 500 then 100, a shortfall of 80 gives
// the 500 product.
const Product* Offers::GetProductCovering(long long shortfall) const {
  for (const auto& item : items)
    for (const auto& product : item.products)
      if (product.reward >= shortfall) return &product;
  return nullptr;
}

const StoriesItem* Stories::GetItem(int id) const {
  for (const auto& category : categories)
    for (const auto& item : category.items)
      if (item.event_id == id) return &item;
  return nullptr;
}

const Match* MessagesScreen::GetMatchStory(int id) const {
  for (const auto& match : items.matches)
    if (match.match_id == id) return &match;
  return nullptr;
}

} // namespace fk::AppData
