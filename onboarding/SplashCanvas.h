#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "ui/CustomCanvasSceneObject.h"

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

namespace fk {

namespace AppData {
struct RootObject;
}

// The boot screen: the application root pushes it at its first frame, and signing in again makes it the only
// screen. Each showing is one run of the boot: the platform services, the social SDK's start (waited for once per
// process) and its deferred app link, the sign-in, the texts, then either the forced-update dialog, which ends the
// run, or the privacy gate and the hand-over to the home page, which replaces the splash once its pictures are in.
class SplashCanvas : public Screen<SplashCanvas> {
public:
  // Counts the two start-up events, the screen's first showing and the social SDK's report: the run goes on at 2.
  int fbInitState = 0;
  bool fbInitResult = false;
  // The story id of the deferred app link, sent with the sign-in.
  std::optional<std::string> authUserAppLink;
  bool showUpdatePopup = false;
  engine::Ref<engine::ui::RectTransform> imgProgressBar;
  engine::Ref<engine::ui::Text> textLoadingProgress;

  bool IsBootScreen() const override { return true; }
  void OnScreenInit(const std::vector<std::string>& parameters) override;

  void LoadUserAfterFacebookInit(bool result);
  void CheckFbInitState();
  // Stores the device's locale when none is stored yet, then signs in.
  void ProceedWithAuthUser();
  // Posts "auth/join" without authorisation; its reply goes on with the run.
  void AuthUser();
  void LoadLocalization(const std::optional<std::string>& localizationUpdatedAt);
  void HandleOnLocalizationInitialized();
  void AskGDPRConsent();
  void LoadUI();

protected:
  void OnCreated() override;
  void OnDestroy() override;

private:
  void OnSignInReply(const AppData::RootObject& reply);

  engine::ListenerId fbListener_ = 0;
  engine::ListenerId textsListener_ = 0;
};

} // namespace fk
