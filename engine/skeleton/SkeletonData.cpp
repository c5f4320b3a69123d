/*
 * Turns skeleton JSON into checked SkeletonData in two stages. json::Read maps the text onto plain
 * structs whose Fields methods pair each key with a member, then Builder checks ranges, parses
 * colours and turns names into indexes. Bones are built first, then slots, then skins and
 * animations, because names resolve through the indexes that earlier steps fill. Fail records a
 * fault and its false travels up through the callers until SkeletonData::Read drops the partial
 * result and returns nullopt. The Find methods are plain scans of the finished vectors.
 */
#include "engine/skeleton/SkeletonData.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/OrderedMap.h"
#include "engine/json/Json.h"

namespace engine::skeleton {
namespace {

// The file as the mapper reads it. Numbers are doubles so that a value beyond
// float range is our error, not a silently kept default.
struct BoneJson {
  std::string name;
  std::optional<std::string> parent;
  double length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  template <class V> void Fields(V& v) {
    v("name", name), v("parent", parent), v("length", length), v("x", x), v("y", y), v("rotation", rotation);
    v("scaleX", scaleX), v("scaleY", scaleY);
  }
};

struct SlotJson {
  // An empty bone never resolves, because Named lets no empty name into the bone index; Slots then
  // reports an unknown bone.
  std::string name, bone;
  std::optional<std::string> color, attachment;
  template <class V> void Fields(V& v) {
    v("name", name), v("bone", bone), v("color", color), v("attachment", attachment);
  }
};

// One flat struct serves every kind of attachment; Attach looks at type to decide which of the
// fields matter.
struct AttachmentJson {
  std::string type = "region";
  std::optional<std::string> name, path, color;
  double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  std::vector<double> uvs, vertices;
  std::vector<int> triangles;
  int hull = 0;
  template <class V> void Fields(V& v) {
    v("type", type), v("name", name), v("path", path), v("color", color), v("x", x), v("y", y);
    v("rotation", rotation), v("scaleX", scaleX), v("scaleY", scaleY), v("width", width), v("height", height);
    v("uvs", uvs), v("vertices", vertices), v("triangles", triangles), v("hull", hull);
  }
};

using SlotAttachmentsJson = OrderedMap<std::string, OrderedMap<std::string, AttachmentJson>>;

struct SkinJson {
  std::string name;
  SlotAttachmentsJson attachments;
  template <class V> void Fields(V& v) { v("name", name), v("attachments", attachments); }
};

struct KeyJson {
  double time = 0;
  // Optional because the fallback depends on the timeline: a missing x is 0 in a translate key but
  // 1 in a scale key.
  std::optional<double> angle, value, x, y;
  std::optional<std::string> color, name;
  // Kept as raw text since it may be a string, a number or an array; ReadCurve tells them apart.
  json::Any curve;
  // Read only when curve is a number, as the remaining three control coordinates.
  double c2 = 0, c3 = 1, c4 = 1;
  template <class V> void Fields(V& v) {
    v("time", time), v("angle", angle), v("value", value), v("x", x), v("y", y), v("color", color);
    v("name", name), v("curve", curve), v("c2", c2), v("c3", c3), v("c4", c4);
  }
};

struct BoneTimelinesJson {
  std::vector<KeyJson> rotate, translate, scale;
  template <class V> void Fields(V& v) { v("rotate", rotate), v("translate", translate), v("scale", scale); }
};

struct SlotTimelinesJson {
  // Both color and rgba keys end up as Color timelines.
  std::vector<KeyJson> color, rgba, attachment;
  template <class V> void Fields(V& v) { v("color", color), v("rgba", rgba), v("attachment", attachment); }
};

struct AnimationJson {
  OrderedMap<std::string, BoneTimelinesJson> bones;
  OrderedMap<std::string, SlotTimelinesJson> slots;
  template <class V> void Fields(V& v) { v("bones", bones), v("slots", slots); }
};

// The file's header: the version of the format it was written in ("3.8.99", "4.1.23").
struct HeaderJson {
  std::string spine;
  template <class V> void Fields(V& v) { v("spine", spine); }
};

struct SkeletonJson {
  HeaderJson skeleton;
  std::vector<BoneJson> bones;
  std::vector<SlotJson> slots;
  json::Any skins; // an object of skins by name, or an array of named skins
  OrderedMap<std::string, AnimationJson> animations;
  template <class V> void Fields(V& v) {
    v("skeleton", skeleton), v("bones", bones), v("slots", slots), v("skins", skins), v("animations", animations);
  }
};

// Files of the format's versions before 4 give a Bézier curve's control points as fractions of the key's time and
// value spans; later ones in the timeline's own units. A file without a version is taken as a later one.
bool OlderCurveForm(std::string_view version) {
  // Counts the leading digits, which form the major version: "3.8.99" has one digit below 4 and is
  // older, "4.1.23" is not.
  std::size_t digits = 0;
  while (digits < version.size() && version[digits] >= '0' && version[digits] <= '9') ++digits;
  if (digits == 0) return false;
  // A major version of two digits, such as 10, is later even though its first character is below
  // '4'.
  return digits == 1 && version[0] < '4';
}

// Memory bound for one document: every array element and map entry counts.
constexpr json::Limits kLimits{1u << 19};

// Builds SkeletonData from the mapped file; the first fault found is the error.
class Builder {
  using Index = std::unordered_map<std::string, int>;

public:
  Builder(float scale, std::string* error) : scale_(scale), error_(error) {}

  // Array curves give fractions (files of the older versions).
  bool arrayCurvesInFractions = false;

  // Returns false in every case, so a caller can report and leave in one statement.
  bool Fail(const std::string& what) {
    if (error_) *error_ = "skeleton: " + what;
    return false;
  }

  bool Count(std::size_t n, std::string_view kind) {
    // Exactly 65536 items pass. The bound also keeps the later casts of sizes and indexes to int
    // from losing anything.
    if (n > SkeletonData::kMaxItems) return Fail("over 65536 " + std::string(kind));
    return true;
  }

  bool Number(double value, float& out, const std::string& where, double factor = 1) {
    // The check comes after the multiplication, since a value can leave float range only once
    // scaled: 1e38 fits, but with factor 10 it does not. It must also precede the cast, which is
    // undefined for a double outside float range.
    const double scaled = value * factor;
    if (!std::isfinite(scaled) || std::fabs(scaled) > std::numeric_limits<float>::max()) {
      return Fail(where + ": not a finite number");
    }
    out = static_cast<float>(scaled);
    return true;
  }

  // For positions and sizes. Rotations, scale factors, uvs and weights go straight to Number, as
  // they do not change with the skeleton's size.
  bool Scaled(double value, float& out, const std::string& where) { return Number(value, out, where, scale_); }

  // "rrggbbaa" or "rrggbb".
  bool ParseColor(std::string_view text, Color& out, const std::string& where) {
    if (text.size() != 8 && text.size() != 6) return Fail(where + ": not a colour");
    // Alpha stays 1 when the text has six digits: "ff8000" gives 1, about 0.502, 0 and 1.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
      unsigned byte = 0;
      const char* begin = text.data() + i * 2;
      const auto [end, ec] = std::from_chars(begin, begin + 2, byte, 16);
      // The end check catches a pair like "1g", where from_chars succeeds after one digit and
      // stops at the g.
      if (ec != std::errc() || end != begin + 2) return Fail(where + ": not a colour");
      channels[i] = byte / 255.0f;
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
  }

  // Reads a list of named items in order, each name once, into out and index.
  template <class In, class Out, class F>
  bool Named(const std::vector<In>& in, const std::string& kind, std::vector<Out>& out, Index& index, F read) {
    // Checked before reserve, so an oversized list costs no further memory.
    if (!Count(in.size(), kind + "s")) return false;
    out.reserve(in.size());
    for (const In& json : in) {
      const std::string where = kind + " \"" + json.name + "\"";
      if (json.name.empty()) return Fail(where + " without a name");
      // Appended before it is read, so a failure leaves a half-filled item in out; that is
      // harmless only because Read then discards the whole result.
      Out& item = out.emplace_back();
      item.name = json.name;
      if (!read(json, item, where)) return false;
      // Known only once read: a parent comes before its children, which also rules out circles.
      if (!index.emplace(json.name, static_cast<int>(out.size()) - 1).second) return Fail(where + " twice");
    }
    return true;
  }

  bool Bones(const std::vector<BoneJson>& in, SkeletonData& data) {
    return Named(in, "bone", data.bones, bones_,
                 [this](const BoneJson& json, BoneData& bone, const std::string& where) {
                   if (json.parent) {
                     // A bone that names itself as parent fails here too, as its name joins the
                     // index after this callback returns. Without a parent key the index stays -1,
                     // and several such roots are accepted.
                     bone.parent = Bone(*json.parent);
                     if (bone.parent < 0) return Fail(where + ": unknown parent \"" + *json.parent + "\"");
                   }
                   return Scaled(json.length, bone.length, where) && Scaled(json.x, bone.x, where) &&
                          Scaled(json.y, bone.y, where) && Number(json.rotation, bone.rotation, where) &&
                          Number(json.scaleX, bone.scaleX, where) && Number(json.scaleY, bone.scaleY, where);
                 });
  }

  bool Slots(const std::vector<SlotJson>& in, SkeletonData& data) {
    return Named(in, "slot", data.slots, slots_,
                 [this](const SlotJson& json, SlotData& slot, const std::string& where) {
                   slot.bone = Bone(json.bone);
                   if (slot.bone < 0) return Fail(where + ": unknown bone \"" + json.bone + "\"");
                   if (json.color && !ParseColor(*json.color, slot.color, where)) return false;
                   // Stays a name rather than an index, because the skins that hold the
                   // attachments are read after the slots.
                   if (json.attachment) slot.attachment = *json.attachment;
                   return true;
                 });
  }

  bool Mesh(const AttachmentJson& json, Attachment& out, const std::string& where) {
    out.type = AttachmentType::Mesh;
    if (json.uvs.size() % 2 != 0) return Fail(where + ": an odd count of uvs");
    if (!Count(json.uvs.size() / 2, "vertices")) return false;
    out.uvs.resize(json.uvs.size());
    for (std::size_t i = 0; i < json.uvs.size(); ++i) {
      if (!Number(json.uvs[i], out.uvs[i], where)) return false;
    }
    // VertexCount is derived from out.uvs, so the uvs must be filled before this; the triangle,
    // hull and influence checks below all rest on it.
    const int vertexCount = out.VertexCount();
    if (json.triangles.size() % 3 != 0) return Fail(where + ": triangles not in threes");
    for (const int index : json.triangles) {
      if (index < 0 || index >= vertexCount) return Fail(where + ": a triangle's vertex out of range");
    }
    out.triangles = json.triangles;
    if (json.hull < 0 || json.hull > vertexCount) return Fail(where + ": hull out of range");
    out.hullLength = json.hull;
    // The file has no flag for this. A weighted vertex takes at least five numbers (a count and
    // one influence of four) against two uvs, so equal sizes can only mean plain x, y pairs: 4
    // vertices have 8 uvs and either 8 numbers or at least 20.
    out.weighted = json.vertices.size() != json.uvs.size();
    if (!out.weighted) {
      out.vertices.resize(json.vertices.size());
      for (std::size_t i = 0; i < json.vertices.size(); ++i) {
        if (!Scaled(json.vertices[i], out.vertices[i], where)) return false;
      }
      return true;
    }
    // Per vertex: its influence count, then bone index, x, y, weight for each.
    const std::vector<double>& v = json.vertices;
    // Walks the flat list. For 1, 2, 10, 20, 1 at scale 1 the vertex has one influence, by bone 2
    // at (10, 20) with weight 1: out.bones gains 1, 2 and out.vertices gains 10, 20, 1.
    std::size_t at = 0;
    for (int vertex = 0; vertex < vertexCount; ++vertex) {
      if (at >= v.size()) return Fail(where + ": fewer weighted vertices than uvs");
      const double count = v[at++];
      // The limit by what is left keeps the inner loop inside v: with 7 numbers remaining, a count
      // of 2 is refused since 7 / 4 is 1. The negated comparison also refuses NaN, and the cast to
      // int below relies on all three tests.
      if (!(count >= 1) || count != std::floor(count) || count > static_cast<double>((v.size() - at) / 4)) {
        return Fail(where + ": a bad influence count");
      }
      out.bones.push_back(static_cast<int>(count));
      for (int i = 0; i < static_cast<int>(count); ++i, at += 4) {
        const double bone = v[at];
        // Compared as a double before the cast, against the full bone index, which is why Bones
        // must have finished before any mesh is read.
        if (!(bone >= 0) || bone != std::floor(bone) || bone >= static_cast<double>(bones_.size())) {
          return Fail(where + ": an influence's bone out of range");
        }
        out.bones.push_back(static_cast<int>(bone));
        float x = 0, y = 0, weight = 0;
        if (!Scaled(v[at + 1], x, where) || !Scaled(v[at + 2], y, where) || !Number(v[at + 3], weight, where)) {
          return false;
        }
        // The two output lists advance at different rates, 1 + n entries in bones and 3n in
        // vertices for n influences, so a reader has to walk them together.
        out.vertices.insert(out.vertices.end(), {x, y, weight});
      }
    }
    if (at != v.size()) return Fail(where + ": more weighted vertices than uvs");
    return true;
  }

  // nullopt: a kind of attachment we do not keep.
  std::optional<bool> Attach(const std::string& key, const AttachmentJson& json, Attachment& out) {
    const std::string where = "attachment \"" + key + "\"";
    out.name = json.name.value_or(key);
    // Uses the name just settled: key "head" with name "head2" and no path gives the path "head2".
    out.path = json.path.value_or(out.name);
    // Runs before the type is looked at, so a malformed colour fails the file even on a kind that
    // would be skipped.
    if (json.color && !ParseColor(*json.color, out.color, where)) return false;
    if (json.type == "mesh") return Mesh(json, out, where);
    if (json.type != "region") return std::nullopt;
    return Scaled(json.x, out.x, where) && Scaled(json.y, out.y, where) && Number(json.rotation, out.rotation, where) &&
           Number(json.scaleX, out.scaleX, where) && Number(json.scaleY, out.scaleY, where) &&
           Scaled(json.width, out.width, where) && Scaled(json.height, out.height, where);
  }

  bool Skin(const std::string& name, const SlotAttachmentsJson& attachments, SkeletonData& data) {
    // The size before the append is the new skin's index. Within Builder this index serves only to
    // find duplicates.
    if (!skins_.emplace(name, static_cast<int>(data.skins.size())).second) return Fail("skin \"" + name + "\" twice");
    if (!Count(data.skins.size() + 1, "skins")) return false;
    // Type qualified because plain Skin names this method here. The reference holds through the
    // loop, as nothing below appends to data.skins.
    skeleton::Skin& skin = data.skins.emplace_back();
    skin.name = name;
    for (const auto& [slotName, byName] : attachments) {
      const int slot = Slot(slotName);
      if (slot < 0) return Fail("skin \"" + name + "\": unknown slot \"" + slotName + "\"");
      for (const auto& [key, json] : byName) {
        SkinEntry entry;
        entry.slot = slot;
        entry.name = key;
        const std::optional<bool> kept = Attach(key, json, entry.attachment);
        // Null means skipped, which is tested before the value: a skipped kind leaves no entry and
        // does not count towards the limit, while false ends the build.
        if (!kept) continue;
        if (!*kept) return false;
        if (!Count(skin.entries.size() + 1, "attachments in a skin")) return false;
        skin.entries.push_back(std::move(entry));
      }
    }
    return true;
  }

  bool Skins(const json::Any& skins, SkeletonData& data) {
    if (!skins.Present()) return true;
    // The first character decides the form, so the raw text has to begin at the value itself. A
    // ParseError from the nested reads is caught in SkeletonData::Read.
    if (skins.text.front() == '[') {
      for (const SkinJson& skin : json::Read<std::vector<SkinJson>>(skins.text, kLimits)) {
        if (skin.name.empty()) return Fail("a skin without a name");
        if (!Skin(skin.name, skin.attachments, data)) return false;
      }
      return true;
    }
    if (skins.text.front() != '{') return Fail("skins: expected an object or an array");
    for (const auto& [name, attachments] :
         json::Read<OrderedMap<std::string, SlotAttachmentsJson>>(skins.text, kLimits)) {
      if (!Skin(name, attachments, data)) return false;
    }
    return true;
  }

  bool ReadCurve(const KeyJson& json, Curve& out, const std::string& where) {
    const std::string_view text = json.curve.text;
    // No curve key: the Curve keeps its default, Linear.
    if (text.empty()) return true;
    // The raw text still has its JSON quotes, hence the quotes in the comparison.
    if (text == "\"stepped\"") {
      out.type = CurveType::Stepped;
      return true;
    }
    if (text == "\"linear\"") return true;
    std::vector<double> points;
    if (text.front() == '[') {
      points = json::Read<std::vector<double>>(text, kLimits);
      // Four numbers for each keyed value, and a colour has the most values, four, which makes 16
      // the largest size.
      if (points.empty() || points.size() % 4 != 0 || points.size() > 16) return Fail(where + ": a bad curve");
      out.fractions = arrayCurvesInFractions;
    } else if (text.front() == '-' || (text.front() >= '0' && text.front() <= '9')) {
      // A curve of 0.25 with only c3 given as 0.75 becomes 0.25, 0, 0.75, 1. This form is in
      // fractions whatever the file's version says.
      points = {json::Read<double>(text), json.c2, json.c3, json.c4}; // the older form: c1 in curve
      out.fractions = true;
    } else {
      return Fail(where + ": a bad curve");
    }
    out.type = CurveType::Bezier;
    out.points.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (!Number(points[i], out.points[i], where)) return false;
    }
    return true;
  }

  // Converts one timeline's keys; `values` fills each key's values from its JSON.
  template <class F>
  bool Keys(const std::vector<KeyJson>& in, TimelineType type, int target, const std::string& where, Animation& out,
            F values) {
    // An empty list adds no timeline, so a stored timeline has at least one key.
    if (in.empty()) return true;
    if (!Count(in.size(), "keys in a timeline") || !Count(out.timelines.size() + 1, "timelines in an animation")) {
      return false;
    }
    Timeline& timeline = out.timelines.emplace_back();
    timeline.type = type;
    timeline.target = target;
    timeline.keys.reserve(in.size());
    for (const KeyJson& json : in) {
      Key& key = timeline.keys.emplace_back();
      if (!Number(json.time, key.time, where)) return false;
      if (key.time < 0) return Fail(where + ": a key before time 0");
      // The current key is already appended, so the previous one sits at size - 2. Equal times
      // pass, which allows two keys at one instant.
      if (timeline.keys.size() > 1 && key.time < timeline.keys[timeline.keys.size() - 2].time) {
        return Fail(where + ": keys out of time order");
      }
      if (!values(json, key) || !ReadCurve(json, key.curve, where)) return false;
      // The maximum runs over the whole animation, since out is shared by the Keys calls for its
      // bones and slots.
      out.duration = std::max(out.duration, key.time);
    }
    return true;
  }

  bool Animations(const OrderedMap<std::string, AnimationJson>& in, SkeletonData& data) {
    if (!Count(in.Size(), "animations")) return false;
    for (const auto& [name, json] : in) {
      Animation& animation = data.animations.emplace_back();
      animation.name = name;
      const std::string where = "animation \"" + name + "\"";
      for (const auto& [boneName, timelines] : json.bones) {
        const int bone = Bone(boneName);
        if (bone < 0) return Fail(where + ": unknown bone \"" + boneName + "\"");
        const std::string at = where + " bone \"" + boneName + "\"";
        const auto pair = [&](double factor, double fallback) {
          // Captures by copy because factor and fallback are parameters of pair and are gone once
          // it returns. With factor 0.5, an x of 3 is stored as 1.5.
          return [this, at, factor, fallback](const KeyJson& k, Key& key) {
            return Number(k.x.value_or(fallback), key.values[0], at, factor) &&
                   Number(k.y.value_or(fallback), key.values[1], at, factor);
          };
        };
        const auto angle = [&](const KeyJson& k, Key& key) {
          // The rotation may come under either key; value wins over angle, and with neither it is
          // 0.
          return Number(k.value ? *k.value : k.angle.value_or(0), key.values[0], at);
        };
        if (!Keys(timelines.rotate, TimelineType::Rotate, bone, at, animation, angle) ||
            !Keys(timelines.translate, TimelineType::Translate, bone, at, animation, pair(scale_, 0)) ||
            !Keys(timelines.scale, TimelineType::Scale, bone, at, animation, pair(1, 1))) {
          return false;
        }
      }
      for (const auto& [slotName, timelines] : json.slots) {
        const int slot = Slot(slotName);
        if (slot < 0) return Fail(where + ": unknown slot \"" + slotName + "\"");
        const std::string at = where + " slot \"" + slotName + "\"";
        const auto color = [&](const KeyJson& k, Key& key) {
          // A key without a colour counts as opaque white.
          Color c{1, 1, 1, 1};
          if (k.color && !ParseColor(*k.color, c, at)) return false;
          key.values[0] = c.r, key.values[1] = c.g, key.values[2] = c.b, key.values[3] = c.a;
          return true;
        };
        const auto attachment = [](const KeyJson& k, Key& key) {
          // A missing name stays nullopt, which hides the slot's attachment from this key on.
          key.attachment = k.name;
          return true;
        };
        if (!Keys(timelines.color, TimelineType::Color, slot, at, animation, color) ||
            !Keys(timelines.rgba, TimelineType::Color, slot, at, animation, color) ||
            !Keys(timelines.attachment, TimelineType::Attachment, slot, at, animation, attachment)) {
          return false;
        }
      }
    }
    return true;
  }

private:
  static int Look(const Index& index, const std::string& name) {
    // A miss gives -1, which callers test before they store or use the index.
    const auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
  }
  int Bone(const std::string& name) const { return Look(bones_, name); }
  int Slot(const std::string& name) const { return Look(slots_, name); }

  float scale_;
  // Not owned, and may be null when the caller wants no reason.
  std::string* error_;
  // Names to indexes while building, so that a large file is not read in quadratic time.
  Index bones_, slots_, skins_;
};

} // namespace

std::optional<SkeletonData> SkeletonData::Read(std::string_view text, float scale, std::string* error) {
  // Made before the arguments are checked so that those refusals are reported through Fail as
  // well.
  Builder builder(scale, error);
  // The comma runs Fail for its message and then returns nullopt. Text of exactly 16 MiB is
  // accepted.
  if (text.size() > kMaxText) return builder.Fail("text over 16 MiB"), std::nullopt;
  if (!std::isfinite(scale) || scale <= 0) return builder.Fail("scale must be a finite number above 0"), std::nullopt;
  SkeletonData data;
  try {
    const SkeletonJson json = json::Read<SkeletonJson>(text, kLimits);
    // Must be set before Animations runs, since ReadCurve copies it into each array curve.
    builder.arrayCurvesInFractions = OlderCurveForm(json.skeleton.spine);
    if (!builder.Bones(json.bones, data)) return std::nullopt;
    if (!builder.Slots(json.slots, data) || !builder.Skins(json.skins, data) ||
        !builder.Animations(json.animations, data)) {
      return std::nullopt;
    }
  } catch (const json::ParseError& e) {
    builder.Fail(std::string("not a skeleton: ") + e.what());
    return std::nullopt;
  }
  return data;
}

int SkeletonData::FindBone(std::string_view name) const {
  for (std::size_t i = 0; i < bones.size(); ++i) {
    if (bones[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
  for (const Skin& skin : skins) {
    // The pointer leads into the skins vector, so it lasts only until that vector reallocates or
    // is destroyed.
    if (skin.name == name) return &skin;
  }
  return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  for (const Animation& animation : animations) {
    if (animation.name == name) return &animation;
  }
  return nullptr;
}

const Attachment* Skin::Find(int slot, std::string_view name) const {
  for (const SkinEntry& entry : entries) {
    // Both parts are needed, as two slots may use the same key. The name compared is the entry's
    // key, which can differ from attachment.name.
    if (entry.slot == slot && entry.name == name) return &entry.attachment;
  }
  return nullptr;
}

} // namespace engine::skeleton
