#pragma once

// The writing half of the mapper; include "engine/json/Json.h".

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/json/Json.h"
#include "engine/json/Traits.h"

namespace engine::json::detail {

// Compact JSON text being written. The text is kept in a buffer with room past its end, so the many short writes
// of a record (a comma, a quoted key, a number) are a bounds test and a copy each.
class Writer {
public:
  void Raw(char c) {
    *Room(1) = c;
    ++size_;
  }
  void Raw(std::string_view text) {
    char* at = Room(text.size());
    // Most pieces are a few bytes: copied here rather than through a call.
    if (text.size() <= 8)
      for (char c : text) *at++ = c;
    else
      std::memcpy(at, text.data(), text.size());
    size_ += text.size();
  }
  // Quoted and escaped; invalid UTF-8 becomes U+FFFD, other non-ASCII passes through.
  void String(std::string_view text);
  void Signed(long long value);
  void Unsigned(unsigned long long value);
  // Shortest round-trip text; NaN and infinities (not JSON) as 0.
  void Double(double value);
  void Float(float value);
  void Bool(bool value) { Raw(value ? std::string_view("true") : std::string_view("false")); }
  // Room for a text of about that length, so a long one grows in one allocation.
  void Reserve(std::size_t size) { buffer_.reserve(size); }

  std::size_t Size() const { return size_; }
  std::string Take() {
    buffer_.resize(size_);
    std::string text = std::move(buffer_);
    buffer_.clear();
    size_ = 0;
    return text;
  }

private:
  // Where the next n bytes go.
  char* Room(std::size_t n) {
    if (buffer_.size() - size_ < n) Grow(n);
    return buffer_.data() + size_;
  }
  void Grow(std::size_t n);

  std::string buffer_; // the text is its first size_ bytes; the rest is room
  std::size_t size_ = 0;
};

template <class T> void WriteValue(Writer& w, const T& value);

// A field or map entry with nothing to say is left out.
template <class T> bool Omitted(const T& value) {
  if constexpr (IsOptional<T>) {
    return !value.has_value();
  } else if constexpr (std::is_same_v<T, Any>) {
    return value.text.empty();
  } else {
    return false;
  }
}

// The visitor handed to a record's Fields: writes the fields in declared order.
class FieldWriter {
public:
  explicit FieldWriter(Writer& writer) : writer_(writer) {}

  template <class F> void operator()(std::string_view key, F& field) {
    if (Omitted(field)) return;
    if (!first_) writer_.Raw(',');
    first_ = false;
    writer_.String(key);
    writer_.Raw(':');
    WriteValue(writer_, field);
  }

private:
  Writer& writer_;
  bool first_ = true;
};

template <class T> void WriteValue(Writer& w, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    w.Bool(value);
  } else if constexpr (IsInteger<T>) {
    if constexpr (std::is_signed_v<T>) {
      w.Signed(value);
    } else {
      w.Unsigned(value);
    }
  } else if constexpr (std::is_same_v<T, float>) {
    w.Float(value);
  } else if constexpr (std::is_same_v<T, double>) {
    w.Double(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    w.String(value);
  } else if constexpr (std::is_same_v<T, Any>) {
    // Kept text is JSON already; an empty one stands for a missing value.
    w.Raw(value.text.empty() ? std::string_view("null") : std::string_view(value.text));
  } else if constexpr (IsOptional<T>) {
    if (value) {
      WriteValue(w, *value);
    } else {
      w.Raw("null");
    }
  } else if constexpr (IsVector<T>) {
    w.Raw('[');
    bool first = true;
    for (const auto& item : value) {
      if (!first) w.Raw(',');
      first = false;
      WriteValue(w, item);
    }
    w.Raw(']');
  } else if constexpr (IsStringMap<T> || IsOrderedStringMap<T>) {
    w.Raw('{'); // an ordered map in its stored order
    bool first = true;
    for (const auto& [key, item] : value) {
      if (Omitted(item)) continue;
      if (!first) w.Raw(',');
      first = false;
      w.String(key);
      w.Raw(':');
      WriteValue(w, item);
    }
    w.Raw('}');
  } else if constexpr (Record<T>) {
    w.Raw('{');
    FieldWriter fields(w);
    const_cast<T&>(value).Fields(fields); // Fields only hands the members to the visitor
    w.Raw('}');
  } else {
    static_assert(Unsupported<T>, "engine::json: unsupported field type");
  }
}

} // namespace engine::json::detail

namespace engine::json {

template <class T> std::string Write(const T& value) {
  detail::Writer writer;
  detail::WriteValue(writer, value);
  return writer.Take();
}

} // namespace engine::json
