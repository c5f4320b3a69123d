#pragma once

#include <vector>

#include "core/records/BaseRootObject.h"
#include "engine/Installable.h"

namespace fk {

// What the application core asks of the screens: the boot screen, the home
// page, and the server's commands for the navigation's callback queue. The
// program installs the screens' side when it composes the scene; until then
// each request is logged and dropped.
class ScreenRequests : public engine::Installable<ScreenRequests> {
public:
  virtual ~ScreenRequests() = default;

  // The splash screen over whatever is shown (the root's first frame), or as
  // the only screen (signing in again). Showing it runs the boot.
  virtual void ShowSplash(bool asOnlyScreen) = 0;
  // Cancels the splash's pending delayed calls, so no step of an earlier boot runs into a new one.
  virtual void CancelBootSteps() = 0;
  // The home page as the only screen.
  virtual void ShowHome() = 0;
  // A reply's server commands, queued in order behind those already waiting.
  virtual void AddCallbackList(const std::vector<Callback>& callbacks) = 0;

  static ScreenRequests& Fallback();
};

} // namespace fk
