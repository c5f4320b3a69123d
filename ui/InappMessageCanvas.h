#pragma once

#include "engine/Ref.h"
#include "ui/CustomCanvasSceneObject.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace fk {

// An in-app message modal with an action and a close button; both close it.
// Nothing opens it yet and it carries no content of its own.
class InappMessageCanvas : public Screen<InappMessageCanvas> {
public:
  void OnActionCickEvent();
  void OnCloseClickEvent();

  engine::Ref<engine::ui::Text> txtTitle;
  engine::Ref<engine::ui::Text> txtMessage;
  engine::Ref<engine::ui::Image> image;
  int currentMessageIndex = 0; // not read

protected:
  void OnCreated() override;
};

} // namespace fk
