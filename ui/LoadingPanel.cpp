/*
 * Builds the loading overlay in code and switches its parts. Creation makes all the parts first
 * and then hides them, because the hiding works through the references that Build fills in.
 * ShowLoading sets the spinner, splash and blocker at once, while the network banner runs on its
 * own timeline and is not touched by it.
 */
#include "ui/LoadingPanel.h"

#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fk {

namespace {

using engine::ui::CanvasGroup;
using engine::ui::RectTransform;

// Anchors at opposite corners with no size difference make the rectangle match its parent.
void Stretch(RectTransform& rect) {
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
}

// The tween belongs to the group's object, so killing that object's tweens stops it. The group
// must exist when this is called; after that the getter and setter check the reference on each
// use, as it may go away while the tween runs.
engine::TweenHandle Fade(const engine::Ref<CanvasGroup>& group, float to, float duration) {
  return engine::Tween::To(
      group->GetObject(), [group] { return group ? group->alpha : 0.0f; },
      [group](float a) {
        if (group) group->alpha = a;
      },
      to, duration);
}

} // namespace

LoadingPanel& LoadingPanel::Create(engine::Scene& scene, engine::Object* parent) {
  return scene.CreateObject("LoadingPanel", parent).AddComponent<LoadingPanel>();
}

void LoadingPanel::OnCreated() {
  SceneSingleton::OnCreated();
  Build();
  ShowLoading(false, false, false);
  if (engine::Object* splash = imgSplashBackground.Get()) splash->SetActive(false);
  // ShowLoading leaves the banner alone, so it is hidden here.
  if (CanvasGroup* banner = networkErrorPanel.Get()) banner->GetObject().SetActive(false);
}

void LoadingPanel::Build() {
  engine::Object& panel = GetObject();
  engine::Scene& scene = GetScene();
  Stretch(RectTransform::Of(panel));
  auto& canvas = panel.AddComponent<engine::ui::Canvas>();
  canvas.overrideSorting = true;
  canvas.sortingOrder = kSortingOrder;

  // Only the blocker takes clicks: the splash and the spinner alone let them through.
  engine::Object& splash = scene.CreateObject("SplashBackground", &panel);
  Stretch(RectTransform::Of(splash));
  auto& splashImage = splash.AddComponent<engine::ui::Image>();
  splashImage.sprite = "splash_background";
  splashImage.raycastTarget = false;
  imgSplashBackground = &splash;

  // The parts are created from back to front: splash, blocker, spinner, banner.
  engine::Object& blocker = scene.CreateObject("UIBlocker", &panel);
  Stretch(RectTransform::Of(blocker));
  blocker.AddComponent<engine::ui::InputBlocker>();
  uiBlocker = &blocker;

  engine::Object& spinner = scene.CreateObject("Loader", &panel);
  RectTransform::Of(spinner).sizeDelta = {160, 160};
  auto& spinnerImage = spinner.AddComponent<engine::ui::Image>();
  spinnerImage.sprite = "loader_spinner";
  spinnerImage.raycastTarget = false;
  loader = &spinner;

  // The text is a child of the spinner, so it shows and hides with it and needs no switch of its
  // own.
  engine::Object& line = scene.CreateObject("LoadingText", &spinner);
  RectTransform& lineRect = RectTransform::Of(line);
  lineRect.anchorMin = lineRect.anchorMax = {0.5f, 0};
  // A top pivot on the spinner's bottom edge makes the line hang below it, with a gap of 30.
  lineRect.pivot = {0.5f, 1};
  lineRect.anchoredPosition = {0, -30};
  lineRect.sizeDelta = {900, 60};
  auto& text = line.AddComponent<engine::ui::Text>();
  text.fontSize = 32;
  text.raycastTarget = false;
  loadingText = &text;

  engine::Object& banner = scene.CreateObject("NetworkErrorPanel", &panel);
  RectTransform& bannerRect = RectTransform::Of(banner);
  bannerRect.anchorMin = {0, 1};
  bannerRect.anchorMax = {1, 1};
  bannerRect.pivot = {0.5f, 1};
  bannerRect.sizeDelta = {0, 140};
  banner.AddComponent<engine::ui::Image>().sprite = "network_error_banner";
  auto& group = banner.AddComponent<CanvasGroup>();
  group.interactable = false;
  group.blocksRaycasts = false; // the banner never stands in the player's way
  networkErrorPanel = &group;
}

// All three states are written on each call, so a caller passes the full picture:
// ShowLoading(true, false, false) also removes a splash or blocker left by an earlier call.
void LoadingPanel::ShowLoading(bool value, bool showSplash, bool shouldUIBlock) {
  isLoading = value;
  if (engine::Object* spinner = loader.Get()) spinner->SetActive(value);
  if (engine::Object* splash = imgSplashBackground.Get()) splash->SetActive(showSplash);
  if (engine::Object* blocker = uiBlocker.Get()) blocker->SetActive(shouldUIBlock);
}

void LoadingPanel::ShowErrorNetwork() {
  // A call that restarts a running banner counts as another showing.
  ++errorNetworkShown;
  engine::Log::Info("@@@ network problem banner");
  CanvasGroup* group = networkErrorPanel.Get();
  if (!group) return;
  engine::Object& banner = group->GetObject();
  // A banner already running starts over; its own completion must not hide the new one.
  engine::Tween::Kill(banner);
  // A banner stopped halfway may have any alpha, so each run begins from fully transparent.
  group->alpha = 0;
  banner.SetActive(true);
  const engine::Ref<CanvasGroup> ref(group);
  // The times count from the start of the sequence: alpha rises from 0 to 1 by 0.2 s, stays until
  // 3.0 s, falls to 0 by 3.5 s, and then the object is switched off.
  engine::Sequence::Create(banner)
      .Append(Fade(ref, 1, kBannerFadeInTime))
      .Insert(kBannerFadeOutAt, Fade(ref, 0, kBannerFadeOutTime))
      .OnComplete([&banner] { banner.SetActive(false); });
}

void LoadingPanel::SetLoadingText(const std::string& text) {
  // The text is stored even while the spinner is hidden, so it can be set before ShowLoading.
  if (engine::ui::Text* line = loadingText.Get()) line->text = text;
}

} // namespace fk
