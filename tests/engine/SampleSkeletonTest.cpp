#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

#include "engine/gfx/ImageCodec.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

// The skeletal character of the test server's sample content (Noel, story 16), read the way the stage reads it:
// the atlas text, the page picture it names, and the skeleton JSON at scale 0.01.
namespace engine::skeleton {
namespace {

const std::string kDir = std::string(FK_TESTSERVER_CONTENT) + "/cdn/actors/noel/";
constexpr float kScale = 0.01f;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SampleSkeletonTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    atlas = Atlas::Parse(ReadFile(kDir + "noel.atlas"), &error);
    ASSERT_TRUE(atlas) << error;
    data = SkeletonData::Read(ReadFile(kDir + "noel.json"), kScale, &error);
    ASSERT_TRUE(data) << error;
  }

  std::optional<Atlas> atlas;
  std::optional<SkeletonData> data;
};

TEST_F(SampleSkeletonTest, ThePageIsThePictureBesideItAndHoldsEveryRegion) {
  ASSERT_EQ(atlas->pages.size(), 1u);
  const AtlasPage& page = atlas->pages[0];
  // The stage names the page's texture after the "sprite" file, noel.png.
  EXPECT_EQ(page.textureName, "noel");
  std::string error;
  const auto texture = gfx::DecodeImage(ReadFile(kDir + page.name), &error);
  ASSERT_TRUE(texture) << page.name << ": " << error;
  EXPECT_EQ(texture->width, page.width);
  EXPECT_EQ(texture->height, page.height);
  ASSERT_FALSE(atlas->regions.empty());
  for (const AtlasRegion& region : atlas->regions) {
    SCOPED_TRACE(region.name);
    EXPECT_EQ(region.page, 0);
    EXPECT_GT(region.width, 0);
    EXPECT_GT(region.height, 0);
    EXPECT_GE(region.x, 0);
    EXPECT_GE(region.y, 0);
    EXPECT_LE(region.x + region.width, page.width);
    EXPECT_LE(region.y + region.height, page.height);
  }
}

TEST_F(SampleSkeletonTest, EverySlotShowsADefaultSkinRegionOfTheAtlas) {
  for (const char* bone : {"root", "body", "head", "arm"}) EXPECT_GE(data->FindBone(bone), 0) << bone;
  const Skin* skin = data->FindSkin("default");
  ASSERT_NE(skin, nullptr);
  ASSERT_FALSE(skin->entries.empty());
  for (const SkinEntry& entry : skin->entries)
    EXPECT_NE(atlas->FindRegion(entry.attachment.path), nullptr) << entry.name << " draws " << entry.attachment.path;
  ASSERT_FALSE(data->slots.empty());
  for (std::size_t slot = 0; slot < data->slots.size(); ++slot)
    EXPECT_NE(skin->Find(static_cast<int>(slot), data->slots[slot].attachment), nullptr) << data->slots[slot].name;
}

// The stage plays the line's face ("stay" by default) and, while the character speaks, the face followed by
// "_speak"; each loops, so every timeline must run the whole animation and end where it began.
TEST_F(SampleSkeletonTest, EveryFaceAndItsSpeakingLoopSeamlessly) {
  for (const std::string face : {"stay", "love", "default"}) {
    for (const std::string& name : {face, face + "_speak"}) {
      SCOPED_TRACE(name);
      const Animation* animation = data->FindAnimation(name);
      ASSERT_NE(animation, nullptr);
      EXPECT_GT(animation->duration, 0.5f);
      ASSERT_FALSE(animation->timelines.empty());
      for (const Timeline& timeline : animation->timelines) {
        ASSERT_GE(timeline.keys.size(), 2u);
        const Key& first = timeline.keys.front();
        const Key& last = timeline.keys.back();
        EXPECT_EQ(first.time, 0);
        EXPECT_NEAR(last.time, animation->duration, 1e-4f);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(first.values[i], last.values[i], 1e-3f) << "value " << i;
      }
    }
  }
}

// The stage stands a skeleton with its root at y = -5, scaled 0.58, in a view 9.6 world units high (-4.8 to 4.8):
// the feet must sit on the root and the head come well up the screen without leaving it.
TEST_F(SampleSkeletonTest, StandsOnTheStageFromFeetToHead) {
  const Skeleton skeleton(*data);
  const Skin& skin = *data->FindSkin("default");
  float bottom = std::numeric_limits<float>::max();
  float top = std::numeric_limits<float>::lowest();
  for (std::size_t slot = 0; slot < data->slots.size(); ++slot) {
    const Attachment* attachment = skin.Find(static_cast<int>(slot), data->slots[slot].attachment);
    ASSERT_NE(attachment, nullptr);
    const Bone& bone = skeleton.Bones()[static_cast<std::size_t>(data->slots[slot].bone)];
    const float radians = attachment->rotation * 3.14159265f / 180;
    for (const float cx : {-0.5f, 0.5f}) {
      for (const float cy : {-0.5f, 0.5f}) {
        const float x = cx * attachment->width * attachment->scaleX;
        const float y = cy * attachment->height * attachment->scaleY;
        const Vec2 corner = bone.LocalToWorld({attachment->x + x * std::cos(radians) - y * std::sin(radians),
                                               attachment->y + x * std::sin(radians) + y * std::cos(radians)});
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
      }
    }
  }
  EXPECT_NEAR(bottom, 0, 0.05f);
  EXPECT_GE(top - bottom, 12.0f); // 1200 to 1500 skeleton units
  EXPECT_LE(top - bottom, 15.0f);
  const float headOnStage = -5 + 0.58f * top;
  EXPECT_GT(headOnStage, 1.5f);
  EXPECT_LT(headOnStage, 4.8f);
}

} // namespace
} // namespace engine::skeleton
