#pragma once

// Field-name JSON mapping: a record describes its fields once, in declared
// order, base fields first,
//
//   struct Message { std::string code; std::string message;
//     template <class V> void Fields(V& v) { v("code", code); v("message", message); } };
//
// and that one description both reads and writes it:
//
//   auto reply = engine::json::Read<RootObject>(text);   // throws ParseError
//   std::string body = engine::json::Write(params);
//
// Field types: bool, int, long long, float, double, std::string, nested
// records, std::vector<T>, std::map<std::string, T>,
// engine::OrderedMap<std::string, T> (a map in document order),
// std::optional<T> (presence observable), engine::json::Any (any JSON value
// kept as its compact text).
//
// Reading: keys match field names exactly; missing keys and null keep the
// default; unknown keys are ignored; a duplicate key: the last wins. A value of
// the wrong type keeps the default and is logged. Integral numbers are accepted
// for float fields, integral floats for int fields, numbers for text fields
// (as their decimal text). Only text that is not JSON, or a top-level value of
// the wrong kind, is a ParseError.
//
// Writing: declared order, compact, escaped; std::nullopt fields are left out;
// invalid UTF-8 is replaced by U+FFFD.
//
// The finer points:
// - A duplicate key's last occurrence is the only one read: a nested record is
//   replaced, not merged, and a last null means "missing".
// - std::optional<T>: absent or null is nullopt; anything present, even {} or
//   "", is engaged.
// - An array element of the wrong type becomes a default element (logged), so
//   indexes stay aligned; a map entry of the wrong type is left out (logged).
// - Maps are read member by member: a repeated key takes its last value, and
//   a later null or wrong-typed value removes the entry. An OrderedMap keeps
//   each key where it first stood (after a removal, where it stood again) and
//   is written in that order.
// - A mismatch is logged as "json: <key path>: expected <kind>, got <kind>",
//   never with the value; map keys show as "*" (they are data). At most a few
//   lines per Read, then one count.
// - Numbers for text fields: integers as written, others shortest round-trip.
//   Numbers beyond double or 64-bit integer range are not JSON to the parser.
// - Any keeps the value re-minified; null or absent is empty. Written as is;
//   an empty Any field is left out, in an array it is null.
// - Floats are written shortest round-trip; NaN and infinities as 0.
// - ReadInto overlays: fields missing from the text keep out's values, nested
//   records are overlaid the same way, arrays, maps and scalars are replaced.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::json {

// The mapper's parse failure: the text is not JSON or its top-level value is of the wrong kind.
class ParseError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Any JSON value, kept as its compact text; empty when absent.
struct Any {
  std::string text;
  bool Present() const { return !text.empty(); }
  bool operator==(const Any&) const = default;
};

// Bounds on what one Read maps. Every array element and map entry, at any
// depth, is a value held in memory: beyond maxElements the Read fails with a
// ParseError, so a document of a million empty objects cannot turn into
// gigabytes of default records.
struct Limits {
  std::size_t maxElements = static_cast<std::size_t>(-1);
};

// Maps text onto a fresh T. T: a record, std::vector, std::map<std::string, U>,
// engine::OrderedMap<std::string, U>, std::string, a number, bool,
// std::optional or Any.
template <class T> T Read(std::string_view text, const Limits& limits = {});

// Maps text onto an existing object; what the text lacks keeps out's values.
template <class T> void ReadInto(std::string_view text, T& out, const Limits& limits = {});

// Compact JSON for a value of any of the field types.
template <class T> std::string Write(const T& value);

} // namespace engine::json

#include "engine/json/Reader.h"
#include "engine/json/Writer.h"
