/*
 * A single text widget is built when the component is created and then switched on and off through
 * static calls. These find the overlay through the shared instance, so callers hold no reference
 * to it. Showing a message over another replaces the text, and the object's active flag is the
 * only record of whether one is up.
 */
#include "ui/OverlayMessageCanvas.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fk {

OverlayMessageCanvas& OverlayMessageCanvas::Create(engine::Scene& scene, engine::Object* parent) {
  return scene.CreateObject("OverlayMessageCanvas", parent).AddComponent<OverlayMessageCanvas>();
}

void OverlayMessageCanvas::OnCreated() {
  SceneSingleton::OnCreated();
  if (Instance() != this) return; // a second overlay: its object is already gone
  engine::Object& object = GetObject();
  auto& rect = engine::ui::RectTransform::Of(object);
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  auto& canvas = object.AddComponent<engine::ui::Canvas>();
  canvas.overrideSorting = true;
  canvas.sortingOrder = kSortingOrder;

  engine::Object& line = GetScene().CreateObject("Message", &object);
  auto& lineRect = engine::ui::RectTransform::Of(line);
  lineRect.anchorMin = {0, 0};
  lineRect.anchorMax = {1, 1};
  // The text area is 120 units narrower and lower than the overlay, which keeps long lines off the
  // screen's edges.
  lineRect.sizeDelta = {-120, -120};
  auto& text = line.AddComponent<engine::ui::Text>();
  text.fontSize = 44;
  // Clicks pass through the text to what lies beneath.
  text.raycastTarget = false;
  txtMessage = &text;
  object.SetActive(false);
}

void OverlayMessageCanvas::ShowMessage(const std::string& message) {
  OverlayMessageCanvas* overlay = Instance();
  if (!overlay) return;
  // The text is set before the object is activated, so the previous message does not reappear.
  if (engine::ui::Text* text = overlay->txtMessage.Get()) text->text = message;
  overlay->GetObject().SetActive(true);
}

void OverlayMessageCanvas::HideMessage() {
  OverlayMessageCanvas* overlay = Instance();
  if (!overlay) return;
  if (engine::ui::Text* text = overlay->txtMessage.Get()) text->text.clear();
  overlay->GetObject().SetActive(false);
}

bool OverlayMessageCanvas::IsVisible() {
  OverlayMessageCanvas* overlay = Instance();
  return overlay && overlay->GetObject().ActiveSelf();
}

} // namespace fk
