#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/PointerClickHandler.h"

namespace engine::ui {

// Raises onClick when a click reaches it: a click on one of its graphics or on
// a graphic of a descendant that has no click handler of its own. A button
// that is not interactable still takes the click, and drops it.
class Button : public Component, public PointerClickHandler {
public:
  Event<> onClick;
  bool interactable = true;

  // Its own flag and every canvas group above.
  bool IsInteractable() const;

  // The input system's entry for a click that reached this button. Raises
  // onClick when the button is active, enabled and interactable; returns
  // whether it did. A handler may destroy the button.
  bool OnPointerClick() override;

protected:
  std::unique_ptr<Component> Clone() const override;
  void OnCreated() override;
};

} // namespace engine::ui
