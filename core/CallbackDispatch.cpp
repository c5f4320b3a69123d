/*
 * Provides the fallback dispatcher, one static object built on first use, which logs a command's
 * type and ui text and does nothing else with it.
 */
#include "core/CallbackDispatch.h"

#include "engine/Log.h"

namespace fk {

namespace {
class Unwired final : public CallbackDispatch {
public:
  void CheckOneCallback(const Callback& callback) override {
    engine::Log::Warning("@@@ no callback dispatcher installed: \"" + callback.type + "\" (" + callback.data.ui +
                         ") dropped");
  }
};
} // namespace

CallbackDispatch& CallbackDispatch::Fallback() {
  static Unwired unwired;
  return unwired;
}

} // namespace fk
