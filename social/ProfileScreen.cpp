/*
 * Lays out the Profile tab with a single button that opens the promo-code screen through the back
 * stack. RefreshScreen changes nothing visible; it counts and logs its calls.
 */
#include "social/ProfileScreen.h"

#include "core/AudioManager.h"
#include "engine/Log.h"
#include "social/PromoCanvas.h"
#include "ui/BackStackManager.h"
#include "ui/PopupLayout.h"

namespace fk {

void ProfileScreen::OnCreated() {
  SceneSingleton::OnCreated();
  if (Instance() != this) return; // a second copy: its object is already gone
  engine::Object& root = popup::AddScreenPanel(GetScene(), GetObject(), {0.07f, 0.06f, 0.1f, 1});
  popup::AddCaptionButton(GetScene(), root, "PromoCodeButton", "Promo code", {0, 1500},
                          [this] { OnPromoCodeClickEvent(); });
}

void ProfileScreen::RefreshScreen() {
  ++refreshes;
  engine::Log::Info("ProfileScreen: the screen is refreshed");
}

// The click sound plays even when there is no PromoCanvas instance; the tab then stays as it is.
void ProfileScreen::OnPromoCodeClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  if (PromoCanvas* promo = PromoCanvas::Instance()) BackStackManager::Instance().PushScene(promo, true, {});
}

} // namespace fk
