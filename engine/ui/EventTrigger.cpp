#include "engine/ui/EventTrigger.h"

#include <utility>

#include "engine/Guard.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void EventTrigger::OnCreated() { RectTransform::Of(GetObject()); }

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
