// An idle frame of a populated scene allocates nothing (support/AllocationCounter.h counts the heap allocations
// of the frames under test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/http/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/world/Camera.h"
#include "engine/world/DrawOrder.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/Transform.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

void* volatile g_sink = nullptr; // keeps the compiler from dropping a new and delete pair

class Ticker : public Component {
public:
  int updates = 0;

protected:
  void Update() override { ++updates; }
};

class Still : public Component {};

class Host : public Component {
public:
  bool released = false;
  int frames = 0;
};

Routine WaitUntil(const bool& flag) {
  co_await Until([&flag] { return flag; });
}
Routine Sleep(double seconds) { co_await Seconds(seconds); }
// Resumed twice every frame: in the routine step and at the end of the frame.
Routine EveryFrame(int& frames) {
  for (;;) {
    co_await NextFrame();
    co_await EndOfFrame();
    ++frames;
  }
}

// An app and a scene with a root canvas.
struct CanvasScene {
  CanvasScene() { canvas.AddComponent<ui::Canvas>(); }
  App app;
  Scene scene;
  Object& canvas = scene.CreateObject("Canvas");
};

// Heap allocations made by `frames` frames of the scene.
long long AllocationsOver(Scene& scene, int frames) {
  test::StartCountingAllocations();
  scene.RunFrames(frames);
  return test::StopCountingAllocations();
}

} // namespace

// The counter itself: a zero below means nothing was allocated, not nothing was seen.
TEST(IdleFrameAllocation, CountingSeesPlainAndAlignedAllocations) {
  FK_SKIP_UNDER_ASAN();
  struct alignas(64) Wide {
    char bytes[64];
  };
  test::StartCountingAllocations();
  auto* plain = new int(1);
  g_sink = plain;
  delete plain;
  auto* aligned = new Wide;
  g_sink = aligned;
  delete aligned;
  EXPECT_EQ(test::StopCountingAllocations(), 2);
}

TEST(IdleFrameAllocation, AnIdleFrameAllocatesNothing) {
  FK_SKIP_UNDER_ASAN();
  for (int componentCount : {0, 50, 500}) {
    SCOPED_TRACE(std::to_string(componentCount) + " components");
    test::TempDir tmp;
    AppSettings settings;
    settings.dataDir = tmp.Path();
    App app(settings);
    app.GetPrefs().SetInt("opened", 1);
    app.GetHttpClient(); // made and pumped every frame, with nothing to do
    Scene scene;

    // Components in a tree: half of them update, some sit on an inactive object.
    std::vector<Ticker*> tickers;
    Object* parent = nullptr;
    for (int i = 0; i < componentCount; ++i) {
      if (i % 10 == 0) parent = &scene.CreateObject("Group" + std::to_string(i));
      Object& object = scene.CreateObject("Item" + std::to_string(i), parent);
      if (i % 2 == 0)
        tickers.push_back(&object.AddComponent<Ticker>());
      else
        object.AddComponent<Still>();
    }
    Object& hidden = scene.CreateObject("Hidden");
    hidden.AddComponent<Ticker>();
    hidden.SetActive(false);

    // Routines waiting on a condition, on time and on every frame; a delayed call far off.
    Object& hostObject = scene.CreateObject("Host");
    auto& host = hostObject.AddComponent<Host>();
    host.StartRoutine(WaitUntil(host.released));
    host.StartRoutine(Sleep(1000));
    host.StartRoutine(EveryFrame(host.frames));
    host.Invoke("Later", 1000, [] {});

    // Long tweens, one of them in a sequence, with per-step callbacks that capture a handle.
    float alpha = 0;
    Vec2 position{};
    int steps = 0;
    Ref<Host> hostRef(&host);
    TweenHandle fade = Tween::To(
        hostObject, [&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 1000.0f);
    fade.OnUpdate([hostRef, &steps] {
      if (hostRef) ++steps;
    });
    Sequence slide = Sequence::Create(hostObject);
    slide.Append(Tween::To(
        hostObject, [&] { return position; }, [&](Vec2 v) { position = v; }, Vec2{100, 0}, 1000.0f));
    slide.OnUpdate([hostRef] {});

    scene.RunFrames(5); // warm-up: first Starts, first steps
    const int stepsBefore = steps;
    const long long allocations = AllocationsOver(scene, 100);
    EXPECT_EQ(allocations, 0) << allocations / 100.0 << " allocations per frame";

    // The scene was busy all along.
    for (Ticker* t : tickers) EXPECT_EQ(t->updates, 105);
    EXPECT_EQ(host.frames, 105);
    EXPECT_EQ(steps - stepsBefore, 100);
    EXPECT_TRUE(fade.IsPlaying());
    EXPECT_TRUE(slide.IsPlaying());
    EXPECT_EQ(scene.RoutineCount(), 3u);
    EXPECT_TRUE(host.IsInvoking("Later"));
    host.released = true;
    scene.Tick(1.0 / 60);
    EXPECT_EQ(scene.RoutineCount(), 2u);
  }
}

// A drawn screen that does not change, world and canvases: each frame compares
// what it would draw with the last one and draws nothing, allocating nothing.
TEST(IdleFrameAllocation, AnUnchangedFrameDrawsAndAllocatesNothing) {
  FK_SKIP_UNDER_ASAN();
  CanvasScene screen;
  Scene& scene = screen.scene;
  Object& canvas = screen.canvas;
  Object& overlay = scene.CreateObject("Overlay");
  overlay.AddComponent<ui::Canvas>().sortingOrder = 5;
  overlay.AddComponent<ui::CanvasGroup>().alpha = 0.8f;
  auto picture = gfx::Sprite::Create(std::make_shared<gfx::Texture>(16, 16, 0x336699ffu));
  for (int i = 0; i < 50; ++i) {
    Object& row = scene.CreateObject("Row" + std::to_string(i), i % 2 ? &overlay : &canvas);
    row.AddComponent<ui::Image>().loadedSprite = picture;
    Object& label = scene.CreateObject("Label", &row);
    label.AddComponent<ui::Text>().text = "<b>Row</b> " + std::string(40, 'x') + std::to_string(i);
  }
  // The world under them: a camera with every image effect on and sprites, tinted, scaled and sorted.
  Object& eye = scene.CreateObject("Camera");
  auto& camera = eye.AddComponent<world::Camera>();
  camera.backgroundColor = Color{0.2f, 0.3f, 0.4f, 1};
  camera.effects.grayscale = camera.effects.sepiaTone = camera.effects.blur = true;
  camera.effects.colorCurves.resize(2);
  camera.effects.colorCurves[0].enabled = true;
  camera.effects.colorCurves[1].red = {{0, 0.1f}, {0.4f, 0.6f}, {1, 1}};
  world::Transform::Of(eye).localPosition = {0, 0, -10};
  for (int i = 0; i < 20; ++i) {
    Object& object = scene.CreateObject("Sprite" + std::to_string(i));
    world::Transform::Of(object).localPosition = {i * 0.3f - 3, i % 5 * 0.5f - 1, 0};
    world::Transform::Of(object).localScale = {1 + i % 3 * 0.5f, 1, 1};
    auto& sprite = object.AddComponent<world::SpriteRenderer>();
    sprite.sprite = gfx::Sprite::Create(std::make_shared<gfx::Texture>(32, 32, 0xcc8844ffu));
    sprite.color = Color{1, 0.5f, 1, i % 2 ? 0.5f : 1};
    sprite.sortingOrder = i % 4;
  }
  render::Renderer& renderer = render::Renderer::For(scene);
  ASSERT_TRUE(renderer.Render());
  scene.RunFrames(5); // warm-up: first Starts, first steps
  ASSERT_FALSE(renderer.Render());

  test::ExpectIdleFramesDrawAndAllocateNothing(scene, renderer);
  EXPECT_EQ(renderer.RedrawCount(), 1u);
}

// Rotated pictures and a label under a rotated parent: the turns are compared like the rest, so an unchanged
// frame draws nothing and allocates nothing.
TEST(IdleFrameAllocation, AnUnchangedFrameOfRotatedGraphicsDrawsAndAllocatesNothing) {
  FK_SKIP_UNDER_ASAN();
  CanvasScene screen;
  Scene& scene = screen.scene;
  auto picture = gfx::Sprite::Create(std::make_shared<gfx::Texture>(16, 16, 0x336699ffu));
  Object& deck = scene.CreateObject("Deck", &screen.canvas);
  ui::RectTransform::Of(deck).rotation = -8;
  for (int i = 0; i < 10; ++i) {
    Object& card = scene.CreateObject("Card" + std::to_string(i), &deck);
    card.AddComponent<ui::Image>().loadedSprite = picture;
    ui::RectTransform::Of(card).rotation = 3.5f * i;
    ui::RectTransform::Of(card).anchoredPosition = {10.0f * i, 0};
    Object& label = scene.CreateObject("Label", &card);
    label.AddComponent<ui::Text>().text = "Card " + std::to_string(i);
  }
  render::Renderer& renderer = render::Renderer::For(scene);
  ASSERT_TRUE(renderer.Render());
  scene.RunFrames(5);
  ASSERT_FALSE(renderer.Render());

  test::ExpectIdleFramesDrawAndAllocateNothing(scene, renderer);
  EXPECT_EQ(renderer.RedrawCount(), 1u);
}

// Laid-out lists only compare on a frame where nothing changed; the other widgets have no frame work.
TEST(IdleFrameAllocation, AnUnchangedLayoutAllocatesNothing) {
  FK_SKIP_UNDER_ASAN();
  CanvasScene screen;
  Scene& scene = screen.scene;
  Object& canvas = screen.canvas;
  Object& view = scene.CreateObject("Scroll", &canvas);
  auto& scroll = view.AddComponent<ui::ScrollRect>();
  Object& list = scene.CreateObject("List", &view);
  auto& layout = list.AddComponent<ui::VerticalLayoutGroup>();
  layout.spacing = 4;
  scroll.content = &ui::RectTransform::Of(list);
  std::vector<ui::RectTransform*> rows;
  for (int i = 0; i < 40; ++i) {
    Object& row = scene.CreateObject("Row" + std::to_string(i), &list);
    rows.push_back(&ui::RectTransform::Of(row));
    rows.back()->sizeDelta = {100, 20.0f + i % 3};
    if (i % 5 == 0) row.AddComponent<ui::VerticalLayoutGroup>(); // a nested group, empty
    if (i % 7 == 0) row.SetActive(false);
  }
  Object& field = scene.CreateObject("Field", &canvas);
  auto& input = field.AddComponent<ui::InputField>();
  input.textComponent = &scene.CreateObject("Text", &field).AddComponent<ui::Text>();
  input.SetText("typed");
  input.ActivateInputField(); // being edited: the input looks for typing every frame, the caret is shown
  scene.CreateObject("Slider", &canvas).AddComponent<ui::Slider>().SetValue(0.5f);
  // A paged picker at rest on its second page.
  Object& pager = scene.CreateObject("Pager", &canvas);
  auto& pages = pager.AddComponent<ui::ScrollRect>();
  Object& strip = scene.CreateObject("Strip", &pager);
  pages.content = &ui::RectTransform::Of(strip);
  ui::RectTransform::Of(strip).sizeDelta = {300, 100};
  for (int i = 0; i < 3; ++i) {
    ui::RectTransform& page = ui::RectTransform::Of(scene.CreateObject("Page" + std::to_string(i), &strip));
    page.anchoredPosition = {100.0f * i - 100, 0};
    page.sizeDelta = {100, 100};
  }
  auto& picker = pager.AddComponent<ui::HorizontalPicker>();
  picker.SetPage(1);

  scene.RunFrames(5); // warm-up: first Starts, the first layout
  scroll.SetVerticalNormalizedPosition(0);
  const float height = ui::RectTransform::Of(list).Height();
  EXPECT_EQ(AllocationsOver(scene, 100), 0);
  EXPECT_FLOAT_EQ(ui::RectTransform::Of(list).Height(), height);
  EXPECT_TRUE(input.isFocused());
  EXPECT_EQ(picker.CurrentPage(), 1);

  // Still laid out on demand: a change shows in the next frame.
  rows[1]->sizeDelta.y += 30;
  scene.Tick(1.0 / 60);
  EXPECT_FLOAT_EQ(ui::RectTransform::Of(list).Height(), height + 30);
}

// Ordering the world into a kept buffer: once it has grown, a frame's ordering allocates nothing.
TEST(IdleFrameAllocation, OrderingTheWorldIntoAKeptBufferAllocatesNothing) {
  FK_SKIP_UNDER_ASAN();
  App app;
  Scene scene;
  world::Camera& camera = scene.CreateObject("Camera").AddComponent<world::Camera>();
  auto picture = gfx::Sprite::Create(std::make_shared<gfx::Texture>(4, 4, 0xffffffffu));
  Object& stage = scene.CreateObject("Stage");
  for (int i = 0; i < 40; ++i) {
    Object& object = scene.CreateObject("Sprite" + std::to_string(i), i % 4 ? &stage : nullptr);
    world::Transform::Of(object).localPosition = {0, 0, static_cast<float>(i % 7)};
    auto& renderer = object.AddComponent<world::SpriteRenderer>();
    renderer.sprite = picture;
    renderer.sortingOrder = 40 - i;
  }
  world::DrawOrderBuffer buffer;
  world::RenderersInDrawOrder(scene, camera, buffer);
  test::StartCountingAllocations();
  std::size_t drawn = 0;
  for (int i = 0; i < 100; ++i) drawn += world::RenderersInDrawOrder(scene, camera, buffer).size();
  EXPECT_EQ(test::StopCountingAllocations(), 0);
  EXPECT_EQ(drawn, 4000u);
}

// A playing skeleton is posed and triangulated every frame into lists that keep their storage, also while
// slots come and go; and a drawn skeleton that holds still is compared, not drawn, allocating nothing.
TEST(IdleFrameAllocation, APlayingSkeletonReusesItsListsAndAStillOneDrawsNothing) {
  FK_SKIP_UNDER_ASAN();
  App app;
  Scene scene;
  auto asset = std::make_shared<skeleton::SkeletonDataAsset>();
  std::string error;
  auto data = skeleton::SkeletonData::Read(R"({
    "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1}],
    "slots": [{"name": "a", "bone": "arm", "attachment": "box"}, {"name": "b", "bone": "root", "attachment": "cloth"},
              {"name": "c", "bone": "arm", "attachment": "box"}],
    "skins": {"default": {"a": {"box": {"width": 1, "height": 1}}, "c": {"box": {"width": 1, "height": 1}},
      "b": {"cloth": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
                      "vertices": [1, 0, 0, 0, 1, 2, 0, 1, 0, 0.5, 1, 1, 0, 0.5, 1, 1, 1, 1, 1]}}}},
    "animations": {"idle": {
      "bones": {"arm": {"rotate": [{"time": 0, "value": 0, "curve": [0.5, 0, 1, 90]}, {"time": 1, "value": 90}]}},
      "slots": {"a": {"attachment": [{"time": 0.3, "name": null}, {"time": 0.6, "name": "box"}]},
                "c": {"rgba": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "ff000080"}]}}}}
  })",
                                           1, &error);
  ASSERT_TRUE(data) << error;
  asset->data = std::move(*data);
  asset->atlas = *skeleton::Atlas::Parse(
      "page.png\nsize: 16, 16\nbox\n  bounds: 0, 0, 8, 8\ncloth\n  bounds: 8, 8, 8, 8\n", &error);
  asset->pageTextures.push_back(std::make_shared<gfx::Texture>(16, 16, 0x336699ffu));
  Object& eye = scene.CreateObject("Camera");
  eye.AddComponent<world::Camera>();
  world::Transform::Of(eye).localPosition = {0, 0, -10};
  auto& character = scene.CreateObject("Character").AddComponent<skeleton::SkeletonAnimation>();
  ASSERT_TRUE(character.Initialize(asset, "default", &error)) << error;
  ASSERT_TRUE(character.SetAnimation("idle", true));
  for (int i = 0; i < 90; ++i) scene.Tick(1.0 / 60), character.WorldTriangles(); // every slot shown and hidden once

  test::StartCountingAllocations();
  std::size_t slots = 0;
  for (int i = 0; i < 120; ++i) {
    scene.Tick(1.0 / 60);
    slots += character.WorldTriangles().size();
  }
  const long long allocations = test::StopCountingAllocations();
  EXPECT_EQ(allocations, 0) << allocations / 120.0 << " allocations per frame";
  EXPECT_GT(slots, 2u * 120);
  EXPECT_LT(slots, 3u * 120);

  character.timeScale = 0;
  render::Renderer& renderer = render::Renderer::For(scene);
  renderer.Render();
  scene.RunFrames(2);
  ASSERT_FALSE(renderer.Render());
  test::ExpectIdleFramesDrawAndAllocateNothing(scene, renderer);
}

// A chat thread at rest: 50 bubbles (image, canvas group, a fitted text) in a fitted list scrolled to its end,
// and a video's raw image. The layout pass only compares and the renderer draws nothing.
TEST(IdleFrameAllocation, AnUnchangedChatThreadLaysOutDrawsAndAllocatesNothing) {
  FK_SKIP_UNDER_ASAN();
  CanvasScene screen;
  Scene& scene = screen.scene;
  Object& view = scene.CreateObject("Thread", &screen.canvas);
  ui::RectTransform::Of(view).sizeDelta = {300, 400};
  auto& scroll = view.AddComponent<ui::ScrollRect>();
  Object& list = scene.CreateObject("Container", &view);
  ui::RectTransform& listRect = ui::RectTransform::Of(list);
  listRect.anchorMin = listRect.anchorMax = listRect.pivot = {0.5f, 1};
  listRect.sizeDelta = {300, 0};
  list.AddComponent<ui::VerticalLayoutGroup>().spacing = 10;
  list.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
  scroll.content = &listRect;
  auto picture = gfx::Sprite::Create(std::make_shared<gfx::Texture>(8, 8, 0xeeeeeeffu));
  for (int i = 0; i < 50; ++i) {
    Object& bubble = scene.CreateObject("Bubble" + std::to_string(i), &list);
    bubble.AddComponent<ui::Image>().loadedSprite = picture;
    bubble.AddComponent<ui::CanvasGroup>().alpha = i % 2 ? 1 : 0.9f;
    bubble.AddComponent<ui::VerticalLayoutGroup>().padding = {20, 20, 10, 10};
    bubble.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    Object& label = scene.CreateObject("Text", &bubble);
    label.AddComponent<ui::Text>().text = "Message " + std::to_string(i) + std::string(i % 4 * 20, 'x');
    label.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
  }
  Object& video = scene.CreateObject("Video", &screen.canvas);
  auto target = std::make_shared<gfx::Texture>(64, 36, 0x204080ffu);
  video.AddComponent<ui::RawImage>().texture = target;

  render::Renderer& renderer = render::Renderer::For(scene);
  scene.RunFrames(2); // the first layout
  scroll.SetVerticalNormalizedPosition(0);
  ASSERT_TRUE(renderer.Render());
  scene.RunFrames(3);
  ASSERT_FALSE(renderer.Render());
  const float height = listRect.Height();
  ASSERT_GT(height, 50 * 30.0f);

  test::ExpectIdleFramesDrawAndAllocateNothing(scene, renderer);
  EXPECT_FLOAT_EQ(listRect.Height(), height);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0);
}

// A scroll view clipped by masks, nested ones in its rows, on a canvas scaled to a half-size screen: the clips
// are compared with the rest, so the unchanged frame draws nothing and allocates nothing.
TEST(IdleFrameAllocation, AnUnchangedMaskedScrollViewDrawsAndAllocatesNothing) {
  FK_SKIP_UNDER_ASAN();
  CanvasScene screen;
  screen.app.Headless()->screenWidth = 540;
  screen.app.Headless()->screenHeight = 960;
  Scene& scene = screen.scene;
  screen.canvas.AddComponent<ui::CanvasScaler>().matchWidthOrHeight = 0.5f;
  Object& view = scene.CreateObject("Scroll", &screen.canvas);
  ui::RectTransform::Of(view).sizeDelta = {600, 800};
  view.AddComponent<ui::Image>().color = Color{0.1f, 0.1f, 0.1f, 1};
  view.AddComponent<ui::RectMask>();
  auto& scroll = view.AddComponent<ui::ScrollRect>();
  Object& list = scene.CreateObject("Content", &view);
  ui::RectTransform& listRect = ui::RectTransform::Of(list);
  listRect.anchorMin = listRect.anchorMax = listRect.pivot = {0.5f, 1};
  listRect.sizeDelta = {600, 0};
  list.AddComponent<ui::VerticalLayoutGroup>().spacing = 10;
  list.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
  scroll.content = &listRect;
  auto picture = gfx::Sprite::Create(std::make_shared<gfx::Texture>(8, 8, 0xeeeeeeffu));
  for (int i = 0; i < 40; ++i) {
    Object& row = scene.CreateObject("Row" + std::to_string(i), &list);
    ui::RectTransform::Of(row).sizeDelta = {600, 90};
    row.AddComponent<ui::Image>().loadedSprite = picture;
    Object& label = scene.CreateObject("Text", &row);
    ui::RectTransform::Of(label).sizeDelta = {700, 40}; // wider than the view: clipped at both sides
    label.AddComponent<ui::Text>().text = "Row " + std::to_string(i) + std::string(i % 3 * 10, 'x');
    if (i % 4 == 0) {
      Object& chip = scene.CreateObject("Chip", &row);
      ui::RectTransform::Of(chip).sizeDelta = {100, 40};
      chip.AddComponent<ui::RectMask>();
      scene.CreateObject("ChipPicture", &chip).AddComponent<ui::Image>().color = Color{1, 0.8f, 0, 1};
    }
  }

  render::Renderer& renderer = render::Renderer::For(scene);
  ASSERT_EQ(renderer.Width(), 540);
  scene.RunFrames(2); // the first layout
  scroll.SetVerticalNormalizedPosition(0.5f);
  ASSERT_TRUE(renderer.Render());
  scene.RunFrames(3);
  ASSERT_FALSE(renderer.Render());

  test::ExpectIdleFramesDrawAndAllocateNothing(scene, renderer);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.5f);
}
