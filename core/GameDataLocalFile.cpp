#include "core/GameDataLocalFile.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/Text.h"

namespace fk {

namespace {

// Record kinds ([MS-NRBF] 2.1.2.1), only those of this graph.
enum RecordType : std::uint8_t {
  kHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kBinaryArray = 7,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
};
// Member kinds (2.1.2.2) and primitive kinds (2.1.2.3) of this graph.
enum BinaryType : std::uint8_t { kPrimitive = 0, kString = 1, kSystemClass = 3, kClass = 4 };
enum PrimitiveType : std::uint8_t { kInt32 = 8, kInt64 = 9 };
constexpr std::uint8_t kSingleArray = 0;

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

constexpr std::string_view kBodyClass = "Velmoria.GameDataLocalBody";
constexpr std::string_view kInfoClass = "Velmoria.GameResourcesInfo";
constexpr std::string_view kResClass = "Velmoria.GameSingleRes";

enum class Kind { Body, Info, Res, InfoList, ResList, InfoArray, ResArray, String };

struct Member {
  std::string name;
  std::uint8_t type;
  std::uint8_t primitive; // kPrimitive only
  std::string typeName;   // kSystemClass, and kClass (a class of our library)
};

struct Shape {
  Kind kind;
  bool system; // a class of the runtime's own library: no library id
  std::string name;
  std::vector<Member> members;
};

std::string ListOf(std::string_view itemClass) {
  return "System.Collections.Generic.List`1[[" + std::string(itemClass) + ", " + GameDataLocalFile::kLibraryName + "]]";
}

// The classes of the graph with their members, in the order they are written.
const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = [] {
    auto list = [](Kind kind, std::string_view item) {
      return Shape{kind,
                   true,
                   ListOf(item),
                   {{"_items", kClass, 0, std::string(item) + "[]"},
                    {"_size", kPrimitive, kInt32, {}},
                    {"_version", kPrimitive, kInt32, {}}}};
    };
    return std::vector<Shape>{
        {Kind::Body, false, std::string(kBodyClass), {{"gameResourcesInfo", kSystemClass, 0, ListOf(kInfoClass)}}},
        {Kind::Info,
         false,
         std::string(kInfoClass),
         {{"title", kString, 0, {}},
          {"game_id", kPrimitive, kInt32, {}},
          {"gameRes", kSystemClass, 0, ListOf(kResClass)}}},
        {Kind::Res,
         false,
         std::string(kResClass),
         {{"fileName", kString, 0, {}}, {"fileSize", kPrimitive, kInt64, {}}}},
        list(Kind::InfoList, kInfoClass),
        list(Kind::ResList, kResClass),
    };
  }();
  return shapes;
}

const Shape& ShapeOf(Kind kind) {
  return *std::find_if(Shapes().begin(), Shapes().end(), [kind](const Shape& s) { return s.kind == kind; });
}

// ---- writing ----

class Out {
public:
  void U8(std::uint8_t b) { bytes_.push_back(static_cast<char>(b)); }
  void I32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  void I64(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  // A length-prefixed string: the UTF-8 byte count in 7-bit groups, low group first.
  void Text(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
      U8(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    U8(static_cast<std::uint8_t>(length));
    bytes_.append(text);
  }
  std::string Take() { return std::move(bytes_); }

private:
  std::string bytes_;
};

// Writes the graph the way the binary formatter does: objects in the order
// they are first met, each one after the object that refers to it; metadata
// once per class, ClassWithId for later objects of the class.
class StreamWriter {
public:
  std::string Write(const GameDataLocalBody& body) {
    out_.U8(kHeader);
    out_.I32(kRootId);
    out_.I32(-1); // no header array
    out_.I32(1);  // format 1.0
    out_.I32(0);
    out_.U8(kBinaryLibrary);
    out_.I32(kLibraryId);
    out_.Text(GameDataLocalFile::kLibraryName);
    ClassHeader(Kind::Body, kRootId);
    Reference(Schedule(Kind::InfoList, &body.gameResourcesInfo));
    while (!queue_.empty()) {
      const Pending next = queue_.front();
      queue_.pop_front();
      WriteObject(next);
    }
    out_.U8(kMessageEnd);
    return out_.Take();
  }

private:
  using Target = std::variant<const std::vector<GameResourcesInfo>*, const std::vector<GameSingleRes>*,
                              const GameResourcesInfo*, const GameSingleRes*>;
  struct Pending {
    Kind kind;
    std::int32_t id;
    Target target;
  };

  std::int32_t Schedule(Kind kind, Target target) {
    const std::int32_t id = nextId_++;
    queue_.push_back({kind, id, target});
    return id;
  }

  void WriteObject(const Pending& p) {
    switch (p.kind) {
    case Kind::InfoList:
      List(p, Kind::InfoArray, *std::get<const std::vector<GameResourcesInfo>*>(p.target));
      break;
    case Kind::ResList:
      List(p, Kind::ResArray, *std::get<const std::vector<GameSingleRes>*>(p.target));
      break;
    case Kind::InfoArray:
      Array(p.id, Kind::Info, kInfoClass, *std::get<const std::vector<GameResourcesInfo>*>(p.target));
      break;
    case Kind::ResArray:
      Array(p.id, Kind::Res, kResClass, *std::get<const std::vector<GameSingleRes>*>(p.target));
      break;
    case Kind::Info: {
      const GameResourcesInfo& info = *std::get<const GameResourcesInfo*>(p.target);
      ClassHeader(Kind::Info, p.id);
      String(info.title);
      out_.I32(info.game_id);
      Reference(Schedule(Kind::ResList, &info.gameRes));
      break;
    }
    case Kind::Res: {
      const GameSingleRes& res = *std::get<const GameSingleRes*>(p.target);
      ClassHeader(Kind::Res, p.id);
      String(res.fileName);
      out_.I64(res.fileSize);
      break;
    }
    case Kind::Body:
    case Kind::String:
      break;
    }
  }

  void ClassHeader(Kind kind, std::int32_t id) {
    if (auto known = metadataIds_.find(kind); known != metadataIds_.end()) {
      out_.U8(kClassWithId);
      out_.I32(id);
      out_.I32(known->second);
      return;
    }
    metadataIds_.emplace(kind, id);
    const Shape& shape = ShapeOf(kind);
    out_.U8(shape.system ? kSystemClassWithMembersAndTypes : kClassWithMembersAndTypes);
    out_.I32(id);
    out_.Text(shape.name);
    out_.I32(static_cast<std::int32_t>(shape.members.size()));
    for (const Member& m : shape.members) out_.Text(m.name);
    for (const Member& m : shape.members) out_.U8(m.type);
    for (const Member& m : shape.members) {
      if (m.type == kPrimitive) out_.U8(m.primitive);
      if (m.type == kSystemClass || m.type == kClass) out_.Text(m.typeName);
      if (m.type == kClass) out_.I32(kLibraryId);
    }
    if (!shape.system) out_.I32(kLibraryId);
  }

  void Reference(std::int32_t id) {
    out_.U8(kMemberReference);
    out_.I32(id);
  }

  // Text that is not UTF-8 is mended, so that the file always reads back.
  void String(std::string_view text) {
    out_.U8(kBinaryObjectString);
    out_.I32(nextId_++);
    out_.Text(engine::ToUtf8Valid(text));
  }

  template <class Item> void List(const Pending& p, Kind arrayKind, const std::vector<Item>& items) {
    ClassHeader(p.kind, p.id);
    Reference(Schedule(arrayKind, &items));
    const auto size = static_cast<std::int32_t>(items.size());
    out_.I32(size);
    out_.I32(size); // _version: one change per entry added
  }

  // The list's backing array at the capacity a list grows to (4, then doubling); the free slots are nulls.
  template <class Item>
  void Array(std::int32_t id, Kind itemKind, std::string_view itemClass, const std::vector<Item>& items) {
    const std::int64_t size = static_cast<std::int64_t>(items.size());
    std::int64_t capacity = size == 0 ? 0 : 4;
    while (capacity < size) capacity *= 2;
    capacity = std::max<std::int64_t>(size, std::min<std::int64_t>(capacity, std::numeric_limits<std::int32_t>::max()));
    out_.U8(kBinaryArray);
    out_.I32(id);
    out_.U8(kSingleArray);
    out_.I32(1); // rank
    out_.I32(static_cast<std::int32_t>(capacity));
    out_.U8(kClass);
    out_.Text(itemClass);
    out_.I32(kLibraryId);
    for (const Item& item : items) Reference(Schedule(itemKind, &item));
    const std::int64_t nulls = capacity - size;
    if (nulls == 1) {
      out_.U8(kObjectNull);
    } else if (nulls > 1 && nulls < 256) {
      out_.U8(kObjectNullMultiple256);
      out_.U8(static_cast<std::uint8_t>(nulls));
    } else if (nulls >= 256) {
      out_.U8(kObjectNullMultiple);
      out_.I32(static_cast<std::int32_t>(nulls));
    }
  }

  Out out_;
  std::int32_t nextId_ = kLibraryId + 1;
  std::map<Kind, std::int32_t> metadataIds_;
  std::deque<Pending> queue_;
};

// ---- reading ----

// Thrown inside the reader only: the stream is not one of ours.
struct Malformed {};

class In {
public:
  explicit In(std::string_view bytes) : bytes_(bytes) {}

  std::size_t Left() const { return bytes_.size() - at_; }
  std::uint8_t U8() {
    if (Left() < 1) throw Malformed{};
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  std::int32_t I32() {
    if (Left() < 4) throw Malformed{};
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(U8()) << (8 * i);
    return static_cast<std::int32_t>(u);
  }
  std::int64_t I64() {
    if (Left() < 8) throw Malformed{};
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(U8()) << (8 * i);
    return static_cast<std::int64_t>(u);
  }
  // At most five 7-bit groups, at most 2^31 - 1, and no longer than the bytes left; UTF-8 only.
  std::string Text() {
    std::uint32_t length = 0;
    for (int group = 0;; ++group) {
      const std::uint8_t b = U8();
      if (group == 4 && b > 0x07) throw Malformed{};
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * group);
      if (!(b & 0x80)) break;
    }
    if (length > Left()) throw Malformed{};
    std::string text(bytes_.substr(at_, length));
    at_ += length;
    if (engine::ToUtf8Valid(text) != text) throw Malformed{};
    return text;
  }

private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// One object of the stream, its references still ids (0: null).
struct Object {
  Kind kind = Kind::String;
  std::int32_t ref = 0;   // Body: its list; a list: its array; Info: its asset list
  std::int32_t text = 0;  // Info: the title; Res: the file name
  std::int32_t count = 0; // a list: _size; an array: its length
  std::int32_t gameId = 0;
  std::int64_t fileSize = 0;
  std::vector<std::int32_t> items; // an array: the elements of slots 0, 1, ... before the free (null) slots
  std::string value;               // String
  bool used = false;
};

// Reads every record into a table first (references may point forward), then
// builds the store from the root, taking each object exactly once.
class StreamReader {
public:
  explicit StreamReader(std::string_view bytes) : in_(bytes), textBudget_(bytes.size()) {}

  GameDataLocalBody Read() {
    if (in_.U8() != kHeader) throw Malformed{};
    const std::int32_t rootId = in_.I32();
    in_.I32(); // the header array's id: there is none
    if (in_.I32() != 1 || in_.I32() != 0) throw Malformed{};
    ReadRecords();

    GameDataLocalBody body;
    const Object& root = Take(rootId, Kind::Body);
    body.gameResourcesInfo = BuildList(root.ref, Kind::InfoList, Kind::InfoArray, &StreamReader::BuildInfo);
    for (const auto& [id, object] : objects_)
      if (!object.used) throw Malformed{};
    return body;
  }

private:
  void ReadRecords() {
    for (;;) {
      switch (in_.U8()) {
      case kMessageEnd:
        if (in_.Left() != 0) throw Malformed{};
        return;
      case kBinaryLibrary: {
        const std::int32_t id = in_.I32();
        if (libraryId_ || id <= 0 || in_.Text() != GameDataLocalFile::kLibraryName) throw Malformed{};
        libraryId_ = id;
        break;
      }
      case kClassWithMembersAndTypes:
        ClassRecord(false);
        break;
      case kSystemClassWithMembersAndTypes:
        ClassRecord(true);
        break;
      case kClassWithId: {
        const std::int32_t id = in_.I32();
        const auto meta = metadata_.find(in_.I32());
        if (meta == metadata_.end()) throw Malformed{};
        Values(meta->second, id);
        break;
      }
      case kBinaryArray:
        ArrayRecord();
        break;
      default:
        throw Malformed{};
      }
    }
  }

  std::int32_t Library() const {
    if (!libraryId_) throw Malformed{};
    return *libraryId_;
  }

  // The class's name and members must be exactly those of one class of the graph.
  void ClassRecord(bool system) {
    const std::int32_t id = in_.I32();
    const std::string name = in_.Text();
    const auto shape = std::find_if(Shapes().begin(), Shapes().end(),
                                    [&](const Shape& s) { return s.system == system && s.name == name; });
    if (shape == Shapes().end()) throw Malformed{};
    if (in_.I32() != static_cast<std::int32_t>(shape->members.size())) throw Malformed{};
    for (const Member& m : shape->members)
      if (in_.Text() != m.name) throw Malformed{};
    for (const Member& m : shape->members)
      if (in_.U8() != m.type) throw Malformed{};
    for (const Member& m : shape->members) {
      if (m.type == kPrimitive && in_.U8() != m.primitive) throw Malformed{};
      if ((m.type == kSystemClass || m.type == kClass) && in_.Text() != m.typeName) throw Malformed{};
      if (m.type == kClass && in_.I32() != Library()) throw Malformed{};
    }
    if (!system && in_.I32() != Library()) throw Malformed{};
    if (!metadata_.emplace(id, shape->kind).second) throw Malformed{};
    Values(shape->kind, id);
  }

  void Values(Kind kind, std::int32_t id) {
    Object object;
    object.kind = kind;
    switch (kind) {
    case Kind::Body:
      object.ref = Reference();
      break;
    case Kind::Info:
      object.text = StringValue();
      object.gameId = in_.I32();
      object.ref = Reference();
      break;
    case Kind::Res:
      object.text = StringValue();
      object.fileSize = in_.I64();
      break;
    case Kind::InfoList:
    case Kind::ResList:
      object.ref = Reference();
      object.count = in_.I32();
      in_.I32(); // _version
      break;
    default:
      throw Malformed{};
    }
    Add(id, std::move(object));
  }

  // A class-typed member: a reference or null, never an object written in place.
  std::int32_t Reference() {
    switch (in_.U8()) {
    case kMemberReference:
      return Id(in_.I32());
    case kObjectNull:
      return 0;
    default:
      throw Malformed{};
    }
  }

  std::int32_t StringValue() {
    switch (in_.U8()) {
    case kBinaryObjectString: {
      const std::int32_t id = Id(in_.I32());
      Object text;
      text.value = in_.Text();
      Add(id, std::move(text));
      return id;
    }
    case kMemberReference:
      return Id(in_.I32());
    case kObjectNull:
      return 0;
    default:
      throw Malformed{};
    }
  }

  // A single-dimension array of one of our classes; its used slots come first, the free ones are nulls.
  void ArrayRecord() {
    const std::int32_t id = in_.I32();
    if (in_.U8() != kSingleArray || in_.I32() != 1) throw Malformed{};
    const std::int32_t length = in_.I32();
    if (length < 0 || in_.U8() != kClass) throw Malformed{};
    const std::string itemClass = in_.Text();
    if (in_.I32() != Library()) throw Malformed{};
    Object array;
    if (itemClass == kInfoClass)
      array.kind = Kind::InfoArray;
    else if (itemClass == kResClass)
      array.kind = Kind::ResArray;
    else
      throw Malformed{};
    array.count = length;
    std::int64_t slot = 0;
    bool free = false;
    auto skip = [&](std::int64_t nulls) {
      if (nulls <= 0 || nulls > length - slot) throw Malformed{};
      slot += nulls;
      free = true;
    };
    while (slot < length) {
      switch (in_.U8()) {
      case kMemberReference:
        if (free) throw Malformed{};
        array.items.push_back(Id(in_.I32()));
        ++slot;
        break;
      case kObjectNull:
        skip(1);
        break;
      case kObjectNullMultiple256:
        skip(in_.U8());
        break;
      case kObjectNullMultiple:
        skip(in_.I32());
        break;
      default:
        throw Malformed{};
      }
    }
    Add(id, std::move(array));
  }

  static std::int32_t Id(std::int32_t id) {
    if (id <= 0) throw Malformed{};
    return id;
  }

  void Add(std::int32_t id, Object object) {
    if (!objects_.emplace(Id(id), std::move(object)).second) throw Malformed{};
  }

  // Each object of the graph is taken once: a second reference (shared or circular) is refused.
  Object& Take(std::int32_t id, Kind kind) {
    const auto it = objects_.find(id);
    if (it == objects_.end() || it->second.kind != kind || it->second.used) throw Malformed{};
    it->second.used = true;
    return it->second;
  }

  // Strings may be shared, within a budget of the stream's size, so that references cannot multiply them.
  std::string TextOf(std::int32_t id) {
    if (id == 0) return {};
    const auto it = objects_.find(id);
    if (it == objects_.end() || it->second.kind != Kind::String) throw Malformed{};
    if (it->second.value.size() > textBudget_) throw Malformed{};
    textBudget_ -= it->second.value.size();
    it->second.used = true;
    return it->second.value;
  }

  template <class Item>
  std::vector<Item> BuildList(std::int32_t id, Kind listKind, Kind arrayKind,
                              Item (StreamReader::*build)(std::int32_t)) {
    if (id == 0) return {};
    const Object& list = Take(id, listKind);
    if (list.count < 0) throw Malformed{};
    if (list.ref == 0) {
      if (list.count != 0) throw Malformed{};
      return {};
    }
    const Object& array = Take(list.ref, arrayKind);
    if (array.items.size() != static_cast<std::size_t>(list.count)) throw Malformed{};
    std::vector<Item> items;
    items.reserve(array.items.size());
    for (const std::int32_t item : array.items) items.push_back((this->*build)(item));
    return items;
  }

  GameResourcesInfo BuildInfo(std::int32_t id) {
    const Object& object = Take(id, Kind::Info);
    GameResourcesInfo info;
    info.title = TextOf(object.text);
    info.game_id = object.gameId;
    info.gameRes = BuildList(object.ref, Kind::ResList, Kind::ResArray, &StreamReader::BuildRes);
    return info;
  }

  GameSingleRes BuildRes(std::int32_t id) {
    const Object& object = Take(id, Kind::Res);
    return GameSingleRes::NewInstance(TextOf(object.text), object.fileSize);
  }

  In in_;
  std::size_t textBudget_;
  std::optional<std::int32_t> libraryId_;
  std::unordered_map<std::int32_t, Object> objects_;
  std::unordered_map<std::int32_t, Kind> metadata_; // class record id -> its class
};

} // namespace

std::string GameDataLocalFile::Write(const GameDataLocalBody& body) { return StreamWriter().Write(body); }

std::optional<GameDataLocalBody> GameDataLocalFile::Read(std::string_view bytes) {
  try {
    return StreamReader(bytes).Read();
  } catch (const Malformed&) {
    return std::nullopt;
  } catch (...) { // out of memory included: an unreadable store is an empty one
    return std::nullopt;
  }
}

} // namespace fk
