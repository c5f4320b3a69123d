/*
 * Shares text, with or without a picture of part of the screen, and reads back what reached the
 * share sheet. The fixture installs a headless sheet that keeps its requests and a frame whose
 * pixels encode their own position, so a test can tell exactly which part of the screen was
 * captured. OnShare only starts a share: the request appears after a tick of the scene and the
 * sheet's report one tick later, so tests step the scene with Frames between checks. The text
 * comes from the share list cached in the GameManager's data.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ShareSheet.h"
#include "engine/fs/Files.h"
#include "engine/gfx/FrameSource.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "services/ShareElement.h"
#include "support/TempDir.h"

using namespace fk;

namespace {

// A screen-sized frame whose every pixel tells where it is: red and green the low bits of x and y, blue the high ones.
class PositionFrame : public engine::gfx::FrameSource {
public:
  // For (270, 757) the low bytes are 14 and 245 and the high parts 1 and 2, so blue is 1 << 4 | 2
  // = 18 and the result 0x0EF512FF. Positions stay distinct up to 4096 pixels a side, as each high
  // part has four bits.
  static std::uint32_t Rgba(int x, int y) {
    return static_cast<std::uint32_t>(x & 0xff) << 24 | static_cast<std::uint32_t>(y & 0xff) << 16 |
           static_cast<std::uint32_t>((x >> 8) << 4 | (y >> 8)) << 8 | 0xffu;
  }
  engine::gfx::FrameBuffer CurrentFrame() override {
    const int width = engine::App::Get().GetDevice().ScreenWidth();
    const int height = engine::App::Get().GetDevice().ScreenHeight();
    // The sizes are widened before they are multiplied, so the product is not computed in int.
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint32_t rgba = Rgba(x, y);
        // Moves the colour from RGBA to ARGB order with full alpha: 0x0EF512FF becomes 0xFF0EF512.
        // The shift binds tighter than the OR.
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
            0xff000000u | rgba >> 8;
      }
    // The returned buffer points into pixels_, so it holds until the next call or the end of this
    // object. The third value is the row length in bytes, four for each pixel.
    return {width, height, static_cast<std::size_t>(width) * 4, reinterpret_cast<const std::uint8_t*>(pixels_.data())};
  }

private:
  std::vector<std::uint32_t> pixels_;
};

class ShareElementTest : public ::testing::Test {
protected:
  void CacheShareItems(std::vector<AppData::Item> items) {
    // emplace replaces any earlier payload, so the items given are the whole list.
    root.gameData->appData.emplace();
    root.gameData->appData->config.share.actions.items = std::move(items);
  }
  // A capture area of the given size and place, under a root canvas of the given scale.
  engine::ui::RectTransform& Area(float scale, engine::Vec2 size, engine::Vec2 position = {0, 0}) {
    engine::Object& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    // The scale sits on the canvas and not on the area, so the capture has to take the parent's
    // scale into account.
    engine::ui::RectTransform::Of(canvas).localScale = {scale, scale, 1};
    engine::Object& area = scene.CreateObject("CaptureArea", &canvas);
    auto& rect = engine::ui::RectTransform::Of(area);
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
  }
  void Frames(int n) {
    // Each tick is one frame of a 60 Hz display.
    for (int i = 0; i < n; ++i) scene.Tick(1.0 / 60);
  }

  test::TempDir dir;
  engine::App app{{.dataDir = dir.Path(), .packageDir = {}}};
  engine::Scene scene;
  engine::HeadlessShareSheet sheet;
  // Declared after the sheet it installs and so removed before that sheet is destroyed. The frame
  // below follows the same order.
  engine::ShareSheet::Scoped installedSheet{sheet};
  PositionFrame frame;
  engine::gfx::FrameSource::Scoped installedFrame{frame};
  GameManager& root = scene.CreateObject("GameManager").AddComponent<GameManager>();
  ShareElement& element = scene.CreateObject("ShareElement").AddComponent<ShareElement>();
};

// A non-empty message of the asked type wins, and the last one counts. Failing that, the last
// default is used even if empty, so {"default", "A"}, {"default", ""} gives "".
TEST_F(ShareElementTest, TheTextIsTheLastMessageOfTheTypeElseTheLastDefault) {
  struct Case {
    const char* label;
    bool cached;
    std::vector<AppData::Item> items;
    std::string type;
    std::string text;
  } cases[] = {
      {"the type's message", true, {{"default", "A"}, {"profile_id", "B"}}, "profile_id", "B"},
      {"an empty message falls back", true, {{"profile_id", ""}, {"default", "A"}}, "profile_id", "A"},
      {"the last of the type", true, {{"profile_id", "B"}, {"profile_id", "C"}}, "profile_id", "C"},
      {"the last default", true, {{"default", "A"}, {"default", "D"}}, "game_id", "D"},
      {"the default type itself", true, {{"default", "A"}}, "default", "A"},
      {"an empty default counts", true, {{"default", "A"}, {"default", ""}}, "game_id", ""},
      {"no match, no default", true, {{"profile_id", "B"}}, "chapter_id", ""},
      {"types are case-sensitive", true, {{"Profile_id", "B"}, {"default", "A"}}, "profile_id", "A"},
      {"a nameless item matches nothing", true, {{"", "X"}}, "", ""},
      {"no share list", true, {}, "default", ""},
      {"no cached payload", false, {}, "default", ""},
  };
  for (const Case& c : cases) {
    // Leaves exactly one request to look at for each row.
    sheet.Clear();
    if (c.cached)
      CacheShareItems(c.items);
    else
      root.gameData->appData.reset();
    element.OnShare(c.type, nullptr, nullptr);
    Frames(1);
    // Fatal on a mismatch, because the next lines read the first request.
    ASSERT_EQ(sheet.Requests().size(), 1u) << c.label;
    EXPECT_EQ(sheet.Requests()[0].text, c.text) << c.label;
    EXPECT_EQ(sheet.Requests()[0].subject, "Fenkaria") << c.label;
    EXPECT_TRUE(sheet.Requests()[0].file.empty()) << c.label; // no area: text only
  }
  EXPECT_FALSE(engine::fs::Exists(dir.Path() / "Image.png"));
}

TEST_F(ShareElementTest, TheCaptureRectangleIsTheScaledAreaAroundItsCentre) {
  struct Case {
    const char* label;
    float scale;
    engine::Vec2 size, position;
    engine::Rect pixels;
  } cases[] = {
      {"canvas scale 1.35", 1.35f, {400, 300}, {0, 0}, {270, 758, 540, 405}},
      {"halves to the even neighbour", 0.5f, {401, 303}, {0, 0}, {440, 884, 200, 152}},
      {"off the centre", 1, {100, 50}, {-300, 500}, {190, 1435, 100, 50}},
  };
  // On a 1080 by 1920 screen the centre is (540, 960). At scale 1.35 an area of 400 by 300 covers
  // 540 by 405, so its left edge is 540 - 270 = 270 and its bottom 960 - 202.5 = 757.5, rounded to
  // the even 758. At scale 0.5 the size 200.5 by 151.5 becomes 200 by 152. Offsets move the
  // centre, with y counted upwards.
  for (const Case& c : cases)
    EXPECT_EQ(ShareElement::CaptureRectOf(Area(c.scale, c.size, c.position)), c.pixels) << c.label;
}

TEST_F(ShareElementTest, TheAreaIsAttachedAsAnOpaquePngOnceTheFrameIsDrawn) {
  CacheShareItems({{"game_id", "Play with me"}});
  // OnShare returns before anything is captured. The picture is taken from the frame drawn in the
  // next tick.
  element.OnShare("game_id", &Area(1.35f, {400, 300}), nullptr);
  EXPECT_TRUE(sheet.Requests().empty()); // not before the frame is drawn
  Frames(1);
  ASSERT_EQ(sheet.Requests().size(), 1u);
  const engine::ShareRequest& request = sheet.Requests()[0];
  EXPECT_EQ(request.text, "Play with me");
  EXPECT_EQ(request.file, dir.Path() / "Image.png");
  const std::optional<std::string> file = engine::fs::ReadFile(request.file);
  ASSERT_TRUE(file);
  const std::optional<engine::gfx::Texture> picture = engine::gfx::DecodeImage(*file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 540);
  EXPECT_EQ(picture->height, 405);
  // Left 270 and bottom 758 from the bottom of a 1920-pixel screen: the top row is row 757 from the top.
  EXPECT_EQ(picture->At(0, 0), PositionFrame::Rgba(270, 757));
  // The opposite corner: 270 + 539 = 809 and 757 + 404 = 1161. With the first corner it rules out
  // a shifted, flipped or rescaled copy.
  EXPECT_EQ(picture->At(539, 404), PositionFrame::Rgba(809, 1161));
}

TEST_F(ShareElementTest, TheLatestActionRunsOnceForEachReportOfTheSheet) {
  int first = 0;
  int second = 0;
  engine::LogCapture log;
  element.OnShare("default", nullptr, [&] { ++first; });
  // The first tick opens the sheet and the second brings its report, which runs the action.
  Frames(1);
  EXPECT_EQ(first, 0); // the sheet is open
  Frames(1);
  EXPECT_EQ(first, 1);
  EXPECT_TRUE(log.Contains("Share Target :  Result  : Undetermined"));
  // Further frames must not report the same share again.
  Frames(3);
  EXPECT_EQ(first, 1);

  // Two shares at once: both reports run the later caller's action.
  element.OnShare("default", nullptr, [&] { ++first; });
  // Replaces the action of the share just before it while both are waiting, so two reports give
  // second == 2 and leave first at 1.
  element.OnShare("default", nullptr, [&] { ++second; });
  Frames(3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST_F(ShareElementTest, AnAreaGoneOrOffTheScreenSharesTheTextOnly) {
  engine::LogCapture log;
  engine::ui::RectTransform& gone = Area(1, {100, 100});
  element.OnShare("default", &gone, nullptr);
  // Destroyed between the request and the frame, so the element has to notice at capture time that
  // its area no longer exists.
  scene.Destroy(gone.GetObject());
  // An offset of 5000 puts the area far to the right of a 1080-pixel screen.
  element.OnShare("default", &Area(1, {100, 100}, {5000, 0}), nullptr);
  Frames(1);
  ASSERT_EQ(sheet.Requests().size(), 2u);
  EXPECT_TRUE(sheet.Requests()[0].file.empty());
  EXPECT_TRUE(sheet.Requests()[1].file.empty());
  EXPECT_TRUE(log.Contains("ShareElement: the capture area is gone"));
  EXPECT_TRUE(log.Contains("ShareElement: the capture area is not on the screen"));
}

TEST_F(ShareElementTest, TheFirstElementKeepsTheInstance) {
  engine::Object& second = scene.CreateObject("ShareElement (2)");
  // The newcomer destroys its whole object, not just its component.
  second.AddComponent<ShareElement>();
  EXPECT_EQ(ShareElement::Instance(), &element);
  EXPECT_FALSE(second.IsAlive());
}

} // namespace
