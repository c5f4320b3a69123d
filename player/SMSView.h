#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace fk {

// One message bubble of the in-story phone thread.
class SMSView : public engine::Component {
public:
  engine::Ref<engine::ui::Text> text;
  engine::Ref<engine::ui::Text> headerText;
  engine::Ref<engine::ui::Image> imgIcon;
  engine::Ref<engine::Object> extraIconHolder;
  engine::Ref<engine::Object> globalIconHolder;

  void SetText(const std::string& value);
};

} // namespace fk
