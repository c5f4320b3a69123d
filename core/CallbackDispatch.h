#pragma once

#include "core/records/BaseRootObject.h"
#include "engine/Installable.h"

namespace fk {

// Where the callback queue hands each server command: the dispatcher of the server callbacks, above the screens,
// which the program installs when it composes the scene. Until then each command is logged and dropped.
class CallbackDispatch : public engine::Installable<CallbackDispatch> {
public:
  virtual ~CallbackDispatch() = default;
  virtual void CheckOneCallback(const Callback& callback) = 0;

  static CallbackDispatch& Fallback();
};

} // namespace fk
