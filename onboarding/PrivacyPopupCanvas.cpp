/*
 * Builds the consent dialog hidden, shows it on request and turns a tap into a stored answer.
 * ShowDialog keeps the caller's callback and makes the object active; either button ends in
 * Answer, which passes the choice to the mediation wrapper, hides the dialog and then runs the
 * callback. The object's active state doubles as the "waiting for an answer" flag.
 */
#include "onboarding/PrivacyPopupCanvas.h"

#include <utility>

#include "core/AudioManager.h"
#include "core/Config.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/MediationManager.h"
#include "ui/PopupLayout.h"

namespace fk {

void PrivacyPopupCanvas::OnCreated() {
  SceneSingleton::OnCreated();
  engine::Scene& scene = GetScene();
  engine::Object& root = GetObject();
  auto& canvas = root.AddComponent<engine::ui::Canvas>();
  canvas.overrideSorting = true;
  canvas.sortingOrder = kSortingOrder;
  auto& rect = engine::ui::RectTransform::Of(root);
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  // The dimmed backdrop takes every tap meant for the screens beneath.
  engine::Object& backdrop = popup::Fill(scene, root, "Backdrop");
  backdrop.AddComponent<engine::ui::Image>().color = {0, 0, 0, 0.6f};
  engine::Object& panel = popup::AddPanel(scene, backdrop, {900, 900});
  dialogPanel = &panel;
  auto& title = popup::AddLabel(popup::Place(scene, panel, "Title", {0, 1}, {1, 1}, {-80, 120}, {0, -110}), 56);
  title.text = "Your privacy";
  title.color = {0.13f, 0.12f, 0.16f, 1};
  auto& text = popup::AddLabel(popup::Place(scene, panel, "Text", {0, 0}, {1, 1}, {-100, -420}, {0, 40}), 40);
  text.text = "We and our partners use your data to show ads that fit you. Do you agree?";
  text.color = {0.13f, 0.12f, 0.16f, 1};
  // Decides the layout once, at creation: with refusal on, Yes sits at x 180 and No at -180; with
  // it off, Yes is centred at 0 and No stays inactive.
  const bool refusable = Config::GetBool("GDPR-enableRefuse");
  popup::AddCaptionButton(scene, panel, "YesButton", "Yes", {refusable ? 180.0f : 0.0f, 110},
                          [this] { OnYesClickEvent(); });
  btnRefuse =
      &popup::AddCaptionButton(scene, panel, "NoButton", "No", {-180, 110}, [this] { OnNoClickEvent(); }).GetObject();
  btnRefuse->SetActive(refusable);
  root.SetActive(false);
}

// On false the callback is dropped without running, so the caller must go on by itself; on true it
// runs once an answer comes. A second call while the dialog is open replaces the first caller's
// callback.
bool PrivacyPopupCanvas::ShowDialog(bool isForced, std::function<void()> onClose) {
  PrivacyPopupCanvas* popup = Instance();
  if (!popup) return false;
  if (MediationManager::Instance().IsEUConsentTaken() && !isForced) return false;
  popup->OnPopupClose = std::move(onClose);
  popup->EnableDisableObject(true);
  engine::Log::Info("@@@ privacy consent asked");
  return true;
}

void PrivacyPopupCanvas::OnYesClickEvent() { Answer(true); }
void PrivacyPopupCanvas::OnNoClickEvent() { Answer(false); }

void PrivacyPopupCanvas::Answer(bool accepted) {
  // The first answer hides the object, so a second tap on either button ends here and the consent
  // is not sent twice.
  if (!GetObject().ActiveSelf()) return;
  AudioManager::Instance().PlayButtonClickedSound();
  MediationManager::Instance().EUConsent(accepted);
  engine::Log::Info(accepted ? "@@@ privacy consent: yes" : "@@@ privacy consent: no");
  EnableDisableObject(false);
  if (OnPopupClose) OnPopupClose();
}

void PrivacyPopupCanvas::EnableDisableObject(bool value) {
  GetObject().SetActive(value);
  engine::Object* panel = dialogPanel.Get();
  if (!value || !panel) return;
  auto& rect = engine::ui::RectTransform::Of(*panel);
  // A grow still running from an earlier showing would go on writing the scale, so it is stopped
  // before the restart from zero.
  engine::Tween::Kill(*panel);
  rect.localScale = {0, 0, 1};
  engine::Ref<engine::ui::RectTransform> grown = &rect;
  engine::Tween::To(
      *panel,
      [grown] {
        return grown ? grown->localScale : engine::Vec3{1, 1, 1};
      },
      [grown](engine::Vec3 scale) {
        if (grown) grown->localScale = scale;
      },
      engine::Vec3{1, 1, 1}, kGrowSeconds)
      .SetEase(engine::Ease::Linear);
}

} // namespace fk
