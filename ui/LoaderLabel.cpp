/*
 * Builds a small picture overlay near the bottom of its parent, on its own sorting canvas, and
 * hides it until EnableDisableObject shows it.
 */
#include "ui/LoaderLabel.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace fk {

LoaderLabel& LoaderLabel::Create(engine::Scene& scene, engine::Object* parent) {
  return scene.CreateObject("LoaderLabel", parent).AddComponent<LoaderLabel>();
}

void LoaderLabel::OnCreated() {
  SceneSingleton::OnCreated();
  // The first label keeps the instance, so a later one must stop here before it adds components.
  if (Instance() != this) return; // a second label: its object is already gone
  engine::Object& object = GetObject();
  auto& rect = engine::ui::RectTransform::Of(object);
  // Both anchors are one point, the middle of the bottom edge, so sizeDelta is the label's real
  // size, 420 by 90, and its lower edge sits 260 up.
  rect.anchorMin = rect.anchorMax = {0.5f, 0};
  rect.pivot = {0.5f, 0};
  rect.anchoredPosition = {0, 260};
  rect.sizeDelta = {420, 90};
  auto& canvas = object.AddComponent<engine::ui::Canvas>();
  canvas.overrideSorting = true;
  canvas.sortingOrder = kSortingOrder;
  auto& image = object.AddComponent<engine::ui::Image>();
  image.sprite = "loader_label";
  image.raycastTarget = false;
  object.SetActive(false);
}

void LoaderLabel::EnableDisableObject(bool value) { GetObject().SetActive(value); }

} // namespace fk
