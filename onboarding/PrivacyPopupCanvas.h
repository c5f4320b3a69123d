#pragma once

#include <functional>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"

namespace fk {

// The privacy-consent pop-up over every screen, taking every tap while it shows. It is not a screen of the back
// stack, so the back key never reaches it. It asks once: the answer is stored through the ads mediation wrapper
// (preference "_gdpr_eu_consent", 1 accepted, 0 refused) and, once stored, the pop-up shows again only when forced.
// The refuse button is there only when "GDPR-enableRefuse" is on. The latest one created takes the instance.
class PrivacyPopupCanvas : public engine::SceneSingleton<PrivacyPopupCanvas, engine::SingletonRule::LatestWins> {
public:
  // Above the screens, the message box and the loading panel.
  static constexpr int kSortingOrder = 200;
  static constexpr float kGrowSeconds = 0.15f;

  engine::Ref<engine::Object> btnRefuse;
  engine::Ref<engine::Object> dialogPanel;
  // What runs after the answer (the latest shown dialog's).
  std::function<void()> OnPopupClose;

  // Shows the pop-up and returns true unless the consent was answered before and `isForced` is false (then it
  // returns false and the caller goes on by itself). With no pop-up in the scene it answers false.
  static bool ShowDialog(bool isForced, std::function<void()> onClose);
  void OnYesClickEvent();
  void OnNoClickEvent();
  // Showing grows the dialog from nothing over 0.15 s; hiding is at once.
  void EnableDisableObject(bool value);

protected:
  void OnCreated() override;

private:
  void Answer(bool accepted);
};

} // namespace fk
