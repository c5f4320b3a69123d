#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/fs/Files.h"
#include "engine/gfx/FrameCapture.h"
#include "engine/gfx/FrameSource.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMeasure.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/Transform.h"
#include "support/Golden.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::ui;
using engine::render::Renderer;
using engine::render::TextMeasure;

namespace {

constexpr int kSide = 128;

// A picture of four coloured quarters: red, green / blue, white (top row first).
std::shared_ptr<gfx::Sprite> Quarters(int width = 8, int height = 8) {
  auto texture = std::make_shared<gfx::Texture>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool right = x >= width / 2, bottom = y >= height / 2;
      texture->Set(x, y, bottom ? (right ? 0xffffffffu : 0x0000ffffu) : (right ? 0x00ff00ffu : 0xff0000ffu));
    }
  return gfx::Sprite::Create(texture);
}

// A small screen with a root canvas, and the renderer made for it.
class Screen {
public:
  Screen() {
    settings.dataDir = tmp.Path() / "data";
    settings.packageDir = tmp.Path() / "package";
    app = std::make_unique<App>(settings);
    app->Headless()->screenWidth = kSide;
    app->Headless()->screenHeight = kSide;
    canvas.AddComponent<Canvas>();
  }

  // A child of `parent` (the canvas by default) at (x, y) from the lower left, w x h.
  Object& Place(const std::string& name, float x, float y, float w, float h, Object* parent = nullptr) {
    Object& object = scene.CreateObject(name, parent ? parent : &canvas);
    RectTransform& rt = RectTransform::Of(object);
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return object;
  }
  Image& AddImage(const std::string& name, float x, float y, float w, float h, Object* parent = nullptr) {
    return Place(name, x, y, w, h, parent).AddComponent<Image>();
  }
  Text& AddText(const std::string& name, std::string text, float x, float y, float w, float h, int size = 14) {
    Text& label = Place(name, x, y, w, h).AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = size;
    return label;
  }
  Renderer& Draw() {
    Renderer& renderer = Renderer::For(scene);
    renderer.Render();
    return renderer;
  }

  test::TempDir tmp;
  AppSettings settings;
  std::unique_ptr<App> app;
  Scene scene;
  Object& canvas = scene.CreateObject("Canvas");
};

TEST(Render, CanvasesMatchTheirGoldenPictures) {
  struct Case {
    const char* name;
    std::function<void(Screen&)> build;
  };
  const std::vector<Case> cases = {
      {"flat-and-tint",
       [](Screen& t) {
         t.AddImage("Flat", 8, 8, 112, 112).color = Color{0.2f, 0.4f, 0.8f, 1};
         Image& plain = t.AddImage("Plain", 16, 72, 40, 40);
         plain.loadedSprite = Quarters();
         Image& tinted = t.AddImage("Tinted", 72, 72, 40, 40);
         tinted.loadedSprite = Quarters();
         tinted.color = Color{1, 0.5f, 0.5f, 1};
         Image& half = t.AddImage("HalfAlpha", 16, 16, 96, 40);
         half.loadedSprite = Quarters();
         half.color = Color{1, 1, 1, 0.5f};
       }},
      {"aspect-and-fill",
       [](Screen& t) {
         Image& wide = t.AddImage("Wide", 8, 64, 56, 56);
         wide.loadedSprite = Quarters(16, 8);
         wide.preserveAspect = true;
         Image& stretched = t.AddImage("Stretched", 64, 64, 56, 56);
         stretched.loadedSprite = Quarters(16, 8);
         Image& filled = t.AddImage("Filled", 8, 8, 112, 48);
         filled.loadedSprite = Quarters();
         filled.fillAmount = 0.3f;
         Image& flat = t.AddImage("FilledFlat", 64, 8, 56, 20); // no picture: the flat rectangle fills alike
         flat.color = Color{1, 1, 0, 1};
         flat.fillAmount = 0.5f;
       }},
      {"grayscale-and-group-alpha",
       [](Screen& t) {
         Image& gray = t.AddImage("Gray", 8, 64, 56, 56);
         gray.loadedSprite = Quarters();
         gray.material = Material::GrayScale;
         t.AddImage("GrayFlat", 64, 64, 56, 56).material = Material::GrayScale; // white stays white
         t.AddImage("Back", 8, 8, 112, 48).color = Color{1, 0, 0, 1};
         Object& group = t.Place("Group", 16, 16, 96, 32);
         group.AddComponent<CanvasGroup>().alpha = 0.5f;
         t.AddImage("InGroup", 0, 0, 96, 32, &group).color = Color{0, 0, 1, 1};
       }},
      {"rich-text",
       [](Screen& t) {
         t.AddText("Rich", "<b>Bold</b> <color=#ff4040>red</color>\n<size=22>big</size> <i>it</i>\na<b & <x>", 4, 4,
                   120, 120, 16);
       }},
      {"alignment",
       [](Screen& t) {
         const TextAnchor anchors[] = {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight};
         for (int i = 0; i < 3; ++i) {
           t.AddImage("Box" + std::to_string(i), 4, 4 + 41.0f * i, 120, 38).color = Color{0.2f, 0.2f, 0.2f, 1};
           t.AddText("Label" + std::to_string(i), "Ag", 4, 4 + 41.0f * i, 120, 38, 14).alignment = anchors[i];
         }
       }},
      {"wrap-and-truncate",
       [](Screen& t) {
         t.AddText("Wrapped", "one two three four five six seven", 4, 64, 60, 60, 12);
         Text& line = t.AddText("OneLine", "one two three four", 4, 40, 60, 20, 12);
         line.wrap = false;
         Text& over = t.AddText("Overflow", "a b c d e f g h", 70, 64, 20, 30, 12);
         over.verticalOverflow = VerticalWrapMode::Overflow;
         t.AddText("Truncated", "a b c d e f g h", 100, 64, 20, 30, 12);
       }},
      {"best-fit",
       [](Screen& t) {
         for (int i = 0; i < 2; ++i) {
           Text& fit =
               t.AddText("Fit" + std::to_string(i), i ? "a longer text to fit" : "Fit", 4, 4 + 64.0f * i, 120, 56);
           fit.bestFit = true;
           fit.minSize = 8;
           fit.maxSize = 48;
         }
       }},
      {"scaled",
       [](Screen& t) {
         Object& parent = t.Place("Scaled", 0, 0, 64, 64);
         RectTransform::Of(parent).localScale = {2, 2, 1};
         t.AddImage("Picture", 0, 32, 32, 32, &parent).loadedSprite = Quarters();
         Object& label = t.Place("Label", 0, 0, 64, 32, &parent);
         label.AddComponent<Text>().text = "Zoom";
       }},
      {"clipped-scroll-view",
       [](Screen& t) {
         t.AddImage("Frame", 12, 12, 104, 104).color = Color{0.5f, 0.5f, 0.5f, 1};
         Object& viewport = t.Place("Viewport", 16, 16, 96, 96);
         viewport.AddComponent<Image>().color = Color{0.1f, 0.1f, 0.2f, 1};
         viewport.AddComponent<RectMask>();
         // Scrolled by 20: the first row is cut at the top, the last at the bottom, all of them at the right.
         Object& content = t.Place("Content", 0, -20, 96, 136, &viewport);
         for (int i = 0; i < 4; ++i) {
           Image& row = t.AddImage("Row" + std::to_string(i), 0, 106 - 34.0f * i, 120, 30, &content);
           if (i % 2)
             row.loadedSprite = Quarters();
           else
             row.color = Color{0.3f, 0.6f, 0.3f, 1};
           Text& label = t.Place("Label", 4, 4, 112, 22, &row.GetObject()).AddComponent<Text>();
           label.text = "Row " + std::to_string(i) + " of the list";
           label.fontSize = 14;
         }
         // A mask inside a row, reaching past the viewport: its picture shows where both overlap.
         Object& chip = t.Place("Chip", 64, 5, 48, 20, content.Find("Row2"));
         chip.AddComponent<RectMask>();
         t.AddImage("ChipPicture", -8, -4, 80, 28, &chip).color = Color{1, 0.9f, 0.1f, 1};
         // Beside the viewport, not under it: drawn whole.
         t.AddImage("Badge", 100, 100, 24, 24).color = Color{0.9f, 0.2f, 0.2f, 1};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen t;
    c.build(t);
    test::ExpectMatchesGolden(t.Draw().Frame(), c.name);
  }
}

} // namespace

namespace {

// Every kind of change to what is drawn draws the frame again; a frame without one draws nothing.
TEST(Render, EachKindOfChangeRedrawsAndNothingElseDoes) {
  struct Case {
    const char* change;
    std::function<void(Screen&, Image&, Text&)> apply;
  };
  const std::vector<Case> cases = {
      {"move", [](Screen&, Image& image, Text&) { RectTransform::Of(image.GetObject()).anchoredPosition.x += 1; }},
      {"colour", [](Screen&, Image& image, Text&) { image.color.g = 0.5f; }},
      {"text colour", [](Screen&, Image&, Text& text) { text.color.r = 0.5f; }},
      {"alpha", [](Screen& s, Image&, Text&) { s.canvas.AddComponent<CanvasGroup>().alpha = 0.5f; }},
      {"text", [](Screen&, Image&, Text& text) { text.text = "Hallo"; }},
      {"font size", [](Screen&, Image&, Text& text) { text.fontSize = 15; }},
      {"italic", [](Screen&, Image&, Text& text) { text.italic = true; }},
      {"alignment", [](Screen&, Image&, Text& text) { text.alignment = TextAnchor::LowerRight; }},
      {"picture", [](Screen&, Image& image, Text&) { image.loadedSprite = Quarters(16, 8); }},
      {"material", [](Screen&, Image& image, Text&) { image.material = Material::GrayScale; }},
      {"fill", [](Screen&, Image& image, Text&) { image.fillAmount = 0.5f; }},
      {"rotation", [](Screen&, Image& image, Text&) { RectTransform::Of(image.GetObject()).rotation = 15; }},
      {"activation", [](Screen&, Image& image, Text&) { image.GetObject().SetActive(false); }},
      {"disabled", [](Screen&, Image&, Text& text) { text.SetEnabled(false); }},
      {"new graphic", [](Screen& s, Image&, Text&) { s.AddImage("New", 0, 0, 4, 4); }},
      {"order", [](Screen& s, Image& image, Text&) { image.GetObject().SetParent(&s.canvas, 1); }},
      {"destroyed", [](Screen& s, Image& image, Text&) { s.scene.Destroy(image.GetObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Screen s;
    Image& image = s.AddImage("Image", 10, 10, 50, 50);
    image.loadedSprite = Quarters();
    Text& text = s.AddText("Text", "Hello", 10, 40, 100, 30); // over the image
    Renderer& renderer = s.Draw();
    ASSERT_EQ(renderer.RedrawCount(), 1u);
    const gfx::Texture before = renderer.Frame();
    EXPECT_FALSE(renderer.Render());
    s.scene.RunFrames(1);
    EXPECT_FALSE(renderer.Render());
    c.apply(s, image, text);
    EXPECT_TRUE(renderer.Render());
    EXPECT_EQ(renderer.RedrawCount(), 2u);
    EXPECT_NE(renderer.Frame().pixels, before.pixels);
    EXPECT_FALSE(renderer.Render());
  }
}

// A mask clips its children's pixels; moving it, resizing it or turning it off draws the frame again even
// though the clipped graphics stay where they are.
TEST(Render, MasksClipTheirChildrenAndRedrawWhenTheyChange) {
  Screen s;
  Object& viewport = s.Place("Viewport", 32, 32, 64, 64);
  auto& mask = viewport.AddComponent<RectMask>();
  Image& wide = s.AddImage("Wide", -32, 16, 128, 32, &viewport); // (0, 48)-(128, 80), white
  Renderer& renderer = s.Draw();
  // Frame rows count from the top: screen y 64 is row 63.
  const auto at = [&](int x, int y) { return renderer.Frame().At(x, kSide - 1 - y); };
  EXPECT_EQ(at(32, 64), 0xffffffffu);
  EXPECT_EQ(at(95, 64), 0xffffffffu);
  EXPECT_EQ(at(31, 64), 0x000000ffu);
  EXPECT_EQ(at(96, 64), 0x000000ffu);

  struct Case {
    const char* change;
    std::function<void()> apply;
    int x;        // a pixel of row 64 that changes
    bool visible; // white afterwards
  };
  const Case cases[] = {
      {"mask moved, the picture kept in place",
       [&] {
         RectTransform::Of(viewport).anchoredPosition.x -= 16;
         RectTransform::Of(wide.GetObject()).anchoredPosition.x += 16;
       },
       16, true},
      {"mask narrowed", [&] { RectTransform::Of(viewport).sizeDelta.x -= 32; }, 60, false},
      {"mask off", [&] { mask.SetEnabled(false); }, 120, true},
      {"mask on", [&] { mask.SetEnabled(true); }, 120, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    EXPECT_FALSE(renderer.Render());
    c.apply();
    EXPECT_TRUE(renderer.Render());
    EXPECT_EQ(at(c.x, 64), c.visible ? 0xffffffffu : 0x000000ffu);
  }
  EXPECT_EQ(RectTransform::Of(wide.GetObject()).WorldRect(), (engine::Rect{0, 48, 128, 32}));
}

TEST(Render, FramesAreOfTheDeviceScreenAndClearedBlack) {
  Screen s;
  Renderer& renderer = s.Draw();
  EXPECT_EQ(renderer.Width(), kSide);
  EXPECT_EQ(renderer.Height(), kSide);
  EXPECT_EQ(renderer.Frame().At(0, 0), 0x000000ffu);
  EXPECT_EQ(&Renderer::For(s.scene), &renderer);
  // Drawing is y-up, from the bottom-left corner: the frame's top row is the screen's top.
  Image& corner = s.AddImage("Corner", 0, 0, 1, 1);
  corner.color = Color{1, 1, 1, 1};
  renderer.Render();
  EXPECT_EQ(renderer.Frame().At(0, kSide - 1), 0xffffffffu);
  EXPECT_EQ(renderer.Frame().At(0, 0), 0x000000ffu);
}

// Package pictures by path: one shared sprite each; a missing one is a flat rectangle and one warning.
TEST(Render, ImagesShowPackagePicturesByPath) {
  Screen s;
  const std::filesystem::path folder = s.settings.packageDir / "Resources" / "Icons";
  std::filesystem::create_directories(folder);
  gfx::Texture green(2, 2, 0x00ff00ffu);
  ASSERT_TRUE(fs::WriteFileAtomic(folder / "green.png", gfx::EncodePng(green).value()));

  std::vector<std::string> warnings;
  auto previous = Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  std::shared_ptr<gfx::Sprite> sprite = Resources::Load("Icons/green");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(Resources::Load("Icons/green"), sprite);
  Image& found = s.AddImage("Found", 0, 0, 10, 10);
  found.sprite = "Icons/green";
  Image& missing = s.AddImage("Missing", 20, 0, 10, 10);
  missing.sprite = "Icons/none";
  missing.color = Color{1, 0, 0, 1};
  Renderer& renderer = s.Draw();
  missing.color.b = 1; // drawn again, still missing
  renderer.Render();
  Log::SetSink(std::move(previous));
  EXPECT_EQ(renderer.Frame().At(5, kSide - 5), 0x00ff00ffu);
  EXPECT_EQ(renderer.Frame().At(25, kSide - 5), 0xff00ffffu);
  EXPECT_EQ(warnings, std::vector<std::string>{"resources: no picture Resources/Icons/none.png"});

  // Unloading forgets the path; holders keep their sprite.
  const std::size_t loaded = Resources::LoadedCount();
  Resources::Unload("Icons/green");
  EXPECT_EQ(Resources::LoadedCount(), loaded - 1);
  EXPECT_NE(Resources::Load("Icons/green"), sprite);
  sprite.reset();
  s.scene.Destroy(found.GetObject());
  renderer.Render(); // lets go of the picture it showed
  Resources::UnloadUnused();
  EXPECT_EQ(Resources::LoadedCount(), loaded - 1);
}

// Measured sizes are the fonts' own: the same on every machine, linear in the size.
TEST(TextMeasure, WidthsAndHeightsOfTheBundledFonts) {
  struct Case {
    const char* text;
    int size;
    bool bold;
    float width;
  };
  const Case cases[] = {
      {"", 20, false, 0},          {"Hello", 20, false, 50.69f},        {"Hello", 40, false, 101.39f},
      {"Hello", 20, true, 57.75f}, {"<b>Hello</b>", 20, false, 57.75f}, // rich tags measure as what they show
      {"a<b", 20, false, 41.71f},                                       // "<" that opens no tag is a letter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_NEAR(TextMeasure::LineWidth(c.text, c.size, c.bold), c.width, 0.01f);
  }
  // The widest line counts; a plain label measures its tags as letters.
  EXPECT_FLOAT_EQ(TextMeasure::LineWidth("Hello\nHello", 20), TextMeasure::LineWidth("Hello", 20));
  EXPECT_GT(TextMeasure::LineWidth("<b>Hello</b>", 20, false, false), 100);

  const float line = TextMeasure::HeightAt("Hello", 20, 1000);
  EXPECT_NEAR(line, 23.28f, 0.01f);
  struct Wrap {
    float width;
    int lines;
  };
  const Wrap wraps[] = {{1000, 1}, {60, 2}, {1, 11}}; // too narrow for a word: it breaks inside it
  for (const Wrap& w : wraps) {
    SCOPED_TRACE(w.width);
    EXPECT_NEAR(TextMeasure::HeightAt("Hello world", 20, w.width), line * w.lines, 0.01f);
  }
  Text label;
  label.text = "Hello";
  label.fontSize = 20;
  label.bold = true;
  EXPECT_FLOAT_EQ(TextMeasure::LineWidth(label), TextMeasure::LineWidth("Hello", 20, true));
  EXPECT_FLOAT_EQ(TextMeasure::HeightAt(label, 1000), line);
}

} // namespace

namespace {

// Where the ink of a frame's rows from `top` to `bottom` (exclusive) lies across: the mean x of its lit pixels.
float InkCentre(const gfx::Texture& frame, int top, int bottom) {
  double sum = 0, count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const double level = (frame.At(x, y) >> 24) / 255.0;
      sum += x * level;
      count += level;
    }
  return count > 0 ? static_cast<float>(sum / count) : -1;
}

// A label in italics is the regular face slanted: its strokes lean right, and it
// draws and measures as the same text in <i> tags does.
TEST(Render, ItalicLabelsAreSlantedAndMeasuredAsDrawn) {
  const auto draw = [](const std::string& text, bool italic) {
    Screen s;
    Text& label = s.AddText("Label", text, 16, 16, 96, 96, 64);
    label.italic = italic;
    return s.Draw().Frame();
  };
  const gfx::Texture upright = draw("ll", false), italic = draw("ll", true);
  ASSERT_NE(upright.pixels, italic.pixels);
  // Two strips of the strokes, an upper and a lower one (frame rows from the top; the label's top is at row 16).
  const auto lean = [&](const gfx::Texture& frame) { return InkCentre(frame, 34, 44) - InkCentre(frame, 64, 74); };
  EXPECT_NEAR(lean(upright), 0, 0.5f);
  EXPECT_GT(lean(italic), 4) << "the upper part of the strokes stands to the right";
  EXPECT_EQ(draw("<i>ll</i>", false).pixels, italic.pixels);
  EXPECT_EQ(draw("ll", true).pixels, italic.pixels) << "the slant is the same every time";

  Text label;
  label.text = "Slanted text";
  label.fontSize = 20;
  label.italic = true;
  EXPECT_FLOAT_EQ(TextMeasure::LineWidth(label), TextMeasure::LineWidth("<i>Slanted text</i>", 20));
  EXPECT_FLOAT_EQ(TextMeasure::LineWidth(label), TextMeasure::LineWidth("Slanted text", 20, false, true, true));
  // The slant keeps every advance: italic text takes the width, and breaks into the lines, upright text does.
  EXPECT_FLOAT_EQ(TextMeasure::LineWidth(label), TextMeasure::LineWidth("Slanted text", 20));
  EXPECT_FLOAT_EQ(TextMeasure::HeightAt(label, 60), TextMeasure::HeightAt("<i>Slanted text</i>", 20, 60));
  label.bold = true;
  EXPECT_FLOAT_EQ(TextMeasure::LineWidth(label), TextMeasure::LineWidth("<b><i>Slanted text</i></b>", 20));
}

} // namespace

namespace {

// A camera over the world square (0, 0)-(2, 2), 64 frame pixels a unit, and two
// sprites of a unit's picture (8 pixels at 8 a unit): "Back", lower-left pivot at
// (0.25, 0.25) and stretched 1.5 wide, and "Front", centred at (1, 1.25), tinted
// half-transparent yellow and on top by its sorting order though first in the tree.
struct Stage : Screen {
  Stage() {
    Object& eye = scene.CreateObject("Camera");
    camera = &eye.AddComponent<world::Camera>();
    camera->orthographicSize = 1;
    camera->backgroundColor = Color{0.2f, 0.2f, 0.4f, 1};
    world::Transform::Of(eye).localPosition = {1, 1, -10};
    front = &AddSprite("Front", {1, 1.25f, 0}, {0.5f, 0.5f});
    front->color = Color{1, 1, 0, 0.5f};
    front->sortingOrder = 1;
    back = &AddSprite("Back", {0.25f, 0.25f, 0}, {0, 0});
    world::Transform::Of(back->GetObject()).localScale = {1.5f, 1, 1};
  }
  world::SpriteRenderer& AddSprite(const std::string& name, Vec3 position, Vec2 pivot) {
    Object& object = scene.CreateObject(name);
    world::Transform::Of(object).localPosition = position;
    auto& renderer = object.AddComponent<world::SpriteRenderer>();
    renderer.sprite = gfx::Sprite::Create(Quarters()->texture, pivot, 8);
    return renderer;
  }

  world::Camera* camera = nullptr;
  world::SpriteRenderer* front = nullptr;
  world::SpriteRenderer* back = nullptr;
};

bool Near(std::uint32_t actual, std::uint32_t expected) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int(actual >> shift & 0xff) - int(expected >> shift & 0xff)) > 2) return false;
  return true;
}

// A frame pixel and the colour it should have, each channel within 2/255.
struct Probe {
  const char* where;
  int x, y; // frame pixels from the top left
  std::uint32_t colour;
};

void ExpectProbes(const gfx::Texture& frame, std::span<const Probe> probes) {
  for (const Probe& p : probes)
    EXPECT_TRUE(Near(frame.At(p.x, p.y), p.colour))
        << p.where << ": " << std::hex << frame.At(p.x, p.y) << " instead of " << p.colour;
}

// The world lies under the canvases: the camera's clear colour, then the sprites in their order, placed by
// their pivots and scaled, tinted with their alpha.
TEST(Render, TheWorldDrawsUnderTheCanvases) {
  Stage t;
  t.AddImage("Over", 0, 0, 40, 40).color = Color{1, 0, 0, 1};
  const gfx::Texture frame = t.Draw().Frame();
  test::ExpectMatchesGolden(frame, "world");
  const Probe probes[] = {
      {"clear colour", 127, 0, 0x333366ffu},
      {"clear colour right of the stretched sprite", 116, 100, 0x333366ffu},
      {"stretched sprite, lower left quarter", 50, 100, 0x0000ffffu},
      {"stretched sprite, lower right quarter", 108, 100, 0xffffffffu},
      {"half yellow over the green quarter", 80, 60, 0x80ff00ffu},
      {"green quarter tinted half yellow over the clear colour", 80, 20, 0x1a9933ffu},
      {"canvas over the sprite", 20, 100, 0xff0000ffu},
  };
  ExpectProbes(frame, probes);
}

TEST(Render, WithoutAnEnabledCameraNoWorldIsDrawn) {
  Stage t;
  t.camera->SetEnabled(false);
  const gfx::Texture frame = t.Draw().Frame();
  EXPECT_EQ(frame.pixels, gfx::Texture(kSide, kSide, 0x000000ffu).pixels);
}

// A sprite that cannot be shown (flat, beyond numbers, no picture) is left out, and the frame still draws
// the ones that can: one flat on an axis must not break the drawing for the rest.
TEST(Render, SpritesThatCannotBeShownAreLeftOut) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* sprite;
    std::function<void(world::SpriteRenderer&)> spoil;
  };
  const std::vector<Case> cases = {
      {"scaled to 0", [](world::SpriteRenderer& r) { world::Transform::Of(r.GetObject()).localScale.x = 0; }},
      {"scale not a number", [&](world::SpriteRenderer& r) { world::Transform::Of(r.GetObject()).localScale.y = nan; }},
      {"scaled beyond numbers",
       [](world::SpriteRenderer& r) { world::Transform::Of(r.GetObject()).localScale.x = 1e30f; }},
      {"position not a number",
       [&](world::SpriteRenderer& r) { world::Transform::Of(r.GetObject()).localPosition.x = nan; }},
      {"position infinite",
       [&](world::SpriteRenderer& r) { world::Transform::Of(r.GetObject()).localPosition.y = inf; }},
      {"no pixels per unit", [](world::SpriteRenderer& r) { r.sprite->pixelsPerUnit = 0; }},
      {"negative pixels per unit", [](world::SpriteRenderer& r) { r.sprite->pixelsPerUnit = -8; }},
      {"empty rectangle", [](world::SpriteRenderer& r) { r.sprite->rect.width = 0; }},
      {"no texture", [](world::SpriteRenderer& r) { r.sprite->texture = nullptr; }},
      {"empty texture", [](world::SpriteRenderer& r) { r.sprite->texture = std::make_shared<gfx::Texture>(); }},
  };
  Stage reference;
  reference.front->SetEnabled(false);
  const gfx::Texture expected = reference.Draw().Frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    Stage s;
    c.spoil(*s.front);
    Renderer& renderer = s.Draw();
    EXPECT_EQ(renderer.Frame().pixels, expected.pixels);
    s.back->color = Color{1, 0, 0, 1}; // still drawing
    EXPECT_TRUE(renderer.Render());
    EXPECT_EQ(renderer.Frame().At(108, 100), 0xff0000ffu);
  }
}

// Every change to the world's part of the frame draws it again.
TEST(Render, EachKindOfWorldChangeRedraws) {
  struct Case {
    const char* change;
    std::function<void(Stage&)> apply;
    std::function<void(Stage&)> prepare = nullptr; // before the first frame
  };
  const auto curves = [](Stage& s) {
    s.camera->effects.colorCurves.resize(2);
    s.camera->effects.colorCurves[0].red = {{0, 0}, {1, 0.5f}}; // not enabled
    s.camera->effects.colorCurves[1].enabled = true;
    s.camera->effects.colorCurves[1].green = {{0, 1}, {1, 0}};
  };
  const auto blur = [](Stage& s) { s.camera->effects.blur = true; };
  const std::vector<Case> cases = {
      {"move", [](Stage& s) { world::Transform::Of(s.back->GetObject()).localPosition.x += 0.1f; }},
      {"scale", [](Stage& s) { world::Transform::Of(s.back->GetObject()).localScale.y = 0.5f; }},
      {"parent moved", [](Stage& s) { s.front->GetObject().SetParent(&s.back->GetObject()); }},
      {"colour", [](Stage& s) { s.front->color.b = 1; }},
      {"alpha", [](Stage& s) { s.front->color.a = 1; }},
      {"sprite",
       [](Stage& s) {
         s.back->sprite = gfx::Sprite::Create(Quarters(16, 8)->texture, {0, 0}, 8);
       }},
      {"pivot",
       [](Stage& s) {
         s.back->sprite->pivot = {0.5f, 0.5f};
       }},
      {"pixels per unit", [](Stage& s) { s.back->sprite->pixelsPerUnit = 16; }},
      {"order", [](Stage& s) { s.back->sortingOrder = 2; }},
      {"disabled sprite", [](Stage& s) { s.front->SetEnabled(false); }},
      {"new sprite",
       [](Stage& s) {
         s.AddSprite("New", {1.8f, 1.8f, 0}, {0.5f, 0.5f});
       }},
      {"camera size", [](Stage& s) { s.camera->orthographicSize = 2; }},
      {"camera position", [](Stage& s) { world::Transform::Of(s.camera->GetObject()).localPosition.x = 1.2f; }},
      {"clear colour", [](Stage& s) { s.camera->backgroundColor.g = 1; }},
      {"camera disabled", [](Stage& s) { s.camera->SetEnabled(false); }},
      {"an earlier camera",
       [](Stage& s) {
         Object& other = s.scene.CreateObject("Other");
         other.SetParent(nullptr, 0);
         other.AddComponent<world::Camera>().orthographicSize = 1;
       }},
      {"grayscale", [](Stage& s) { s.camera->effects.grayscale = true; }},
      {"sepia tone", [](Stage& s) { s.camera->effects.sepiaTone = true; }},
      {"colour curves", curves},
      {"a curve set enabled", [](Stage& s) { s.camera->effects.colorCurves[0].enabled = true; }, curves},
      {"a curve point", [](Stage& s) { s.camera->effects.colorCurves[1].green[0].output = 0.5f; }, curves},
      {"a curve set added", [](Stage& s) { s.camera->effects.colorCurves.push_back(s.camera->effects.colorCurves[1]); },
       curves},
      {"blur", blur},
      {"blur size", [](Stage& s) { s.camera->effects.blurSize = 1; }, blur},
      {"effects off", [](Stage& s) { s.camera->effects = {}; },
       [&](Stage& s) {
         curves(s);
         blur(s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Stage s;
    if (c.prepare) c.prepare(s);
    Renderer& renderer = s.Draw();
    const gfx::Texture before = renderer.Frame();
    s.scene.RunFrames(1);
    EXPECT_FALSE(renderer.Render());
    c.apply(s);
    EXPECT_TRUE(renderer.Render());
    EXPECT_NE(renderer.Frame().pixels, before.pixels);
    EXPECT_FALSE(renderer.Render());
  }
}

// The camera's image effects change the world, clear colour and sprites, and nothing of the canvases on top,
// not even at the canvas's edge next to a blurred world.
TEST(Render, TheImageEffectsDrawOverTheWorldOnly) {
  struct Case {
    const char* effects;
    std::function<void(world::ImageEffects&)> set;
    std::uint32_t clear; // the clear colour (51, 51, 102) as it shows
  };
  const std::vector<Case> cases = {
      // 0.299 × 51 + 0.587 × 51 + 0.114 × 102 = 56.8.
      {"grayscale", [](world::ImageEffects& e) { e.grayscale = true; }, 0x393939ffu},
      // r 0.393 × 51 + 0.769 × 51 + 0.189 × 102 = 78.5, g 0.349 × 51 + 0.686 × 51 + 0.168 × 102 = 69.9,
      // b 0.272 × 51 + 0.534 × 51 + 0.131 × 102 = 54.5.
      {"sepia tone", [](world::ImageEffects& e) { e.sepiaTone = true; }, 0x4f4636ffu},
      // Blue inverted: 255 - 102.
      {"colour curves",
       [](world::ImageEffects& e) {
         e.colorCurves.resize(1);
         e.colorCurves[0].enabled = true;
         e.colorCurves[0].blue = {{0, 1}, {1, 0}};
       },
       0x333399ffu},
      // Far from any sprite a flat colour stays as it was.
      {"blur", [](world::ImageEffects& e) { e.blur = true; }, 0x333366ffu},
  };
  Stage plain;
  plain.AddImage("Over", 0, 0, 40, 40).color = Color{1, 0, 0, 1};
  const gfx::Texture sharp = plain.Draw().Frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effects);
    Stage s;
    s.AddImage("Over", 0, 0, 40, 40).color = Color{1, 0, 0, 1};
    c.set(s.camera->effects);
    const gfx::Texture frame = s.Draw().Frame();
    EXPECT_TRUE(Near(frame.At(127, 0), c.clear)) << std::hex << frame.At(127, 0) << " instead of " << c.clear;
    int changed = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        if (x < 40 && y >= kSide - 40)
          ASSERT_EQ(frame.At(x, y), 0xff0000ffu) << "canvas at " << x << "," << y;
        else
          changed += frame.At(x, y) != sharp.At(x, y);
      }
    EXPECT_GT(changed, 500) << "world pixels changed";
  }
}

// Effects on a camera that draws nothing do nothing: the frame is the one without them.
TEST(Render, ImageEffectsWithoutACameraDoNothing) {
  Stage reference;
  reference.camera->SetEnabled(false);
  reference.AddImage("Over", 0, 0, 40, 40).color = Color{1, 0, 1, 1};
  const gfx::Texture expected = reference.Draw().Frame();
  for (bool disabled : {true, false}) {
    SCOPED_TRACE(disabled ? "camera disabled" : "camera's object inactive");
    Stage s;
    s.AddImage("Over", 0, 0, 40, 40).color = Color{1, 0, 1, 1};
    world::ImageEffects& effects = s.camera->effects;
    effects.grayscale = effects.sepiaTone = effects.blur = true;
    effects.colorCurves.resize(1);
    effects.colorCurves[0].enabled = true;
    effects.colorCurves[0].red = {{0, 1}, {1, 1}};
    if (disabled)
      s.camera->SetEnabled(false);
    else
      s.camera->GetObject().SetActive(false);
    Renderer& renderer = s.Draw();
    EXPECT_EQ(renderer.Frame().pixels, expected.pixels);
    // Their changes draw nothing either, as nothing shows them.
    effects.blurSize = 1;
    effects.grayscale = false;
    EXPECT_FALSE(renderer.Render());
  }
}

// A skeleton over the Stage's camera, its one page the quarters picture (8 x 8): "body", the whole picture a unit
// square centred on the root at (0.75, 1.5); "limb", the same pixels packed turned, half a unit square on the
// arm (turned 90 at (1.5, 0.5)); "cape", a mesh tinted red over (1, 1.25) (1.5, 1.25) (1.5, 1.875) (1, 1.75), its
// third vertex half on the root and half on the arm, so that its two triangles map the picture each its own way.
// Skeleton units are world units; the character stands at (0, 0) in front of the sprites.
constexpr std::string_view kStageSkeleton = R"({
  "bones": [{"name": "root", "x": 0.75, "y": 1.5}, {"name": "arm", "parent": "root", "x": 0.75, "y": -1, "rotation": 90}],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "limb", "bone": "arm", "attachment": "limb"},
    {"name": "cape", "bone": "root", "color": "ff8080ff", "attachment": "cape"}
  ],
  "skins": {"default": {
    "body": {"body": {"path": "whole", "width": 1, "height": 1}},
    "limb": {"limb": {"path": "turned", "width": 0.5, "height": 0.5}},
    "cape": {"cape": {"type": "mesh", "path": "whole", "uvs": [0, 1, 1, 1, 1, 0, 0, 0], "triangles": [0, 1, 2, 2, 3, 0],
                      "vertices": [1, 0, 0.25, -0.25, 1, 1, 0, 0.75, -0.25, 1,
                                   2, 0, 0.75, 0.375, 0.5, 1, 1.375, 0, 0.5, 1, 0, 0.25, 0.25, 1]}}
  }},
  "animations": {"wave": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}}}}
})";

// The same pixels as two regions, the second packed turned.
constexpr std::string_view kStageAtlas =
    "quarters.png\nsize: 8, 8\nwhole\n  bounds: 0, 0, 8, 8\nturned\n  bounds: 0, 0, 8, 8\n  rotate: 90\n";

struct SkeletonStage : Stage {
  SkeletonStage() {
    auto asset = std::make_shared<skeleton::SkeletonDataAsset>();
    asset->data = *skeleton::SkeletonData::Read(kStageSkeleton, 1, nullptr);
    asset->atlas = *skeleton::Atlas::Parse(kStageAtlas, nullptr);
    asset->pageTextures.push_back(Quarters()->texture);
    Object& object = scene.CreateObject("Character");
    world::Transform::Of(object).localPosition = {0, 0, -1};
    character = &object.AddComponent<skeleton::SkeletonAnimation>();
    std::string error;
    EXPECT_TRUE(character->Initialize(asset, "default", &error)) << error;
    character->sortingOrder = 1;
  }
  skeleton::SkeletonAnimation* character = nullptr;
};

// The slots' triangles drawn textured and tinted, in draw order with the sprites: the character is nearer than
// "Front" at the same sorting order, so on top of it.
TEST(Render, SkeletonsDrawTheirSlotsTexturedAndTinted) {
  SkeletonStage t;
  const gfx::Texture frame = t.Draw().Frame();
  test::ExpectMatchesGolden(frame, "skeleton");
  // Frame pixels: x = 64 * world x, y = 128 - 64 * world y. The quarters' colours, and the cape's tint on them.
  constexpr std::uint32_t red = 0xff0000ffu, green = 0x00ff00ffu, blue = 0x0000ffffu, white = 0xffffffffu;
  constexpr std::uint32_t tintedWhite = 0xff8080ffu, tintedGreen = 0x008000ffu;
  const Probe probes[] = {
      {"body, upper left quarter", 32, 16, red},
      {"body, upper right quarter", 56, 16, green},
      {"body, lower left quarter", 32, 48, blue},
      {"body, lower right quarter", 56, 48, white},
      // The limb on the arm, at (1.5, 0.5) turned a quarter left, so the picture's upper left is at the frame's
      // lower left; the page holds it packed a quarter turn counter-clockwise, so that corner shows the page's
      // lower left (blue), and the opposite one its upper right (green).
      {"limb, the picture's upper left", 88, 104, blue},
      {"limb, the picture's lower right", 104, 88, green},
      // The cape: the white quarter tinted, red kept and green and blue halved; and its two triangles meet along
      // the diagonal with no seam (the green quarter there, halved).
      {"cape, the picture's lower right tinted", 88, 40, tintedWhite},
      {"cape, on the diagonal between its triangles", 90, 16, tintedGreen},
  };
  ExpectProbes(frame, probes);
}

// A skeleton is part of the compared frame: a changed pose, alpha or order redraws; an unchanged one draws nothing.
TEST(Render, SkeletonsRedrawWhenTheirPoseChangesAndOnlyThen) {
  struct Case {
    const char* change;
    std::function<void(SkeletonStage&)> apply;
  };
  const std::vector<Case> cases = {
      {"pose",
       [](SkeletonStage& s) {
         s.character->SetAnimation("wave", true), s.character->time = 0.5f, s.character->Apply();
       }},
      {"alpha", [](SkeletonStage& s) { s.character->alpha = 0.5f; }},
      {"moved", [](SkeletonStage& s) { world::Transform::Of(s.character->GetObject()).localPosition.x = 0.1f; }},
      {"behind the sprites", [](SkeletonStage& s) { s.character->sortingOrder = -1; }},
      {"disabled", [](SkeletonStage& s) { s.character->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    SkeletonStage s;
    Renderer& renderer = s.Draw();
    const gfx::Texture before = renderer.Frame();
    s.scene.RunFrames(3); // no animation: the same pose every frame
    EXPECT_FALSE(renderer.Render());
    c.apply(s);
    EXPECT_TRUE(renderer.Render());
    EXPECT_NE(renderer.Frame().pixels, before.pixels);
    s.scene.RunFrames(1);
    EXPECT_EQ(renderer.Render(), c.change == std::string("pose")); // the wave plays on
    s.character->timeScale = 0;
    s.scene.RunFrames(1);
    renderer.Render();
    s.scene.RunFrames(1);
    EXPECT_FALSE(renderer.Render());
  }
}

} // namespace

// Captures read the current scene's renderer, made on first use, drawn as the scene stands.
TEST(Render, CapturesReadTheCurrentScenesFrame) {
  Screen t;
  t.AddImage("Left", 0, 0, kSide / 2, kSide).color = Color{1, 0, 0, 1};
  const std::optional<gfx::Texture> capture = gfx::CaptureFrame(gfx::FrameSource::Get().CurrentFrame());
  ASSERT_TRUE(capture);
  ASSERT_EQ(capture->width, kSide);
  EXPECT_EQ(capture->At(0, 0), 0xff0000ffu);
  EXPECT_EQ(capture->At(kSide - 1, 0), 0x000000ffu);
  EXPECT_EQ(Renderer::For(t.scene).RedrawCount(), 1u);
}

// A raw image shows its whole texture stretched over its rectangle, tinted; without one, its colour.
TEST(Render, RawImagesShowTheirTextureTinted) {
  struct Case {
    const char* label;
    std::uint32_t texel; // 0: no texture
    Color color;
    std::uint32_t shown;
  };
  // clang-format off
  const Case cases[] = {
      {"as it is",   0x336699ffu, {1, 1, 1, 1},    0x336699ffu},
      {"tinted",     0xffffffffu, {1, 0, 0.2f, 1}, 0xff0033ffu},
      {"no texture", 0,           {0, 1, 0, 1},    0x00ff00ffu},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Screen s;
    RawImage& raw = s.Place("Video", 10, 10, 40, 40).AddComponent<RawImage>();
    if (c.texel) raw.texture = std::make_shared<gfx::Texture>(2, 2, c.texel);
    raw.color = c.color;
    const gfx::Texture frame = s.Draw().Frame();
    EXPECT_EQ(frame.At(30, kSide - 30), c.shown);
    EXPECT_EQ(frame.At(5, kSide - 5), 0x000000ffu) << "outside its rectangle";
  }
}

// A render texture shown by a raw image: drawn again when its pixels change in place, and only then.
TEST(Render, ARenderTextureChangedInPlaceRedraws) {
  Screen s;
  gfx::RenderTexture target(4, 4);
  RawImage& raw = s.Place("Video", 0, 0, 64, 64).AddComponent<RawImage>();
  raw.texture = target.GetTexture();
  Renderer& renderer = s.Draw();
  EXPECT_FALSE(renderer.Render());
  EXPECT_EQ(renderer.Frame().At(32, kSide - 32), 0x000000ffu) << "transparent until drawn into";

  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) target.GetTexture()->Set(x, y, 0xff8000ffu);
  target.MarkChanged();
  EXPECT_TRUE(renderer.Render());
  EXPECT_EQ(renderer.Frame().At(32, kSide - 32), 0xff8000ffu);
  EXPECT_FALSE(renderer.Render());

  // Resized, as a video prepared at its size resizes its target: the new pixels show.
  target.Resize(8, 2);
  EXPECT_EQ(target.Width(), 8);
  EXPECT_TRUE(renderer.Render());
  EXPECT_EQ(renderer.Frame().At(32, kSide - 32), 0x000000ffu);
  EXPECT_EQ(renderer.RedrawCount(), 3u);
}

namespace {

// A graphic of `w` x `h` centred on (x, y), its pivot in the middle, rotated by `degrees`.
Image& Turned(Screen& s, const std::string& name, float x, float y, float w, float h, float degrees,
              Object* parent = nullptr) {
  Image& image = s.AddImage(name, x, y, w, h, parent);
  RectTransform& rt = RectTransform::Of(image.GetObject());
  rt.pivot = {0.5f, 0.5f};
  rt.rotation = degrees;
  return image;
}

} // namespace

// Rotations turn a picture counter-clockwise about its pivot, a child with its parent (its own turn first), and
// any change of one draws the frame again.
TEST(Render, RotatedGraphicsTurnAboutTheirPivotsWithTheirParents) {
  Screen s;
  // The quarters picture on 32..96 turned a quarter: red, green / blue, white becomes green, white / red, blue.
  Image& picture = Turned(s, "Picture", 64, 64, 64, 64, 90);
  picture.loadedSprite = Quarters();
  Renderer& renderer = s.Draw();
  const Probe quarter[] = {{"top left", 48, 48, 0x00ff00ffu},
                           {"top right", 80, 48, 0xffffffffu},
                           {"bottom left", 48, 80, 0xff0000ffu},
                           {"bottom right", 80, 80, 0x0000ffffu}};
  ExpectProbes(renderer.Frame(), quarter);

  // An eighth of a turn: the upright corners are left empty, the diamond's tips reach past the upright edges.
  RectTransform::Of(picture.GetObject()).rotation = 45;
  EXPECT_TRUE(renderer.Render());
  const Probe diamond[] = {
      {"upright corner", 34, 34, 0x000000ffu}, {"top tip", 64, 23, 0x00ff00ffu}, {"left tip", 23, 64, 0xff0000ffu}};
  ExpectProbes(renderer.Frame(), diamond);
  EXPECT_FALSE(renderer.Render()) << "an unchanged rotation draws nothing";
  picture.GetObject().SetActive(false);

  // A red bar of 32 x 8, itself turned upright, on an arm turned a quarter about the screen's centre: the bar's
  // centre goes from (88, 64) to (64, 88), and lies flat again.
  Object& arm = s.Place("Arm", 64, 64, 64, 64);
  RectTransform::Of(arm).pivot = {0.5f, 0.5f};
  RectTransform::Of(arm).rotation = 90;
  Image& bar = Turned(s, "Bar", 56, 32, 32, 8, 90, &arm);
  bar.color = Color{1, 0, 0, 1};
  EXPECT_TRUE(renderer.Render());
  const Probe turned[] = {{"bar's left end", 52, kSide - 1 - 88, 0xff0000ffu},
                          {"bar's right end", 76, kSide - 1 - 88, 0xff0000ffu},
                          {"above it", 64, kSide - 1 - 100, 0x000000ffu},
                          {"where it stood", 88, kSide - 1 - 64, 0x000000ffu}};
  ExpectProbes(renderer.Frame(), turned);

  // The parent's turn alone: the bar stands upright at (64, 88).
  RectTransform::Of(bar.GetObject()).rotation = 0;
  EXPECT_TRUE(renderer.Render());
  const Probe upright[] = {{"bar's top", 64, kSide - 1 - 100, 0xff0000ffu},
                           {"beside it", 52, kSide - 1 - 88, 0x000000ffu}};
  ExpectProbes(renderer.Frame(), upright);
  RectTransform::Of(arm).rotation = 180;
  EXPECT_TRUE(renderer.Render()) << "a parent's turn redraws its children";
  const Probe opposite[] = {{"bar's left end", 40, kSide - 1 - 64, 0xff0000ffu}};
  ExpectProbes(renderer.Frame(), opposite);
  EXPECT_FALSE(renderer.Render());
  EXPECT_EQ(renderer.RedrawCount(), 5u);

  // The hit-test stays upright: a press where the bar stands upright, not where it is drawn.
  EXPECT_TRUE(RectTransform::Of(bar.GetObject()).ContainsScreenPoint({88, 64}));
  EXPECT_FALSE(RectTransform::Of(bar.GetObject()).ContainsScreenPoint({40, 64}));
}

// Pictures, flat rectangles and a label, turned on their own and under a turned, scaled parent.
TEST(Render, RotatedGraphicsMatchTheirGoldenPicture) {
  Screen s;
  s.AddImage("Back", 8, 8, 112, 112).color = Color{0.2f, 0.2f, 0.3f, 1};
  Turned(s, "Card", 40, 84, 48, 56, 20).loadedSprite = Quarters();
  Turned(s, "Flat", 92, 88, 30, 20, -35).color = Color{0.9f, 0.6f, 0.1f, 1};
  Object& panel = s.Place("Panel", 64, 36, 80, 28);
  RectTransform::Of(panel).pivot = {0.5f, 0.5f};
  RectTransform::Of(panel).rotation = -12;
  RectTransform::Of(panel).localScale = {1.2f, 1.2f, 1};
  s.AddImage("PanelBack", 0, 0, 80, 28, &panel).color = Color{0.1f, 0.5f, 0.3f, 1};
  Text& label = s.Place("Label", 0, 0, 80, 28, &panel).AddComponent<Text>();
  label.text = "Like";
  label.fontSize = 16;
  label.alignment = TextAnchor::MiddleCenter;
  test::ExpectMatchesGolden(s.Draw().Frame(), "rotated");
}
