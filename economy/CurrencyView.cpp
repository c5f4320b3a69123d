/*
 * Keeps a label showing the player's hard currency and opens the bank when clicked. The label is
 * rewritten each time the view is enabled and on every currency event, through a listener held
 * from creation to destruction.
 */
#include "economy/CurrencyView.h"

#include <string>

#include "core/ActionEvents.h"
#include "core/GameManager.h"
#include "economy/StoreScreen.h"
#include "engine/ui/Text.h"
#include "ui/BackStackManager.h"

namespace fk {

void CurrencyView::OnCreated() {
  listener_ = ActionEvents::OnCurrencyAmountUpdated.Add(*this, [this] { HandleOnCurrencyUpdated(); });
}

void CurrencyView::OnEnable() { HandleOnCurrencyUpdated(); }

void CurrencyView::OnDestroy() { ActionEvents::OnCurrencyAmountUpdated.Remove(listener_); }

void CurrencyView::HandleOnCurrencyUpdated() {
  const GameManager* root = GameManager::Instance();
  if (!root || !root->gameData || !root->gameData->User) return;
  if (engine::ui::Text* label = txtCurrencyBonus.Get())
    label->text = std::to_string(root->gameData->User->HardCurrency);
}

void CurrencyView::OnClickEvent() {
  StoreScreen* bank = StoreScreen::Instance();
  if (!bank) return;
  BackStackManager& navigation = BackStackManager::Instance();
  // With the bank already on top, another push would stack the same screen twice.
  if (navigation.PeekScene() == bank) return;
  navigation.PushScene(bank, true, {});
}

} // namespace fk
