#pragma once

#include "callbacks/CallbackScreen.h"
#include "core/records/BaseRootObject.h"

namespace fk {

// The incoming phone call of the server callbacks; it waits only for the splash, not for the first-run screen. Until
// its ringing, caller and buttons come, each copy records the call, shows the caller's name and closes as a callback
// by its button.
class PhoneCallbackScreen : public CallbackScreen {
public:
  void Init(const Callback& entry);

protected:
  DeferWhile Deferral() const override { return DeferWhile::SplashOnly; }
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
};

} // namespace fk
