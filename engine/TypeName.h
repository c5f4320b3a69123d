#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The unqualified class name of a type ("fk::BackStackManager" -> "BackStackManager").
std::string ShortTypeName(const std::type_info& type);

template <class T> const std::string& TypeName() {
  static const std::string name = ShortTypeName(typeid(T));
  return name;
}

} // namespace engine
