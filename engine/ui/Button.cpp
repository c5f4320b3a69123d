#include "engine/ui/Button.h"

#include "engine/Guard.h"
#include "engine/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Button::OnCreated() { RectTransform::Of(GetObject()); }

// The listeners belong to the original's owners: a copy gets its own.
std::unique_ptr<Component> Button::Clone() const {
  auto copy = CloneAs(*this);
  if (copy) copy->onClick.Clear();
  return copy;
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::InteractableInHierarchy(GetObject()); }

bool Button::OnPointerClick() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return false;
  // Raise works on a copy of the listeners, and a destroyed button's memory
  // lives until the end of the frame, so a handler may destroy this button.
  Guarded("Button.onClick", [&] { onClick.Raise(); });
  return true;
}

} // namespace engine::ui
