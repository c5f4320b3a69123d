#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/PointerClickHandler.h"

namespace engine::ui {

class ToggleGroup;

// An on/off switch. A click flips it (when it is interactable, like a button's
// click). In a group it is exclusive: turning it on turns the group's others
// off, and in a group that allows no switch-off the one that is on stays on.
// It is a member of its group only while it is active and enabled: disabled or
// destroyed it leaves at once, enabled again it joins again (last).
class Toggle : public Component, public PointerClickHandler {
public:
  // The new value, after every change.
  Event<bool> onValueChanged;
  bool interactable = true;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  // The same, without raising onValueChanged (the group's others still raise theirs).
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* Group() const { return group_.Get(); }
  // Null leaves the group. Joining while on turns the group's others off.
  void SetGroup(ToggleGroup* group);

  // Its own flag and every canvas group above.
  bool IsInteractable() const;

  // Flips the value when the toggle is active, enabled and interactable;
  // returns whether it did.
  bool OnPointerClick() override;

protected:
  std::unique_ptr<Component> Clone() const override;
  void RemapRefs(const RefRemap& remap) override;
  void OnCreated() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void JoinGroup();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

} // namespace engine::ui
