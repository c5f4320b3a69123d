#pragma once

#include <functional>

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Vector.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class VerticalLayoutGroup;
} // namespace engine::ui

namespace fk::popup {

// The pieces the pop-ups lay themselves out with: rectangles in the parent by
// anchors, centred texts and captioned buttons.
engine::Object& Place(engine::Scene& scene, engine::Object& parent, const char* name, engine::Vec2 anchorMin,
                      engine::Vec2 anchorMax, engine::Vec2 sizeDelta, engine::Vec2 position = {});
// Stretched over the parent.
engine::Object& Fill(engine::Scene& scene, engine::Object& parent, const char* name);
// The pop-up's panel "Panel", centred in the screen, with its background.
engine::Object& AddPanel(engine::Scene& scene, engine::Object& screen, engine::Vec2 size);
// A full screen's panel "Panel": the screen stretched over the canvas, and under it one stretched panel of that
// colour that takes the clicks meant for the screens beneath and holds the screen's content (it is what the
// screen's transitions move).
engine::Object& AddScreenPanel(engine::Scene& scene, engine::Object& screen, engine::Color color);
// A centred text that lets clicks through.
engine::ui::Text& AddLabel(engine::Object& object, int fontSize);
// A scroll view on `viewport` over its content "Container" (top-anchored, as wide as the viewport) that stacks its
// children top to bottom and grows with them; the content's layout.
engine::ui::VerticalLayoutGroup& AddScrollList(engine::Scene& scene, engine::Object& viewport, float spacing,
                                               float padding);
// A button with its caption as its only child, calling `onClick`.
engine::ui::Button& AddCaptionButton(engine::Scene& scene, engine::Object& parent, const char* name,
                                     const char* caption, engine::Vec2 position, std::function<void()> onClick);

} // namespace fk::popup
