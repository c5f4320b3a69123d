#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {

class Toggle;

// Makes its toggles exclusive: at most one is on. Toggles join it through
// Toggle::SetGroup, in order, and leave when disabled or destroyed.
class ToggleGroup : public Component {
public:
  // False: a click on the toggle that is on leaves it on.
  bool allowSwitchOff = false;

  // The member toggles that are on, in the order they joined.
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const;

protected:
  std::unique_ptr<Component> Clone() const override;

private:
  friend class Toggle;
  void Join(Toggle& toggle);
  void Leave(Toggle& toggle);
  bool Contains(const Toggle& toggle) const;
  bool AnyOtherOn(const Toggle& toggle) const;
  // Turns every member but `on` off.
  void TurnOthersOff(Toggle& on, bool notify);

  std::vector<Ref<Toggle>> toggles_;
};

} // namespace engine::ui
