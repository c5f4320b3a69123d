#include "engine/json/Json.h"

#include <simdjson.h>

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

static_assert(sizeof(dom::element) <= sizeof(Node::element));
static_assert(alignof(dom::element) <= alignof(Node));
static_assert(std::is_trivially_copyable_v<dom::element>);

Node Wrap(dom::element element) {
  Node node;
  std::memcpy(node.element, &element, sizeof element);
  switch (element.type()) {
  case dom::element_type::ARRAY:
    node.kind = Kind::Array;
    break;
  case dom::element_type::OBJECT:
    node.kind = Kind::Object;
    break;
  case dom::element_type::INT64:
    node.kind = Kind::Signed;
    break;
  case dom::element_type::UINT64:
    node.kind = Kind::Unsigned;
    break;
  case dom::element_type::DOUBLE:
    node.kind = Kind::Real;
    break;
  case dom::element_type::STRING:
    node.kind = Kind::String;
    break;
  case dom::element_type::BOOL:
    node.kind = Kind::Bool;
    break;
  case dom::element_type::NULL_VALUE:
    node.kind = Kind::Null;
    break;
  }
  return node;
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

constexpr std::string_view kOutOfRange = "number out of range";
constexpr std::string_view kFraction = "fraction";

template <class N> void AssignNumber(std::string& out, N value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.assign(buffer, result.ptr);
}

} // namespace

struct Reader::Slot {
  dom::parser parser;
  std::vector<Member> members;
  std::vector<Node> elements;
  bool busy = false;
};

Reader::Slot& Reader::ThreadSlot() {
  thread_local Slot slot;
  return slot;
}

Reader::Reader(std::string_view text) {
  Slot& local = ThreadSlot();
  if (local.busy) {
    own_ = std::make_unique<Slot>();
    slot_ = own_.get();
  } else {
    slot_ = &local;
    local.busy = true;
  }
  large_ = text.size() > kKeepBuffersUpTo;
  // The parser copies the text into its own padded buffer.
  const char* data = text.empty() ? "" : text.data();
  dom::element root;
  const auto error = slot_->parser.parse(data, text.size(), true).get(root);
  if (error) {
    Release();
    throw ParseError(std::string("json: not JSON: ") + simdjson::error_message(error));
  }
  root_ = Wrap(root);
  members_ = &slot_->members;
  elements_ = &slot_->elements;
}

Reader::~Reader() {
  if (mismatches_ > kMaxLoggedMismatches) {
    try {
      Log::Warning("json: " + std::to_string(mismatches_ - kMaxLoggedMismatches) + " more mismatches not logged");
    } catch (...) {
    }
  }
  Release();
}

void Reader::Release() noexcept {
  if (slot_ && !own_) {
    slot_->members.clear();
    slot_->elements.clear();
    if (large_) {
      slot_->parser = dom::parser{};
      slot_->members = {};
      slot_->elements = {};
    }
    slot_->busy = false;
  }
  slot_ = nullptr;
}

std::size_t Reader::PushMembers(const Node& object) {
  const std::size_t begin = members_->size();
  const dom::object members = Unwrap(object).get_object().value_unsafe();
  for (const dom::key_value_pair member : members) members_->push_back(Member{member.key, Wrap(member.value)});
  return begin;
}

std::size_t Reader::PushElements(const Node& array) {
  const std::size_t begin = elements_->size();
  const dom::array elements = Unwrap(array).get_array().value_unsafe();
  for (const dom::element element : elements) elements_->push_back(Wrap(element));
  return begin;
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
    if (!(real >= -0x1p63 && real < 0x1p63)) return Reject(path, "integer", kOutOfRange);
    value = static_cast<long long>(real);
    break;
  }
  default:
    return Reject(path, "integer", node);
  }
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
  if (std::fabs(value) > std::numeric_limits<float>::max()) return Reject(path, "number", kOutOfRange);
  out = static_cast<float>(value);
  return true;
}

bool Reader::ReadString(const Node& node, std::string& out, const Path* path) {
  const dom::element element = Unwrap(node);
  switch (node.kind) {
  case Kind::String:
    out.assign(element.get_string().value_unsafe());
    return true;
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
  out.text = simdjson::minify(Unwrap(node));
  return true;
}

bool Reader::Reject(const Path* path, std::string_view expected, const Node& got) {
  return Reject(path, expected, KindName(got.kind));
}

bool Reader::Reject(const Path* path, std::string_view expected, std::string_view got) {
  if (!path) {
    topError_ = "json: expected ";
    topError_.append(expected).append(", got ").append(got);
    return false;
  }
  if (++mismatches_ > kMaxLoggedMismatches) return false;
  std::string where;
  AppendPath(where, path);
  std::string line = "json: ";
  line.append(where).append(": expected ").append(expected).append(", got ").append(got);
  Log::Warning(line);
  return false;
}

void Reader::Fail() const { throw ParseError(topError_.empty() ? "json: unexpected top-level value" : topError_); }

bool Reader::Enter(const Path* path) {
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
