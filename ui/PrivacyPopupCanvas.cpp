/*
 * The pop-up starts hidden and stays up from a granted request until it is answered.
 */
#include "ui/PrivacyPopupCanvas.h"

#include <utility>

#include "engine/Object.h"

namespace fk {

void PrivacyPopupCanvas::OnCreated() {
  SceneSingleton::OnCreated();
  GetObject().SetActive(false);
}

bool PrivacyPopupCanvas::ShowDialog(bool isForced, std::function<void()> onClose) {
  PrivacyPopupCanvas* popup = Instance();
  if (!popup) return false;
  // Recorded before the decision, so refused requests are in the list too.
  popup->calls_.push_back({isForced});
  if (!isForced && !popup->consentMissing) return false;
  popup->OnPopupClose = std::move(onClose);
  popup->GetObject().SetActive(true);
  return true;
}

void PrivacyPopupCanvas::Answer() {
  if (!GetObject().ActiveSelf()) return;
  // Hidden before the callback runs, so a callback may show the pop-up again.
  GetObject().SetActive(false);
  if (OnPopupClose) OnPopupClose();
}

} // namespace fk
