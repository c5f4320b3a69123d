#include <gtest/gtest.h>

#include <string>

#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/RectTransform.h"
#include "support/TempDir.h"
#include "ui/TextTruncExt.h"

using engine::render::TextMeasure;

namespace {

const std::string kThumb =
    "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"; // thumbs up with a skin tone: two code points, one character

float Width(const std::string& text) { return TextMeasure::LineWidth(text, 20); }

} // namespace

// Widths come from the label's own measure: each case's rectangle is the width of a text of its own.
TEST(TextTruncExt, ShortensWithAnEllipsisFromMeasuredWidths) {
  test::TempDir dir;
  engine::AppSettings settings;
  settings.dataDir = dir.Path();
  engine::App app(settings);
  engine::Scene scene;
  auto& label = scene.CreateObject("Label").AddComponent<fk::TextTruncExt>();
  label.fontSize = 20;
  struct Case {
    const char* name;
    std::string text;
    float width;
    std::string shows;
  } cases[] = {
      {"fits", "abcdefgh", Width("abcdefgh") + 1, "abcdefgh"},
      {"exactly as wide is not narrower", "abcdefgh", Width("abcdefgh"), "abcde..."},
      // The first candidate that fits is "abcdefg...": one more character goes after it.
      {"a candidate just fits", "abcdefgWWW", Width("abcdefg...") + 0.5f, "abcdef..."},
      {"a candidate just over", "abcdefgWWW", Width("abcdefg...") - 0.5f, "abcde..."},
      {"none fits", "abcdefgh", 1, "..."},
      {"a single character too wide", "W", 1, "..."},
      {"an emoji stays whole", "ab" + kThumb + kThumb + "cd", Width("ab" + kThumb + kThumb + "..."),
       "ab" + kThumb + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ui::RectTransform::Of(label.GetObject()).sizeDelta = {c.width, 40};
    label.SetTextWithEllipsis(c.text);
    EXPECT_EQ(label.text, c.shows);
  }
}
