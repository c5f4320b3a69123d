/*
 * Opens the reward popup with lists of rewards and checks the summed amount, the pictures chosen
 * by reward type and the way out through the close button. In these tests every opening and
 * closing is followed by Settle() before the modal list or the popup is read. The view of a single
 * reward is tested apart, with nothing but a scene and two child widgets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/PopupScene.h"
#include "ui/RewardPopup.h"

using namespace fk;

namespace {

class RewardPopupTest : public ::testing::Test, public test::PopupScene {
protected:
  // The PopupScene base is constructed before this initializer runs, so Add can already use it.
  RewardPopupTest() : popup(Add<RewardPopup>("RewardPopup")) {}
  RewardPopup& popup;
};

TEST_F(RewardPopupTest, TheTotalWithThePicturesOfTheLastRewardsType) {
  // The total sums all the items whatever their type, so 10 hard and 5 soft give 15, while the
  // pictures follow the last item alone.
  struct Case {
    const char* label;
    std::vector<RewardPopup::RewardItem> rewards;
    std::string total, icon, picture; // picture empty: the download cache's
  } cases[] = {
      {"the last type decides", {{10, "hard"}, {5, "soft"}}, "15", popup.starSprite, popup.softCurrencySprite},
      {"none", {}, "0", popup.starSprite, popup.softCurrencySprite},
      {"hard in any case", {{5, "soft"}, {3, "HARD"}}, "8", popup.heartSprite, popup.hardCurrencySprite},
      {"hard currency", {{7, "Hard_Currency"}}, "7", popup.heartSprite, popup.hardCurrencySprite},
      {"cash", {{2, "CASH"}}, "2", popup.cashSprite, ""},
      {"cash only in capitals", {{2, "cash"}}, "2", popup.starSprite, popup.softCurrencySprite},
  };
  // One popup serves all the cases in turn, so nothing may linger: the sprite loaded for "CASH"
  // has to be gone again in the case after it.
  for (const Case& c : cases) {
    int closed = 0;
    popup.ShowRewards(
        c.rewards, [&] { ++closed; }, "reward_big");
    Settle();
    EXPECT_EQ(Modals(), std::vector<std::string>{"RewardPopup"}) << c.label;
    EXPECT_EQ(popup.rewardTxt->text, c.total) << c.label;
    EXPECT_EQ(popup.rewardIcon->sprite, c.icon) << c.label;
    // A downloaded picture has no sprite name to compare, so only its presence is checked.
    if (c.picture.empty())
      EXPECT_NE(popup.rewardImg->loadedSprite, nullptr) << c.label;
    else {
      EXPECT_EQ(popup.rewardImg->loadedSprite, nullptr) << c.label;
      EXPECT_EQ(popup.rewardImg->sprite, c.picture) << c.label;
    }
    EXPECT_TRUE(Click(popup.GetObject(), "Panel/CloseButton")) << c.label;
    Settle();
    EXPECT_TRUE(Modals().empty()) << c.label;
    EXPECT_FALSE(popup.GetObject().ActiveSelf()) << c.label;
    EXPECT_EQ(closed, 1) << c.label;
  }
}

TEST_F(RewardPopupTest, ClosesWithoutAHandler) {
  popup.ShowRewards({{1, "soft"}}, nullptr, "");
  Settle();
  EXPECT_TRUE(Click(popup.GetObject(), "Panel/CloseButton"));
  Settle();
  EXPECT_TRUE(Modals().empty());
}

TEST(RewardItemViewTest, ShowsTheAmountWithTheStar) {
  engine::Scene scene;
  engine::Object& object = scene.CreateObject("Item");
  auto& view = object.AddComponent<RewardItemView>();
  view.txtAmount = &scene.CreateObject("Amount", &object).AddComponent<engine::ui::Text>();
  view.icon = &scene.CreateObject("Icon", &object).AddComponent<engine::ui::Image>();
  // The popup answers "hard" with a heart; this view is expected to keep its star for the same
  // type.
  view.Init(25, "hard");
  EXPECT_EQ(view.txtAmount->text, "25");
  EXPECT_EQ(view.icon->sprite, view.starSprite);
}

} // namespace
