#include <gtest/gtest.h>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "onboarding/DebugConsoleListItem.h"

using namespace fk;

// A line of the developer console shows its text and takes a tap through the hit-test.
TEST(DebugConsoleListItem, ShowsItsTextAndTakesATap) {
  engine::App app;
  engine::Scene scene;
  engine::Object& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::ui::Canvas>();
  engine::Object& line = scene.CreateObject("Line", &canvas);
  engine::ui::RectTransform::Of(line).sizeDelta = {600, 100};
  auto& label = line.AddComponent<engine::ui::Text>();
  auto& item = line.AddComponent<DebugConsoleListItem>();
  item.categoriesText = &label;
  item.UpdateData("network", 4);
  EXPECT_EQ(label.text, "network");
  EXPECT_EQ(item.indexer, 4);
  scene.Tick(1.0 / 60);
  EXPECT_TRUE(engine::Input::For(scene).ClickObject(line)); // without a console there is nothing more to tell
}
