#include "engine/ui/EventTrigger.h"

#include <utility>

#include "engine/Guard.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void EventTrigger::OnCreated() { RectTransform::Of(GetObject()); }

// The entries' callbacks belong to the original's owners: a copy gets its own.
std::unique_ptr<Component> EventTrigger::Clone() const {
  auto copy = CloneAs(*this);
  if (copy) copy->triggers.clear();
  return copy;
}

void EventTrigger::AddPointerClick(std::function<void()> fn) {
  Entry entry;
  entry.callback.Add(std::move(fn));
  triggers.push_back(std::move(entry));
}

bool EventTrigger::OnPointerClick() {
  if (!IsActiveAndEnabled()) return false;
  // Callbacks may change the entries: run the ones there were at the click.
  const std::vector<Entry> entries = triggers;
  bool ran = false;
  for (const Entry& entry : entries) {
    if (entry.eventID != EventTriggerType::PointerClick) continue;
    Guarded("EventTrigger.callback", [&] { entry.callback.Raise(); });
    ran = true;
  }
  return ran;
}

} // namespace engine::ui
