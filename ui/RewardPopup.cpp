/*
 * A list of rewards is shown as one total with a picture and an icon chosen by type. ShowRewards
 * fills the widgets and pushes the pop-up as a modal on the back stack; the close button pops it,
 * and the caller's callback runs from OnScreenClose. RewardItemView is separate and fills a single
 * amount.
 */
#include "ui/RewardPopup.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/AssetCache.h"
#include "core/AudioManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BackStackManager.h"
#include "ui/PopupLayout.h"

namespace fk {

namespace {

std::string Lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

} // namespace

void RewardPopup::OnCreated() {
  SceneSingleton::OnCreated();
  if (Instance() != this) return; // a second copy: its object is already gone
  engine::Scene& scene = GetScene();
  engine::Object& panel = popup::AddPanel(scene, GetObject(), {900, 1000});
  // Hung from the middle of the panel's top edge; with a centred pivot the picture spans 80 to 580
  // below it.
  engine::Object& picture = popup::Place(scene, panel, "RewardImage", {0.5f, 1}, {0.5f, 1}, {500, 500}, {0, -330});
  rewardImg = &picture.AddComponent<engine::ui::Image>();
  rewardImg->preserveAspect = true;
  rewardImg->raycastTarget = false;
  engine::Object& icon = popup::Place(scene, panel, "RewardIcon", {0.5f, 0.5f}, {0.5f, 0.5f}, {90, 90}, {-120, -200});
  rewardIcon = &icon.AddComponent<engine::ui::Image>();
  rewardIcon->raycastTarget = false;
  engine::Object& amount = popup::Place(scene, panel, "RewardText", {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100}, {60, -200});
  rewardTxt = &popup::AddLabel(amount, 64);
  popup::AddCaptionButton(scene, panel, "CloseButton", "OK", {0, 60}, [this] { OnCloseClickEvent(); });
}

void RewardPopup::ShowRewards(const std::vector<RewardItem>& rewards, std::function<void()> onModalClosed,
                              const std::string& bigSprite) {
  OnModalClosed = std::move(onModalClosed);
  int total = 0;
  // Amounts are added up whatever their types: 5 and 10 show 15. An empty list shows 0.
  for (const RewardItem& reward : rewards) total += reward.rewardAmount;
  // The last reward decides the pictures. The test is needed because back() on an empty vector is
  // undefined.
  const std::string type = rewards.empty() ? std::string() : rewards.back().rewardType;
  if (rewardTxt) rewardTxt->text = std::to_string(total);

  if (rewardIcon && rewardImg) {
    // A downloaded picture shown before gives its reference back.
    AssetCache::GiveBack(rewardImg->loadedSprite);
    // The cash type must match exactly, while the hard currency names match in any case, such as
    // "Hard". Every other type gets the star.
    if (type == kCashType) {
      rewardIcon->sprite = cashSprite;
      // Only this branch takes a picture from the cache, which is why the next call begins by
      // giving one back.
      rewardImg->loadedSprite = AssetCache::Instance().LoadSprite(bigSprite);
    } else if (const std::string lower = Lower(type); lower == "hard" || lower == "hard_currency") {
      rewardIcon->sprite = heartSprite;
      rewardImg->sprite = hardCurrencySprite;
    } else {
      rewardIcon->sprite = starSprite;
      rewardImg->sprite = softCurrencySprite;
    }
  }
  // Pushed last, so the pop-up opens with its contents already set.
  BackStackManager::Instance().PushModal(this, {});
}

void RewardPopup::OnCloseClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  // The callback is left to OnScreenClose, so it is not tied to this button.
  BackStackManager::Instance().PopModal(false);
}

void RewardPopup::OnScreenClose() {
  CustomCanvasSceneObject::OnScreenClose();
  if (OnModalClosed) OnModalClosed();
}

void RewardItemView::Init(int amount, const std::string& /*type*/) {
  if (txtAmount) txtAmount->text = std::to_string(amount);
  // The icon is the star for every type, as the type is not used.
  if (icon) icon->sprite = starSprite;
}

} // namespace fk
