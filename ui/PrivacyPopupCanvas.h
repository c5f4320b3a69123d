#pragma once

#include <functional>
#include <vector>

#include "engine/Singleton.h"

namespace fk {

// The privacy-consent pop-up over every screen (not a screen of the back stack, so the back key never reaches it).
// Until its buttons and the stored consent come, it records what it was asked and shows itself only when a test says
// the consent was never answered; Answer stands for either button. The latest one created takes the instance.
class PrivacyPopupCanvas : public engine::SceneSingleton<PrivacyPopupCanvas, engine::SingletonRule::LatestWins> {
public:
  struct Call {
    bool isForced = false;
    bool operator==(const Call&) const = default;
  };

  // Whether ShowDialog shows the pop-up, as when the consent was never answered. False: it answers false.
  bool consentMissing = false;
  // What runs after the answer (the latest shown dialog's).
  std::function<void()> OnPopupClose;

  // Shows the pop-up and returns true when it asks (forced, or no consent stored); otherwise returns false and the
  // caller goes on by itself. With no pop-up in the scene it answers false.
  static bool ShowDialog(bool isForced, std::function<void()> onClose);
  // The player's answer: hides the pop-up and runs OnPopupClose. Nothing while it is hidden.
  void Answer();

  const std::vector<Call>& Calls() const { return calls_; }

protected:
  void OnCreated() override;

private:
  std::vector<Call> calls_;
};

} // namespace fk
