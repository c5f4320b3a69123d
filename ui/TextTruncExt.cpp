/*
 * Fits a label's text to its rectangle by measuring it, dropping whole characters from the end and
 * measuring again with the dots attached.
 */
#include "ui/TextTruncExt.h"

#include "engine/Text.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/RectTransform.h"

namespace fk {

void TextTruncExt::SetTextWithEllipsis(std::string_view s) {
  constexpr std::string_view kEllipsis = "...";
  const engine::ui::RectTransform* rt = GetRectTransform();
  // Without a rectangle the width is 0, which ends in "..." alone.
  const float available = rt ? rt->Width() : 0;
  const auto width = [this](const std::string& candidate) {
    return engine::render::TextMeasure::LineWidth(candidate, fontSize, bold, rich);
  };
  std::string whole = engine::ToUtf8Valid(s);
  if (width(whole) < available) {
    text = std::move(whole);
    return;
  }
  std::string kept = whole.substr(0, engine::LastGraphemeStart(whole));
  // With "ABCDE", if "ABCD..." is too wide and "ABC..." fits, "AB..." is shown.
  for (;;) {
    const float measured = width(kept + std::string(kEllipsis));
    kept.resize(engine::LastGraphemeStart(kept)); // the removal after each measure, the last one included
    if (measured <= available || kept.empty()) break;
  }
  text = kept + std::string(kEllipsis);
}

} // namespace fk
