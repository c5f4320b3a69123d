/*
 * Combines the flags and opacity of the enabled groups on an object and its ancestors, walking
 * upwards afresh on each call.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/Object.h"

namespace engine::ui {

namespace {

// Calls fn for every enabled group on the object and its ancestors; stops when fn returns false.
template <class F> void ForEachGroup(const Object& object, F&& fn) {
  bool going = true;
  for (const Object* o = &object; o && going; o = o->Parent())
    o->ForEachComponent([&](Component& c) {
      // The callback cannot end the component walk, so going is tested here too; otherwise a
      // second group on the same object could overwrite a false result with true.
      if (auto* group = dynamic_cast<CanvasGroup*>(&c); going && group && group->Enabled()) going = fn(*group);
    });
}

} // namespace

float CanvasGroup::AlphaInHierarchy(const Object& object) {
  float alpha = 1;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
    return true;
  });
  return alpha;
}

bool CanvasGroup::InteractableInHierarchy(const Object& object) {
  bool result = true;
  // The assigned value is also the callback's return, so the first false ends the walk.
  ForEachGroup(object, [&](const CanvasGroup& g) { return result = g.interactable; });
  return result;
}

bool CanvasGroup::BlocksRaycastsInHierarchy(const Object& object) {
  bool result = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { return result = g.blocksRaycasts; });
  return result;
}

} // namespace engine::ui
