/*
 * Fits an object's height to its content and tells the layout pass when that has to happen again.
 * Fit asks PreferredHeight for the target, then records the mode and resulting height;
 * LayoutChanged compares the present state with that record. Text measurements are cached in
 * measured_, and TextChanged decides both whether the cache is stale and whether a new layout is
 * due.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <tuple>

#include "engine/Object.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {

namespace {

VerticalLayoutGroup* EnabledGroup(const Object& object) {
  auto* group = object.GetComponent<VerticalLayoutGroup>();
  return group && group->Enabled() ? group : nullptr;
}

Text* EnabledText(const Object& object) {
  auto* text = object.GetComponent<Text>();
  return text && text->Enabled() ? text : nullptr;
}

} // namespace

// The copy measures its own text and fits in its first layout.
std::unique_ptr<Component> ContentSizeFitter::Clone() const {
  auto copy = CloneAs(*this);
  if (!copy) return copy;
  copy->measured_ = {};
  copy->fitted_ = false;
  return copy;
}

bool ContentSizeFitter::TextChanged() const {
  const Text* text = EnabledText(GetObject());
  // With no enabled text, a leftover measurement means the text has gone since; PreferredHeight
  // clears it, so this is reported until the next fit only.
  if (!text) return measured_.valid;
  const RectTransform* rect = GetObject().GetComponent<RectTransform>();
  const float width = rect ? rect->Width() : 0;
  const Measured& m = measured_;
  return !m.valid || m.text != text->text || m.width != width ||
         std::tie(m.fontSize, m.bold, m.italic, m.rich, m.wrap) !=
             std::tie(text->fontSize, text->bold, text->italic, text->rich, text->wrap);
}

bool ContentSizeFitter::LayoutChanged() const {
  if (!fitted_ || fittedMode_ != verticalFit) return true;
  if (verticalFit == FitMode::Unconstrained) return false;
  const Object& object = GetObject();
  const RectTransform* rect = object.GetComponent<RectTransform>();
  // Catches a height set from elsewhere since the last fit, for groups as well as texts.
  if (!rect || rect->Height() != fittedHeight_) return true;
  // A group's own changes are its own to report.
  if (EnabledGroup(object)) return false;
  return TextChanged();
}

float ContentSizeFitter::PreferredHeight() {
  Object& object = GetObject();
  if (VerticalLayoutGroup* group = EnabledGroup(object)) return group->PreferredHeight();
  Text* text = EnabledText(object);
  if (!text) {
    measured_.valid = false;
    return -1;
  }
  if (TextChanged()) {
    const float width = RectTransform::Of(object).Width();
    Measured& m = measured_;
    m.text = text->text;
    std::tie(m.fontSize, m.bold, m.italic, m.rich, m.wrap) =
        std::tie(text->fontSize, text->bold, text->italic, text->rich, text->wrap);
    m.width = width;
    m.height = render::TextMeasure::PreferredHeight(*text, width);
    m.valid = true;
  }
  return measured_.height;
}

void ContentSizeFitter::Fit() {
  RectTransform& rect = RectTransform::Of(GetObject());
  // The difference is added because sizeDelta.y need not equal the height: with Height() 100 and
  // sizeDelta.y 10, a preferred 130 gives 40.
  if (verticalFit == FitMode::PreferredSize)
    if (const float height = PreferredHeight(); height >= 0) rect.sizeDelta.y += height - rect.Height();
  fitted_ = true;
  fittedMode_ = verticalFit;
  // Read back, not taken from the target: LayoutChanged compares exactly, so a rounding difference
  // would otherwise count as a change.
  fittedHeight_ = rect.Height();
}

} // namespace engine::ui
