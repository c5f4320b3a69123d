#include "economy/StoreScreen.h"

#include "core/GameManager.h"

namespace fk {

const AppData::Product* StoreScreen::GetClosestProduct(int cost) const {
  GameManager* root = GameManager::Instance();
  if (!root || !root->gameData || !root->gameData->appData) return nullptr;
  // In 64 bits: a price and a balance far apart cannot wrap around.
  const long long shortfall = static_cast<long long>(cost) - root->gameData->HardUserCurrency();
  return root->gameData->appData->screens.offers.GetProductCovering(shortfall);
}

} // namespace fk
