#pragma once

// A skeletal character as its JSON describes it: bones (parents listed before
// their children), slots drawn in listed order, skins of attachments per slot,
// and animations as timelines of keys. Read once, shared by every instance.
//
// Kept: region and mesh attachments (meshes weighted or not), bone rotate,
// translate and scale timelines, slot colour and attachment timelines, with
// each key's curve. Other attachment kinds and timelines are skipped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"

namespace engine::skeleton {

struct BoneData {
  std::string name;
  int parent = -1; // index into SkeletonData::bones, always lower than the bone's own
  float length = 0;
  float x = 0, y = 0;
  float rotation = 0; // degrees, counter-clockwise
  float scaleX = 1, scaleY = 1;
};

struct SlotData {
  std::string name;
  int bone = 0;
  Color color{1, 1, 1, 1};
  std::string attachment; // shown in the setup pose; empty: none
};

enum class AttachmentType { Region, Mesh };

struct Attachment {
  AttachmentType type = AttachmentType::Region;
  std::string name;
  std::string path; // the atlas region drawn; the name when not given
  Color color{1, 1, 1, 1};
  // A region: its placement on the bone.
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  float width = 0, height = 0;
  // A mesh: uvs and triangles over its vertices, the first hullLength of them on the outline.
  std::vector<float> uvs; // u, v per vertex
  std::vector<int> triangles;
  int hullLength = 0;
  bool weighted = false;
  // Not weighted: x, y per vertex in the slot bone's space.
  // Weighted: per vertex, its influences as x, y, weight each, in the bones' spaces.
  std::vector<float> vertices;
  // Weighted only: per vertex, the count of its influences, then their bone indexes.
  std::vector<int> bones;

  int VertexCount() const { return static_cast<int>(uvs.size() / 2); }
};

struct SkinEntry {
  int slot = 0;
  std::string name; // the key the slot's attachment and attachment keys name
  Attachment attachment;
};

struct Skin {
  std::string name;
  std::vector<SkinEntry> entries;

  const Attachment* Find(int slot, std::string_view name) const;
};

enum class CurveType { Linear, Stepped, Bezier };

// How a key goes on to the next one. A Bezier keeps its control points as the
// file gives them, four for each value the timeline keys (cx1, cy1, cx2, cy2):
// in the timeline's own time and value units, or, in files of the older form,
// as fractions of the key's time and value spans up to the next key.
struct Curve {
  CurveType type = CurveType::Linear;
  std::vector<float> points;
  bool fractions = false;
};

struct Key {
  float time = 0;
  // Rotate: degrees; translate and scale: x, y; colour: r, g, b, a.
  float values[4] = {};
  std::optional<std::string> attachment; // attachment keys; nullopt: none shown
  Curve curve;
};

enum class TimelineType { Rotate, Translate, Scale, Color, Attachment };

struct Timeline {
  TimelineType type = TimelineType::Rotate;
  int target = 0;        // a bone index, or a slot index for colour and attachment
  std::vector<Key> keys; // times never decrease
};

struct Animation {
  std::string name;
  float duration = 0; // the largest key time
  std::vector<Timeline> timelines;
};

struct SkeletonData {
  static constexpr std::size_t kMaxText = 16u << 20;
  static constexpr std::size_t kMaxItems = 65536; // of each kind: bones, slots, skins, attachments, keys, ...

  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<Skin> skins;
  std::vector<Animation> animations;

  // Positions and sizes are multiplied by scale. Nothing, with the reason in
  // *error (when given), for text that is not a sound skeleton.
  static std::optional<SkeletonData> Read(std::string_view text, float scale, std::string* error);

  // Index, or -1.
  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;
};

} // namespace engine::skeleton
