#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <random>
#include <string>

namespace test {

// Seeded damage to JSON documents for robustness tests: the same seed gives the same damage.

// The end of the scalar value starting at `at` (a string with its escapes, or a bare token).
inline std::size_t ScalarEnd(const std::string& text, std::size_t at) {
  if (text[at] == '"') {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
      if (text[i] == '\\')
        ++i;
      else if (text[i] == '"')
        return i + 1;
    }
    return text.size();
  }
  std::size_t i = at;
  while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' && text[i] != '\n' && text[i] != ' ')
    ++i;
  return i;
}

// Seeded damage that keeps the text JSON: scalar values replaced by values of other kinds (or null), keys renamed
// (a record or list goes missing), members duplicated (the last occurrence wins).
inline std::string MutateValid(std::string text, std::mt19937& random) {
  static const char* const kSplices[] = {"\"x\"",       "\"\"",
                                         "[]",          "{}",
                                         "-1",          "0",
                                         "1.5",         "null",
                                         "true",        "[{}]",
                                         "{\"a\":[1]}", "99999999999999999999",
                                         "\"\\u0000\"", "[[[[[[[[]]]]]]]]",
                                         "\"12abc\"",   "-2147483649"};
  const int edits = 1 + static_cast<int>(random() % 6);
  for (int e = 0; e < edits; ++e) {
    const std::size_t colon = text.find("\": ", random() % text.size());
    if (colon == std::string::npos) continue;
    const std::size_t value = colon + 3;
    switch (random() % 3) {
    case 0: { // any value, record or list alike, by one of another kind
      const char first = text[value];
      if (first == '{' || first == '[') {
        text.insert(value, std::string(kSplices[random() % std::size(kSplices)]) + ",\"_was\": ");
      } else {
        text.replace(value, ScalarEnd(text, value) - value, kSplices[random() % std::size(kSplices)]);
      }
      break;
    }
    case 1: { // rename the key: what it held is now missing
      const std::size_t open = text.rfind('"', colon - 1);
      if (open != std::string::npos && open + 1 < colon) text[open + 1 + random() % (colon - open - 1)] = 'Z';
      break;
    }
    default: { // repeat a member holding a scalar, with another value
      const std::size_t open = text.rfind('"', colon - 1);
      if (open == std::string::npos || text[value] == '{' || text[value] == '[') break;
      const std::string key = text.substr(open, colon + 1 - open);
      text.insert(ScalarEnd(text, value), ", " + key + ": " + kSplices[random() % std::size(kSplices)]);
    }
    }
  }
  return text;
}

// Seeded raw damage: byte flips, deletions, duplicated spans; mostly no longer JSON.
inline std::string MutateRaw(std::string text, std::mt19937& random) {
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits && !text.empty(); ++e) {
    const std::size_t at = random() % text.size();
    switch (random() % 3) {
    case 0:
      text[at] = static_cast<char>(random() % 256);
      break;
    case 1:
      text.erase(at, 1 + random() % 16);
      break;
    default:
      text.insert(at, text.substr(at, std::min<std::size_t>(text.size() - at, 1 + random() % 200)));
    }
  }
  return text;
}

} // namespace test
