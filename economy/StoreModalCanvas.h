#pragma once

#include <functional>
#include <vector>

#include "core/records/AppData.h"
#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The out-of-currency modal: the product that covers a shortfall next to the
// products the server configures for it. Its tiles, balance and buttons come
// with the economy screens; for now it keeps the list and the caller's actions.
class StoreModalCanvas : public Screen<StoreModalCanvas> {
public:
  // Keeps both actions (replacing earlier ones), lists the configured products
  // that the catalogue holds plus `product`, and opens over the current screen.
  // Without a product (nothing covers the shortfall) it opens nothing.
  void ShowProduct(const AppData::Product* product, std::function<void()> onPurchaseSuccess,
                   std::function<void()> onPurchaseFailure);

  // By `order`, equal orders keeping their list order, and one copy of each id (the first).
  static void SortAndRemoveDuplicate(std::vector<AppData::Product>& products);

  std::function<void()> OnPurchaseSuccess;
  std::function<void()> OnPurchaseFailure;
  // Copies: the cached payload may be replaced while the modal is open.
  std::vector<AppData::Product> products;
};

} // namespace fk
