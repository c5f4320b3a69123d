#pragma once

// The reading half of the mapper; include "engine/json/Json.h".

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "engine/json/Traits.h"

namespace engine::json::detail {

enum class Kind : std::uint8_t { Null, Bool, Signed, Unsigned, Real, String, Array, Object };

// One value of the document being read, valid while its Reader lives. The
// parser's element is kept as plain bytes so that record headers never compile
// the parser's header; only Reader.cpp looks inside.
struct Node {
  alignas(8) unsigned char element[16] = {};
  Kind kind = Kind::Null;
};

struct Member {
  std::string_view key;
  Node value;
};

// Where a value sits, for log lines: a chain on the stack, built into text only
// when something is logged.
struct Path {
  const Path* parent = nullptr;
  std::string_view key; // empty: an array element
  std::size_t index = 0;
};

// One Read: the parse and the scratch stacks of the members and elements being
// mapped (this thread's, reused from Read to Read), and the mismatch log.
class Reader {
public:
  explicit Reader(std::string_view text); // throws ParseError when the text is not JSON
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  const Node& Root() const { return root_; }

  // Pushes an object's members (an array's elements) on a scratch stack and
  // returns where they start. The stacks grow while nested values are read, so
  // callers keep indexes, never references, across nested reads.
  std::size_t PushMembers(const Node& object);
  std::size_t MembersEnd() const { return members_->size(); }
  const Member& MemberAt(std::size_t i) const { return (*members_)[i]; }
  void PopMembers(std::size_t begin) { members_->resize(begin); }

  std::size_t PushElements(const Node& array);
  std::size_t ElementsEnd() const { return elements_->size(); }
  const Node& ElementAt(std::size_t i) const { return (*elements_)[i]; }
  void PopElements(std::size_t begin) { elements_->resize(begin); }

  // Scalars, non-null nodes only. Each returns false, leaving out untouched,
  // when the node's kind is not accepted (the mismatch is reported).
  bool ReadBool(const Node& node, bool& out, const Path* path);
  bool ReadSigned(const Node& node, long long min, long long max, long long& out, const Path* path);
  bool ReadUnsigned(const Node& node, unsigned long long max, unsigned long long& out, const Path* path);
  bool ReadDouble(const Node& node, double& out, const Path* path);
  bool ReadFloat(const Node& node, float& out, const Path* path);
  bool ReadString(const Node& node, std::string& out, const Path* path);
  bool ReadAny(const Node& node, Any& out, const Path* path);

  // A value of the wrong kind: logged under its path, or, for the top-level
  // value (no path), kept for Fail. Returns false.
  bool Reject(const Path* path, std::string_view expected, const Node& got);
  bool Reject(const Path* path, std::string_view expected, std::string_view got);
  [[noreturn]] void Fail() const;

  // Guards the mapping depth (recursive records); false when too deep (reported).
  bool Enter(const Path* path);
  void Leave() { --depth_; }

private:
  struct Slot;
  static Slot& ThreadSlot();
  void Release() noexcept;

  Slot* slot_ = nullptr;
  std::unique_ptr<Slot> own_; // a Read nested in a Read on the same thread
  bool large_ = false;
  Node root_;
  std::vector<Member>* members_ = nullptr; // the slot's, kept between Reads
  std::vector<Node>* elements_ = nullptr;
  int depth_ = 0;
  std::size_t mismatches_ = 0;
  std::string topError_;
};

template <class T> bool ReadValue(Reader& r, const Node& node, T& out, const Path* path);

// The visitor handed to a record's Fields: serves each declared field from the
// object's members, indexed once, the last occurrence of a key winning.
class FieldReader {
public:
  FieldReader(Reader& reader, std::size_t begin, std::size_t end, const Path* path)
      : reader_(reader), begin_(begin), end_(end), path_(path) {}

  template <class F> void operator()(std::string_view key, F& field) {
    for (std::size_t i = end_; i-- > begin_;) {
      const Member& member = reader_.MemberAt(i);
      if (member.key != key) continue;
      if (member.value.kind == Kind::Null) return;
      const Node value = member.value; // the stack may grow below
      const Path path{path_, key};
      ReadValue(reader_, value, field, &path);
      return;
    }
  }

private:
  Reader& reader_;
  std::size_t begin_;
  std::size_t end_;
  const Path* path_;
};

template <class T> bool ReadValue(Reader& r, const Node& node, T& out, const Path* path) {
  if constexpr (std::is_same_v<T, bool>) {
    return r.ReadBool(node, out, path);
  } else if constexpr (IsInteger<T>) {
    if constexpr (std::is_signed_v<T>) {
      long long value = 0;
      if (!r.ReadSigned(node, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), value, path)) return false;
      out = static_cast<T>(value);
    } else {
      unsigned long long value = 0;
      if (!r.ReadUnsigned(node, std::numeric_limits<T>::max(), value, path)) return false;
      out = static_cast<T>(value);
    }
    return true;
  } else if constexpr (std::is_same_v<T, float>) {
    return r.ReadFloat(node, out, path);
  } else if constexpr (std::is_same_v<T, double>) {
    return r.ReadDouble(node, out, path);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return r.ReadString(node, out, path);
  } else if constexpr (std::is_same_v<T, Any>) {
    return r.ReadAny(node, out, path);
  } else if constexpr (IsOptional<T>) {
    if (out) return ReadValue(r, node, *out, path);
    typename T::value_type value{};
    if (!ReadValue(r, node, value, path)) return false;
    out = std::move(value);
    return true;
  } else if constexpr (IsVector<T>) {
    using U = typename T::value_type;
    if (node.kind != Kind::Array) return r.Reject(path, "array", node);
    if (!r.Enter(path)) return false;
    const std::size_t begin = r.PushElements(node);
    const std::size_t end = r.ElementsEnd();
    T items;
    items.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
      const Node element = r.ElementAt(i);
      const Path at{path, {}, i - begin};
      // A rejected element stays default-constructed so that indexes keep lining up.
      if constexpr (std::is_same_v<U, bool>) {
        bool value = false;
        if (element.kind != Kind::Null) ReadValue(r, element, value, &at);
        items.push_back(value);
      } else {
        U& item = items.emplace_back();
        if (element.kind != Kind::Null) ReadValue(r, element, item, &at);
      }
    }
    r.PopElements(begin);
    r.Leave();
    out = std::move(items);
    return true;
  } else if constexpr (IsStringMap<T>) {
    if (node.kind != Kind::Object) return r.Reject(path, "object", node);
    if (!r.Enter(path)) return false;
    const std::size_t begin = r.PushMembers(node);
    const std::size_t end = r.MembersEnd();
    const Path entry{path, "*"}; // map keys are data: never logged
    T entries;
    for (std::size_t i = begin; i < end; ++i) {
      const Member member = r.MemberAt(i);
      typename T::mapped_type value{};
      // Last occurrence wins: a later null or rejected value removes an earlier one.
      if (member.value.kind != Kind::Null && ReadValue(r, member.value, value, &entry)) {
        entries.insert_or_assign(std::string(member.key), std::move(value));
      } else if (!entries.empty()) {
        entries.erase(std::string(member.key));
      }
    }
    r.PopMembers(begin);
    r.Leave();
    out = std::move(entries);
    return true;
  } else if constexpr (Record<T>) {
    if (node.kind != Kind::Object) return r.Reject(path, "object", node);
    if (!r.Enter(path)) return false;
    const std::size_t begin = r.PushMembers(node);
    FieldReader fields(r, begin, r.MembersEnd(), path);
    out.Fields(fields);
    r.PopMembers(begin);
    r.Leave();
    return true;
  } else {
    static_assert(Unsupported<T>, "engine::json: unsupported field type");
    return false;
  }
}

template <class T> void ReadTop(Reader& r, T& out) {
  const Node root = r.Root();
  if constexpr (IsOptional<T> || std::is_same_v<T, Any>) {
    if (root.kind == Kind::Null) return;
  }
  if (!ReadValue(r, root, out, nullptr)) r.Fail();
}

} // namespace engine::json::detail

namespace engine::json {

template <class T> void ReadInto(std::string_view text, T& out) {
  detail::Reader reader(text);
  detail::ReadTop(reader, out);
}

template <class T> T Read(std::string_view text) {
  T value{};
  ReadInto(text, value);
  return value;
}

} // namespace engine::json
