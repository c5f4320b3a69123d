#pragma once

namespace engine::ui {

// A component that takes pointer clicks (Button, Toggle, EventTrigger). The
// input system runs every enabled one of the nearest object at or above the hit
// graphic, in component order (see engine/Input).
class PointerClickHandler {
public:
  // Returns whether the click did something (an event raised, a value changed).
  virtual bool OnPointerClick() = 0;

protected:
  ~PointerClickHandler() = default;
};

} // namespace engine::ui
