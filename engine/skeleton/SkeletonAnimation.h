#pragma once

// A skeletal character in the world: one posed Skeleton of shared data, one
// skin, and track 0 playing one animation (looping or held at its end). It
// sits where its object's Transform puts it (skeleton units are world units
// once the data is read with its scale) and gives the renderer, per slot in
// draw order, the textured triangles of the slot's attachment.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector.h"
#include "engine/gfx/Texture.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/world/Drawable.h"

namespace engine::skeleton {

// What every instance of one character shares: its data, its atlas and the
// texture of each atlas page (by page index; null for a page without one).
struct SkeletonDataAsset {
  SkeletonData data;
  Atlas atlas;
  std::vector<std::shared_ptr<const gfx::Texture>> pageTextures;
};

// One slot's attachment as drawn: triangles over world positions, with
// texture coordinates in [0, 1] of the page texture.
struct SlotTriangles {
  const gfx::Texture* texture = nullptr;
  Color color{1, 1, 1, 1}; // the slot's, the attachment's and the animation's alpha multiplied
  std::vector<Vec2> positions;
  std::vector<Vec2> uvs;
  std::vector<std::uint16_t> indices; // three per triangle
};

class SkeletonAnimation : public Component, public world::Drawable {
public:
  SkeletonAnimation() = default;
  // For Clone: the same data, pose, animation and time, with a skeleton of its own.
  SkeletonAnimation(const SkeletonAnimation& other);

  // Multiplies every slot's alpha (tweened for fades).
  float alpha = 1;
  // Place among the world's sprites, as SpriteRenderer::sortingOrder.
  int sortingOrder = 0;
  bool loop = true;
  // Seconds into the track's animation.
  float time = 0;
  // Seconds of the track per second of the clock.
  float timeScale = 1;

  // Binds the shared data and chooses the skin by name; the skeleton starts in
  // the setup pose with no animation. False, with the reason in *error (when
  // given), for no data or a skin the data lacks: the skeleton then shows
  // nothing.
  bool Initialize(std::shared_ptr<const SkeletonDataAsset> asset, std::string_view skinName, std::string* error);
  bool IsValid() const { return skeleton_ != nullptr; }
  const std::shared_ptr<const SkeletonDataAsset>& Asset() const { return asset_; }
  // Bones and slots (colour, attachment) back to the setup pose.
  void SetToSetupPose();

  // Track 0 plays `name` from its start. An animation the data lacks keeps the
  // current one (logged once per name) and returns false.
  bool SetAnimation(std::string_view name, bool loop);
  // The track's animation; empty for none.
  const std::string& AnimationName() const { return animationName_; }

  // Poses the skeleton at `time` (wrapped when looping, held at the end when
  // not) and updates the world transforms; Update does it every frame after
  // advancing time by the scene's delta.
  void Apply();
  // The slots' triangles for the current pose and the object's world
  // placement, in draw order; slots without an attachment, with an attachment
  // whose region the atlas lacks, or fully transparent are left out.
  const std::vector<SlotTriangles>& WorldTriangles();

  const Skeleton* GetSkeleton() const { return skeleton_.get(); }

  int DrawSortingOrder() const override { return sortingOrder; }
  bool HasDrawing() const override { return IsValid(); }

protected:
  void Update() override;
  // A copy shares the data and keeps the pose, the animation and its time.
  std::unique_ptr<Component> Clone() const override;

private:
  struct SlotState {
    Color color{1, 1, 1, 1};
    std::string attachment;
    // The skin's attachment of that name and its atlas region, looked up once per name.
    bool resolved = false;
    const Attachment* shown = nullptr;
    const AtlasRegion* region = nullptr;
  };

  void SetAttachment(SlotState& slot, std::string_view name);
  void Resolve(std::size_t slotIndex);
  void ApplyTimeline(const Timeline& timeline, float at);
  SlotTriangles& NextTriangles(std::size_t& used);

  std::shared_ptr<const SkeletonDataAsset> asset_;
  std::unique_ptr<Skeleton> skeleton_;
  const Skin* skin_ = nullptr;
  const Animation* animation_ = nullptr;
  std::string animationName_;
  std::vector<SlotState> slots_;
  std::vector<SlotTriangles> triangles_;
  // Lists of slots no longer drawn, kept with their storage for when they are drawn again.
  std::vector<SlotTriangles> spare_;
  std::set<std::string, std::less<>> missingLogged_;
};

} // namespace engine::skeleton
