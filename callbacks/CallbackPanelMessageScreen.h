#pragma once

#include "callbacks/CallbackScreen.h"
#include "core/records/BaseRootObject.h"

namespace fk {

// The panel message of the server callbacks. Until its layout comes, each copy records the entry, shows its text and
// closes as a callback by its button.
class CallbackPanelMessageScreen : public CallbackScreen {
public:
  void ShowMessage(const Callback& entry);

protected:
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
};

} // namespace fk
