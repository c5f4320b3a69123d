#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace fk {

// A chapter document that cannot serve what the story code asked of it: a
// required record or list is missing, or a lookup found nothing where the step
// needs something. Thrown at the use, caught where the story code reports soft
// errors and goes on (or gives up the load).
class ContentError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The record or list a use needs; its absence fails that use.
template <class T> T& Required(std::optional<T>& field, const char* what) {
  if (!field) throw ContentError(std::string("content: missing ") + what);
  return *field;
}

template <class T> const T& Required(const std::optional<T>& field, const char* what) {
  if (!field) throw ContentError(std::string("content: missing ") + what);
  return *field;
}

// Never on a temporary: the reference would outlive it.
template <class T> const T& Required(const std::optional<T>&& field, const char* what) = delete;

// What a lookup found; nothing found fails the use.
template <class T> T& Required(T* found, const char* what) {
  if (!found) throw ContentError(std::string("content: no ") + what);
  return *found;
}

} // namespace fk
