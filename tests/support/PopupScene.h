#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/TempDir.h"
#include "ui/BackStackManager.h"
#include "ui/CustomCanvasSceneObject.h"
#include "ui/MessageBoxScreen.h"

namespace test {

// A scene with the navigation service, one plain screen on the stack and room
// for the pop-ups under test on the same canvas; clicks go through the input.
class PopupScene {
public:
  static constexpr double kFrame = 1.0 / 60;
  // Past the show and hide tweens, and the frame the transition ends in.
  static constexpr double kSettle = fk::CustomCanvasSceneObject::ANIMATE_TIME + 0.1;

  class BaseScreen : public fk::CustomCanvasSceneObject {
  public:
    std::string ScreenName() const override { return "BaseScreen"; }
  };

  PopupScene() : app(Settings(dir)) {
    fk::BackStackManager::CreateBlocker(scene);
    fk::MessageBoxScreen::Create(scene, nullptr);
    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::Object& object = scene.CreateObject("BaseScreen", canvas);
    engine::ui::RectTransform::Of(scene.CreateObject("Content", &object)).sizeDelta = {1080, 1920};
    base = &object.AddComponent<BaseScreen>();
    Nav().PushScene(base, false, {});
    scene.RunFor(kSettle);
  }

  template <class T, class... Args> T& Add(const char* name, Args&&... args) {
    return scene.CreateObject(name, canvas).AddComponent<T>(std::forward<Args>(args)...);
  }
  fk::BackStackManager& Nav() { return fk::BackStackManager::Instance(); }
  // The screen's modals, bottom first, by name.
  std::vector<std::string> Modals() {
    std::vector<std::string> names;
    for (auto& modal : base->arrModalScreens)
      if (modal) names.push_back(modal->ScreenName());
    return names;
  }
  // A click on the centre of the object at `path` under `root`; false when it is missing or nothing acted.
  bool Click(engine::Object& root, std::string_view path) {
    engine::Object* object = root.Find(path);
    return object && engine::Input::For(scene).ClickObject(*object);
  }
  void Settle() { scene.RunFor(kSettle); }

  TempDir dir;
  engine::App app;
  engine::Scene scene;
  engine::Object* canvas = nullptr;
  BaseScreen* base = nullptr;

private:
  static engine::AppSettings Settings(const TempDir& dir) {
    engine::AppSettings settings;
    settings.dataDir = dir.Path();
    return settings;
  }
};

} // namespace test
