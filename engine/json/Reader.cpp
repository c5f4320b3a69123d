/*
 * Parses a whole JSON text with simdjson and serves its values to the mapping templates as Nodes,
 * which hide the parser's types. The constructor parses and wraps the root; the templates then
 * descend, pushing an object's values on a scratch stack, stepping through arrays, and converting
 * scalars with kind and range checks. Parser and stacks belong to a per-thread slot, held from
 * construction until Release, so Nodes and keys must not outlive their Reader. Pushes and pops,
 * like Enter and Leave, must pair up in nested order. Mismatches are counted along the way and
 * summed up by the destructor.
 */
#include "engine/json/Json.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "engine/Log.h"

namespace engine::json::detail {

namespace dom = simdjson::dom;

namespace {

// Mismatch lines per Read: a body of wrong types everywhere must not flood the log.
constexpr std::size_t kMaxLoggedMismatches = 20;
// Typed mapping depth. Only recursive records get near it; each level costs stack.
constexpr int kMaxDepth = 256;
// The parser keeps its buffers (about 15 bytes per input byte) for the next
// Read on its thread, except after a body larger than this.
constexpr std::size_t kKeepBuffersUpTo = std::size_t{4} << 20;

// Wrap and Unwrap move elements in and out of Node's byte array with memcpy, which is only valid
// for a trivially copyable type that fits.
static_assert(sizeof(dom::element) <= sizeof(Node::element));
static_assert(alignof(dom::element) <= alignof(Node));
static_assert(std::is_trivially_copyable_v<dom::element>);

// Element types are the tape's type characters.
constexpr auto kKinds = [] {
  // Entries not set below stay Kind::Null, the enumerator with value zero.
  std::array<Kind, 256> kinds{};
  kinds[static_cast<unsigned char>(dom::element_type::ARRAY)] = Kind::Array;
  kinds[static_cast<unsigned char>(dom::element_type::OBJECT)] = Kind::Object;
  kinds[static_cast<unsigned char>(dom::element_type::INT64)] = Kind::Signed;
  kinds[static_cast<unsigned char>(dom::element_type::UINT64)] = Kind::Unsigned;
  kinds[static_cast<unsigned char>(dom::element_type::DOUBLE)] = Kind::Real;
  kinds[static_cast<unsigned char>(dom::element_type::STRING)] = Kind::String;
  kinds[static_cast<unsigned char>(dom::element_type::BOOL)] = Kind::Bool;
  kinds[static_cast<unsigned char>(dom::element_type::NULL_VALUE)] = Kind::Null;
  return kinds;
}();

inline void Wrap(dom::element element, Node& node) {
  std::memcpy(node.element, &element, sizeof element);
  node.kind = kKinds[static_cast<unsigned char>(element.type())];
}

Node Wrap(dom::element element) {
  Node node;
  Wrap(element, node);
  return node;
}

// Room for n more on a scratch stack, growing it geometrically.
template <class E> void Reserve(std::vector<E>& stack, std::size_t n) {
  // Asking for just size + n would reallocate on nearly each nested push. With size 10, capacity
  // 16 and n 8 there is room for 6, so it reserves max(18, 32) = 32.
  if (stack.capacity() - stack.size() < n) stack.reserve(std::max(stack.size() + n, 2 * stack.capacity()));
}

dom::element Unwrap(const Node& node) {
  dom::element element;
  std::memcpy(&element, node.element, sizeof element);
  return element;
}

std::string_view KindName(Kind kind) {
  switch (kind) {
  case Kind::Null:
    return "null";
  case Kind::Bool:
    return "bool";
  case Kind::Signed:
  case Kind::Unsigned:
  case Kind::Real:
    return "number";
  case Kind::String:
    return "string";
  case Kind::Array:
    return "array";
  case Kind::Object:
    return "object";
  }
  return "value";
}

// Recurses to the parent first, so the outermost key comes out first: field items, element 2,
// field name gives "items[2].name".
void AppendPath(std::string& text, const Path* path) {
  if (!path) return;
  AppendPath(text, path->parent);
  if (path->key.empty()) {
    text += '[';
    text += std::to_string(path->index);
    text += ']';
  } else {
    if (!text.empty()) text += '.';
    text += path->key;
  }
}

// These stand in for the kind in a mismatch line when the value is a number but does not fit.
constexpr std::string_view kOutOfRange = "number out of range";
constexpr std::string_view kFraction = "fraction";

template <class N> void AssignNumber(std::string& out, N value) {
  // Enough for any 64-bit integer (20 characters) and any shortest round-trip double (24), so the
  // result needs no error check.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.assign(buffer, result.ptr);
}

} // namespace

// Hashes length, first, middle and last byte into 0..127, the top 7 bits of the product, matching
// the 128 bits of bits_. Different keys may share a bit, so a set bit proves nothing; only a clear
// one is conclusive.
unsigned FieldTable::Bit(std::string_view key) {
  if (key.empty()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(key[i])); };
  const std::uint32_t mix =
      static_cast<std::uint32_t>(key.size()) ^ byte(0) << 8 ^ byte(key.size() / 2) << 16 ^ byte(key.size() - 1) << 24;
  return (mix * 0x9E3779B1u) >> 25;
}

FieldTable::FieldTable(std::vector<std::string> keys) : owned_(std::move(keys)) {
  const std::size_t count = owned_.size();
  // The views point into owned_, which must not change from here on.
  keys_.assign(owned_.begin(), owned_.end());
  for (const std::string_view key : keys_) sizes_.push_back(static_cast<std::uint32_t>(key.size()));
  twins_.assign(count, kNone);
  firsts_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned bit = Bit(keys_[i]);
    bits_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    firsts_[i] = i;
    // Searches backwards so that each field links to its nearest earlier twin, forming a chain.
    // Keys a, b, a, a give firsts 0, 1, 0, 0 and twins 2, kNone, 3, kNone.
    for (std::size_t j = i; j-- > 0;) {
      if (keys_[j] == keys_[i]) {
        firsts_[i] = firsts_[j];
        twins_[j] = i;
        hasTwins_ = true;
        break;
      }
    }
  }
}

std::size_t FieldTable::Find(std::string_view key, std::size_t likely) const {
  const std::size_t count = keys_.size();
  const std::uint32_t size = static_cast<std::uint32_t>(key.size());
  // Onward first: a key after one or more absent fields.
  for (std::size_t i = likely; i < count; ++i) {
    if (sizes_[i] == size && SameKey(key, keys_[i])) return i;
  }
  // The filter is consulted only once the onward scan has failed; it spares unknown keys the
  // second scan over the fields before likely. With declared twins the onward scan may return a
  // later one, which PushFields maps back through First.
  const unsigned bit = Bit(key);
  if (!(bits_[bit >> 6] >> (bit & 63) & 1)) return kNone;
  for (std::size_t i = 0; i < likely && i < count; ++i) {
    if (sizes_[i] == size && SameKey(key, keys_[i])) return i;
  }
  return kNone;
}

struct Reader::Slot {
  dom::parser parser;
  std::vector<Member> members;
  std::vector<Node> fields;
  bool busy = false;
};

Reader::Slot& Reader::ThreadSlot() {
  thread_local Slot slot;
  return slot;
}

Reader::Reader(std::string_view text, const Limits& limits)
    : maxElements_(limits.maxElements), elementsLeft_(limits.maxElements) {
  Slot& local = ThreadSlot();
  if (local.busy) {
    // The thread's slot is held by an outer Read whose Nodes point into its parser; parsing there
    // again would invalidate them.
    own_ = std::make_unique<Slot>();
    slot_ = own_.get();
  } else {
    slot_ = &local;
    local.busy = true;
  }
  // Set before parsing, because Release reads it on the failure path too.
  large_ = text.size() > kKeepBuffersUpTo;
  // The parser copies the text into its own padded buffer.
  const char* data = text.empty() ? "" : text.data();
  dom::element root;
  const auto error = slot_->parser.parse(data, text.size(), true).get(root);
  if (error) {
    // A constructor that throws never reaches the destructor, so the thread's slot must be given
    // back here or it would stay busy.
    Release();
    throw ParseError(std::string("json: not JSON: ") + simdjson::error_message(error));
  }
  root_ = Wrap(root);
  members_ = &slot_->members;
  fields_ = &slot_->fields;
  fieldsTop_ = 0;
}

Reader::~Reader() {
  if (mismatches_ > kMaxLoggedMismatches) {
    // An exception leaving a destructor ends the program, and both building the line and logging
    // it might throw. Release must run either way.
    try {
      Log::Warning("json: " + std::to_string(mismatches_ - kMaxLoggedMismatches) + " more mismatches not logged");
    } catch (...) {
    }
  }
  Release();
}

void Reader::Release() noexcept {
  if (slot_ && !own_) {
    // Members hold views into the parser's buffers, and a Read that threw midway leaves some
    // behind. Clearing keeps the capacity for the next Read.
    slot_->members.clear();
    if (large_) {
      slot_->parser = dom::parser{};
      slot_->members = {};
      slot_->fields = {};
    }
    slot_->busy = false;
  }
  slot_ = nullptr;
}

std::size_t Reader::PushMembers(const Node& object) {
  std::vector<Member>& members = *members_;
  const std::size_t begin = members.size();
  const dom::object source = Unwrap(object).get_object().value_unsafe();
  Reserve(members, source.size());
  for (auto it = source.begin(), end = source.end(); it != end; ++it) {
    Member& member = members.emplace_back();
    member.key = it.key();
    Wrap(it.value(), member.value);
  }
  return begin;
}

std::size_t Reader::PushFields(const Node& object, const FieldTable& table) {
  std::vector<Node>& fields = *fields_;
  const std::size_t begin = fieldsTop_;
  const std::size_t count = table.Size();
  // The vector never shrinks on a pop, so it is resized only when the room beyond begin runs out.
  // Slots may therefore hold values of earlier records, which the fill below wipes.
  if (fields.size() - begin < count) fields.resize(std::max(begin + count, 2 * fields.size()));
  fieldsTop_ = begin + count;
  Node* const slots = fields.data() + begin;
  std::fill_n(slots, count, Node{}); // all null: absent
  const dom::object source = Unwrap(object).get_object().value_unsafe();
  // With fields a, b, c and members a, c, b: a matches at 0; c is not b, so Find goes onward to 2;
  // b is then past the end and Find wraps round to 1.
  std::size_t likely = 0; // documents mostly list keys in declared order
  for (auto it = source.begin(), end = source.end(); it != end; ++it) {
    const std::string_view key = it.key();
    std::size_t field = likely;
    if (field >= count || !SameKey(key, table.Key(field))) {
      field = table.Find(key, likely);
      if (field == FieldTable::kNone) continue; // unknown key
    }
    likely = field + 1;
    if (!table.HasTwins()) {
      Wrap(it.value(), slots[field]);
      continue;
    }
    // Starting from the first twin reaches the whole chain, so a later occurrence of the key
    // overwrites all of its fields.
    field = table.First(field);
    Wrap(it.value(), slots[field]);
    for (std::size_t twin = table.Twin(field); twin != FieldTable::kNone; twin = table.Twin(twin)) {
      slots[twin] = slots[field];
    }
  }
  return begin;
}

Node Reader::FindMember(const Node& object, std::string_view key) const {
  Node found;
  const dom::object source = Unwrap(object).get_object().value_unsafe();
  for (auto it = source.begin(), end = source.end(); it != end; ++it) {
    // No early exit: a later occurrence must replace an earlier one, even with null.
    if (SameKey(it.key(), key)) Wrap(it.value(), found);
  }
  return found;
}

static_assert(sizeof(dom::array::iterator) <= sizeof(Reader::Elements::at));
static_assert(std::is_trivially_copyable_v<dom::array::iterator>);

Reader::Elements Reader::ElementsOf(const Node& array) const {
  const dom::array source = Unwrap(array).get_array().value_unsafe();
  Elements elements;
  const dom::array::iterator at = source.begin();
  const dom::array::iterator end = source.end();
  std::memcpy(elements.at, &at, sizeof at);
  std::memcpy(elements.end, &end, sizeof end);
  elements.count = source.size();
  return elements;
}

bool Reader::Next(Elements& elements, Node& element) const {
  dom::array::iterator at;
  dom::array::iterator end;
  std::memcpy(&at, elements.at, sizeof at);
  std::memcpy(&end, elements.end, sizeof end);
  if (!(at != end)) return false;
  Wrap(*at, element);
  ++at;
  // The advanced iterator is stored back, since at is only a local copy of the caller's position.
  std::memcpy(elements.at, &at, sizeof at);
  return true;
}

bool Reader::ReadBool(const Node& node, bool& out, const Path* path) {
  if (node.kind != Kind::Bool) return Reject(path, "bool", node);
  out = Unwrap(node).get_bool().value_unsafe();
  return true;
}

bool Reader::ReadSigned(const Node& node, long long min, long long max, long long& out, const Path* path) {
  const dom::element element = Unwrap(node);
  long long value = 0;
  switch (node.kind) {
  case Kind::Signed:
    value = element.get_int64().value_unsafe();
    break;
  case Kind::Unsigned: {
    const unsigned long long wide = element.get_uint64().value_unsafe();
    if (wide > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
      return Reject(path, "integer", kOutOfRange);
    }
    value = static_cast<long long>(wide);
    break;
  }
  case Kind::Real: {
    const double real = element.get_double().value_unsafe();
    if (std::trunc(real) != real) return Reject(path, "integer", kFraction);
    // The upper bound is exclusive because the largest long long has no exact double; it would
    // round up to 2^63, which overflows the cast. The test must come before the cast, whose result
    // is undefined out of range.
    if (!(real >= -0x1p63 && real < 0x1p63)) return Reject(path, "integer", kOutOfRange);
    value = static_cast<long long>(real);
    break;
  }
  default:
    return Reject(path, "integer", node);
  }
  // The caller's bounds narrow the result to the field's own type: for a 32-bit int, 3000000000
  // passes the checks above and is rejected here, while 3.0 becomes 3.
  if (value < min || value > max) return Reject(path, "integer", kOutOfRange);
  out = value;
  return true;
}

bool Reader::ReadUnsigned(const Node& node, unsigned long long max, unsigned long long& out, const Path* path) {
  const dom::element element = Unwrap(node);
  unsigned long long value = 0;
  switch (node.kind) {
  case Kind::Signed: {
    const long long narrow = element.get_int64().value_unsafe();
    if (narrow < 0) return Reject(path, "integer", kOutOfRange);
    value = static_cast<unsigned long long>(narrow);
    break;
  }
  case Kind::Unsigned:
    value = element.get_uint64().value_unsafe();
    break;
  case Kind::Real: {
    const double real = element.get_double().value_unsafe();
    if (std::trunc(real) != real) return Reject(path, "integer", kFraction);
    // Negative zero compares equal to 0.0 and is accepted as 0.
    if (!(real >= 0.0 && real < 0x1p64)) return Reject(path, "integer", kOutOfRange);
    value = static_cast<unsigned long long>(real);
    break;
  }
  default:
    return Reject(path, "integer", node);
  }
  if (value > max) return Reject(path, "integer", kOutOfRange);
  out = value;
  return true;
}

bool Reader::ReadDouble(const Node& node, double& out, const Path* path) {
  const dom::element element = Unwrap(node);
  switch (node.kind) {
  case Kind::Signed:
    // Integers beyond 2^53 may round: 9007199254740993 becomes 9007199254740992.
    out = static_cast<double>(element.get_int64().value_unsafe());
    return true;
  case Kind::Unsigned:
    out = static_cast<double>(element.get_uint64().value_unsafe());
    return true;
  case Kind::Real:
    out = element.get_double().value_unsafe();
    return true;
  default:
    return Reject(path, "number", node);
  }
}

bool Reader::ReadFloat(const Node& node, float& out, const Path* path) {
  double value = 0;
  if (!ReadDouble(node, value, path)) return false;
  // Checked on the double, since converting a value beyond float's range is undefined. 1e39 is
  // rejected; 0.1 merely loses precision.
  if (std::fabs(value) > std::numeric_limits<float>::max()) return Reject(path, "number", kOutOfRange);
  out = static_cast<float>(value);
  return true;
}

bool Reader::ReadString(const Node& node, std::string& out, const Path* path) {
  const dom::element element = Unwrap(node);
  switch (node.kind) {
  case Kind::String: {
    const std::string_view text = element.get_string().value_unsafe();
    out.clear();
    out.append(text); // one copy, where assign takes the general path
    return true;
  }
  // Integers come out as written (JSON allows no leading zeros or plus sign), others shortest round-trip.
  case Kind::Signed:
    AssignNumber(out, element.get_int64().value_unsafe());
    return true;
  case Kind::Unsigned:
    AssignNumber(out, element.get_uint64().value_unsafe());
    return true;
  case Kind::Real:
    AssignNumber(out, element.get_double().value_unsafe());
    return true;
  default:
    return Reject(path, "string", node);
  }
}

bool Reader::ReadAny(const Node& node, Any& out, const Path*) {
  // Accepts any kind, so it never rejects and needs no path.
  out.text = simdjson::minify(Unwrap(node));
  return true;
}

bool Reader::Reject(const Path* path, std::string_view expected, const Node& got) {
  return Reject(path, expected, KindName(got.kind));
}

bool Reader::Reject(const Path* path, std::string_view expected, std::string_view got) {
  if (!path) {
    // A top-level mismatch is not counted or logged; ReadTop turns the false result into Fail,
    // which throws this text.
    topError_ = "json: expected ";
    topError_.append(expected).append(", got ").append(got);
    return false;
  }
  // Counting goes on past the limit so the destructor can report the rest: 25 mismatches give 20
  // lines and "5 more". The path text is not built for the unlogged ones.
  if (++mismatches_ > kMaxLoggedMismatches) return false;
  std::string where;
  AppendPath(where, path);
  std::string line = "json: ";
  line.append(where).append(": expected ").append(expected).append(", got ").append(got);
  Log::Warning(line);
  return false;
}

void Reader::FailTooManyElements() const {
  // Quotes maxElements_ because elementsLeft_ has reached zero by now. With a limit of 3 the
  // fourth element throws.
  throw ParseError("json: more than " + std::to_string(maxElements_) + " array elements and map entries");
}

void Reader::Fail() const { throw ParseError(topError_.empty() ? "json: unexpected top-level value" : topError_); }

bool Reader::Enter(const Path* path) {
  // Returns without raising depth_, so a caller that gets false must not call Leave. The value
  // then counts as rejected, and mapping continues with its siblings.
  if (depth_ >= kMaxDepth) {
    if (++mismatches_ <= kMaxLoggedMismatches) {
      std::string where;
      AppendPath(where, path);
      Log::Warning("json: " + where + ": nested too deep");
    }
    return false;
  }
  ++depth_;
  return true;
}

} // namespace engine::json::detail
