/*
 * Builds the list offered when currency runs short: the configured ids resolved against the
 * offers, then the covering product, sorted and stripped of repeats before the modal goes on the
 * back stack.
 */
#include "economy/StoreModalCanvas.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/GameManager.h"
#include "engine/Log.h"
#include "ui/BackStackManager.h"

namespace fk {

void StoreModalCanvas::ShowProduct(const AppData::Product* product, std::function<void()> onPurchaseSuccess,
                                   std::function<void()> onPurchaseFailure) {
  // Returning ahead of the moves leaves an earlier call's actions and list as they were.
  if (!product) {
    engine::Log::Info("@@@ StoreModalCanvas: no product covers the shortfall");
    return;
  }
  OnPurchaseSuccess = std::move(onPurchaseSuccess);
  OnPurchaseFailure = std::move(onPurchaseFailure);

  std::vector<AppData::Product> list;
  GameManager* root = GameManager::Instance();
  if (root && root->gameData && root->gameData->appData) {
    const AppData::Payload& payload = *root->gameData->appData;
    if (payload.config.outOfCurrency)
      for (int id : payload.config.outOfCurrency->hard_currency.products)
        if (const AppData::Product* configured = payload.screens.offers.GetProduct(id)) list.push_back(*configured);
  }
  // Added last: at an equal order, a configured copy of the same id sorts ahead of it and is the
  // one kept.
  list.push_back(*product);
  SortAndRemoveDuplicate(list);
  products = std::move(list);

  BackStackManager::Instance().PushModal(this, {});
}

void StoreModalCanvas::SortAndRemoveDuplicate(std::vector<AppData::Product>& products) {
  std::stable_sort(products.begin(), products.end(),
                   [](const AppData::Product& a, const AppData::Product& b) { return a.order < b.order; });
  // Ids 7, 8, 7 with orders 2, 1, 2 arrive here as 8, 7, 7 and leave as 8, 7.
  std::set<int> seen;
  std::vector<AppData::Product> unique;
  unique.reserve(products.size());
  for (auto& product : products)
    if (seen.insert(product.id).second) unique.push_back(std::move(product));
  products = std::move(unique);
}

} // namespace fk
