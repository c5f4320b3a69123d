/*
 * These helpers create named children, set their rectangles and add the components the pop-ups
 * share. Most build on Place and return the object or component that the caller goes on to fill.
 * They keep no state between calls.
 */
#include "ui/PopupLayout.h"

#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace fk::popup {

// Where the anchors coincide, sizeDelta is the size itself: both at {0.5, 0.5} with {900, 1000}
// gives a 900 by 1000 rectangle. Where they differ, it is added to the span between them, so {0,
// 0} to {1, 1} with {0, 0} matches the parent.
engine::Object& Place(engine::Scene& scene, engine::Object& parent, const char* name, engine::Vec2 anchorMin,
                      engine::Vec2 anchorMax, engine::Vec2 sizeDelta, engine::Vec2 position) {
  engine::Object& object = scene.CreateObject(name, &parent);
  auto& rect = engine::ui::RectTransform::Of(object);
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.sizeDelta = sizeDelta;
  rect.anchoredPosition = position;
  return object;
}

engine::Object& Fill(engine::Scene& scene, engine::Object& parent, const char* name) {
  return Place(scene, parent, name, {0, 0}, {1, 1}, {0, 0});
}

engine::Object& AddPanel(engine::Scene& scene, engine::Object& screen, engine::Vec2 size) {
  engine::Object& panel = Place(scene, screen, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, size);
  panel.AddComponent<engine::ui::Image>().sprite = "popup_background";
  return panel;
}

engine::Object& AddScreenPanel(engine::Scene& scene, engine::Object& screen, engine::Color color) {
  // The screen object already exists, so its rectangle is stretched directly instead of through
  // Fill.
  auto& rect = engine::ui::RectTransform::Of(screen);
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  engine::Object& panel = Fill(scene, screen, "Panel");
  panel.AddComponent<engine::ui::Image>().color = color;
  return panel;
}

engine::ui::VerticalLayoutGroup& AddScrollList(engine::Scene& scene, engine::Object& viewport, float spacing,
                                               float padding) {
  auto& scroll = viewport.AddComponent<engine::ui::ScrollRect>();
  // The height starts at zero because it comes from the children, not from the viewport.
  engine::Object& content = Place(scene, viewport, "Container", {0, 1}, {1, 1}, {0, 0});
  auto& contentRect = engine::ui::RectTransform::Of(content);
  // With the pivot on the top edge the content grows downwards only; a centred pivot would push
  // part of it above the viewport.
  contentRect.pivot = {0.5f, 1};
  auto& layout = content.AddComponent<engine::ui::VerticalLayoutGroup>();
  layout.spacing = spacing;
  layout.padding = {padding, padding, padding, padding};
  scroll.content = &contentRect;
  scroll.viewport = &engine::ui::RectTransform::Of(viewport);
  return layout;
}

engine::ui::Text& AddLabel(engine::Object& object, int fontSize) {
  auto& text = object.AddComponent<engine::ui::Text>();
  text.fontSize = fontSize;
  text.alignment = engine::ui::TextAnchor::MiddleCenter;
  // A caption stretched over its button would otherwise take the click in the button's place.
  text.raycastTarget = false;
  return text;
}

engine::ui::Button& AddCaptionButton(engine::Scene& scene, engine::Object& parent, const char* name,
                                     const char* caption, engine::Vec2 position, std::function<void()> onClick) {
  engine::Object& object = Place(scene, parent, name, {0.5f, 0}, {0.5f, 0}, {300, 120}, position);
  object.AddComponent<engine::ui::Image>().sprite = "button";
  // The caption is shown as given, with no lookup of a text key.
  AddLabel(Fill(scene, object, "Text"), 40).text = caption;
  auto& button = object.AddComponent<engine::ui::Button>();
  // The listener is added without an owner, so whatever it captures must stay valid for as long as
  // the button can be clicked.
  button.onClick.Add(std::move(onClick));
  return button;
}

} // namespace fk::popup
