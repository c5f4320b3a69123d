#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/PointerClickHandler.h"

namespace engine::ui {

enum class EventTriggerType { PointerClick };

// Runs its entries' callbacks when a click reaches its object (see
// engine/Input): every pointer-click entry, in order. Unlike a button it
// ignores interactable flags; it only needs to be active and enabled.
class EventTrigger : public Component, public PointerClickHandler {
public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    Event<> callback;
  };
  // A layout's entries; screens clear them and add their own.
  std::vector<Entry> triggers;

  // Adds a pointer-click entry running `fn`.
  void AddPointerClick(std::function<void()> fn);

  // Returns whether an entry ran. A callback may clear the entries or destroy the object.
  bool OnPointerClick() override;

protected:
  std::unique_ptr<Component> Clone() const override;
  void OnCreated() override;
};

} // namespace engine::ui
