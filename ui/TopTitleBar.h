#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace engine::ui {
class Text;
}

namespace fk {

// The title bar with a back arrow that screens place in their own layout.
class TopTitleBar : public engine::Component {
public:
  // The bar's object "TopTitleBar" (background panel, back arrow, title) under `parent`.
  static TopTitleBar& Create(engine::Scene& scene, engine::Object* parent, std::string localizeKey = {});

  // The back arrow: pops the top screen.
  void OnArrowClicked();

  // Text key of the title; empty: the label keeps its text.
  std::string localizeKey;
  engine::Ref<engine::ui::Text> label;
  // Layout settings of the scene; the code does not read them.
  bool hasBackgroundColor = false;
  engine::Ref<engine::Object> backPanel;

protected:
  void OnCreated() override;
  void Start() override;
};

} // namespace fk
