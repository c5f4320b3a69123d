#pragma once

#include "engine/ui/Graphic.h"

namespace engine::ui {

// An invisible graphic that takes every click on the screen while its object is
// active, whatever its rectangle, so nothing under its canvas's place in the
// sorting order is reached.
class InputBlocker : public Graphic {
public:
  InputBlocker() { color = Color{0, 0, 0, 0}; }

  bool Contains(Vec2) const override { return true; }

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

} // namespace engine::ui
