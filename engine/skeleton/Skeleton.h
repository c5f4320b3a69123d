#pragma once

// One posed instance of a SkeletonData: each bone's local transform, as the
// setup pose or an animation sets it, and its world transform through the
// parents (rotation, translation and scale; no shear, every bone inherits all).

#include <vector>

#include "engine/Vector.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {

struct Bone {
  // Local, relative to the parent.
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  // World: the matrix [a b; c d] and the origin, in the skeleton's space.
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

  Vec2 LocalToWorld(Vec2 local) const {
    return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
  }
  float WorldRotation() const; // degrees, of the bone's x axis
};

class Skeleton {
public:
  // data is borrowed and must outlive the skeleton. Starts in the setup pose, world transforms updated.
  explicit Skeleton(const SkeletonData& data);

  const SkeletonData& Data() const { return *data_; }
  std::vector<Bone>& Bones() { return bones_; }
  const std::vector<Bone>& Bones() const { return bones_; }

  // Every bone's local transform back to the file's.
  void SetBonesToSetupPose();
  // World transforms from the local ones, parents first (the data lists them so).
  void UpdateWorldTransforms();

private:
  const SkeletonData* data_;
  std::vector<Bone> bones_;
};

} // namespace engine::skeleton
