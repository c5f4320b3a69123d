#include "core/LocalizationManager.h"

#include <cctype>

namespace fk {

std::string LocalizationManager::GetValueForKey(const std::string& key, bool shouldCapitalize) const {
  std::string text = key;
  if (shouldCapitalize)
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

} // namespace fk
