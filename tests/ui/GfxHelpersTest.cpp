/*
 * Checks how pictures are released, fitted to the camera, held by an enabled object, blurred and
 * captured as screenshots. Doubles for the package picture store and the frame source are
 * installed through Scoped objects for the length of a test, and a subclass of TakeScreenshot
 * keeps what is uploaded. The tests then compare the recorded calls, the texture reference counts
 * or the pixels. Screenshots are requested first and taken when the scene ticks, so a tick must
 * follow each Capture before its result is read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Base64.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/gfx/FrameSource.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/SpriteResources.h"
#include "engine/ui/Image.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/Transform.h"
#include "ui/BlurTextureGen.h"
#include "ui/GfxHelper.h"
#include "ui/ImageSpriteDynamicLoader.h"
#include "ui/TakeScreenshot.h"

using namespace fk;

namespace {

// The package picture store, as a log of what it was asked.
class RecordedResources : public engine::gfx::SpriteResources {
public:
  // One list for both methods, so comparing it with an expected list checks order and number of
  // calls too. Nothing is really unloaded.
  std::vector<std::string> calls;
  void Unload(std::string_view path) override { calls.push_back("Unload " + std::string(path)); }
  void UnloadUnused() override { calls.push_back("UnloadUnused"); }
};

TEST(GfxHelper, ReleasingAnImagesPictureByKind) {
  using Calls = std::vector<std::string>;
  // The rule behind the table: if the image holds a loaded sprite, only that pointer is dropped,
  // and the name and the store stay untouched. Otherwise a non-empty name is unloaded and cleared,
  // and the store is asked to drop unused pictures in either case.
  struct Case {
    const char* name;
    std::string sprite;
    bool downloaded;
    Calls calls;
  } cases[] = {
      {"package picture", "GamePlay/blood", false, {"Unload GamePlay/blood", "UnloadUnused"}},
      {"no picture", "", false, {"UnloadUnused"}},
      {"downloaded picture: the image only", "", true, {}},
      {"downloaded over a named one: still the image only", "GamePlay/blood", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedResources resources;
    // Declared after the recorder it refers to, so it is taken down first; each case gets a new
    // pair and an empty log.
    engine::gfx::SpriteResources::Scoped installed(resources);
    engine::ui::Image image;
    image.sprite = c.sprite;
    if (c.downloaded) image.loadedSprite = engine::gfx::Sprite::Create(std::make_shared<engine::gfx::Texture>(2, 2));
    GfxHelper::DestroyResImageSprite(image);
    EXPECT_EQ(resources.calls, c.calls);
    EXPECT_FALSE(image.loadedSprite);
    EXPECT_EQ(image.sprite, c.downloaded ? c.sprite : "");
  }
}

TEST(GfxHelper, ReleasingASpriteByNameOrPointer) {
  RecordedResources resources;
  engine::gfx::SpriteResources::Scoped installed(resources);
  // An empty name skips the Unload but still sweeps unused pictures, hence three calls in all for
  // the two releases.
  GfxHelper::DestroyResSprite("");
  GfxHelper::DestroyResSprite("Menu/back");
  EXPECT_EQ(resources.calls, (std::vector<std::string>{"UnloadUnused", "Unload Menu/back", "UnloadUnused"}));

  auto texture = std::make_shared<engine::gfx::Texture>(2, 2);
  std::shared_ptr<engine::gfx::Sprite> sprite = engine::gfx::Sprite::Create(texture);
  std::shared_ptr<engine::gfx::Sprite> none;
  // Takes the caller's pointer and empties it. The sprite was the texture's only other holder, so
  // the count falls to 1, the test's own; a null pointer is accepted.
  GfxHelper::DestroySprite(sprite);
  GfxHelper::DestroySprite(none);
  EXPECT_FALSE(sprite);
  EXPECT_EQ(texture.use_count(), 1); // nothing holds the picture any more
}

TEST(GfxHelper, AStageRendererLetsGoOfItsPicture) {
  RecordedResources resources;
  engine::gfx::SpriteResources::Scoped installed(resources);
  engine::App app;
  engine::Scene scene;
  auto& renderer = scene.CreateObject("Blood").AddComponent<engine::world::SpriteRenderer>();
  auto texture = std::make_shared<engine::gfx::Texture>(2, 2);
  renderer.sprite = engine::gfx::Sprite::Create(texture);
  GfxHelper::DestroyResSpriteRender(renderer);
  EXPECT_FALSE(renderer.sprite);
  EXPECT_EQ(texture.use_count(), 1);
  // The renderer's sprite has no package name to unload, yet the sweep runs, unlike for an Image
  // that holds a loaded sprite.
  EXPECT_EQ(resources.calls, std::vector<std::string>{"UnloadUnused"});
}

// The main camera of size 5 sees 10 units high and 5.625 wide on the 1080 x 1920 screen; the picture is 2 x 2.5 units.
TEST(GfxHelper, ASpriteIsFittedToTheMainCamerasView) {
  engine::App app;
  engine::Scene scene;
  scene.CreateObject("Camera").AddComponent<engine::world::Camera>().orthographicSize = 5;
  auto& renderer = scene.CreateObject("Background").AddComponent<engine::world::SpriteRenderer>();
  renderer.sprite = engine::gfx::Sprite::Create(std::make_shared<engine::gfx::Texture>(200, 250));
  // A reference into the transform, so each check below reads what the helper has just written.
  auto& scale = engine::world::Transform::Of(renderer.GetObject()).localScale;
  // Height alone needs 10 / 2.5 = 4 and width alone 5.625 / 2 = 2.8125. With the aspect kept,
  // ResizeSprite uses the height's factor for both axes, while ResizeSpriteScale uses the width's
  // times fScale: 2.8125 x 0.5 = 1.40625.
  const struct {
    const char* name;
    bool scaled;
    float fScale;
    bool keepAspect;
    engine::Vec3 expected;
  } cases[] = {
      {"height, aspect kept", false, 0, true, {4, 4, 1}},
      {"height and width", false, 0, false, {2.8125f, 4, 1}},
      {"width times 0.5, aspect kept", true, 0.5f, true, {1.40625f, 1.40625f, 1}},
      {"width and height, the factor unused", true, 0.5f, false, {2.8125f, 4, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A starting scale that no case expects shows that the result replaces the old scale instead
    // of multiplying it, and that z is set to 1.
    scale = {7, 7, 7};
    if (c.scaled)
      GfxHelper::ResizeSpriteScale(renderer, c.fScale, c.keepAspect);
    else
      GfxHelper::ResizeSprite(renderer, c.keepAspect);
    EXPECT_FLOAT_EQ(scale.x, c.expected.x);
    EXPECT_FLOAT_EQ(scale.y, c.expected.y);
    EXPECT_FLOAT_EQ(scale.z, c.expected.z);
  }
  // Without a picture, or without a camera, nothing changes.
  scale = {7, 7, 7};
  renderer.sprite.reset();
  GfxHelper::ResizeSprite(renderer, true);
  EXPECT_FLOAT_EQ(scale.x, 7);
  // The picture is put back so that the missing camera is the only reason left for the scale to
  // stay at 7.
  renderer.sprite = engine::gfx::Sprite::Create(std::make_shared<engine::gfx::Texture>(200, 250));
  scene.Destroy(*scene.Find("/Camera"));
  GfxHelper::ResizeSpriteScale(renderer, 1, false);
  EXPECT_FLOAT_EQ(scale.x, 7);
}

TEST(ImageSpriteDynamicLoader, ThePictureIsHeldOnlyWhileTheObjectIsEnabled) {
  RecordedResources resources;
  engine::gfx::SpriteResources::Scoped installed(resources);
  engine::Scene scene;
  engine::Object& object = scene.CreateObject("Cover");
  auto& image = object.AddComponent<engine::ui::Image>();
  image.sprite = "Menu/placeholder"; // what the scene left on the image is let go of at once
  // The object is active, so the component takes effect while being added; the checks that follow
  // need no tick.
  object.AddComponent<ImageSpriteDynamicLoader>("Home/cover");
  using Calls = std::vector<std::string>;
  EXPECT_EQ(resources.calls, (Calls{"Unload Menu/placeholder", "UnloadUnused"}));
  EXPECT_EQ(image.sprite, "Home/cover");

  resources.calls.clear();
  object.SetActive(false);
  EXPECT_EQ(image.sprite, "");
  EXPECT_EQ(resources.calls, (Calls{"Unload Home/cover", "UnloadUnused"}));
  object.SetActive(true);
  EXPECT_EQ(image.sprite, "Home/cover");

  // Without an image on the object there is nothing to hold or release.
  engine::Object& bare = scene.CreateObject("Bare");
  bare.AddComponent<ImageSpriteDynamicLoader>("Home/cover");
  bare.SetActive(false);
  // The log still holds just the two calls from disabling Cover, so neither enabling it again nor
  // the bare object added any.
  EXPECT_EQ(resources.calls, (Calls{"Unload Home/cover", "UnloadUnused"}));
}

TEST(BlurTextureGen, DefaultsGiveAHalfSizeBlurAndFailuresGiveNothing) {
  // A white line two pixels wide: one white column once halved.
  engine::gfx::Texture source(1024, 512, 0x000000ffu);
  // Pixels are 0xRRGGBBAA, so the background is opaque black. Columns 512 and 513 halve exactly
  // into column 256, the centre the checks below measure from.
  for (int y = 0; y < 512; ++y) source.Set(512, y, 0xffffffffu), source.Set(513, y, 0xffffffffu);
  BlurTextureGen generator;
  const std::optional<engine::gfx::Texture> blurred = generator.GenerateBlurredTexture(source);
  ASSERT_TRUE(blurred);
  EXPECT_EQ(blurred->width, 512);
  EXPECT_EQ(blurred->height, 256);
  // Spread by 1.5 (reach 5, bilinear) and then by 2.5 (8 more): past one cycle's reach, not past both.
  EXPECT_GT(blurred->At(256 + 8, 128) >> 24, 0u);
  EXPECT_GT(blurred->At(256 - 8, 128) >> 24, 0u);
  // The reach ends at 5 + 8 = 13 columns, so column 270, 14 away from the line, must still be
  // black.
  EXPECT_EQ(blurred->At(256 + 14, 128) >> 24, 0u);

  generator.blurType = BlurTextureGen::BlurType::SgxGauss;
  EXPECT_EQ(generator.GenerateBlurredTexture(source)->pixels, blurred->pixels) << "both kinds blur alike";

  EXPECT_FALSE(generator.GenerateBlurredTexture(engine::gfx::Texture{}));
  // The setting is static and shared with later tests. EXPECT does not leave the function on
  // failure, so the old value is restored even if the check fails.
  const int saved = BlurTextureGen::downsample;
  BlurTextureGen::downsample = -1;
  EXPECT_FALSE(generator.GenerateBlurredTexture(source));
  BlurTextureGen::downsample = saved;
}

// A frame of one colour that a test changes between reads, counting the reads.
class PaintedFrame : public engine::gfx::FrameSource {
public:
  // Laid out as 0xAARRGGBB, unlike the textures' 0xRRGGBBAA.
  std::uint32_t argb = 0xff000000u;
  std::vector<unsigned long long> readInFrames;
  engine::gfx::FrameBuffer CurrentFrame() override {
    readInFrames.push_back(engine::Scene::Current().FrameCount());
    // The returned buffer points into this member, so it must not be used once the frame is gone,
    // and the next read overwrites it. A row is 24 x 4 = 96 bytes.
    pixels_.assign(kWidth * kHeight, argb);
    return {kWidth, kHeight, kWidth * 4, reinterpret_cast<const std::uint8_t*>(pixels_.data())};
  }
  static constexpr int kWidth = 24, kHeight = 16;

private:
  std::vector<std::uint32_t> pixels_;
};

class RecordedScreenshot : public TakeScreenshot {
public:
  std::vector<std::string> uploads;
  void UploadAndShare(std::string_view base64) override {
    // The real method runs too, since a test looks for its log line. The text is then copied,
    // because the view need not outlive the call.
    TakeScreenshot::UploadAndShare(base64);
    uploads.emplace_back(base64);
  }
};

// Members are built in this order and destroyed in reverse: the frame must exist before it is
// installed and stay until it is uninstalled, and the component needs the scene.
struct ScreenshotFixture : ::testing::Test {
  engine::App app;
  engine::Scene scene;
  PaintedFrame frame;
  engine::gfx::FrameSource::Scoped installed{frame};
  RecordedScreenshot& shot = scene.CreateObject("GamePlayScreen").AddComponent<RecordedScreenshot>();
};

TEST_F(ScreenshotFixture, CaptureTakesTheFrameAsDrawnAtTheEndOfTheFrame) {
  engine::LogCapture log;
  // A frame without a request comes first; the single read recorded in frame 2 shows that it took
  // no capture.
  scene.Tick(1.0 / 60);
  shot.Capture();
  // Drawing that happens later in the frame is in the capture.
  const engine::HookId paint = scene.AddFrameHook(engine::FramePhase::Tweens, [&] { frame.argb = 0xffc81e64u; });
  scene.Tick(1.0 / 60);
  scene.RemoveFrameHook(paint);
  EXPECT_EQ(frame.readInFrames, (std::vector<unsigned long long>{2}));
  ASSERT_EQ(shot.uploads.size(), 1u);
  EXPECT_TRUE(log.Contains("TakeScreenshot: " + std::to_string(shot.uploads[0].size()) + " characters of Base64"));

  ASSERT_TRUE(shot.screenshot);
  EXPECT_EQ(shot.screenshot->width, PaintedFrame::kWidth);
  // The frame's 0xffc81e64 with its alpha moved to the low byte. This is the colour painted by the
  // hook after Capture was called, not the black from before.
  EXPECT_EQ(shot.screenshot->At(0, 0), 0xc81e64ffu);
  const std::optional<std::string> jpeg = engine::Base64Decode(shot.uploads[0]);
  ASSERT_TRUE(jpeg);
  const std::optional<engine::gfx::Texture> decoded = engine::gfx::DecodeImage(*jpeg);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, PaintedFrame::kWidth);
  EXPECT_EQ(decoded->height, PaintedFrame::kHeight);
  const std::uint32_t centre = decoded->At(12, 8);
  // JPEG is lossy, so each channel may be off by up to 4.
  EXPECT_NEAR(static_cast<int>(centre >> 24), 0xc8, 4);
  EXPECT_NEAR(static_cast<int>((centre >> 16) & 0xff), 0x1e, 4);
  EXPECT_NEAR(static_cast<int>((centre >> 8) & 0xff), 0x64, 4);

  scene.RunFrames(3);
  EXPECT_EQ(shot.uploads.size(), 1u) << "one capture per call";
}

TEST_F(ScreenshotFixture, ATranslucentFrameIsCapturedOpaqueAndADestroyedHostCapturesNothing) {
  frame.argb = 0x80400000u; // half-transparent, premultiplied
  shot.Capture();
  shot.Capture();
  scene.Tick(1.0 / 60);
  EXPECT_EQ(shot.uploads.size(), 2u);
  // Premultiplied red 0x40 is divided by its alpha 0x80: 64 x 255 / 128 = 127.5, rounded to 0x80.
  // The alpha is then made full.
  EXPECT_EQ(shot.screenshot->At(0, 0), 0x800000ffu);

  shot.Capture();
  scene.Destroy(shot.GetObject());
  scene.RunFrames(2);
  // The two earlier requests each read the frame once and the third never did. The component is
  // destroyed by now, so the check must use the frame's record and not shot.
  EXPECT_EQ(frame.readInFrames.size(), 2u);
}

TEST(TakeScreenshot, WithoutARendererTheDevicesBlackScreenIsCaptured) {
  engine::App app;
  engine::Scene scene;
  auto& shot = scene.CreateObject("GamePlayScreen").AddComponent<RecordedScreenshot>();
  shot.Capture();
  scene.Tick(1.0 / 60);
  ASSERT_TRUE(shot.screenshot);
  // No frame source is installed here, so the size comes from the app's own device.
  EXPECT_EQ(shot.screenshot->width, 1080);
  EXPECT_EQ(shot.screenshot->height, 1920);
  EXPECT_EQ(shot.screenshot->At(540, 960), 0x000000ffu);
  EXPECT_EQ(shot.uploads.size(), 1u);
}

} // namespace
