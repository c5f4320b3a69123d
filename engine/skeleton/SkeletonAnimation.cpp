#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/Log.h"

namespace engine::skeleton {

bool SkeletonAnimation::Initialize(std::shared_ptr<const SkeletonDataAsset> asset, std::string_view skinName,
                                   std::string* error) {
  skeleton_.reset();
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
  SetToSetupPose();
  return true;
}

void SkeletonAnimation::SetToSetupPose() {
  if (!skeleton_) return;
  skeleton_->SetBonesToSetupPose();
  skeleton_->UpdateWorldTransforms();
}

bool SkeletonAnimation::SetAnimation(std::string_view name, bool loopIt) {
  const Animation* found = asset_ ? asset_->data.FindAnimation(name) : nullptr;
  if (!found) return false;
  animation_ = found;
  animationName_ = std::string(name);
  loop = loopIt;
  time = 0;
  return true;
}

void SkeletonAnimation::Apply() {}

const std::vector<SlotTriangles>& SkeletonAnimation::WorldTriangles() { return triangles_; }

void SkeletonAnimation::Update() {}

std::unique_ptr<Component> SkeletonAnimation::Clone() const { return nullptr; }

} // namespace engine::skeleton
