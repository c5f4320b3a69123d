#pragma once

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "core/records/DressUpRecords.h"
#include "economy/DressUpCategoriesAllShop.h"
#include "economy/DressUpItemsAllShop.h"
#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The wardrobe: the catalogue request and the model built from it, the
// owned and worn items, purchases and the outfit save. Other screens use it
// while it is hidden (the worn avatar, the item list, buying). Its grid, the
// avatar picture and the purchase confirmation come with the screen's layout.
class DressUpScreen : public Screen<DressUpScreen> {
public:
  // The item of the first worn id, or null when nothing is worn.
  const DressUpItemsAllShop::Item* GetSeletecedAvatar() const;
  // Hands over the held item list at once when there is one, then reloads
  // the catalogue and hands the new list over again.
  void GetAvatarsList(std::function<void(const DressUpItemsAllShop::ItemsList&)> onComplete);
  // Buys an item with hard currency. Free: the purchase at once. Covered by
  // the balance: the confirmation first. Short of it: the out-of-currency
  // modal with the closest product (whose success shows the confirmation), or
  // the bank when no product covers the price.
  void InitiateItemPurchase(const DressUpItemsAllShop::Item& item, std::function<void(int)> onSuccess,
                            std::function<void()> onFailure);
  // Sends the purchase. A 200 reply updates the player, makes every paid item
  // owned and worn, then calls onSuccess with itemId (even when nothing was
  // paid for); any other status calls only onFailure. While the item's
  // purchase is out, another one of it sends nothing and calls nothing.
  void PurchaseItem(int itemId, std::function<void(int)> onSuccess, std::function<void()> onFailure,
                    int isVideoWatched = 0);
  // Sends the worn list, once the wardrobe has loaded; a reply carrying the
  // profile's account replaces the cached one.
  void SaveCurrentDressup();

  // Requests the catalogue; its reply, whatever its status, is applied.
  void SpawnData(std::function<void()> onComplete);
  // Rebuilds the model from a catalogue reply (its first store; none is an
  // empty wardrobe), calls onComplete, orders the worn list and marks the
  // wardrobe loaded.
  void ApplyCatalogue(const FetchAvatarResponse::RootObject& reply, std::function<void()> onComplete);
  // Wears an item: it takes the place of the first worn item of the same
  // category name, else goes at the end. An id the catalogue lacks, or a worn
  // id it lacks before a match, changes nothing.
  void AddOrReplaceCurrentItem(int itemId);

  const DressUpItemsAllShop::Item* GetItemById(int id) const;
  bool IsPurchaseUnderWay(int itemId) const { return purchasesUnderWay.contains(itemId); }

  DressUpCategoriesAllShop::CategoriesList categoriesAll;
  DressUpItemsAllShop::ItemsList itemsAllShop;
  std::vector<int> itemsOwned;
  std::vector<int> currentItems; // worn, the avatar's picture first
  std::map<int, int> itemIdToCategoryLayerMap;
  bool isCatalogueHeld = false; // a catalogue has been applied: the item list is there to hand over
  bool isDataLoaded = false;    // the owned and worn items are the server's: the outfit may be saved

private:
  void ShowItemForPurchase(const DressUpItemsAllShop::Item& item, std::function<void(int)> onSuccess,
                           std::function<void()> onFailure);
  // Worn items by their category's layer, ascending; equal layers keep their order.
  void SortCurrentItems();

  std::set<int> purchasesUnderWay;
};

} // namespace fk
