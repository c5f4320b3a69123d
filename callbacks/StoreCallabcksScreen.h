#pragma once

#include <vector>

#include "callbacks/CallbackScreen.h"
#include "core/records/BaseRootObject.h"

namespace fk {

// The store offer pop-up of the server callbacks (the class keeps the name the server's tooling knows it by); it
// waits only for the splash. Until its blocks of bank tiles come, each copy records how many blocks it was given,
// shows the first block's title and closes as a callback by its button.
class StoreCallabcksScreen : public CallbackScreen {
public:
  void ShowPopup(const std::vector<Base::Content>& content);

protected:
  DeferWhile Deferral() const override { return DeferWhile::SplashOnly; }
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
};

} // namespace fk
