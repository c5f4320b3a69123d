/*
 * Stores named flags; the map's transparent comparison finds a name without building a string,
 * which only its first set needs.
 */
#include "engine/Animator.h"

namespace engine {

void Animator::SetBool(std::string_view name, bool value) {
  if (auto it = bools_.find(name); it != bools_.end())
    it->second = value;
  else
    bools_.emplace(name, value);
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

} // namespace engine
