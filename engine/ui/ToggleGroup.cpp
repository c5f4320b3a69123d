#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine::ui {

// The original's members stay with it; the copied toggles join the copy as they are enabled.
std::unique_ptr<Component> ToggleGroup::Clone() const {
  auto copy = CloneAs(*this);
  if (copy) copy->toggles_.clear();
  return copy;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const Ref<Toggle>& t : toggles_)
    if (t && t->IsOn()) on.push_back(t.Get());
  return on;
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

void ToggleGroup::Join(Toggle& toggle) { toggles_.emplace_back(&toggle); }

void ToggleGroup::Leave(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

bool ToggleGroup::Contains(const Toggle& toggle) const {
  return std::any_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) { return t.Get() == &toggle; });
}

bool ToggleGroup::AnyOtherOn(const Toggle& toggle) const {
  return std::any_of(toggles_.begin(), toggles_.end(),
                     [&](const Ref<Toggle>& t) { return t && t.Get() != &toggle && t->IsOn(); });
}

void ToggleGroup::TurnOthersOff(Toggle& on, bool notify) {
  // A listener may change the membership: work on a copy.
  const std::vector<Ref<Toggle>> members = toggles_;
  for (const Ref<Toggle>& t : members)
    if (t && t.Get() != &on) t->Set(false, notify);
}

} // namespace engine::ui
