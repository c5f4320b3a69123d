/*
 * Lays out a refill button and dresses it for one action. Build creates the parts and stores
 * references to them in the component; Customize then picks one of two looks by the price and can
 * be called again with another action. Both branches set the icon, cost text, colour and shadow,
 * so neither depends on what the previous call left in them.
 */
#include "social/CustomButton.h"

#include <string>

#include "core/LocalizationManager.h"
#include "engine/RefRemap.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PopupLayout.h"
#include "ui/ScaleAnimation.h"

namespace fk {

namespace {
// Colour channels run from 0 to 1, so 240 of 255 becomes about 0.94. The f suffix matters: the
// integer division 240 / 255 would give 0.
const engine::Color kVideoColor{240 / 255.0f, 65 / 255.0f, 126 / 255.0f, 1};
const engine::Color kPriceColor{1, 82 / 255.0f, 93 / 255.0f, 1};
} // namespace

CustomButton& CustomButton::Build(engine::Scene& scene, engine::Object& object) {
  engine::Object& shadow = popup::Fill(scene, object, "Shadow");
  auto& shadowImage = shadow.AddComponent<engine::ui::Image>();
  shadowImage.raycastTarget = false;
  auto& image = object.AddComponent<engine::ui::Image>();
  image.color = kPriceColor;
  auto& button = object.AddComponent<CustomButton>();
  button.shadowImage = &shadowImage;
  button.txtLabel = &popup::AddLabel(popup::Place(scene, object, "Label", {0, 0.5f}, {1, 1}, {-40, 0}), 40);
  engine::Object& cost = popup::Place(scene, object, "Cost", {0, 0}, {1, 0.5f}, {0, 0});
  // The amount is shifted 20 to the right and the icon sits 60 left of the middle, which puts them
  // side by side on the cost line.
  button.txtCost = &popup::AddLabel(popup::Place(scene, cost, "Amount", {0, 0}, {1, 1}, {-80, 0}, {20, 0}), 36);
  engine::Object& icon = popup::Place(scene, cost, "CostIcon", {0.5f, 0.5f}, {0.5f, 0.5f}, {34, 34}, {-60, 0});
  // A plain square turned by 45 degrees serves as the diamond.
  engine::ui::RectTransform::Of(icon).rotation = 45;
  auto& diamond = icon.AddComponent<engine::ui::Image>();
  diamond.color = {0.45f, 0.85f, 1, 1};
  diamond.raycastTarget = false;
  button.costIcon = &icon;
  return button;
}

// Points a copied button at its own label, icon, cost and shadow; without this, Customize on the
// copy would change the original's parts. A new Ref to a part of the button has to be added here
// too.
void CustomButton::RemapRefs(const engine::RefRemap& remap) {
  txtLabel = remap(txtLabel);
  costIcon = remap(costIcon);
  txtCost = remap(txtCost);
  shadowImage = remap(shadowImage);
}

void CustomButton::Customize(const AppData::Action& action) {
  if (engine::ui::Text* label = txtLabel.Get()) label->text = action.title;
  auto* image = GetObject().GetComponent<engine::ui::Image>();
  // The price decides the look: an amount of 0 or less gives the localised "WATCH_AN_AD" text, an
  // amount of 20 gives "20" with the icon.
  if (action.price.amount <= 0) {
    if (engine::Object* icon = costIcon.Get()) icon->SetActive(false);
    if (engine::ui::Text* cost = txtCost.Get())
      cost->text = LocalizationManager::Instance().GetValueForKey("WATCH_AN_AD");
    if (image) image->color = kVideoColor;
    if (engine::ui::Image* shadow = shadowImage.Get()) shadow->GetObject().SetActive(false);
    return;
  }
  // Switched on explicitly, since an earlier call for a free action may have hidden it.
  if (engine::Object* icon = costIcon.Get()) icon->SetActive(true);
  if (engine::ui::Text* cost = txtCost.Get()) cost->text = std::to_string(action.price.amount);
  if (image) image->color = kPriceColor;
  if (engine::ui::Image* shadow = shadowImage.Get()) {
    shadow->GetObject().SetActive(true);
    shadow->color = kPriceColor;
  }
  // The pulse: the button dips and comes back while its shadow grows and fades, then a rest, without end.
  auto* pulse = GetObject().GetComponent<ScaleAnimation>();
  // An existing animation is reused, so repeated calls do not stack several pulses on one object.
  if (!pulse) pulse = &GetObject().AddComponent<ScaleAnimation>();
  // The animation is started by the StartAnimation call below, once its shadow, duration and scale
  // are set.
  pulse->PlayAnimationOnStart = false;
  pulse->shadowImage = shadowImage;
  pulse->duration = duration;
  pulse->ScaleVector = {1.05f, 1.25f};
  pulse->StartAnimation();
}

} // namespace fk
