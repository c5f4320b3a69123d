#pragma once

#include "engine/Log.h"
#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The Messages tab.
class MessageScreen : public Screen<MessageScreen> {
public:
  // Rebuilds the new-matches row and the conversation topics from the cached start-up payload. Until the tab has its
  // rows, the call is only logged, so that a run's transcript shows when the tab would change.
  void RefreshScreen() { engine::Log::Info("MessageScreen: the screen is refreshed"); }
};

} // namespace fk
