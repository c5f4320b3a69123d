#pragma once

#include <functional>
#include <vector>

#include "economy/DressUpItemsAllShop.h"
#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The wardrobe. Its catalogue request, grid, outfit and purchases come with the
// economy screens; for now it offers what the play screens ask of it, over a
// wardrobe that nothing loads yet (so no item is worn and no list is held).
class DressUpScreen : public Screen<DressUpScreen> {
public:
  // The item of the first worn id, or null when nothing is worn.
  const DressUpItemsAllShop::Item* GetSeletecedAvatar() const;
  // Hands over the held wardrobe list at once when there is one. (Reloading
  // the wardrobe and handing the new list over comes with the wardrobe.)
  void GetAvatarsList(std::function<void(const DressUpItemsAllShop::ItemsList&)> onComplete);
  // Buys an item with hard currency. Short of it: the out-of-currency modal
  // with the closest product (whose success shows the confirmation), or the
  // bank when no product covers the price. (The confirmation and the purchase
  // request come with the wardrobe.)
  void InitiateItemPurchase(const DressUpItemsAllShop::Item& item, std::function<void(int)> onSuccess,
                            std::function<void()> onFailure);

  const DressUpItemsAllShop::Item* GetItemById(int id) const;

  DressUpItemsAllShop::ItemsList itemsAllShop;
  std::vector<int> itemsOwned;
  std::vector<int> currentItems; // worn, the avatar's picture first
  bool isCatalogueHeld = false;

private:
  void ShowItemForPurchase(const DressUpItemsAllShop::Item& item, std::function<void(int)> onSuccess,
                           std::function<void()> onFailure);
  void PurchaseItem(int itemId, std::function<void(int)> onSuccess, std::function<void()> onFailure);
};

} // namespace fk
