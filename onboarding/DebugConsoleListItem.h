#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RefRemap.h"
#include "engine/ui/PointerClickHandler.h"

namespace engine::ui {
class Text;
}

namespace fk {

// One line of the developer console's list: its text, and the console's action for its index on a click.
class DebugConsoleListItem : public engine::Component, public engine::ui::PointerClickHandler {
public:
  engine::Ref<engine::ui::Text> categoriesText;
  int indexer = 0;

  void UpdateData(const std::string& text, int n);
  bool OnPointerClick() override;

protected:
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
  void RemapRefs(const engine::RefRemap& remap) override { categoriesText = remap(categoriesText); }
};

} // namespace fk
