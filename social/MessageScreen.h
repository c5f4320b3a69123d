#pragma once

#include "ui/CustomCanvasSceneObject.h"

namespace fk {

// The Messages tab.
class MessageScreen : public Screen<MessageScreen> {
public:
  // Rebuilds the new-matches row and the conversation topics from the cached start-up payload.
  void RefreshScreen() {}
};

} // namespace fk
