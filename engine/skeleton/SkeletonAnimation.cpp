/*
 * Plays one animation on a skeleton and turns the pose into textured triangles. Initialize binds
 * the shared asset and must succeed before anything is posed or drawn. Update advances time, then
 * Apply rebuilds the pose from the setup values, lays the timelines over it and updates the world
 * transforms. WorldTriangles reads that pose slot by slot, looking up attachments and regions on
 * first need and keeping the results in slots_. The skin, animation, attachment and region
 * pointers lead into the asset, which asset_ keeps alive.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/world/Transform.h"

namespace engine::skeleton {
namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180;

// The cubic from (t0, v0) to (t1, v1) through the control points c[0..3] (cx1, cy1, cx2, cy2, in the
// timeline's own units), at `time`. x(s) = time is solved by bisection; the control times are held between
// the keys so that x rises and the answer is one.
float BezierAt(const float* c, float t0, float v0, float t1, float v1, float time) {
  const float cx1 = std::clamp(c[0], t0, t1), cx2 = std::clamp(c[2], t0, t1);
  const auto cubic = [](float p0, float p1, float p2, float p3, float s) {
    const float r = 1 - s;
    return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
  };
  float lo = 0, hi = 1;
  // Each step keeps the half in which x(s) reaches time; 32 of them narrow s beyond what a float
  // near 1 can resolve.
  for (int i = 0; i < 32; ++i) {
    const float mid = (lo + hi) / 2;
    (cubic(t0, cx1, cx2, t1, mid) < time ? lo : hi) = mid;
  }
  // Only the control times are clamped, not the control values, so a curve may overshoot both
  // keys.
  return cubic(v0, c[1], c[3], v1, (lo + hi) / 2);
}

// Value `k` of a key between `a` and the next key `b`, at `time` in [a.time, b.time].
float Between(const Key& a, const Key& b, int k, float time) {
  const float span = b.time - a.time;
  switch (a.curve.type) {
  case CurveType::Stepped:
    return a.values[k];
  case CurveType::Bezier:
    // Each set is four numbers: with 16 there are four sets, and value 2 uses numbers 8 to 11.
    // Without a full set, or with both keys at one time, the linear case below takes over.
    if (const std::size_t sets = a.curve.points.size() / 4; sets > 0 && span > 0) {
      // One set per value; a curve given once (the older form) serves every value.
      const float* c = a.curve.points.data() + 4 * std::min<std::size_t>(static_cast<std::size_t>(k), sets - 1);
      // Fractions are of the step between the keys. From time 1 to 3 and value 10 to 20, the point
      // (0.25, 0.5) becomes time 1.5, value 15.
      if (a.curve.fractions) {
        const float dv = b.values[k] - a.values[k];
        const float absolute[4] = {a.time + c[0] * span, a.values[k] + c[1] * dv, a.time + c[2] * span,
                                   a.values[k] + c[3] * dv};
        return BezierAt(absolute, a.time, a.values[k], b.time, b.values[k], time);
      }
      return BezierAt(c, a.time, a.values[k], b.time, b.values[k], time);
    }
    [[fallthrough]];
  case CurveType::Linear:
    break;
  }
  // Two keys at one time have no span to divide by; the later key's value is taken.
  const float f = span > 0 ? (time - a.time) / span : 1;
  return a.values[k] + (b.values[k] - a.values[k]) * f;
}

// An angle difference in (-180, 180]: the shorter way round.
float Shortest(float degrees) {
  // fmod keeps the sign, leaving a value between -360 and 360, so one correction is enough: 350
  // becomes -10, -190 becomes 170 and -180 becomes 180.
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180) degrees -= 360;
  if (degrees <= -180) degrees += 360;
  return degrees;
}

// The key in force at `time`: the last one at or before it; -1 before the first.
int KeyAt(const std::vector<Key>& keys, float time) {
  // Needs keys sorted by time. Of several keys at the same time the last wins: times 0, 1, 1, 2 at
  // 1 give index 2.
  const auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return static_cast<int>(after - keys.begin()) - 1;
}

// The texture coordinates of a point of the region's picture (u right, v down, both 0 to 1) on its page.
// A region packed turned (90) lies a quarter turn counter-clockwise: the picture's top edge runs up the
// packed rectangle's left side.
Vec2 PageUv(const AtlasRegion& region, float u, float v, float pageWidth, float pageHeight) {
  // For a turned region, v runs along the packed width and u up the packed height. At x 10, y 20,
  // size 30 by 40, the picture's upper left (0, 0) lands on (10, 60) and its upper right (1, 0) on
  // (10, 20).
  const float x = region.degrees == 90 ? region.x + v * region.width : region.x + u * region.width;
  const float y = region.degrees == 90 ? region.y + (1 - u) * region.height : region.y + v * region.height;
  return {x / pageWidth, y / pageHeight};
}

} // namespace

// The cached slot pointers can be copied because both instances share the asset. The triangle
// lists are left out; the copy builds its own on its first WorldTriangles call.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Component(other), world::Drawable(other), alpha(other.alpha), sortingOrder(other.sortingOrder), loop(other.loop),
      time(other.time), timeScale(other.timeScale), asset_(other.asset_),
      skeleton_(other.skeleton_ ? std::make_unique<Skeleton>(*other.skeleton_) : nullptr), skin_(other.skin_),
      animation_(other.animation_), animationName_(other.animationName_), slots_(other.slots_),
      missingLogged_(other.missingLogged_) {}

bool SkeletonAnimation::Initialize(std::shared_ptr<const SkeletonDataAsset> asset, std::string_view skinName,
                                   std::string* error) {
  // Everything that points into the old asset is dropped before asset_ is replaced. A failure
  // further down thus leaves no skeleton, which is what IsValid tests.
  skeleton_.reset();
  skin_ = nullptr;
  animation_ = nullptr;
  animationName_.clear();
  slots_.clear();
  time = 0;
  asset_ = std::move(asset);
  if (!asset_) {
    if (error) *error = "no skeleton data";
    return false;
  }
  skin_ = asset_->data.FindSkin(skinName);
  if (!skin_) {
    if (error) *error = "no skin \"" + std::string(skinName) + "\"";
    return false;
  }
  skeleton_ = std::make_unique<Skeleton>(asset_->data);
  // The slots were cleared above, so each starts unresolved with an empty attachment name.
  slots_.resize(asset_->data.slots.size());
  SetToSetupPose();
  return true;
}

void SkeletonAnimation::SetAttachment(SlotState& slot, std::string_view name) {
  // An unchanged name keeps its cached lookup, so an animation may set the same attachment each
  // frame at little cost.
  if (slot.attachment == name) return;
  slot.attachment.assign(name);
  slot.resolved = false;
}

void SkeletonAnimation::Resolve(std::size_t slotIndex) {
  SlotState& slot = slots_[slotIndex];
  if (slot.resolved) return;
  // Marked before the lookup, so a miss is remembered as well and not searched for again until the
  // name changes.
  slot.resolved = true;
  // The skin is searched by slot and attachment name, the atlas by the path of the attachment
  // found.
  slot.shown = skin_->Find(static_cast<int>(slotIndex), slot.attachment);
  slot.region = slot.shown ? asset_->atlas.FindRegion(slot.shown->path) : nullptr;
  // The cast turns a negative page into a huge number, so this one test covers both ends of the
  // range.
  if (slot.region && static_cast<std::size_t>(slot.region->page) >= asset_->atlas.pages.size()) slot.region = nullptr;
}

// Leaves the animation and its time alone, so the next Apply poses the bones from them again.
void SkeletonAnimation::SetToSetupPose() {
  if (!skeleton_) return;
  skeleton_->SetBonesToSetupPose();
  const std::vector<SlotData>& setup = asset_->data.slots;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].color = setup[i].color;
    SetAttachment(slots_[i], setup[i].attachment);
  }
  skeleton_->UpdateWorldTransforms();
}

bool SkeletonAnimation::SetAnimation(std::string_view name, bool loopIt) {
  const Animation* found = skeleton_ ? asset_->data.FindAnimation(name) : nullptr;
  if (!found) {
    // insert reports true only for a name not yet in the set, which limits the warning to once per
    // name.
    if (missingLogged_.insert(std::string(name)).second) {
      Log::Warning("skeleton: no animation \"" + std::string(name) + "\"; the current one goes on");
    }
    return false;
  }
  animation_ = found;
  animationName_ = std::string(name);
  loop = loopIt;
  time = 0;
  // Poses at once, so the skeleton shows the new animation's start without waiting for the next
  // Update.
  Apply();
  return true;
}

// Lays one timeline over the pose at time `at`. Bone keys are relative to the setup pose, which
// Apply has just restored; slot keys replace the slot's colour or attachment.
void SkeletonAnimation::ApplyTimeline(const Timeline& timeline, float at) {
  const std::vector<Key>& keys = timeline.keys;
  if (keys.empty() || timeline.target < 0) return;
  const int i = KeyAt(keys, at);
  // True from the last key on, where there is no next key to blend with. It is false before the
  // first key, as keys is not empty.
  const bool last = i + 1 >= static_cast<int>(keys.size());
  // Must not be called while i is -1, as it would index before the first key; each case below
  // tests i first.
  const auto value = [&](int k) {
    return last ? keys[static_cast<std::size_t>(i)].values[k]
                : Between(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(i) + 1], k, at);
  };
  const auto target = static_cast<std::size_t>(timeline.target);
  switch (timeline.type) {
  case TimelineType::Rotate:
  case TimelineType::Translate:
  case TimelineType::Scale: {
    // Before the first key the bone keeps its setup pose.
    if (i < 0 || target >= skeleton_->Bones().size()) return;
    Bone& bone = skeleton_->Bones()[target];
    if (timeline.type == TimelineType::Translate) {
      // Translation keys are offsets added to the setup position, and scale keys are factors on
      // the setup scale.
      bone.x += value(0), bone.y += value(1);
    } else if (timeline.type == TimelineType::Scale) {
      bone.scaleX *= value(0), bone.scaleY *= value(1);
    } else if (last) {
      bone.rotation += value(0);
    } else {
      // The shorter way between the keys, along the curve's progress.
      const Key& a = keys[static_cast<std::size_t>(i)];
      const Key& b = keys[static_cast<std::size_t>(i) + 1];
      const float along = value(0), span = b.values[0] - a.values[0];
      // (along - a) / span is the curve's progress, then applied to the shorter turn. From 350 to
      // 10, span is -340 and the shorter turn 20; halfway along is 180, progress 0.5, and the
      // result 360. Equal keys have no span to divide by and use the value itself.
      bone.rotation += span == 0 ? along : a.values[0] + Shortest(span) * (along - a.values[0]) / span;
    }
    return;
  }
  case TimelineType::Color:
  case TimelineType::Attachment: {
    if (target >= slots_.size()) return;
    SlotState& slot = slots_[target];
    const SlotData& setup = asset_->data.slots[target];
    if (timeline.type == TimelineType::Color) {
      slot.color = i < 0 ? setup.color : Color{value(0), value(1), value(2), value(3)};
    } else if (i < 0) {
      SetAttachment(slot, setup.attachment);
    } else {
      // Names are not blended: the key in force holds until the next one. A key without a name
      // sets an empty one, which hides the slot.
      const std::optional<std::string>& name = keys[static_cast<std::size_t>(i)].attachment;
      SetAttachment(slot, name ? std::string_view(*name) : std::string_view());
    }
    return;
  }
  }
}

void SkeletonAnimation::Apply() {
  if (!skeleton_) return;
  // Rotate, translate and scale build on the present values, so without this reset they would pile
  // up from frame to frame. Slot colours and attachments are not reset here; a slot that no
  // timeline drives keeps what it had.
  skeleton_->SetBonesToSetupPose();
  if (animation_) {
    const float duration = animation_->duration;
    // A time that is infinite or NaN poses the start. `time` itself is never wrapped or clamped,
    // only this copy.
    float at = std::isfinite(time) ? time : 0;
    if (loop) {
      at = duration > 0 ? std::fmod(at, duration) : 0;
      // fmod keeps the sign, so time running backwards needs a shift: with duration 2, -0.5
      // becomes 1.5, while 5 becomes 1.
      if (at < 0) at += duration;
    } else {
      at = std::clamp(at, 0.0f, duration);
    }
    for (const Timeline& timeline : animation_->timelines) ApplyTimeline(timeline, at);
  }
  skeleton_->UpdateWorldTransforms();
}

// Hands out entry number `used`, emptied, and counts it. clear keeps the vectors' capacity, so a
// steady pose needs few new allocations. The reference holds only until the next call, which may
// grow triangles_.
SlotTriangles& SkeletonAnimation::NextTriangles(std::size_t& used) {
  if (used == triangles_.size()) {
    if (spare_.empty()) {
      triangles_.emplace_back();
    } else {
      triangles_.push_back(std::move(spare_.back()));
      spare_.pop_back();
    }
  }
  SlotTriangles& out = triangles_[used++];
  out.positions.clear();
  out.uvs.clear();
  out.indices.clear();
  return out;
}

// The returned list is reused: its contents last until the next call.
const std::vector<SlotTriangles>& SkeletonAnimation::WorldTriangles() {
  std::size_t used = 0;
  if (skeleton_) {
    // Only the object's position and scale are read; they are applied to the finished points at
    // the end of each slot.
    const Vec3 position = world::Transform::WorldPositionOf(GetObject());
    const Vec3 scale = world::Transform::WorldScaleOf(GetObject());
    const std::vector<Bone>& bones = skeleton_->Bones();
    const SkeletonData& data = asset_->data;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      SlotState& slot = slots_[i];
      if (slot.attachment.empty()) continue;
      Resolve(i);
      if (!slot.shown || !slot.region) continue;
      const Attachment& a = *slot.shown;
      const AtlasRegion& region = *slot.region;
      const Color color{slot.color.r * a.color.r, slot.color.g * a.color.g, slot.color.b * a.color.b,
                        slot.color.a * a.color.a * alpha};
      // Written as a negated comparison so that a NaN alpha is skipped too. The page size test
      // below does the same.
      if (!(color.a > 0)) continue;
      const auto page = static_cast<std::size_t>(region.page);
      const gfx::Texture* texture = page < asset_->pageTextures.size() ? asset_->pageTextures[page].get() : nullptr;
      const AtlasPage& atlasPage = asset_->atlas.pages[page];
      // The size written in the atlas comes first, then the texture's own. With neither, the slot
      // is skipped, since texture coordinates are divided by it.
      const float pageWidth = static_cast<float>(atlasPage.width > 0 ? atlasPage.width : texture ? texture->width : 0);
      const float pageHeight = static_cast<float>(atlasPage.height > 0 ? atlasPage.height
                                                  : texture            ? texture->height
                                                                       : 0);
      if (!(pageWidth > 0) || !(pageHeight > 0)) continue;
      const Bone& bone = bones[static_cast<std::size_t>(data.slots[i].bone)];

      // Claimed only after the checks above; a later way out must give the entry back by lowering
      // `used`.
      SlotTriangles& out = NextTriangles(used);
      out.texture = texture;
      out.color = color;
      if (a.type == AttachmentType::Region) {
        // The attachment's rectangle is the whole original picture; the packed part, its empty border trimmed,
        // sits in it at the region's offset from the lower left.
        const bool turned = region.degrees == 90;
        // In the upright picture's directions: a turned region packed 40 wide and 100 high is 100
        // wide and 40 high here.
        const float packedWidth = static_cast<float>(turned ? region.height : region.width);
        const float packedHeight = static_cast<float>(turned ? region.width : region.height);
        // Without a trimmed border the atlas gives the packed extent as the original size, turned or not.
        const bool whole = (region.offsetX == 0 && region.offsetY == 0 && region.originalWidth == region.width &&
                            region.originalHeight == region.height) ||
                           region.originalWidth <= 0 || region.originalHeight <= 0;
        const float originalWidth = whole ? packedWidth : static_cast<float>(region.originalWidth);
        const float originalHeight = whole ? packedHeight : static_cast<float>(region.originalHeight);
        if (!(originalWidth > 0) || !(originalHeight > 0)) {
          --used;
          continue;
        }
        // Attachment units per picture pixel. With width 200 over 100 original pixels, offset 10,
        // packed width 80 and scale 1, a pixel is 2 units, left is -100 + 20 = -80 and right is
        // -80 + 160 = 80.
        const float unitX = a.width / originalWidth, unitY = a.height / originalHeight;
        const float left = (-a.width / 2 + region.offsetX * unitX) * a.scaleX;
        const float bottom = (-a.height / 2 + region.offsetY * unitY) * a.scaleY;
        const float right = left + packedWidth * unitX * a.scaleX, top = bottom + packedHeight * unitY * a.scaleY;
        const float cos = std::cos(a.rotation * kRadians), sin = std::sin(a.rotation * kRadians);
        // Lower left, lower right, upper right, upper left; the picture's v runs down.
        const float corners[4][4] = {
            {left, bottom, 0, 1}, {right, bottom, 1, 1}, {right, top, 1, 0}, {left, top, 0, 0}};
        for (const auto& c : corners) {
          // Scale is already in the corners; then come the attachment's rotation, its position and
          // last the bone's matrix.
          out.positions.push_back(bone.LocalToWorld({a.x + cos * c[0] - sin * c[1], a.y + sin * c[0] + cos * c[1]}));
          out.uvs.push_back(PageUv(region, c[2], c[3], pageWidth, pageHeight));
        }
        // Two triangles sharing the diagonal from lower left to upper right.
        out.indices.insert(out.indices.end(), {0, 1, 2, 2, 3, 0});
      } else {
        const int count = a.VertexCount();
        if (!a.weighted) {
          // Stops where the coordinates run out; the count test below then drops the slot.
          for (int v = 0; v < count && 2 * v + 1 < static_cast<int>(a.vertices.size()); ++v)
            out.positions.push_back(bone.LocalToWorld({a.vertices[2 * v], a.vertices[2 * v + 1]}));
        } else {
          // Per vertex its influences: a bone's index, and x, y, weight in that bone's space.
          std::size_t b = 0, at = 0;
          // b walks the bone list (a count, then that many indices) and `at` walks the vertices,
          // three numbers per influence. Both run on from vertex to vertex.
          for (int v = 0; v < count && b < a.bones.size(); ++v) {
            Vec2 sum;
            const int influences = a.bones[b++];
            for (int k = 0; k < influences && b < a.bones.size() && at + 2 < a.vertices.size(); ++k, at += 3) {
              const Vec2 p =
                  bones[static_cast<std::size_t>(a.bones[b++])].LocalToWorld({a.vertices[at], a.vertices[at + 1]});
              // Each influence places the vertex by its own bone and adds that by weight. The
              // weights are used as given, not normalised.
              sum = sum + p * a.vertices[at + 2];
            }
            out.positions.push_back(sum);
          }
        }
        if (static_cast<int>(out.positions.size()) != count) {
          --used; // data that does not add up draws nothing
          continue;
        }
        for (int v = 0; v < count; ++v)
          out.uvs.push_back(PageUv(region, a.uvs[2 * v], a.uvs[2 * v + 1], pageWidth, pageHeight));
        for (const int index : a.triangles) out.indices.push_back(static_cast<std::uint16_t>(index));
      }
      // From the skeleton's space to the world: the object's position and scale.
      for (Vec2& p : out.positions) p = {position.x + scale.x * p.x, position.y + scale.y * p.y};
    }
  }
  // Surplus entries move to spare_ instead of being destroyed, so the list's length matches what
  // is drawn while the storage waits for NextTriangles.
  while (triangles_.size() > used) {
    spare_.push_back(std::move(triangles_.back()));
    triangles_.pop_back();
  }
  return triangles_;
}

void SkeletonAnimation::Update() {
  if (!skeleton_) return;
  // A negative timeScale runs time backwards, and 0 holds the pose.
  time += static_cast<float>(GetScene().DeltaTime()) * timeScale;
  Apply();
}

std::unique_ptr<Component> SkeletonAnimation::Clone() const { return CloneAs(*this); }

} // namespace engine::skeleton
