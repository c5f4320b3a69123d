#pragma once

// Type sorting shared by the reader and the writer.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/OrderedMap.h"

namespace engine::json {
struct Any;
} // namespace engine::json

namespace engine::json::detail {

// Stands in for the reader's and writer's visitors when asking whether a type is a record.
struct FieldProbe {
  template <class F> void operator()(std::string_view, F&) {}
};

// A record describes its fields with `template <class V> void Fields(V& v)`.
template <class T>
concept Record = std::is_class_v<T> && requires(T& t, FieldProbe& v) {
  t.Fields(v);
};

template <class T> struct OptionalOf : std::false_type {};
template <class U> struct OptionalOf<std::optional<U>> : std::true_type {};
template <class T> inline constexpr bool IsOptional = OptionalOf<T>::value;

template <class T> struct VectorOf : std::false_type {};
template <class U, class A> struct VectorOf<std::vector<U, A>> : std::true_type {};
template <class T> inline constexpr bool IsVector = VectorOf<T>::value;

template <class T> struct StringMapOf : std::false_type {};
template <class U, class C, class A> struct StringMapOf<std::map<std::string, U, C, A>> : std::true_type {};
template <class T> inline constexpr bool IsStringMap = StringMapOf<T>::value;

// engine::OrderedMap with text keys: read and written like a map, in document order.
template <class T> struct OrderedStringMapOf : std::false_type {};
template <class U> struct OrderedStringMapOf<OrderedMap<std::string, U>> : std::true_type { using mapped_type = U; };
template <class T> inline constexpr bool IsOrderedStringMap = OrderedStringMapOf<T>::value;

// Integral field types other than bool (bool is its own JSON kind).
template <class T> inline constexpr bool IsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// Field types read without nesting: numbers, bool, text, Any (kept as text), and optional ones of those.
template <class T> struct FlatOf : std::bool_constant<std::is_arithmetic_v<T> || std::is_same_v<T, std::string>> {};
template <> struct FlatOf<Any> : std::true_type {};
template <class U> struct FlatOf<std::optional<U>> : FlatOf<U> {};
template <class T> inline constexpr bool IsFlat = FlatOf<T>::value;

template <class T> inline constexpr bool Unsupported = false;

} // namespace engine::json::detail
