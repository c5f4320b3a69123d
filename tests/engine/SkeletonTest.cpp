/*
 * Feeds hand-written atlas and skeleton texts to the two readers and compares every part that
 * matters with values worked out from the text. The first tests cover what a good text gives, the
 * error a bad one must name and the limits on size; the skeleton reading tests run twice, once for
 * each way of writing skins. Then a small bone chain is posed and compared with matrices computed
 * by hand. The last test damages the same texts at random and poses, plays and triangulates
 * whatever still reads, so a change to either sample text also changes what that test covers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/App.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {
namespace {

// Two pages: the first in the older region form, the second in the newer one.
constexpr std::string_view kAtlas = R"(
chars/hero.png
size: 512, 256
format: RGBA8888
filter: Linear, Nearest
repeat: x
pma: true
head
  rotate: true
  xy: 2, 4
  size: 120, 96
  orig: 128, 100
  offset: 3, 1
  index: -1
arm
  rotate: false
  xy: 130, 4
  size: 40, 80

hero_2.png
size: 256,256
scale: 1
head
bounds: 2, 4, 120, 96
offsets: 3, 1, 128, 100
rotate: 90
index: 2
)";

// The two "head" regions say the same thing in different words: xy and size against bounds, orig
// and offset against offsets, rotate true against 90. Offsets puts the offset first and the
// original size after it, so "3, 1, 128, 100" has to match offset 3, 1 with orig 128, 100.
TEST(Atlas, ReadsPagesAndBothRegionForms) {
  std::string error;
  const auto atlas = Atlas::Parse(kAtlas, &error);
  ASSERT_TRUE(atlas) << error;
  ASSERT_EQ(atlas->pages.size(), 2u);
  const AtlasPage& page = atlas->pages[0];
  EXPECT_EQ(page.name, "chars/hero.png");
  // The texture name is the page's file name with its folder and extension taken off.
  EXPECT_EQ(page.textureName, "hero");
  EXPECT_EQ(page.width, 512);
  EXPECT_EQ(page.height, 256);
  EXPECT_EQ(page.format, "RGBA8888");
  EXPECT_EQ(page.minFilter, "Linear");
  EXPECT_EQ(page.magFilter, "Nearest");
  EXPECT_TRUE(page.repeatX);
  EXPECT_FALSE(page.repeatY);
  EXPECT_TRUE(page.pma);
  // The second page has no pma line, which reads as false. Its size "256,256" has no space after
  // the comma and is still two numbers.
  EXPECT_FALSE(atlas->pages[1].pma);
  EXPECT_EQ(atlas->pages[1].width, 256);

  ASSERT_EQ(atlas->regions.size(), 3u);
  // Regions of all pages lie in one list in file order, and each points back to its page by index.
  const AtlasRegion& older = atlas->regions[0];
  const AtlasRegion& newer = atlas->regions[2];
  EXPECT_EQ(older.page, 0);
  EXPECT_EQ(newer.page, 1);
  for (const AtlasRegion* region : {&older, &newer}) {
    EXPECT_EQ(region->name, "head");
    EXPECT_EQ(region->x, 2);
    EXPECT_EQ(region->y, 4);
    EXPECT_EQ(region->width, 120);
    EXPECT_EQ(region->height, 96);
    EXPECT_EQ(region->offsetX, 3);
    EXPECT_EQ(region->offsetY, 1);
    EXPECT_EQ(region->originalWidth, 128);
    EXPECT_EQ(region->originalHeight, 100);
    EXPECT_EQ(region->degrees, 90);
  }
  EXPECT_EQ(older.index, -1);
  EXPECT_EQ(newer.index, 2);

  // Without orig or offsets the region was packed whole.
  const AtlasRegion& arm = atlas->regions[1];
  EXPECT_EQ(arm.degrees, 0);
  EXPECT_EQ(arm.originalWidth, 40);
  EXPECT_EQ(arm.originalHeight, 80);
  EXPECT_EQ(arm.offsetX, 0);

  // Two regions share this name. Without an index the lookup gives the one on the first page,
  // whose index is -1; asking for 2 gives the other. The results point into the atlas's own list,
  // hence the comparison of addresses.
  EXPECT_EQ(atlas->FindRegion("head"), &older);
  EXPECT_EQ(atlas->FindRegion("head", 2), &newer);
  EXPECT_EQ(atlas->FindRegion("leg"), nullptr);
}

// The name asked for loses its folder and extension before the comparison, so
// "other/folder/hero.webp" finds "chars/hero.png". What is left must match whole: "her" is no
// match for "hero". A null error pointer is accepted here.
TEST(Atlas, PagesMatchTexturesByFileNameAlone) {
  const auto atlas = Atlas::Parse(kAtlas, nullptr);
  ASSERT_TRUE(atlas);
  const struct {
    std::string_view texture;
    int page; // -1: none
  } cases[] = {
      {"hero", 0}, {"hero.png", 0}, {"other/folder/hero.webp", 0}, {"hero_2", 1}, {"chars", -1}, {"her", -1},
  };
  for (const auto& c : cases) {
    // FindPage returns a pointer into the pages vector, so subtracting the vector's start gives
    // the page's index.
    const AtlasPage* page = atlas->FindPage(c.texture);
    EXPECT_EQ(page ? page - atlas->pages.data() : -1, c.page) << c.texture;
  }
}

// Each error names the key at fault and then the reason. Numbers are checked for form, for being
// finite and for being whole, so nan, 1.5 and 1e30 each fail as a page size although all of them
// parse as floating point.
TEST(Atlas, BadTextsAreErrors) {
  const struct {
    std::string text;
    std::string_view error;
  } cases[] = {
      {"head\n  xy: 1, 2\n", ""}, // a blank start makes "head" a page, its "xy" a page key: allowed
      {"  xy: 1, 2\n", "before any page"},
      {"p.png\nsize: 10, x\n", "size: not a number"},
      {"p.png\nsize: 10\n", "size: expected 2 numbers"},
      {"p.png\nsize: 10, 20, 30\n", "size: more than 2 numbers"},
      {"p.png\nsize: nan, 20\n", "size: not a finite number"},
      {"p.png\nsize: 10, inf\n", "size: not a finite number"},
      {"p.png\nsize: 1.5, 20\n", "size: not a whole number"},
      {"p.png\nsize: 1e30, 20\n", "size: not a whole number"},
      {"p.png\nsize: -1, 20\n", "size: negative"},
      {"p.png\npma: yes\n", "pma: expected true or false"},
      {"p.png\nrepeat: z\n", "repeat: expected"},
      {"p.png\nr\n  rotate: sideways\n", "rotate: not a number"},
      {"p.png\nr\n  bounds: 1, 2, 3\n", "bounds: expected 4 numbers"},
      {"p.png\nr\n  size: 4, -2\n", "negative size"},
      {"p.png\nr\n  offsets: 0, 0, 1,\n", "offsets: not a number"},
      {"p.png\nr\n  index: \n", "index: not a number"},
  };
  // A row without an error text has to parse. The others must fail with a message that contains
  // theirs, so a message may say more than the table does.
  for (const auto& c : cases) {
    std::string error;
    const auto atlas = Atlas::Parse(c.text, &error);
    if (c.error.empty()) {
      EXPECT_TRUE(atlas) << c.text << error;
      continue;
    }
    EXPECT_FALSE(atlas) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
}

// The limit itself is still allowed and one region more is refused. The regions here are bare
// names, all alike, which shows that neither a repeated name nor missing bounds is an error.
TEST(Atlas, SizeBoundsAreErrors) {
  std::string error;
  std::string regions = "p.png\n";
  for (std::size_t i = 0; i < Atlas::kMaxRegions; ++i) regions += "r\n";
  const auto full = Atlas::Parse(regions, &error);
  ASSERT_TRUE(full) << error;
  EXPECT_EQ(full->regions.size(), Atlas::kMaxRegions);
  EXPECT_FALSE(Atlas::Parse(regions + "r\n", &error));
  EXPECT_NE(error.find("over 65536 regions"), std::string::npos) << error;

  std::string huge = "p.png\n";
  // Padding with spaces makes the text one byte longer than allowed without adding any content, so
  // its length is what gets refused.
  huge.resize(Atlas::kMaxText + 1, ' ');
  EXPECT_FALSE(Atlas::Parse(huge, &error));
  EXPECT_NE(error.find("16 MiB"), std::string::npos) << error;
}

// The same skeleton with its skins in the object form; ArraySkins turns it into the array form.
constexpr std::string_view kSkeleton = R"({
  "skeleton": {"width": 100, "height": 200},
  "bones": [
    {"name": "root"},
    {"name": "hip", "parent": "root", "length": 10, "x": 1, "y": 2, "rotation": 30, "scaleX": 2, "scaleY": 0.5},
    {"name": "head", "parent": "hip", "length": 4}
  ],
  "slots": [
    {"name": "body", "bone": "hip", "attachment": "torso"},
    {"name": "face", "bone": "head", "color": "ff000080", "attachment": null}
  ],
  "skins": {
    "default": {
      "body": {
        "torso": {"x": 3, "y": -4, "rotation": 90, "scaleX": 1.5, "width": 20, "height": 30, "path": "parts/torso"},
        "cloth": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 5, 0, 5, 5],
                  "hull": 3, "width": 5, "height": 5}
      },
      "face": {
        "smile": {"name": "smile_a", "width": 8, "height": 8},
        "skinmesh": {"type": "mesh", "uvs": [0, 0, 1, 1], "triangles": [],
                     "vertices": [1, 1, 1, 2, 1, 2, 0, 2, 3, 0.25, 1, 1, 2, 0.75]},
        "box": {"type": "boundingbox", "vertexCount": 1, "vertices": [0, 0]}
      }
    },
    "alt": {"face": {"smile": {"width": 9, "height": 9}}}
  },
  "animations": {
    "idle": {
      "bones": {
        "hip": {
          "rotate": [{"time": 0, "angle": 10, "curve": "stepped"}, {"time": 0.5, "value": 20, "curve": [0.25, 0, 0.75, 1]}],
          "translate": [{"time": 0.25, "x": 2, "curve": 0.1, "c2": 0.2, "c3": 0.3, "c4": 0.4}, {"time": 1.5}],
          "scale": [{"y": 3}]
        }
      },
      "slots": {
        "face": {
          "color": [{"time": 0.2, "color": "00ff00ff"}],
          "attachment": [{"time": 0, "name": "smile"}, {"time": 2, "name": null}]
        }
      }
    },
    "empty": {}
  }
})";

// Cuts out the part from "skins" up to "animations", rewrites it and puts the text together again.
// The search strings must match kSkeleton to the space, and "skins" must stay directly in front of
// "animations".
std::string ArraySkins() {
  std::string text(kSkeleton);
  const std::size_t begin = text.find("\"skins\": {");
  const std::size_t end = text.find("\"animations\"");
  std::string skins = text.substr(begin, end - begin);
  // Replaces the first match alone. A string that is not found makes replace throw
  // std::out_of_range, so an edit to kSkeleton that breaks the match stops the test instead of
  // quietly testing the object form twice.
  const auto replace = [&](std::string_view from, std::string_view to) {
    skins.replace(skins.find(from), from.size(), to);
  };
  replace("\"skins\": {\n    \"default\": {", "\"skins\": [\n    {\"name\": \"default\", \"attachments\": {");
  // In the array form each skin is an object with a name and its slots under "attachments". That
  // is one level deeper, so the default skin needs one more closing brace, and the list ends in a
  // bracket.
  replace("    },\n    \"alt\": {\"face\": {\"smile\": {\"width\": 9, \"height\": 9}}}\n  },",
          "    }},\n    {\"name\": \"alt\", \"attachments\": {\"face\": {\"smile\": {\"width\": 9, \"height\": 9}}}}\n "
          " ],");
  return text.substr(0, begin) + skins + text.substr(end);
}

// The parameter picks the form of the skins: true for the array, false for the object. The
// expectations do not look at it, so both forms have to read into the same data.
class SkeletonDataTest : public testing::TestWithParam<bool> {
protected:
  std::string Text() const { return GetParam() ? ArraySkins() : std::string(kSkeleton); }
};

TEST_P(SkeletonDataTest, ReadsBonesSlotsAndScalesPositions) {
  std::string error;
  const auto data = SkeletonData::Read(Text(), 2, &error);
  ASSERT_TRUE(data) << error;
  ASSERT_EQ(data->bones.size(), 3u);
  const BoneData& hip = data->bones[1];
  EXPECT_EQ(hip.name, "hip");
  // Parents are stored as indices into the bone list, with -1 for a root.
  EXPECT_EQ(hip.parent, 0);
  EXPECT_EQ(data->bones[0].parent, -1);
  EXPECT_EQ(data->bones[2].parent, 1);
  // The text is read at scale 2, which doubles lengths and positions: length 10 becomes 20, and
  // (1, 2) becomes (2, 4).
  EXPECT_FLOAT_EQ(hip.length, 20);
  EXPECT_FLOAT_EQ(hip.x, 2);
  EXPECT_FLOAT_EQ(hip.y, 4);
  EXPECT_FLOAT_EQ(hip.rotation, 30); // angles and scales are not positions
  EXPECT_FLOAT_EQ(hip.scaleX, 2);
  EXPECT_FLOAT_EQ(hip.scaleY, 0.5f);
  EXPECT_FLOAT_EQ(data->bones[0].scaleX, 1);

  ASSERT_EQ(data->slots.size(), 2u);
  EXPECT_EQ(data->slots[0].bone, 1);
  EXPECT_EQ(data->slots[0].attachment, "torso");
  EXPECT_EQ(data->slots[0].color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(data->slots[1].bone, 2);
  EXPECT_EQ(data->slots[1].attachment, "");
  // Colours are written as RRGGBBAA, so "ff000080" is full red with an alpha of 0x80, which is
  // 128.
  EXPECT_EQ(data->slots[1].color, Color::FromBytes(255, 0, 0, 128));
  EXPECT_EQ(data->FindSlot("face"), 1);
  EXPECT_EQ(data->FindBone("tail"), -1);
}

TEST_P(SkeletonDataTest, ReadsSkinsWithRegionAndMeshAttachments) {
  std::string error;
  const auto data = SkeletonData::Read(Text(), 2, &error);
  ASSERT_TRUE(data) << error;
  ASSERT_EQ(data->skins.size(), 2u);
  const Skin* skin = data->FindSkin("default");
  ASSERT_NE(skin, nullptr);
  // Torso, cloth, smile and skinmesh are left of the five written entries.
  EXPECT_EQ(skin->entries.size(), 4u); // the bounding box is not kept
  EXPECT_EQ(skin->Find(1, "box"), nullptr);
  EXPECT_EQ(skin->Find(0, "smile"), nullptr); // another slot's

  const Attachment* torso = skin->Find(0, "torso");
  ASSERT_NE(torso, nullptr);
  EXPECT_EQ(torso->type, AttachmentType::Region);
  // An attachment without a "name" takes the key it is filed under. The path is given separately
  // here, and it stays as written.
  EXPECT_EQ(torso->name, "torso");
  EXPECT_EQ(torso->path, "parts/torso");
  EXPECT_FLOAT_EQ(torso->x, 6);
  EXPECT_FLOAT_EQ(torso->y, -8);
  EXPECT_FLOAT_EQ(torso->rotation, 90);
  EXPECT_FLOAT_EQ(torso->scaleX, 1.5f);
  EXPECT_FLOAT_EQ(torso->scaleY, 1);
  // A region's size is scaled along with its position, 20 x 30 to 40 x 60, while its own scaleX of
  // 1.5 stays.
  EXPECT_FLOAT_EQ(torso->width, 40);
  EXPECT_FLOAT_EQ(torso->height, 60);

  const Attachment* smile = skin->Find(1, "smile");
  ASSERT_NE(smile, nullptr);
  // The skin is searched by the key "smile", but the attachment carries its own name "smile_a",
  // and with no path in the text the path follows that name.
  EXPECT_EQ(smile->name, "smile_a");
  EXPECT_EQ(smile->path, "smile_a");
  const Attachment* altSmile = data->FindSkin("alt")->Find(1, "smile");
  ASSERT_NE(altSmile, nullptr);
  EXPECT_FLOAT_EQ(altSmile->width, 18);

  const Attachment* cloth = skin->Find(0, "cloth");
  ASSERT_NE(cloth, nullptr);
  EXPECT_EQ(cloth->type, AttachmentType::Mesh);
  // Cloth gives 6 vertex numbers for 6 uv numbers and reads as plain positions; skinmesh gives 14
  // for 4 and reads as weighted.
  EXPECT_FALSE(cloth->weighted);
  EXPECT_EQ(cloth->VertexCount(), 3);
  EXPECT_EQ(cloth->triangles, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(cloth->hullLength, 3);
  EXPECT_EQ(cloth->uvs, (std::vector<float>{0, 0, 1, 0, 1, 1}));
  // Vertices are positions and double with the scale. The uvs above are fractions of the picture
  // and must not.
  EXPECT_EQ(cloth->vertices, (std::vector<float>{0, 0, 10, 0, 10, 10}));

  // Two vertices: one on bone 1 alone, one shared by bones 0 and 1.
  const Attachment* weighted = skin->Find(1, "skinmesh");
  // In the text each vertex is an influence count followed by bone, x, y and weight for each
  // influence. Reading splits this in two: bones gets the counts and bone indices, vertices gets
  // x, y and weight. The second vertex, 2, 0, 2, 3, 0.25, 1, 1, 2, 0.75, becomes 2, 0, 1 in bones
  // and 4, 6, 0.25, 2, 4, 0.75 in vertices, with positions doubled and weights kept.
  ASSERT_NE(weighted, nullptr);
  EXPECT_TRUE(weighted->weighted);
  EXPECT_EQ(weighted->VertexCount(), 2);
  EXPECT_EQ(weighted->bones, (std::vector<int>{1, 1, 2, 0, 1}));
  EXPECT_EQ(weighted->vertices, (std::vector<float>{2, 4, 1, 4, 6, 0.25f, 2, 4, 0.75f}));
}

TEST_P(SkeletonDataTest, ReadsTimelinesWithTheirCurvesAndLengths) {
  std::string error;
  const auto data = SkeletonData::Read(Text(), 2, &error);
  ASSERT_TRUE(data) << error;
  ASSERT_EQ(data->animations.size(), 2u);
  EXPECT_FLOAT_EQ(data->FindAnimation("empty")->duration, 0);
  EXPECT_TRUE(data->FindAnimation("empty")->timelines.empty());
  EXPECT_EQ(data->FindAnimation("walk"), nullptr);
  const Animation& idle = *data->FindAnimation("idle");
  // The last keys of the timelines lie at 0.5, 1.5, 0, 0.2 and 2.
  EXPECT_FLOAT_EQ(idle.duration, 2); // the attachment key's, the largest
  // The checks below go by position: the hip's rotate, translate and scale, then the face's colour
  // and attachment, as they stand in the text.
  ASSERT_EQ(idle.timelines.size(), 5u);

  const Timeline& rotate = idle.timelines[0];
  EXPECT_EQ(rotate.type, TimelineType::Rotate);
  EXPECT_EQ(rotate.target, 1);
  ASSERT_EQ(rotate.keys.size(), 2u);
  EXPECT_FLOAT_EQ(rotate.keys[0].values[0], 10); // "angle"
  EXPECT_EQ(rotate.keys[0].curve.type, CurveType::Stepped);
  EXPECT_FLOAT_EQ(rotate.keys[1].time, 0.5f);
  EXPECT_FLOAT_EQ(rotate.keys[1].values[0], 20); // "value"
  // No key follows this one for the curve to lead to, yet the curve is kept as written.
  EXPECT_EQ(rotate.keys[1].curve.type, CurveType::Bezier);
  EXPECT_EQ(rotate.keys[1].curve.points, (std::vector<float>{0.25f, 0, 0.75f, 1}));

  const Timeline& translate = idle.timelines[1];
  EXPECT_EQ(translate.type, TimelineType::Translate);
  EXPECT_FLOAT_EQ(translate.keys[0].values[0], 4); // scaled
  EXPECT_FLOAT_EQ(translate.keys[0].values[1], 0);
  // The key's x doubles with the scale but these points do not, since in this form they are
  // fractions of the span between two keys and not positions.
  EXPECT_EQ(translate.keys[0].curve.points, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f})); // the older form
  EXPECT_EQ(translate.keys[1].curve.type, CurveType::Linear);

  const Timeline& scale = idle.timelines[2];
  EXPECT_EQ(scale.type, TimelineType::Scale);
  EXPECT_FLOAT_EQ(scale.keys[0].values[0], 1); // a missing scale is 1, not scaled
  EXPECT_FLOAT_EQ(scale.keys[0].values[1], 3);

  const Timeline& color = idle.timelines[3];
  EXPECT_EQ(color.type, TimelineType::Color);
  EXPECT_EQ(color.target, 1);
  EXPECT_FLOAT_EQ(color.keys[0].values[1], 1);
  EXPECT_FLOAT_EQ(color.keys[0].values[0], 0);

  const Timeline& attachment = idle.timelines[4];
  EXPECT_EQ(attachment.type, TimelineType::Attachment);
  EXPECT_EQ(attachment.keys[0].attachment, "smile");
  // A null name is kept apart from a named attachment, because such a key takes the slot's
  // attachment away.
  EXPECT_EQ(attachment.keys[1].attachment, std::nullopt);
}

// Bool runs every test above with false and with true; the generator puts the form into the test's
// name, so a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(SkinForms, SkeletonDataTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "ArrayOfSkins" : "ObjectOfSkins"; });

// The helpers wrap a fragment in just enough skeleton for the reader to reach it, so that the
// row's own fault is what gets reported.
TEST(SkeletonData, BadSkeletonsAreErrors) {
  const auto slot = [](std::string_view skins) {
    return R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}], "skins": )" + std::string(skins) +
           "}";
  };
  // Places the mesh on the one slot of a skeleton with one bone, so bone index 0 is the only valid
  // one and [1, 5, 0, 0, 1] names a bone out of range. An influence count has to be whole and
  // covered by the numbers after it: 0.5 fails, and so does 2 with a single influence following.
  const auto mesh = [&](std::string_view fields) {
    return slot(R"({"default": {"s": {"m": {"type": "mesh", )" + std::string(fields) + "}}}}");
  };
  const auto keys = [](std::string_view timeline) {
    return R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {)" + std::string(timeline) +
           "}}}}}";
  };
  const struct {
    std::string text;
    std::string_view error;
  } cases[] = {
      {"not json", "not a skeleton"},
      {"[1, 2]", "not a skeleton"},
      {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "unknown parent \"b\""},
      {R"({"bones": [{"name": "a", "parent": "a"}]})", "unknown parent \"a\""},
      {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "bone \"a\" twice"},
      {R"({"bones": [{"x": 1}]})", "bone \"\" without a name"},
      {R"({"bones": [{"name": "a", "x": 1e39}]})", "not a finite number"},
      {R"({"slots": [{"name": "s", "bone": "none"}]})", "unknown bone \"none\""},
      {R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r", "color": "ff00zz00"}]})", "not a colour"},
      {slot(R"({"default": {"t": {}}})"), "unknown slot \"t\""},
      {slot(R"([{"name": "default", "attachments": {"t": {}}}])"), "unknown slot \"t\""},
      {slot(R"([{"attachments": {}}])"), "a skin without a name"},
      {slot(R"([{"name": "a"}, {"name": "a"}])"), "skin \"a\" twice"},
      {slot("3"), "skins: expected an object or an array"},
      {slot(R"({"default": {"s": {"r": {"width": 1e300}}}})"), "not a finite number"},
      {mesh(R"("uvs": [0, 0, 1], "vertices": [0, 0, 1])"), "an odd count of uvs"},
      {mesh(R"("uvs": [0, 0], "vertices": [0, 0], "triangles": [0, 0])"), "triangles not in threes"},
      {mesh(R"("uvs": [0, 0], "vertices": [0, 0], "triangles": [0, 0, 1])"), "vertex out of range"},
      {mesh(R"("uvs": [0, 0], "vertices": [0, 0], "hull": 2)"), "hull out of range"},
      {mesh(R"("uvs": [0, 0], "vertices": [1, 5, 0, 0, 1])"), "bone out of range"},
      {mesh(R"("uvs": [0, 0], "vertices": [2, 0, 0, 0, 1])"), "a bad influence count"},
      {mesh(R"("uvs": [0, 0], "vertices": [0.5, 0, 0, 0, 1])"), "a bad influence count"},
      {mesh(R"("uvs": [0, 0, 1, 1], "vertices": [1, 0, 0, 0, 1])"), "fewer weighted vertices"},
      {mesh(R"("uvs": [0, 0], "vertices": [1, 0, 0, 0, 1, 7])"), "more weighted vertices"},
      {keys(R"("rotate": [{"time": 1}, {"time": 0.5}])"), "keys out of time order"},
      {keys(R"("rotate": [{"time": -1}])"), "a key before time 0"},
      {keys(R"("rotate": [{"curve": "wobbly"}])"), "a bad curve"},
      {keys(R"("rotate": [{"curve": [1, 2, 3]}])"), "a bad curve"},
      {keys(R"("translate": [{"x": 3e38}])"), "not a finite number"}, // finite, but not once scaled by 2
      {R"({"animations": {"a": {"bones": {"ghost": {}}}}})", "unknown bone \"ghost\""},
      {R"({"animations": {"a": {"slots": {"ghost": {}}}}})", "unknown slot \"ghost\""},
  };
  // The scale of 2 matters to the row with 3e38: that still fits a float, but its double does not.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(SkeletonData::Read(c.text, 2, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
  // The scale is checked as well as the text. Zero would collapse every position onto one point,
  // and NaN would spread through all of them.
  std::string error;
  EXPECT_FALSE(SkeletonData::Read("{}", 0, &error));
  EXPECT_NE(error.find("scale"), std::string::npos) << error;
  EXPECT_FALSE(SkeletonData::Read("{}", NAN, &error));
}

TEST(SkeletonData, SizeBoundsAreErrors) {
  // The bones are numbered b0, b1 and so on because a repeated name is an error of its own and
  // would hide the one about the count.
  const auto bones = [](std::size_t count) {
    std::string text = R"({"bones": [)";
    for (std::size_t i = 0; i < count; ++i)
      text += (i ? ",{\"name\":\"b" : "{\"name\":\"b") + std::to_string(i) + "\"}";
    return text + "]}";
  };
  std::string error;
  const auto full = SkeletonData::Read(bones(SkeletonData::kMaxItems), 1, &error);
  ASSERT_TRUE(full) << error;
  EXPECT_EQ(full->bones.size(), SkeletonData::kMaxItems);
  EXPECT_FALSE(SkeletonData::Read(bones(SkeletonData::kMaxItems + 1), 1, &error));
  EXPECT_NE(error.find("over 65536 bones"), std::string::npos) << error;

  std::string keys = R"({"bones": [{"name": "r"}], "animations": {"a": {"bones": {"r": {"rotate": [)";
  // Running up to and including kMaxItems writes one key too many. Keys of a timeline fall under
  // the same bound as bones.
  for (std::size_t i = 0; i <= SkeletonData::kMaxItems; ++i) keys += i ? ",{}" : "{}";
  EXPECT_FALSE(SkeletonData::Read(keys + "]}}}}}", 1, &error));
  EXPECT_NE(error.find("over 65536 keys"), std::string::npos) << error;

  // Spaces after the closing brace are valid JSON, so nothing but the length can be at fault.
  std::string huge = "{}";
  huge.resize(SkeletonData::kMaxText + 1, ' ');
  EXPECT_FALSE(SkeletonData::Read(huge, 1, &error));
  EXPECT_NE(error.find("16 MiB"), std::string::npos) << error;
}

// A chain worked out by hand: the root turned a quarter left, the hip turned back and stretched twice along its x.
//   root: [0 -1; 1 0] at (10, 0)
//   hip:  at root * (5, 0) = (10, 5); [0 -1; 1 0] * [0 1; -2 0] = [2 0; 0 1]
//   tip:  at hip * (3, 1) = (16, 6); [2 0; 0 1] * [cos45 -sin45; sin45 cos45] * scaleY 2
TEST(Skeleton, SetupPoseWorldTransformsGoThroughTheParents) {
  std::string error;
  // The positions written here are half of those in the chain above, because reading at scale 2
  // doubles them: 5 to 10, 2.5 to 5, and (1.5, 0.5) to (3, 1).
  const auto data = SkeletonData::Read(R"({"bones": [
      {"name": "root", "x": 5, "rotation": 90},
      {"name": "hip", "parent": "root", "x": 2.5, "rotation": -90, "scaleX": 2},
      {"name": "tip", "parent": "hip", "x": 1.5, "y": 0.5, "rotation": 45, "scaleY": 2}]})",
                                       2, &error);
  ASSERT_TRUE(data) << error;
  // The constructor already leaves the bones in the setup pose with their world transforms
  // computed; no update is called before the checks.
  Skeleton skeleton(*data);
  // The sine and cosine of 45 degrees.
  const float h = std::sqrt(0.5f);
  // The matrix is [a b; c d], and a bone's world rotation is the direction of its x axis (a, c).
  // For the tip that is atan2(h, 2h), about 26.6 degrees and not 45, because the hip's stretch
  // along x flattens the angle.
  const struct {
    float a, b, c, d, x, y, rotation;
  } expected[] = {
      {0, -1, 1, 0, 10, 0, 90},
      {2, 0, 0, 1, 10, 5, 0},
      {2 * h, -2 * 2 * h, h, 2 * h, 16, 6, std::atan2(h, 2 * h) * 180 / 3.14159265f},
  };
  ASSERT_EQ(skeleton.Bones().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Bone& bone = skeleton.Bones()[i];
    const auto& e = expected[i];
    SCOPED_TRACE(data->bones[i].name);
    EXPECT_NEAR(bone.a, e.a, 1e-5f);
    EXPECT_NEAR(bone.b, e.b, 1e-5f);
    EXPECT_NEAR(bone.c, e.c, 1e-5f);
    EXPECT_NEAR(bone.d, e.d, 1e-5f);
    EXPECT_NEAR(bone.worldX, e.x, 1e-4f);
    EXPECT_NEAR(bone.worldY, e.y, 1e-4f);
    EXPECT_NEAR(bone.WorldRotation(), e.rotation, 1e-3f);
  }
  // The tip's own x axis, one unit along it, in the world.
  const Vec2 end = skeleton.Bones()[2].LocalToWorld({1, 0});
  // The point (1, 0) adds the first column (a, c) = (2h, h) to the tip's origin (16, 6), which
  // gives about (17.41, 6.71).
  EXPECT_NEAR(end.x, 16 + 2 * h, 1e-4f);
  EXPECT_NEAR(end.y, 6 + h, 1e-4f);

  // A pose moved away comes back to the file's.
  skeleton.Bones()[0].rotation = 0;
  skeleton.Bones()[1].x = 100;
  // Changing a bone's fields moves nothing in the world until this runs. The root, now unturned,
  // is the identity at (10, 0), so the hip at x 100 lands at 110.
  skeleton.UpdateWorldTransforms();
  EXPECT_NEAR(skeleton.Bones()[1].worldX, 110, 1e-4f);
  skeleton.SetBonesToSetupPose();
  // Restoring the setup pose resets the local values; the world transforms need their own update
  // here too.
  skeleton.UpdateWorldTransforms();
  EXPECT_NEAR(skeleton.Bones()[1].worldX, 10, 1e-4f);
  EXPECT_NEAR(skeleton.Bones()[1].worldY, 5, 1e-4f);
}

// Damages a text the ways files get damaged: bytes changed, cut, repeated or dropped.
std::string Mutate(std::string_view original, Random& random) {
  std::string text(original);
  const int edits = random.Range(1, 6);
  // Mostly characters with a meaning in JSON or in an atlas, so a changed byte tends to hit the
  // structure or a number and not just a name.
  static constexpr std::string_view kBytes = "{}[]\":,0123456789.-e \n\t\\ax";
  // A cut at position 0 empties the text, and then there is no position left to pick, so the loop
  // ends early.
  for (int i = 0; i < edits && !text.empty(); ++i) {
    // This index and the one into kBytes rely on Range staying below its second argument.
    const auto at = static_cast<std::size_t>(random.Range(0, static_cast<int>(text.size())));
    switch (random.Range(0, 4)) {
    case 0:
      text[at] = kBytes[static_cast<std::size_t>(random.Range(0, static_cast<int>(kBytes.size())))];
      break;
    case 1:
      text.resize(at);
      break;
    case 2:
      // The substr is a copy made before the insert, so the text can safely be inserted into
      // itself. Near the end of the text both substr and erase take what is left.
      text.insert(at, text.substr(at, static_cast<std::size_t>(random.Range(1, 40))));
      break;
    default:
      text.erase(at, static_cast<std::size_t>(random.Range(1, 20)));
      break;
    }
  }
  return text;
}

// Builds a character of every skin, plays every animation at times around and beyond its length and
// triangulates each pose: whatever a text that reads gives, posing and drawing it stays in bounds.
int PoseAndTriangulate(Scene& scene, const SkeletonData& data) {
  // The asset gets its own copy of the data, and every component below shares this one asset.
  auto asset = std::make_shared<SkeletonDataAsset>();
  asset->data = data;
  // A region for every attachment the text still names, every other one packed turned.
  std::string atlas = "parts.png\nsize: 64, 64\n";
  // A path with a colon or a line break would not stay a single name line in the atlas, so it gets
  // no region. Whether a region is turned depends on the length of the atlas text so far being
  // odd.
  for (const Skin& skin : data.skins)
    for (const SkinEntry& entry : skin.entries)
      if (entry.attachment.path.find_first_of(":\n") == std::string::npos && !entry.attachment.path.empty())
        atlas += entry.attachment.path + "\n  bounds: 2, 4, 20, 30\n" + (atlas.size() % 2 ? "  rotate: 90\n" : "");
  // Should the built text fail to parse, an empty atlas takes its place: the poses still run, with
  // no regions to draw from.
  asset->atlas = Atlas::Parse(atlas, nullptr).value_or(Atlas{});
  asset->pageTextures.push_back(std::make_shared<gfx::Texture>(64, 64, 0xffffffffu));
  int slots = 0;
  Object& object = scene.CreateObject("Character");
  // Each skin adds another component to the same object, so one Destroy at the end removes them
  // all.
  for (const Skin& skin : asset->data.skins) {
    auto& character = object.AddComponent<SkeletonAnimation>();
    std::string error;
    EXPECT_TRUE(character.Initialize(asset, skin.name, &error)) << error;
    for (const Animation& animation : asset->data.animations) {
      // The length of the name decides about looping, which brings both the wrapping and the
      // holding path into play without a second loop.
      EXPECT_TRUE(character.SetAnimation(animation.name, animation.name.size() % 2 == 0));
      // The times lie before the start, at it, between keys and past the end. At 1e30 a float can
      // no longer tell neighbouring seconds apart, which puts the wrapping under strain.
      for (const float time : {-1.0f, 0.0f, 0.3f, 1.0f, 2.5f, 1e30f}) {
        character.time = time;
        character.Apply();
        for (const SlotTriangles& slot : character.WorldTriangles()) {
          // The count tells the caller whether anything was drawn at all; without it, checks
          // inside a loop that never runs would pass unnoticed.
          ++slots;
          EXPECT_EQ(slot.positions.size(), slot.uvs.size());
          EXPECT_EQ(slot.indices.size() % 3, 0u);
          for (const std::uint16_t index : slot.indices) EXPECT_LT(index, slot.positions.size());
        }
      }
    }
  }
  // The caller comes here for every text that reads, so characters must not pile up in its scene.
  scene.Destroy(object);
  return slots;
}

// Every damaged text gives a result or an error that says why; none crashes, and one that reads poses and
// triangulates.
TEST(Skeleton, DamagedTextsGiveAResultOrAnError) {
  App app;
  Scene scene;
  // The fixed seed makes a failure repeatable. Both loops draw from this one sequence, so changing
  // the first also changes the atlas texts of the second.
  Random random(17);
  const std::string texts[] = {std::string(kSkeleton), ArraySkins()};
  int results = 0, drawn = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string text = Mutate(texts[i % 2], random);
    std::string error;
    const auto data = SkeletonData::Read(text, 1, &error);
    if (data) {
      ++results;
      // A parent comes before its children, which lets world transforms be computed in one pass
      // from front to back. The address difference is the bone's own index, and a root's -1 passes
      // as well.
      for (const BoneData& bone : data->bones) EXPECT_LT(bone.parent, static_cast<int>(&bone - data->bones.data()));
      drawn += PoseAndTriangulate(scene, *data);
    } else {
      EXPECT_FALSE(error.empty()) << text;
    }
  }
  // Some texts must survive and some must fail. If all went one way, the damage would be too heavy
  // or too light, and one of the two branches would go untested.
  EXPECT_GT(results, 0);
  EXPECT_LT(results, 400);
  EXPECT_GT(drawn, 0);

  int atlases = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string text = Mutate(kAtlas, random);
    std::string error;
    const auto atlas = Atlas::Parse(text, &error);
    if (atlas) {
      ++atlases;
      // Drawing looks up a page by this index, so it has to stay inside the list of pages.
      for (const AtlasRegion& region : atlas->regions) EXPECT_LT(region.page, static_cast<int>(atlas->pages.size()));
    } else {
      EXPECT_FALSE(error.empty()) << text;
    }
  }
  EXPECT_GT(atlases, 0);
  EXPECT_LT(atlases, 400);
}

} // namespace
} // namespace engine::skeleton
