/*
 * Builds a hidden overlay across the top of its parent: a background with its own sorting canvas
 * and a text line inside it. After that, only EnableDisableObject changes whether it shows.
 */
#include "ui/InfoPanel.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fk {

InfoPanel& InfoPanel::Create(engine::Scene& scene, engine::Object* parent) {
  return scene.CreateObject("InfoPanel", parent).AddComponent<InfoPanel>();
}

void InfoPanel::OnCreated() {
  // Under the latest-wins rule a new panel takes over the instance, so no check for a second copy
  // follows.
  SceneSingleton::OnCreated();
  engine::Object& object = GetObject();
  auto& rect = engine::ui::RectTransform::Of(object);
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 1};
  // The anchors span the parent's width, so -80 is a difference and 240 a plain height: under a
  // parent 1080 wide the panel is 1000 by 240.
  rect.sizeDelta = {-80, 240};
  rect.anchoredPosition = {0, -200};
  auto& canvas = object.AddComponent<engine::ui::Canvas>();
  canvas.overrideSorting = true;
  canvas.sortingOrder = kSortingOrder;
  auto& background = object.AddComponent<engine::ui::Image>();
  background.sprite = "info_panel_background";
  background.raycastTarget = false;

  engine::Object& line = GetScene().CreateObject("Text", &object);
  auto& lineRect = engine::ui::RectTransform::Of(line);
  lineRect.anchorMin = {0, 0};
  lineRect.anchorMax = {1, 1};
  lineRect.sizeDelta = {-40, -40};
  auto& label = line.AddComponent<engine::ui::Text>();
  label.fontSize = 30;
  label.raycastTarget = false;
  text = &label;
  // Hidden last, once the canvas, the background and the text are all in place.
  object.SetActive(false);
}

void InfoPanel::EnableDisableObject(bool value) { GetObject().SetActive(value); }

} // namespace fk
