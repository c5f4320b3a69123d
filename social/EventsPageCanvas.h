#pragma once

#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The Events tab.
class EventsPageCanvas : public Screen<EventsPageCanvas> {
public:
  // Rebuilds the tab's categories from the cached start-up payload.
  void RefreshStories() {}
};

} // namespace fk
