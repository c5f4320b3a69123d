#pragma once

#include <string>

#include "engine/Singleton.h"

namespace fk {

// Texts by key for the player's locale. Until dictionaries are loaded every
// key reads as itself.
class LocalizationManager : public engine::PersistentSingleton<LocalizationManager> {
public:
  std::string GetValueForKey(const std::string& key, bool shouldCapitalize = false) const;
};

} // namespace fk
