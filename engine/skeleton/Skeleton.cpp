/*
 * Keeps each bone's local pose and derives its world matrix from it. Changes to local values show
 * in the world values only after UpdateWorldTransforms has run.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <numbers>

namespace engine::skeleton {
namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180;

} // namespace

// (a, c) is where the x axis points: a = 0, c = 2 gives 90. The result lies within -180 to 180.
float Bone::WorldRotation() const { return std::atan2(c, a) / kRadians; }

Skeleton::Skeleton(const SkeletonData& data) : data_(&data), bones_(data.bones.size()) {
  SetBonesToSetupPose();
  UpdateWorldTransforms();
}

void Skeleton::SetBonesToSetupPose() {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const BoneData& setup = data_->bones[i];
    Bone& bone = bones_[i];
    bone.x = setup.x, bone.y = setup.y, bone.rotation = setup.rotation;
    bone.scaleX = setup.scaleX, bone.scaleY = setup.scaleY;
  }
}

void Skeleton::UpdateWorldTransforms() {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    Bone& bone = bones_[i];
    const float cos = std::cos(bone.rotation * kRadians), sin = std::sin(bone.rotation * kRadians);
    // Rotation times scale: 90 degrees with scale 2, 1 gives about [0 -1; 2 0].
    const float la = cos * bone.scaleX, lb = -sin * bone.scaleY, lc = sin * bone.scaleX, ld = cos * bone.scaleY;
    const int parent = data_->bones[i].parent;
    if (parent < 0) {
      bone.a = la, bone.b = lb, bone.c = lc, bone.d = ld;
      bone.worldX = bone.x, bone.worldY = bone.y;
      continue;
    }
    // The parent must already hold this pass's world values, so its index has to be lower than i.
    const Bone& p = bones_[static_cast<std::size_t>(parent)];
    const Vec2 origin = p.LocalToWorld({bone.x, bone.y});
    bone.worldX = origin.x, bone.worldY = origin.y;
    bone.a = p.a * la + p.b * lc;
    bone.b = p.a * lb + p.b * ld;
    bone.c = p.c * la + p.d * lc;
    bone.d = p.c * lb + p.d * ld;
  }
}

} // namespace engine::skeleton
