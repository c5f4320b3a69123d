#pragma once

#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The developer console; nothing in the app opens it.
class DebugConsoleCanvas : public Screen<DebugConsoleCanvas> {
public:
  // Runs the action of entry `index` of the console's list (the list is empty for now).
  void OnLineClicked(int index) { (void)index; }
};

} // namespace fk
