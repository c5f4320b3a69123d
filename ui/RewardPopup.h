#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/CustomCanvasSceneObject.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace fk {

// The pop-up that shows the total of granted rewards with the pictures of
// their kind; the last reward's type decides the kind.
class RewardPopup : public Screen<RewardPopup> {
public:
  struct RewardItem {
    int rewardAmount = 0;
    std::string rewardType;
  };

  // The store's name for its cash currency.
  static constexpr const char* kCashType = "CASH";

  // Keeps the handler (called when the pop-up closes), shows the total and
  // opens over the top screen. Cash shows the download cache's picture of
  // `bigSprite`; "hard" or "hard_currency" (any case) the hard currency's;
  // anything else the soft currency's.
  void ShowRewards(const std::vector<RewardItem>& rewards, std::function<void()> OnModalClosed,
                   const std::string& bigSprite);
  void OnCloseClickEvent();
  void OnScreenClose() override;

  engine::Ref<engine::ui::Text> rewardTxt;
  engine::Ref<engine::ui::Image> rewardImg;
  engine::Ref<engine::ui::Image> rewardIcon;
  std::string heartSprite = "icon_heart";
  std::string starSprite = "icon_star";
  std::string cashSprite = "icon_cash";
  std::string softCurrencySprite = "reward_soft_currency";
  std::string hardCurrencySprite = "reward_hard_currency";
  std::function<void()> OnModalClosed;

protected:
  void OnCreated() override;
};

// One reward's amount with the star icon.
class RewardItemView : public engine::Component {
public:
  // The type is not shown.
  void Init(int amount, const std::string& type);

  engine::Ref<engine::ui::Text> txtAmount;
  engine::Ref<engine::ui::Image> icon;
  std::string starSprite = "icon_star";
};

} // namespace fk
