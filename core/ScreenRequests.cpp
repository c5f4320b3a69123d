/*
 * Provides the fallback that drops screen requests while nothing is installed, logging the
 * request's name where something is lost by it.
 */
#include "core/ScreenRequests.h"

#include <string>

#include "engine/Log.h"

namespace fk {

namespace {

void Dropped(const char* request) {
  engine::Log::Warning(std::string("@@@ no screens installed: ") + request + " dropped");
}

class Unwired final : public ScreenRequests {
public:
  void ShowSplash(bool) override { Dropped("ShowSplash"); }
  void CancelBootSteps() override {}
  void ShowHome() override { Dropped("ShowHome"); }
  void AddCallbackList(const std::vector<Callback>& callbacks) override {
    // An empty list loses nothing, so it is not logged.
    if (!callbacks.empty()) Dropped("AddCallbackList");
  }
};

} // namespace

ScreenRequests& ScreenRequests::Fallback() {
  static Unwired unwired;
  return unwired;
}

} // namespace fk
