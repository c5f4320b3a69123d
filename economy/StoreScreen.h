#pragma once

#include "core/records/AppData.h"
#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The currency bank. Its catalogue and purchase flows come with the economy
// screens; for now it answers which product covers a shortfall.
class StoreScreen : public Screen<StoreScreen> {
public:
  // The first product, over the cached catalogue's categories in order and
  // their products in order, whose reward covers `cost` minus the player's
  // hard balance; null when none does (or nothing is cached). The pointer is
  // into the cached start-up payload: valid until the payload is replaced.
  const AppData::Product* GetClosestProduct(int cost) const;
};

} // namespace fk
