/*
 * Flips an on/off value and keeps it in step with an exclusive group. Changes go through Set,
 * which consults the group, stores the value, has the other members switched off through their own
 * Set, and raises the event last. Enabling joins the group and disabling leaves it, while group_
 * keeps pointing at it either way.
 */
#include "engine/ui/Toggle.h"

#include "engine/Guard.h"
#include "engine/Object.h"
#include "engine/RefRemap.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::OnCreated() { RectTransform::Of(GetObject()); }

// The listeners belong to the original's owners; the group is joined when the copy is enabled.
std::unique_ptr<Component> Toggle::Clone() const {
  auto copy = CloneAs(*this);
  if (copy) copy->onValueChanged.Clear();
  return copy;
}

void Toggle::RemapRefs(const RefRemap& remap) { group_ = remap(group_); }

void Toggle::OnEnable() { JoinGroup(); }

void Toggle::OnDisable() {
  if (ToggleGroup* group = group_.Get()) group->Leave(*this);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group == group_.Get()) return;
  if (ToggleGroup* old = group_.Get()) old->Leave(*this);
  group_ = group;
  if (IsActiveAndEnabled()) JoinGroup();
}

void Toggle::JoinGroup() {
  ToggleGroup* group = group_.Get();
  if (!group || group->Contains(*this)) return;
  group->Join(*this);
  if (isOn_) group->TurnOthersOff(*this, true);
}

bool Toggle::IsInteractable() const { return interactable && CanvasGroup::InteractableInHierarchy(GetObject()); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* group = group_.Get();
  if (group && !group->Contains(*this)) group = nullptr;
  if (!on && group && !group->allowSwitchOff && !group->AnyOtherOn(*this)) return;
  // Stored before the others are turned off: their Set(false) then finds this toggle through
  // AnyOtherOn, so a group without allowSwitchOff does not refuse it.
  isOn_ = on;
  // Listeners of the other toggles run first and may destroy this one, so self is tested before
  // the event is touched.
  Ref<Toggle> self(this);
  if (on && group) group->TurnOthersOff(*this, notify);
  if (notify && self) Guarded("Toggle.onValueChanged", [&] { onValueChanged.Raise(on); });
}

bool Toggle::OnPointerClick() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return false;
  const bool before = isOn_;
  SetIsOn(!isOn_);
  return isOn_ != before;
}

} // namespace engine::ui
