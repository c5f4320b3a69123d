/*
 * Finds reply headers by a linear scan that ignores case; no match gives an empty vector.
 */
#include "engine/http/HttpClient.h"

#include <algorithm>
#include <cctype>

namespace engine::http {

namespace {
bool SameName(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}
} // namespace

std::vector<std::string> Response::HeaderValues(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [key, value] : headers)
    if (SameName(key, name)) values.push_back(value);
  return values;
}

} // namespace engine::http
