#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine::ui {
class Text;
}

namespace fk {

// The hard-currency counter on a screen's currency bar; its button opens the bank.
class CurrencyView : public engine::Component {
public:
  // Shows the player's hard currency (set with the widget).
  engine::Ref<engine::ui::Text> txtCurrencyBonus;

  // The signed-in player's hard currency as a decimal number; before sign-in the label is left as it is.
  void HandleOnCurrencyUpdated();
  // The bank over the top screen, unless the bank is that screen.
  void OnClickEvent();

protected:
  void OnCreated() override;
  void OnEnable() override;
  void OnDestroy() override;

private:
  engine::ListenerId listener_ = 0;
};

} // namespace fk
