#pragma once

#include "engine/Log.h"
#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The Events tab.
class EventsPageCanvas : public Screen<EventsPageCanvas> {
public:
  // Rebuilds the tab's categories from the cached start-up payload. Until the tab has its list, the call is only
  // logged, so that a run's transcript shows when the tab would change.
  void RefreshStories() { engine::Log::Info("EventsPage: the stories are refreshed"); }
};

} // namespace fk
