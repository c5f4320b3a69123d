#pragma once

// The reading half of the mapper; include "engine/json/Json.h".

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/OrderedMap.h"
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

// Key equality for the short keys of records: a few word compares in place of a library call.
[[gnu::always_inline]] inline bool SameKey(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  if (n >= 8) {
    if (n > 16) return std::memcmp(p, q, n) == 0;
    std::uint64_t x[2], y[2];
    std::memcpy(&x[0], p, 8), std::memcpy(&x[1], p + n - 8, 8);
    std::memcpy(&y[0], q, 8), std::memcpy(&y[1], q + n - 8, 8);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
  }
  if (n >= 4) {
    std::uint32_t x[2], y[2];
    std::memcpy(&x[0], p, 4), std::memcpy(&x[1], p + n - 4, 4);
    std::memcpy(&y[0], q, 4), std::memcpy(&y[1], q + n - 4, 4);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] != q[i]) return false;
  }
  return true;
}

// The keys a record type declares, in declared order, gathered once from its
// Fields. Reading an object matches each member to its field through this
// table, so the last occurrence of a key simply overwrites the earlier ones.
class FieldTable {
public:
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

  // Owned copies: a record's Fields may hand over keys that do not outlive the call.
  explicit FieldTable(std::vector<std::string> keys);
  FieldTable(const FieldTable&) = delete; // keys_ views owned_
  FieldTable& operator=(const FieldTable&) = delete;

  std::size_t Size() const { return keys_.size(); }
  std::string_view Key(std::size_t field) const { return keys_[field]; }
  const std::vector<std::string_view>& Keys() const { return keys_; }
  // The field declared first with key, searching onward from the field most likely next; kNone for an unknown key.
  std::size_t Find(std::string_view key, std::size_t likely) const;
  // Whether a key is declared twice (a record may do so); then each is served the same member.
  bool HasTwins() const { return hasTwins_; }
  // The next field declared with the same key as field, or kNone.
  std::size_t Twin(std::size_t field) const { return twins_[field]; }
  // The first of the fields sharing field's key.
  std::size_t First(std::size_t field) const { return firsts_[field]; }

private:
  static unsigned Bit(std::string_view key);

  std::vector<std::string> owned_;
  std::vector<std::string_view> keys_;
  std::vector<std::uint32_t> sizes_; // the keys' lengths, scanned before any key is compared
  std::vector<std::size_t> twins_;
  std::vector<std::size_t> firsts_;
  std::uint64_t bits_[2] = {}; // a clear bit proves a key unknown
  bool hasTwins_ = false;
};

// Collects a record's declared keys.
class KeyCollector {
public:
  explicit KeyCollector(std::vector<std::string>& keys) : keys_(keys) {}
  template <class F> void operator()(std::string_view key, F&) { keys_.emplace_back(key); }

private:
  std::vector<std::string>& keys_;
};

template <class T> std::vector<std::string> DeclaredKeys(T& record) {
  std::vector<std::string> keys;
  KeyCollector collector(keys);
  record.Fields(collector); // Fields only names the members, it changes nothing
  return keys;
}

// T's table, built from the first T read.
template <class T> const FieldTable& TableOf(T& record) {
  static const FieldTable table(DeclaredKeys(record));
  return table;
}

// Where a value sits, for log lines: a chain on the stack, built into text only
// when something is logged.
struct Path {
  const Path* parent = nullptr;
  std::string_view key; // empty: an array element
  std::size_t index = 0;
};

// One Read: the parse and the scratch stacks of the members and fields being
// mapped (this thread's, reused from Read to Read), and the mismatch log.
class Reader {
public:
  // Throws ParseError when the text is not JSON.
  Reader(std::string_view text, const Limits& limits);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  const Node& Root() const { return root_; }

  // Pushes a map's members on a scratch stack and returns where they start. The
  // stacks grow while nested values are read, so callers keep indexes, never
  // references, across nested reads.
  std::size_t PushMembers(const Node& object);
  // A record's object: one slot per declared field on a scratch stack, holding
  // the value of the key's last occurrence (null: absent). Returns where they start.
  std::size_t PushFields(const Node& object, const FieldTable& table);
  const std::vector<Node>& Fields() const { return *fields_; }
  void PopFields(std::size_t begin) { fieldsTop_ = begin; }
  // The value of key's last occurrence in object, null when absent: for a field the table does not foresee.
  Node FindMember(const Node& object, std::string_view key) const;

  std::size_t MembersEnd() const { return members_->size(); }
  const Member& MemberAt(std::size_t i) const { return (*members_)[i]; }
  void PopMembers(std::size_t begin) { members_->resize(begin); }

  // An array is walked in place, each element mapped as it is reached.
  struct Elements {
    alignas(8) unsigned char at[16] = {}; // the parser's iterators, as plain bytes
    alignas(8) unsigned char end[16] = {};
    std::size_t count = 0; // as the parser counts them: exact below 2^24
  };
  Elements ElementsOf(const Node& array) const;
  bool Next(Elements& elements, Node& element) const; // false past the last one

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

  // Counts one array element or map entry against the Read's limit; throws
  // ParseError beyond it. ElementsLeft: what may still be taken (for reserving).
  void TakeElement() {
    if (elementsLeft_ == 0) FailTooManyElements();
    --elementsLeft_;
  }
  std::size_t ElementsLeft() const { return elementsLeft_; }

  // Guards the mapping depth (recursive records); false when too deep (reported).
  bool Enter(const Path* path);
  void Leave() { --depth_; }

private:
  struct Slot;
  static Slot& ThreadSlot();
  void Release() noexcept;
  [[noreturn]] void FailTooManyElements() const;

  Slot* slot_ = nullptr;
  std::unique_ptr<Slot> own_; // a Read nested in a Read on the same thread
  bool large_ = false;
  Node root_;
  std::vector<Member>* members_ = nullptr; // the slot's, kept between Reads
  std::vector<Node>* fields_ = nullptr;    // in use up to fieldsTop_; the rest is room kept
  std::size_t fieldsTop_ = 0;
  int depth_ = 0;
  std::size_t maxElements_ = 0;
  std::size_t elementsLeft_ = 0;
  std::size_t mismatches_ = 0;
  std::string topError_;
};

template <class T> bool ReadValue(Reader& r, const Node& node, T& out, const Path* path);

// The visitor handed to a record's Fields: serves each declared field from the
// slot its table gave it.
class FieldReader {
public:
  FieldReader(Reader& reader, const Node& object, const FieldTable& table, std::size_t begin, const Path* path)
      : reader_(reader), object_(object), keys_(table.Keys()), slots_(reader.Fields()), begin_(begin), path_(path) {}

  // Inlined into each record's Fields: a call less per field.
  template <class F> [[gnu::always_inline]] void operator()(std::string_view key, F& field) {
    const std::size_t at = next_++;
    if (at < keys_.size() && SameKey(key, keys_[at])) {
      // A flat value pushes nothing, so its slot can be read in place.
      if constexpr (IsFlat<F>) {
        Serve(key, slots_[begin_ + at], field);
      } else {
        Serve(key, Node(slots_[begin_ + at]), field);
      }
    } else {
      // A Fields that names other keys than it did when the table was built is served the slow way.
      Serve(key, reader_.FindMember(object_, key), field);
    }
  }

private:
  template <class F> [[gnu::always_inline]] void Serve(std::string_view key, const Node& value, F& field) {
    if (value.kind == Kind::Null) return;
    const Path path{path_, key};
    ReadValue(reader_, value, field, &path);
  }

  Reader& reader_;
  const Node object_;
  const std::vector<std::string_view>& keys_;
  const std::vector<Node>& slots_; // its storage moves as nested values push theirs: indexed afresh each time
  std::size_t begin_;
  std::size_t next_ = 0; // the declared field visited next
  const Path* path_;
};

template <class U, class C, class A>
void StoreEntry(std::map<std::string, U, C, A>& entries, std::string_view key, U&& value) {
  entries.insert_or_assign(std::string(key), std::move(value));
}
template <class U> void StoreEntry(OrderedMap<std::string, U>& entries, std::string_view key, U&& value) {
  entries.Set(std::string(key), std::move(value));
}
template <class U, class C, class A> void RemoveEntry(std::map<std::string, U, C, A>& entries, std::string_view key) {
  if (!entries.empty()) entries.erase(std::string(key));
}
template <class U> void RemoveEntry(OrderedMap<std::string, U>& entries, std::string_view key) {
  if (!entries.Empty()) entries.Erase(std::string(key));
}

// Reads an object's members into a map type in document order: the last
// occurrence of a key wins, a later null or rejected value removes the entry.
template <class T, class U> bool ReadEntries(Reader& r, const Node& node, T& out, const Path* path) {
  if (node.kind != Kind::Object) return r.Reject(path, "object", node);
  if (!r.Enter(path)) return false;
  const std::size_t begin = r.PushMembers(node);
  const std::size_t end = r.MembersEnd();
  const Path entry{path, "*"}; // map keys are data: never logged
  T entries;
  for (std::size_t i = begin; i < end; ++i) {
    r.TakeElement();
    const Member member = r.MemberAt(i);
    U value{};
    if (member.value.kind != Kind::Null && ReadValue(r, member.value, value, &entry)) {
      StoreEntry(entries, member.key, std::move(value));
    } else {
      RemoveEntry(entries, member.key);
    }
  }
  r.PopMembers(begin);
  r.Leave();
  out = std::move(entries);
  return true;
}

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
    // Read in place: a rejected value changed nothing, so dropping it restores the empty state.
    out.emplace();
    if (ReadValue(r, node, *out, path)) return true;
    out.reset();
    return false;
  } else if constexpr (IsVector<T>) {
    using U = typename T::value_type;
    if (node.kind != Kind::Array) return r.Reject(path, "array", node);
    if (!r.Enter(path)) return false;
    Reader::Elements elements = r.ElementsOf(node);
    T items;
    items.reserve(std::min(elements.count, r.ElementsLeft()));
    Node element;
    for (std::size_t i = 0; r.Next(elements, element); ++i) {
      r.TakeElement();
      const Path at{path, {}, i};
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
    r.Leave();
    out = std::move(items);
    return true;
  } else if constexpr (IsStringMap<T>) {
    return ReadEntries<T, typename T::mapped_type>(r, node, out, path);
  } else if constexpr (IsOrderedStringMap<T>) {
    return ReadEntries<T, typename OrderedStringMapOf<T>::mapped_type>(r, node, out, path);
  } else if constexpr (Record<T>) {
    if (node.kind != Kind::Object) return r.Reject(path, "object", node);
    if (!r.Enter(path)) return false;
    const FieldTable& table = TableOf(out);
    const std::size_t begin = r.PushFields(node, table);
    FieldReader fields(r, node, table, begin, path);
    out.Fields(fields);
    r.PopFields(begin);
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

template <class T> void ReadInto(std::string_view text, T& out, const Limits& limits) {
  detail::Reader reader(text, limits);
  detail::ReadTop(reader, out);
}

template <class T> T Read(std::string_view text, const Limits& limits) {
  T value{};
  ReadInto(text, value, limits);
  return value;
}

} // namespace engine::json
