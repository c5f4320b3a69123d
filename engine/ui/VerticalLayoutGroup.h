#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
class Object;
}

namespace engine::ui {

// Stacks the active children of its object top to bottom, each at its own
// height: a child gets anchors at the top (stretched across the width minus
// the padding with childControlWidth, else at the left keeping its width), a
// pivot at its top edge and the place below the ones before it. Its preferred
// height is what the children take with the padding and spacing. Who sets the
// object's own height to it: a ContentSizeFitter on the object when it has one;
// without one, the group itself when controlHeight is set. Children without a
// RectTransform are left out.
//
// Layout is computed on demand (see LayoutRebuilder): Rebuild does it now
// (the children's own controllers at their new widths first), and the frame's
// layout pass does it only when the active children, their heights, the
// group's width or the settings changed since the last one. Moving a child is
// no change: a child tweened into place stays where the tween puts it until
// the next change. Disabled, the group leaves its children where they are.
class VerticalLayoutGroup : public LayoutController {
public:
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const Padding&) const = default;
  };

  float spacing = 0;
  Padding padding{};
  bool childControlWidth = true;
  bool controlHeight = true;

  // LayoutRebuilder::ForceRebuild of the group's object.
  void Rebuild();

  bool LayoutChanged() const override;

protected:
  std::unique_ptr<Component> Clone() const override;

private:
  friend class LayoutRebuilder;
  friend class ContentSizeFitter;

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
  // Places the children, each laid out by its own controllers once its width is set.
  void LayOutChildren();
  float PreferredHeight() const { return preferredHeight_; }

  std::vector<Row> rows_; // keeps its storage from layout to layout
  Settings settings_{};
  float width_ = 0; // the group's own width at the last layout
  float preferredHeight_ = 0;
  bool built_ = false;
};

} // namespace engine::ui
