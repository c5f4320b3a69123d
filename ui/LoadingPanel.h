#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Singleton.h"

namespace engine::ui {
class CanvasGroup;
class Text;
} // namespace engine::ui

namespace fk {

// The loading panel: a spinner with a line of text, a full-screen splash
// background, its own input blocker and the network-error banner. Its object
// stays active; the parts show as the last ShowLoading set them. The latest
// panel created holds the instance.
class LoadingPanel : public engine::SceneSingleton<LoadingPanel, engine::SingletonRule::LatestWins> {
public:
  // Above the transition blocker, below the message box.
  static constexpr int kSortingOrder = 110;
  // The banner's timeline, in seconds from its start.
  static constexpr float kBannerFadeInTime = 0.2f;
  static constexpr float kBannerFadeOutAt = 3.0f;
  static constexpr float kBannerFadeOutTime = 0.5f;

  // The panel's object "LoadingPanel" with its parts under `parent` (null: a root).
  static LoadingPanel& Create(engine::Scene& scene, engine::Object* parent);

  // The three are independent: the spinner, the splash background behind it, and the blocker.
  void ShowLoading(bool value, bool showSplash, bool shouldUIBlock);
  // Fades the banner in, holds it and fades it out; it neither blocks input nor offers a retry.
  // A call while a banner runs starts it over.
  void ShowErrorNetwork();
  void SetLoadingText(const std::string& text);
  bool IsLoading() const { return isLoading; }

  engine::Ref<engine::Object> imgSplashBackground;
  engine::Ref<engine::Object> uiBlocker;
  engine::Ref<engine::Object> loader;
  engine::Ref<engine::ui::CanvasGroup> networkErrorPanel;
  engine::Ref<engine::ui::Text> loadingText;
  bool isLoading = false;
  // Banners shown so far.
  int errorNetworkShown = 0;

protected:
  void OnCreated() override;

private:
  void Build();
};

} // namespace fk
