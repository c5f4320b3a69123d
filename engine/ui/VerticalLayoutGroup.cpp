#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// The child's rectangle when it takes part in the layout.
RectTransform* LaidOut(const Object* child) {
  if (!child || !child->IsAlive() || !child->ActiveSelf()) return nullptr;
  return child->GetComponent<RectTransform>();
}

} // namespace

// The last layout was of the original's children: the copy lays out its own in its first frame.
std::unique_ptr<Component> VerticalLayoutGroup::Clone() const {
  auto copy = CloneAs(*this);
  if (!copy) return copy;
  copy->rows_.clear();
  copy->built_ = false;
  return copy;
}

void VerticalLayoutGroup::Rebuild() { LayoutRebuilder::ForceRebuild(RectTransform::Of(GetObject())); }

bool VerticalLayoutGroup::LayoutChanged() const {
  if (!built_ || Current() != settings_) return true;
  const Object& object = GetObject();
  if (const RectTransform* own = object.GetComponent<RectTransform>(); !own || own->Width() != width_) return true;
  std::size_t row = 0;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    const Object* child = object.Child(i);
    RectTransform* rect = LaidOut(child);
    if (!rect) continue;
    if (row == rows_.size() || rows_[row].child.Get() != child || rows_[row].height != rect->Height()) return true;
    ++row;
  }
  return row != rows_.size();
}

void VerticalLayoutGroup::LayOutChildren() {
  Object& object = GetObject();
  rows_.clear();
  float offset = padding.top;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    Object* child = object.Child(i);
    RectTransform* rect = LaidOut(child);
    if (!rect) continue;
    // Read before the anchors move: the width stays what it was.
    const float width = rect->Width();
    rect->anchorMin.x = 0;
    if (childControlWidth) {
      rect->anchorMax.x = 1;
      rect->sizeDelta.x = -(padding.left + padding.right);
      rect->anchoredPosition.x = padding.left - (padding.left + padding.right) * rect->pivot.x;
    } else {
      rect->anchorMax.x = 0;
      rect->sizeDelta.x = width;
      rect->anchoredPosition.x = padding.left + width * rect->pivot.x;
    }
    // At its width, the child's own controllers give it its height.
    LayoutRebuilder::LayOut(*child);
    const float height = rect->Height();
    if (!rows_.empty()) offset += spacing;
    rect->pivot.y = 1;
    rect->anchorMin.y = rect->anchorMax.y = 1;
    rect->sizeDelta.y = height;
    rect->anchoredPosition.y = -offset;
    rows_.push_back({Ref<Object>(child), height});
    offset += height;
  }
  preferredHeight_ = offset + padding.bottom;
  width_ = RectTransform::Of(object).Width();
  settings_ = Current();
  built_ = true;
}

} // namespace engine::ui
