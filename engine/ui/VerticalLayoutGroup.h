#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Object;
}

namespace engine::ui {

// Stacks the active children of its object top to bottom, each at its own
// height: a child gets anchors at the top (stretched across the width minus
// the padding with childControlWidth, else at the left keeping its width), a
// pivot at its top edge and the place below the ones before it. With
// controlHeight the object's own height becomes what the children take, as a
// content size fitter makes it. Children without a RectTransform are left out.
//
// Layout is computed on demand: Rebuild does it now (layout groups of the
// children first), and every frame's Update does it only when the active
// children, their heights or the settings changed since the last one; an
// unchanged frame only compares.
class VerticalLayoutGroup : public Component {
public:
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const Padding&) const = default;
  };

  float spacing = 0;
  Padding padding{};
  bool childControlWidth = true;
  bool controlHeight = true;

  void Rebuild();

protected:
  std::unique_ptr<Component> Clone() const override;
  void OnCreated() override;
  void Update() override;

private:
  // What the last layout was made from.
  struct Row {
    Ref<Object> child;
    float height;
  };
  struct Settings {
    float spacing;
    Padding padding;
    bool childControlWidth, controlHeight;
    bool operator==(const Settings&) const = default;
  };
  Settings Current() const { return {spacing, padding, childControlWidth, controlHeight}; }
  bool Changed() const;

  std::vector<Row> rows_; // keeps its storage from layout to layout
  Settings settings_{};
  bool built_ = false;
};

} // namespace engine::ui
