#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Singleton.h"

namespace engine::ui {
class Text;
}

namespace fk {

// A full-screen text overlay. The first one keeps the instance; it starts hidden.
class OverlayMessageCanvas : public engine::SceneSingleton<OverlayMessageCanvas> {
public:
  // Above the message box.
  static constexpr int kSortingOrder = 130;

  // The overlay's object "OverlayMessageCanvas" under `parent` (null: a root).
  static OverlayMessageCanvas& Create(engine::Scene& scene, engine::Object* parent);

  // Without an overlay in the scene these do nothing and IsVisible is false.
  static void ShowMessage(const std::string& message);
  static void HideMessage();
  static bool IsVisible();

  engine::Ref<engine::ui::Text> txtMessage;

protected:
  void OnCreated() override;
};

} // namespace fk
