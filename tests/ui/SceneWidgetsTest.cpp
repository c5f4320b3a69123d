// The small layout components: a toggle's look, texts set from the app and the configuration, an upper-cased text.
#include <gtest/gtest.h>

#include <string>

#include "core/Config.h"
#include "engine/App.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/SceneWidgets.h"

using namespace fk;
using engine::Color;
using engine::Object;

namespace {

class SceneWidgetsTest : public ::testing::Test {
protected:
  SceneWidgetsTest() { canvas.AddComponent<engine::ui::Canvas>(); }
  Object& Make(const char* name) { return scene.CreateObject(name, &canvas); }
  void Frame() { scene.Tick(1.0 / 60); }

  engine::App app;
  engine::Scene scene;
  Object& canvas = scene.CreateObject("Canvas");
};

TEST_F(SceneWidgetsTest, AToggleShowsItsStateAtTheFirstFrameAndFollowsItsChanges) {
  for (const bool startOn : {true, false}) {
    SCOPED_TRACE(startOn);
    Object& object = Make("Toggle");
    auto& background = object.AddComponent<engine::ui::Image>();
    auto& toggle = object.AddComponent<engine::ui::Toggle>();
    toggle.SetIsOnWithoutNotify(startOn);
    auto& look = object.AddComponent<ToggleUI>();
    look.toggleBG = &background;
    look.selectedColor = {1, 0, 0, 1};
    Object& on = Make("On");
    Object& off = Make("Off");
    look.onObject = &on;
    look.offObject = &off;
    Frame();
    const auto expect = [&](bool isOn) {
      EXPECT_EQ(on.ActiveSelf(), isOn);
      EXPECT_EQ(off.ActiveSelf(), !isOn);
      EXPECT_EQ(background.color, (isOn ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1}));
    };
    expect(startOn);
    toggle.SetIsOn(!startOn);
    expect(!startOn);
    toggle.SetIsOn(startOn);
    expect(startOn);
  }
}

TEST_F(SceneWidgetsTest, AnUpperCasedTextFollowsEveryChange) {
  Object& object = Make("Label");
  auto& text = object.AddComponent<engine::ui::Text>();
  text.text = "straße";
  object.AddComponent<ToUpper>();
  Frame();
  EXPECT_EQ(text.text, "STRASSE");
  text.text = "night ferry";
  Frame();
  EXPECT_EQ(text.text, "NIGHT FERRY");
}

TEST_F(SceneWidgetsTest, TextsTakeTheAppVersionAndTheConfigurationsSizeAndColour) {
  app.Headless()->appVersion = "3.2.1";
  Object& version = Make("Version");
  auto& versionText = version.AddComponent<engine::ui::Text>();
  version.AddComponent<AppVersion>();

  Config::ScopedOverride size("test-fontSize", "52");
  Object& sized = Make("Sized");
  auto& sizedText = sized.AddComponent<engine::ui::Text>();
  sized.AddComponent<FontSizeFromConfig>().key = "test-fontSize";
  Object& unsized = Make("Unsized");
  auto& unsizedText = unsized.AddComponent<engine::ui::Text>();
  unsized.AddComponent<FontSizeFromConfig>().key = "test-missing";
  Frame();
  EXPECT_EQ(versionText.text, "App Version : 3.2.1");
  EXPECT_EQ(sizedText.fontSize, 52);
  EXPECT_EQ(unsizedText.fontSize, 0);

  Config::ScopedOverride red("test-red", "FF0000");
  Config::ScopedOverride garbage("test-garbage", "not a colour");
  const Color kRed{1, 0, 0, 1}, kGray{0.5f, 0.5f, 0.5f, 1}, kUntouched{0.1f, 0.2f, 0.3f, 1};
  const struct {
    ColorAddFromConfig::AssetType type;
    const char* key;
    Color text, image;
  } cases[] = {
      {ColorAddFromConfig::AssetType::text, "test-red", kRed, kUntouched},
      {ColorAddFromConfig::AssetType::image, "test-red", kUntouched, kRed},
      {ColorAddFromConfig::AssetType::text, "test-garbage", kGray, kUntouched},
      {static_cast<ColorAddFromConfig::AssetType>(7), "test-red", kUntouched, kUntouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Object& object = Make("Coloured");
    auto& image = object.AddComponent<engine::ui::Image>();
    Object& labelled = Make("Label");
    auto& text = labelled.AddComponent<engine::ui::Text>();
    image.color = text.color = kUntouched;
    auto& onImage = object.AddComponent<ColorAddFromConfig>();
    onImage.currentType = c.type;
    onImage.key = c.key;
    auto& onText = labelled.AddComponent<ColorAddFromConfig>();
    onText.currentType = c.type;
    onText.key = c.key;
    Frame();
    EXPECT_EQ(text.color, c.text);
    EXPECT_EQ(image.color, c.image);
  }
}

} // namespace
