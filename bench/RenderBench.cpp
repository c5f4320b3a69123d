// The renderer on the device's 1080 x 1920 screen: a dialog over a tab screen
// drawn again, a screen of 100 rich-text lines with its layouts kept or changed
// every frame, the world under a play screen with the camera's blur on and off,
// a frame with nothing changed, and a generated 100-bone skeleton read and
// built, then posed and triangulated every frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/App.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/gfx/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/Transform.h"

namespace {

using namespace engine;
using namespace engine::ui;

struct Screen {
  App app{AppSettings{"fenkaria-bench", std::filesystem::temp_directory_path() / "fenkaria-bench", {}}};
  Scene scene;
  Object& canvas = scene.CreateObject("Canvas");

  Screen() { canvas.AddComponent<Canvas>(); }

  Object& Place(Object& parent, float x, float y, float w, float h) {
    Object& object = scene.CreateObject("Item", &parent);
    RectTransform& rt = RectTransform::Of(object);
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return object;
  }
  Text& AddText(Object& parent, std::string text, float x, float y, float w, float h, int size) {
    Text& label = Place(parent, x, y, w, h).AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = size;
    return label;
  }
};

std::shared_ptr<gfx::Sprite> Picture(int w, int h) {
  auto texture = std::make_shared<gfx::Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) texture->Set(x, y, 0x204060ffu | (static_cast<unsigned>(x * 255 / w) << 24));
  return gfx::Sprite::Create(texture);
}

// A tab screen (a full-screen picture, a title bar, six cards of a picture and two texts, a bar of five tabs) and
// the message box over it; the box's panel moves by a pixel every frame, so every frame is drawn whole.
void BM_RenderMessageBoxOverTabScreen(benchmark::State& state) {
  Screen s;
  s.Place(s.canvas, 0, 0, 1080, 1920).AddComponent<Image>().loadedSprite = Picture(540, 960);
  s.Place(s.canvas, 0, 1760, 1080, 160).AddComponent<Image>().color = Color{0.1f, 0.1f, 0.15f, 1};
  s.AddText(s.canvas, "<b>Stories</b>", 40, 1780, 1000, 120, 64).alignment = TextAnchor::MiddleCenter;
  auto card = Picture(256, 256);
  for (int i = 0; i < 6; ++i) {
    Object& row = s.Place(s.canvas, 40, 1500 - 230.0f * i, 1000, 210);
    row.AddComponent<Image>().color = Color{0.2f, 0.2f, 0.3f, 1};
    s.Place(row, 10, 10, 190, 190).AddComponent<Image>().loadedSprite = card;
    s.AddText(row, "<b>Story " + std::to_string(i) + "</b>", 220, 110, 760, 80, 48);
    s.AddText(row, "A story of love and <color=#ff8080>secrets</color>, chapter " + std::to_string(i), 220, 20, 760, 80,
              32);
  }
  for (int i = 0; i < 5; ++i) {
    Object& tab = s.Place(s.canvas, 216.0f * i, 0, 216, 160);
    tab.AddComponent<Image>().color = Color{0.08f, 0.08f, 0.12f, 1};
    s.AddText(tab, "Tab " + std::to_string(i), 0, 10, 216, 50, 28).alignment = TextAnchor::MiddleCenter;
  }
  Object& box = s.scene.CreateObject("MessageBox");
  box.AddComponent<Canvas>().sortingOrder = 10;
  box.AddComponent<CanvasGroup>();
  s.Place(box, 0, 0, 1080, 1920).AddComponent<Image>().color = Color{0, 0, 0, 0.6f};
  Object& panel = s.Place(box, 90, 600, 900, 720);
  panel.AddComponent<Image>().color = Color{0.17f, 0.18f, 0.26f, 1};
  s.AddText(panel, "<b>LEAVE</b>", 40, 590, 820, 90, 48).alignment = TextAnchor::MiddleCenter;
  s.AddText(panel, "Do you really want to leave the app?", 40, 200, 820, 360, 36).alignment = TextAnchor::MiddleCenter;
  for (int i = 0; i < 2; ++i) {
    Object& button = s.Place(panel, 60 + 420.0f * i, 50, 360, 130);
    button.AddComponent<Image>().color = i ? Color{0.23f, 0.53f, 1, 1} : Color{0.84f, 0.18f, 0.23f, 1};
    s.AddText(button, i ? "Yes" : "No", 0, 0, 360, 130, 40).alignment = TextAnchor::MiddleCenter;
  }
  render::Renderer& renderer = render::Renderer::For(s.scene);
  RectTransform& moving = RectTransform::Of(panel);
  int frame = 0;
  for (auto _ : state) {
    moving.anchoredPosition.x = 90.0f + (++frame & 1);
    benchmark::DoNotOptimize(renderer.Render());
  }
}
BENCHMARK(BM_RenderMessageBoxOverTabScreen)->Unit(benchmark::kMillisecond);

// 100 lines of rich text; the screen is drawn every frame (a marker moves), the texts change every frame or never.
void BM_RenderRichTextLines(benchmark::State& state) {
  const bool textsChange = state.range(0) != 0;
  Screen s;
  Text* lines[100];
  for (int i = 0; i < 100; ++i) lines[i] = &s.AddText(s.canvas, "", 20, 1900 - 19.0f * (i + 1), 1040, 19, 16);
  Image& marker = s.Place(s.canvas, 0, 0, 10, 10).AddComponent<Image>();
  render::Renderer& renderer = render::Renderer::For(s.scene);
  int frame = 0;
  auto write = [&](int n) {
    for (int i = 0; i < 100; ++i)
      lines[i]->text = "<b>Line " + std::to_string(i) + "</b> of <color=#80c0ff>frame " + std::to_string(n) +
                       "</color>: <i>rich</i> text, <size=18>sizes</size> and colours";
  };
  write(0);
  for (auto _ : state) {
    ++frame;
    if (textsChange) {
      state.PauseTiming();
      write(frame);
      state.ResumeTiming();
    }
    marker.color.r = (frame & 1) ? 1.0f : 0.5f;
    benchmark::DoNotOptimize(renderer.Render());
  }
}
BENCHMARK(BM_RenderRichTextLines)->Arg(0)->Arg(1)->ArgName("changed")->Unit(benchmark::kMillisecond);

// The stage behind a play screen with the camera's blur on or off: a full-screen background sprite under a text
// box; the blur size changes every frame (as a tween drives it), so every frame is drawn, world, blur and canvas.
void BM_RenderBlurredWorld(benchmark::State& state) {
  Screen s;
  Object& eye = s.scene.CreateObject("Camera");
  auto& camera = eye.AddComponent<world::Camera>();
  camera.orthographicSize = 4.8f;
  camera.effects.blur = state.range(0) != 0;
  world::Transform::Of(eye).localPosition = {0, 0, -10};
  Object& back = s.scene.CreateObject("Background");
  auto& background = back.AddComponent<world::SpriteRenderer>();
  background.sprite = Picture(540, 960);
  world::Transform::Of(back).localScale = {1.1f, 1.1f, 1}; // 540 × 960 pixels at 100 a unit, past the 9.6 seen
  s.Place(s.canvas, 40, 40, 1000, 400).AddComponent<Image>().color = Color{0, 0, 0, 0.7f};
  s.AddText(s.canvas, "<b>Anna</b>: where were you last night?", 80, 80, 920, 320, 40);
  render::Renderer& renderer = render::Renderer::For(s.scene);
  int frame = 0;
  for (auto _ : state) {
    camera.effects.blurSize = (++frame & 1) ? 3.0f : 2.5f;
    benchmark::DoNotOptimize(renderer.Render());
  }
  state.SetLabel(camera.effects.blur ? "1080x1920, blur at quarter size, 2 cycles" : "1080x1920");
}
BENCHMARK(BM_RenderBlurredWorld)->Arg(0)->Arg(1)->ArgName("blur")->Unit(benchmark::kMillisecond);

// A frame of that dialog screen's size with nothing changed: the scene's tick and the renderer's comparison.
void BM_RenderIdleFrame(benchmark::State& state) {
  Screen s;
  for (int i = 0; i < 60; ++i) {
    Object& row = s.Place(s.canvas, 0, 30.0f * i, 1080, 28);
    row.AddComponent<Image>().color = Color{0.2f, 0.2f, 0.3f, 1};
    s.AddText(row, "<b>Row</b> " + std::to_string(i), 0, 0, 1080, 28, 20);
  }
  render::Renderer& renderer = render::Renderer::For(s.scene);
  renderer.Render();
  for (auto _ : state) {
    s.scene.Tick(1.0 / 60);
    benchmark::DoNotOptimize(renderer.Render());
  }
  state.counters["redraws"] = static_cast<double>(renderer.RedrawCount() - 1);
}
BENCHMARK(BM_RenderIdleFrame)->Unit(benchmark::kMicrosecond);

// A character of 100 bones (each the child of one before it), a slot each: regions, and every fourth a
// mesh of 16 vertices weighted over two bones; one animation rotating, moving and scaling every bone on
// Bézier curves, with a colour timeline on every tenth slot. Its atlas has a region per slot.
std::pair<std::string, std::string> GeneratedSkeleton() {
  constexpr int kBones = 100;
  std::string json = R"({"bones": [{"name": "b0"})", atlas = "hero.png\nsize: 1024, 1024\n";
  for (int i = 1; i < kBones; ++i)
    json += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i / 2) +
            R"(", "x": 12, "y": 3, "rotation": )" + std::to_string(i % 30) + "}";
  json += R"(], "slots": [)";
  std::string skin, bones, slots;
  for (int i = 0; i < kBones; ++i) {
    const std::string n = std::to_string(i);
    json += std::string(i ? ", " : "") + R"({"name": "s)" + n + R"(", "bone": "b)" + n + R"(", "attachment": "a)" + n +
            R"("})";
    atlas += "a" + n + "\n  bounds: " + std::to_string(i % 10 * 100) + ", " + std::to_string(i / 10 * 100) +
             ", 90, 90\n" + (i % 3 == 0 ? "  rotate: 90\n" : "");
    skin += std::string(i ? ", " : "") + R"("s)" + n + R"(": {"a)" + n + R"(": )";
    if (i % 4 == 0) {
      std::string uvs, vertices, triangles;
      for (int v = 0; v < 16; ++v) {
        const float x = static_cast<float>(v % 4), y = static_cast<float>(v / 4);
        uvs += std::string(v ? ", " : "") + std::to_string(x / 3) + ", " + std::to_string(y / 3);
        vertices += std::string(v ? ", " : "") + "2, " + std::to_string(i) + ", " + std::to_string(x * 10) + ", " +
                    std::to_string(y * 10) + ", 0.6, " + std::to_string(i / 2) + ", " + std::to_string(x * 10) + ", " +
                    std::to_string(y * 10 + 5) + ", 0.4";
      }
      for (int q = 0; q < 9; ++q) {
        const int v = q / 3 * 4 + q % 3;
        triangles += std::string(q ? ", " : "") + std::to_string(v) + ", " + std::to_string(v + 1) + ", " +
                     std::to_string(v + 5) + ", " + std::to_string(v + 5) + ", " + std::to_string(v + 4) + ", " +
                     std::to_string(v);
      }
      skin += R"({"type": "mesh", "uvs": [)" + uvs + R"(], "triangles": [)" + triangles + R"(], "vertices": [)" +
              vertices + "]}}";
    } else {
      skin += R"({"x": 4, "y": 2, "rotation": 15, "width": 30, "height": 20}})";
    }
    const std::string curve = R"(, "curve": [0.25, 0, 0.75, 10, 0.25, 0, 0.75, 10])";
    bones +=
        std::string(i ? ", " : "") + R"("b)" + n +
        R"(": {"rotate": [{"time": 0, "value": 0, "curve": [0.3, 0, 0.7, 20]}, )" +
        R"({"time": 1, "value": 20}, {"time": 2, "value": -10}], "translate": [{"time": 0)" + curve +
        R"(}, {"time": 1, "x": 3, "y": 1}, {"time": 2}], "scale": [{"time": 0}, {"time": 2, "x": 1.2, "y": 0.8}]})";
    if (i % 10 == 0)
      slots += std::string(slots.empty() ? "" : ", ") + R"("s)" + n +
               R"(": {"rgba": [{"time": 0, "color": "ffffffff"}, {"time": 2, "color": "ff808080"}]})";
  }
  json += R"(], "skins": {"default": {)" + skin + R"(}}, "animations": {"walk": {"bones": {)" + bones +
          R"(}, "slots": {)" + slots + "}}}}";
  return {json, atlas};
}

// Reading the skeleton and its atlas and building the character that plays its animation.
void BM_SkeletonReadAndBuild(benchmark::State& state) {
  Screen s;
  const auto [json, atlas] = GeneratedSkeleton();
  auto& character = s.scene.CreateObject("Character").AddComponent<skeleton::SkeletonAnimation>();
  auto page = std::make_shared<gfx::Texture>(1024, 1024, 0xffffffffu);
  for (auto _ : state) {
    auto asset = std::make_shared<skeleton::SkeletonDataAsset>();
    std::string error;
    asset->data = *skeleton::SkeletonData::Read(json, 0.01f, &error);
    asset->atlas = *skeleton::Atlas::Parse(atlas, &error);
    asset->pageTextures.push_back(page);
    benchmark::DoNotOptimize(character.Initialize(std::move(asset), "default", &error));
    benchmark::DoNotOptimize(character.SetAnimation("walk", true));
  }
  state.counters["bones"] = static_cast<double>(character.GetSkeleton()->Bones().size());
  state.counters["text KiB"] = static_cast<double>(json.size()) / 1024;
}
BENCHMARK(BM_SkeletonReadAndBuild)->Unit(benchmark::kMillisecond);

// One frame of that character: the clock, the pose at the new time, the world triangles of every slot.
void BM_SkeletonPoseAndTriangulate(benchmark::State& state) {
  Screen s;
  const auto [json, atlas] = GeneratedSkeleton();
  auto asset = std::make_shared<skeleton::SkeletonDataAsset>();
  asset->data = *skeleton::SkeletonData::Read(json, 0.01f, nullptr);
  asset->atlas = *skeleton::Atlas::Parse(atlas, nullptr);
  asset->pageTextures.push_back(std::make_shared<gfx::Texture>(1024, 1024, 0xffffffffu));
  auto& character = s.scene.CreateObject("Character").AddComponent<skeleton::SkeletonAnimation>();
  character.Initialize(asset, "default", nullptr);
  character.SetAnimation("walk", true);
  std::size_t triangles = 0;
  for (auto _ : state) {
    s.scene.Tick(1.0 / 60);
    triangles = 0;
    for (const skeleton::SlotTriangles& slot : character.WorldTriangles()) triangles += slot.indices.size() / 3;
    benchmark::DoNotOptimize(triangles);
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_SkeletonPoseAndTriangulate)->Unit(benchmark::kMicrosecond);

} // namespace
