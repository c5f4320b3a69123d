#include "economy/DressUpScreen.h"

#include <string>
#include <utility>

#include "core/GameManager.h"
#include "economy/StoreModalCanvas.h"
#include "economy/StoreScreen.h"
#include "engine/Log.h"
#include "ui/BackStackManager.h"

namespace fk {

const DressUpItemsAllShop::Item* DressUpScreen::GetItemById(int id) const {
  for (const auto& item : itemsAllShop.items)
    if (item.id == id) return &item;
  return nullptr;
}

const DressUpItemsAllShop::Item* DressUpScreen::GetSeletecedAvatar() const {
  return currentItems.empty() ? nullptr : GetItemById(currentItems.front());
}

void DressUpScreen::GetAvatarsList(std::function<void(const DressUpItemsAllShop::ItemsList&)> onComplete) {
  if (isCatalogueHeld && onComplete) onComplete(itemsAllShop);
}

void DressUpScreen::InitiateItemPurchase(const DressUpItemsAllShop::Item& item, std::function<void(int)> onSuccess,
                                         std::function<void()> onFailure) {
  if (item.price == 0) {
    PurchaseItem(item.id, std::move(onSuccess), std::move(onFailure));
    return;
  }
  GameManager* root = GameManager::Instance();
  const int balance = root && root->gameData ? root->gameData->HardUserCurrency() : 0;
  if (balance >= item.price) {
    ShowItemForPurchase(item, std::move(onSuccess), std::move(onFailure));
    return;
  }
  StoreScreen* bank = StoreScreen::Instance();
  const AppData::Product* product = bank ? bank->GetClosestProduct(item.price) : nullptr;
  if (product && StoreModalCanvas::Instance()) {
    // Once currency is bought, the same item's confirmation with the same callbacks.
    auto retry = [self = engine::Ref<DressUpScreen>(this), item, onSuccess, onFailure] {
      if (self) self->ShowItemForPurchase(item, onSuccess, onFailure);
    };
    StoreModalCanvas::Instance()->ShowProduct(product, std::move(retry), std::move(onFailure));
    return;
  }
  if (bank) BackStackManager::Instance().PushScene(bank, true, {});
}

void DressUpScreen::ShowItemForPurchase(const DressUpItemsAllShop::Item& item, std::function<void(int)>,
                                        std::function<void()>) {
  engine::Log::Info("@@@ DressUpScreen: the purchase confirmation is not built yet, item " + std::to_string(item.id));
}

void DressUpScreen::PurchaseItem(int itemId, std::function<void(int)>, std::function<void()>) {
  engine::Log::Info("@@@ DressUpScreen: the purchase request is not built yet, item " + std::to_string(itemId));
}

} // namespace fk
