/*
 * Runs the bottom tab bar, title bar, loading panel and small overlays in a scene without a
 * display, pressing buttons through simulated clicks. Tab clicks go from the bar to the back
 * stack, which changes the screens, and tests then compare the stack, the highlight sprites and
 * which screens are active. Screen changes and fades take scene time, so a test advances the scene
 * before it clicks again or checks the end state. Several tests first set a wrong highlight or
 * flag, so a call that does nothing cannot pass.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TypeName.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "social/CommunityScreen.h"
#include "social/EventsPageCanvas.h"
#include "social/HomePageCanvas.h"
#include "social/MessageScreen.h"
#include "social/ProfileScreen.h"
#include "support/TempDir.h"
#include "ui/BackStackManager.h"
#include "ui/BottomBarMenu.h"
#include "ui/InfoPanel.h"
#include "ui/LoaderLabel.h"
#include "ui/LoadingPanel.h"
#include "ui/MessageBoxScreen.h"
#include "ui/OverlayMessageCanvas.h"
#include "ui/TopTitleBar.h"

using namespace fk;

namespace {

using Tab = BottomBarMenu::Screen;
using Stack = std::vector<std::string>;

// A screen that is none of the tabs.
class OtherScreen : public CustomCanvasSceneObject {};

engine::AppSettings Settings(const test::TempDir& dir) {
  engine::AppSettings settings;
  settings.dataDir = dir.Path();
  return settings;
}

// A scene with a root canvas.
class BarsTest : public ::testing::Test {
protected:
  // The app takes its settings from dir, so dir must stay declared first. The canvas object
  // already exists when this body runs, since member initializers come before it.
  BarsTest() : app(Settings(dir)) { canvas.AddComponent<engine::ui::Canvas>(); }

  // Clicks the centre of the object as a player would; true when a button took it.
  bool Click(engine::Object& object) { return engine::Input::For(scene).ClickObject(object); }

  test::TempDir dir;
  engine::App app;
  engine::Scene scene;
  engine::Object& canvas = scene.CreateObject("Canvas");
};

// The five tab screens, a non-tab screen and the bar.
class BarsTabTest : public BarsTest {
protected:
  // Creates the screens before any tab can be clicked, as the bar looks them up through their
  // instances.
  BarsTabTest() {
    AddScreen<HomePageCanvas>("HomePageCanvas");
    AddScreen<EventsPageCanvas>("EventsPageCanvas");
    AddScreen<CommunityScreen>("CommunityScreen");
    AddScreen<MessageScreen>("MessageScreen");
    AddScreen<ProfileScreen>("ProfileScreen");
    other = &AddScreen<OtherScreen>("OtherScreen");
    bar = &BottomBarMenu::Create(scene, &canvas);
    // Takes functions instead of pointers, so a screen is looked up when it is needed. Their order
    // must be that of the Tab values, which index them.
    bar->SetTabScreens({
        [] { return static_cast<CustomCanvasSceneObject*>(HomePageCanvas::Instance()); },
        [] { return static_cast<CustomCanvasSceneObject*>(EventsPageCanvas::Instance()); },
        [] { return static_cast<CustomCanvasSceneObject*>(CommunityScreen::Instance()); },
        [] { return static_cast<CustomCanvasSceneObject*>(MessageScreen::Instance()); },
        [] { return static_cast<CustomCanvasSceneObject*>(ProfileScreen::Instance()); },
    });
  }

  template <class T> T& AddScreen(const char* name) {
    engine::Object& object = scene.CreateObject(name, &canvas);
    // A child of 1080 by 1920 gives each screen some content, already in place when the screen's
    // component is added.
    engine::ui::RectTransform::Of(scene.CreateObject("Content", &object)).sizeDelta = {1080, 1920};
    return object.AddComponent<T>();
  }

  BackStackManager& Nav() { return BackStackManager::Instance(); }

  CustomCanvasSceneObject* ScreenOf(Tab tab) {
    // Indexed by the Tab value, so it must keep the same order as the list given to SetTabScreens.
    CustomCanvasSceneObject* screens[] = {HomePageCanvas::Instance(), EventsPageCanvas::Instance(),
                                          CommunityScreen::Instance(), MessageScreen::Instance(),
                                          ProfileScreen::Instance()};
    return screens[static_cast<int>(tab)];
  }

  Stack Screens() {
    Stack names;
    // Bottom of the stack first: home followed by a tab on top of it reads {home, tab}.
    for (CustomCanvasSceneObject* s : Nav().Screens()) names.push_back(s->ScreenName());
    return names;
  }

  // The highlighted tab, or -1 unless exactly one tab shows its selected sprite and the rest their default.
  int Highlighted() {
    int highlighted = -1;
    for (int i = 0; i < BottomBarMenu::kTabCount; ++i) {
      const std::string& sprite = bar->buttonImages[i]->sprite;
      if (sprite == bar->selectedSprites[i]) {
        // A second selected sprite means the highlight is ambiguous.
        if (highlighted != -1) return -1;
        highlighted = i;
      } else if (sprite != bar->defaultSprites[i]) {
        // Neither selected nor default, for instance a sprite left over from an earlier state.
        return -1;
      }
    }
    return highlighted;
  }

  bool BadgeShown() { return bar->badge->ActiveSelf(); }

  engine::Object& TabObject(Tab tab) { return bar->buttonImages[static_cast<int>(tab)]->GetObject(); }

  // One second of scene time, enough for a screen change to finish before the next click or check.
  void Settle() { scene.RunFor(1); }

  BottomBarMenu* bar = nullptr;
  OtherScreen* other = nullptr;
};

void AddOffer(GameManager& root, bool giftActive, bool videoActive) {
  // Creates the payload if there is none, otherwise adds to it, so offers from several calls pile
  // up until the payload is reset.
  if (!root.gameData->appData) root.gameData->appData.emplace();
  AppData::OffersItem item;
  item.gifts.resize(1);
  item.gifts[0].is_active = giftActive;
  item.videoRewards.resize(1);
  item.videoRewards[0].is_active = videoActive;
  root.gameData->appData->screens.offers.items.push_back(item);
}

// Two objects of one class: the first keeps the instance and the second destroys
// its own object at once, or the second takes over.
template <class T> void ExpectInstanceRule(engine::Scene& scene, engine::Object& parent, bool firstWins) {
  // The class name goes into each failure message, since one test runs this for six classes.
  const std::string label = engine::TypeName<T>();
  T& first = T::Create(scene, &parent);
  T& second = T::Create(scene, &parent);
  // Shows the rule from both sides. With firstWins the second object is gone and the first still
  // answers; without it both objects live and the second answers.
  EXPECT_EQ(T::Instance(), firstWins ? &first : &second) << label;
  EXPECT_TRUE(first.GetObject().IsAlive()) << label;
  EXPECT_EQ(second.GetObject().IsAlive(), !firstWins) << label;
}

} // namespace

// ---- the tab bar ----

TEST_F(BarsTabTest, StartsHiddenWithTabsInScreenOrder) {
  EXPECT_FALSE(bar->GetObject().ActiveSelf());
  // Fatal on a mismatch, because TabObject indexes this list.
  ASSERT_EQ(bar->buttonImages.size(), static_cast<std::size_t>(BottomBarMenu::kTabCount));
  EXPECT_EQ(TabObject(Tab::Home).Name(), "HomeButton");
  EXPECT_EQ(TabObject(Tab::Profile).Name(), "ProfileButton");
  EXPECT_FALSE(BadgeShown());
  bar->EnableDisableObject(true);
  EXPECT_TRUE(bar->GetObject().ActiveSelf());
  bar->EnableDisableObject(false);
  EXPECT_FALSE(bar->GetObject().ActiveSelf());
}

// Clicks through the tabs in one run, each step starting from the stack the last one left. Over
// home a tab is pushed, over another tab it takes that tab's place, and home clears whatever is
// above it.
TEST_F(BarsTabTest, TabClicksStackFromHomeAndReplaceFromATab) {
  Nav().ReplaceAllScenes(HomePageCanvas::Instance(), {});
  bar->EnableDisableObject(true);
  // Highlights the wrong tab on purpose: the first click, on home, leaves the stack alone but must
  // still move the highlight.
  bar->SetColor(Tab::Events);
  Settle();
  const std::string home = "HomePageCanvas";
  struct Step {
    Tab tab;
    Stack expected;
    bool stackChanges; // false: only the highlight moves
  } steps[] = {
      {Tab::Home, {home}, false},
      {Tab::Messages, {home, "MessageScreen"}, true},
      {Tab::Profile, {home, "ProfileScreen"}, true}, // replaces the messages screen, keeps home
      {Tab::Profile, {home, "ProfileScreen"}, false},
      {Tab::Events, {home, "EventsPageCanvas"}, true},
      {Tab::Community, {home, "CommunityScreen"}, true},
      {Tab::Home, {home}, true},
  };
  for (const Step& step : steps) {
    const int tab = static_cast<int>(step.tab);
    // A new capture for each step, so the stack line looked for below belongs to this click.
    engine::LogCapture log;
    ASSERT_TRUE(bar->GetObject().ActiveInHierarchy()) << "before tab " << tab;
    EXPECT_TRUE(Click(TabObject(step.tab))) << tab;
    Settle();
    EXPECT_EQ(Screens(), step.expected) << "tab " << tab;
    // The stack logs this text when it changes, so a repeated click on the current tab must leave
    // no such line.
    EXPECT_EQ(log.Contains("@@@ screens"), step.stackChanges) << "tab " << tab << "\n" << log.Text();
    EXPECT_EQ(Highlighted(), tab);
    EXPECT_TRUE(Nav().PeekScene()->GetObject().ActiveSelf()) << "tab " << tab;
    // Starts after home, which stays in the stack at every step. A tab screen that has left the
    // stack must also be switched off.
    for (int other = 1; other < BottomBarMenu::kTabCount; ++other) {
      CustomCanvasSceneObject* screen = ScreenOf(static_cast<Tab>(other));
      if (!Nav().ContainsScene(screen)) {
        EXPECT_FALSE(screen->GetObject().ActiveSelf()) << screen->ScreenName();
      }
    }
  }
}

// The dispatcher of server commands calls the handlers over any screen.
TEST_F(BarsTabTest, TabHandlersOverANonTabScreenReplaceIt) {
  Nav().ReplaceAllScenes(HomePageCanvas::Instance(), {});
  Nav().PushScene(other, true, {});
  Settle();
  // Calls the handler directly, with no click. The non-tab screen on top is replaced and home
  // stays below.
  bar->EventsButtonClickEvent();
  Settle();
  EXPECT_EQ(Screens(), (Stack{"HomePageCanvas", "EventsPageCanvas"}));
  EXPECT_EQ(Highlighted(), static_cast<int>(Tab::Events));

  // Now the non-tab screen is the whole stack, so replacing it leaves the messages screen alone,
  // with no home added below.
  Nav().ReplaceAllScenes(other, {});
  Settle();
  bar->MessageButtonClickEvent();
  Settle();
  EXPECT_EQ(Screens(), (Stack{"MessageScreen"}));
  // Home is not in the stack here, so it has to replace the messages screen instead of being
  // returned to.
  bar->HomeButtonClickEvent();
  Settle();
  EXPECT_EQ(Screens(), (Stack{"HomePageCanvas"}));
  EXPECT_EQ(Highlighted(), static_cast<int>(Tab::Home));
}

TEST_F(BarsTabTest, UpdateBottomBarHighlightsTheTopTabAndKeepsItForOtherScreens) {
  Nav().ReplaceAllScenes(HomePageCanvas::Instance(), {});
  for (Tab tab : {Tab::Home, Tab::Events, Tab::Community, Tab::Messages, Tab::Profile}) {
    if (tab != Tab::Home) Nav().PushScene(ScreenOf(tab), true, {});
    // Picks a highlight that differs from the expected one in every round, so the update has to
    // change it.
    bar->SetColor(tab == Tab::Profile ? Tab::Home : Tab::Profile);
    bar->UpdateBottomBar();
    EXPECT_EQ(Highlighted(), static_cast<int>(tab));
    // Back to home alone, so each round has at most one screen above it.
    if (tab != Tab::Home) Nav().PopScene();
  }

  // Added after the loop, which thereby also shows that the update works without a GameManager.
  auto& root = scene.CreateObject("GameManager").AddComponent<GameManager>();
  Nav().PushScene(other, true, {});
  // With a non-tab screen on top there is nothing to derive a highlight from, so this one has to
  // survive both updates.
  bar->SetColor(Tab::Messages);
  bar->UpdateBottomBar();
  EXPECT_EQ(Highlighted(), static_cast<int>(Tab::Messages));
  EXPECT_FALSE(BadgeShown());
  AddOffer(root, true, false);
  bar->UpdateBottomBar();
  EXPECT_EQ(Highlighted(), static_cast<int>(Tab::Messages));
  EXPECT_TRUE(BadgeShown()); // refreshed all the same
}

TEST_F(BarsTabTest, FirstShownFrameHighlightsTheTopTab) {
  Nav().ReplaceAllScenes(HomePageCanvas::Instance(), {});
  Nav().PushScene(MessageScreen::Instance(), true, {});
  // Deliberately wrong while the bar is still hidden. The first tick after it is shown corrects it
  // from the top of the stack.
  bar->SetColor(Tab::Home);
  bar->EnableDisableObject(true);
  scene.Tick(1.0 / 60);
  EXPECT_EQ(Highlighted(), static_cast<int>(Tab::Messages));
}

TEST_F(BarsTabTest, BadgeFollowsActiveGiftsAndVideoRewards) {
  EXPECT_NO_THROW(bar->UpdateBadge()); // no root: no badge
  EXPECT_FALSE(BadgeShown());
  auto& root = scene.CreateObject("GameManager").AddComponent<GameManager>();
  struct Case {
    const char* label;
    bool hasPayload, gift, video;
    bool shown;
  } cases[] = {
      {"no payload", false, false, false, false},     {"nothing active", true, false, false, false},
      {"active gift", true, true, false, true},       {"active video reward", true, false, true, true},
      {"back to nothing", true, false, false, false},
  };
  for (const Case& c : cases) {
    // Each row starts without a payload, since AddOffer would otherwise add to the offers of the
    // row before.
    root.gameData->appData.reset();
    if (c.hasPayload) AddOffer(root, c.gift, c.video);
    bar->UpdateBadge();
    EXPECT_EQ(BadgeShown(), c.shown) << c.label;
  }
}

TEST_F(BarsTabTest, SetColorStopsAtATabWithoutSprites) {
  bar->SetColor(Tab::Community);
  // A sprite that is neither default nor selected shows whether the loop got as far as this tab.
  bar->buttonImages[1]->sprite = "stale";
  // Leaves default sprites for tabs 0 and 1 only, so the loop finds none at tab 2.
  bar->defaultSprites.resize(2);
  engine::LogCapture log;
  EXPECT_NO_THROW(bar->SetColor(Tab::Profile));
  EXPECT_EQ(bar->buttonImages[0]->sprite, "tab_home");
  // "stale" was overwritten, so the tabs before the gap were still handled.
  EXPECT_EQ(bar->buttonImages[1]->sprite, "tab_events");
  EXPECT_EQ(bar->buttonImages[2]->sprite, "tab_community_selected"); // the loop stopped here
  // Profile was the tab asked for, but the loop ended before reaching it, so its default sprite
  // remains.
  EXPECT_EQ(bar->buttonImages[4]->sprite, "tab_profile");
  EXPECT_TRUE(log.Contains("tab 2"));
}

// ---- the title bar ----

TEST_F(BarsTabTest, TitleBarShowsItsKeyAndItsArrowPops) {
  CustomCanvasSceneObject* events = EventsPageCanvas::Instance();
  TopTitleBar& titled = TopTitleBar::Create(scene, &events->GetObject(), "EVENTS_TITLE");
  // Created without a key, so it must leave its label's text alone when its screen is shown.
  TopTitleBar& untitled = TopTitleBar::Create(scene, &other->GetObject());
  untitled.label->text = "as laid out";
  Nav().ReplaceAllScenes(HomePageCanvas::Instance(), {});
  Nav().PushScene(events, true, {});
  // The title is filled in by the first frame after the screen is shown.
  scene.Tick(1.0 / 60);
  EXPECT_EQ(titled.label->text, LocalizationManager::Instance().GetValueForKey("EVENTS_TITLE", false));

  // Lets the screen finish coming in before its arrow is clicked.
  Settle();
  EXPECT_TRUE(Click(*titled.GetObject().Find("BackArrow")));
  Settle();
  EXPECT_EQ(Screens(), (Stack{"HomePageCanvas"}));

  Nav().PushScene(other, true, {});
  scene.Tick(1.0 / 60);
  EXPECT_EQ(untitled.label->text, "as laid out");
}

// ---- the loading panel ----

class BarsLoadingTest : public BarsTest {
protected:
  // Sets up a button that counts its clicks below the panel, which lets the tests see whether the
  // panel lets input through.
  BarsLoadingTest() {
    // A full-screen button under the panel: what the player would press.
    engine::Object& object = scene.CreateObject("Beneath", &canvas);
    // Anchors at opposite corners with no extra size stretch the button over its whole parent, so
    // a click at any banner position can land on it.
    auto& rect = engine::ui::RectTransform::Of(object);
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    object.AddComponent<engine::ui::Image>();
    object.AddComponent<engine::ui::Button>().onClick.Add([this] { ++clicksBeneath; });
    beneath = &object;
    panel = &LoadingPanel::Create(scene, nullptr);
  }

  engine::ui::CanvasGroup& Banner() { return *panel->networkErrorPanel.Get(); }
  bool BannerShown() { return Banner().GetObject().ActiveSelf(); }
  // A click where the banner sits; true when the button beneath took it.
  bool ClickReachesBeneath() {
    // Compares the counter before and after, so earlier clicks do not matter.
    const int before = clicksBeneath;
    Click(Banner().GetObject());
    return clicksBeneath > before;
  }

  LoadingPanel* panel = nullptr;
  engine::Object* beneath = nullptr;
  int clicksBeneath = 0;
};

TEST_F(BarsLoadingTest, StartsActiveWithEveryPartHidden) {
  EXPECT_EQ(LoadingPanel::Instance(), panel);
  EXPECT_TRUE(panel->GetObject().ActiveSelf());
  EXPECT_FALSE(panel->IsLoading());
  EXPECT_FALSE(panel->loader->ActiveSelf());
  EXPECT_FALSE(panel->imgSplashBackground->ActiveSelf());
  EXPECT_FALSE(panel->uiBlocker->ActiveSelf());
  EXPECT_FALSE(BannerShown());
  EXPECT_TRUE(ClickReachesBeneath());
}

TEST_F(BarsLoadingTest, ShowLoadingSetsSpinnerSplashAndBlockerIndependently) {
  // Counts through the eight combinations: 5, for example, is spinner on, splash off, blocker on.
  for (int bits = 0; bits < 8; ++bits) {
    const bool value = bits & 1, splash = bits & 2, block = bits & 4;
    panel->ShowLoading(!value, !splash, !block); // each flag leaves the opposite state behind
    panel->ShowLoading(value, splash, block);
    SCOPED_TRACE("ShowLoading(" + std::to_string(value) + ", " + std::to_string(splash) + ", " + std::to_string(block) +
                 ")");
    EXPECT_EQ(panel->IsLoading(), value);
    EXPECT_EQ(panel->loader->ActiveSelf(), value);
    EXPECT_EQ(panel->imgSplashBackground->ActiveSelf(), splash);
    EXPECT_EQ(panel->uiBlocker->ActiveSelf(), block);
    // Neither the spinner nor the splash may take input, whatever their state.
    EXPECT_EQ(ClickReachesBeneath(), !block); // only the blocker stops the player
  }
}

TEST_F(BarsLoadingTest, SetLoadingTextWritesTheLineUnderTheSpinner) {
  panel->SetLoadingText("Downloading chapter 3");
  EXPECT_EQ(panel->loadingText->text, "Downloading chapter 3");
  // The text is a child of the spinner, so hiding the spinner hides the text with it.
  EXPECT_EQ(panel->loadingText->GetObject().Parent(), panel->loader.Get());
}

// The checkpoints follow one banner: fading in until 0.2 s, full until 3.0 s, fading out and
// hidden at 3.5 s. Times in the comments add up the RunFor steps.
TEST_F(BarsLoadingTest, NetworkBannerFadesInHoldsFadesOutAndHides) {
  panel->ShowErrorNetwork();
  EXPECT_TRUE(BannerShown());
  EXPECT_FLOAT_EQ(Banner().alpha, 0);
  EXPECT_TRUE(ClickReachesBeneath()); // never in the way
  scene.RunFor(0.1);
  // Halfway through the fade. Wide bounds keep the check independent of the exact curve.
  EXPECT_GT(Banner().alpha, 0.1f);
  EXPECT_LT(Banner().alpha, 0.99f);
  scene.RunFor(0.1); // 0.2 s
  EXPECT_NEAR(Banner().alpha, 1, 1e-4);
  scene.RunFor(2.8); // 3.0 s
  EXPECT_TRUE(BannerShown());
  EXPECT_NEAR(Banner().alpha, 1, 1e-4);
  scene.RunFor(0.25); // 3.25 s
  EXPECT_TRUE(BannerShown());
  // Midway between 3.0 and 3.5 s, so the alpha must lie clearly between its two ends.
  EXPECT_GT(Banner().alpha, 0.05f);
  EXPECT_LT(Banner().alpha, 0.95f);
  scene.RunFor(0.2); // 3.45 s
  EXPECT_TRUE(BannerShown());
  scene.RunFor(0.05); // 3.5 s
  EXPECT_FALSE(BannerShown());
  // Counts how often the banner was shown, not the frames it was visible.
  EXPECT_EQ(panel->errorNetworkShown, 1);
}

TEST_F(BarsLoadingTest, ASecondBannerDuringTheFirstStartsOver) {
  panel->ShowErrorNetwork();
  // At 3.2 s the first banner has 0.3 s left.
  scene.RunFor(3.2); // the first is fading out
  panel->ShowErrorNetwork();
  // The new banner starts from transparent and does not carry on from the alpha the first had
  // reached.
  EXPECT_FLOAT_EQ(Banner().alpha, 0);
  // If the first sequence were still running, it would hide the banner at this point.
  scene.RunFor(0.3); // the first would have ended here
  EXPECT_TRUE(BannerShown());
  EXPECT_NEAR(Banner().alpha, 1, 1e-4);
  scene.RunFor(2.7); // 3.0 s into the second
  EXPECT_NEAR(Banner().alpha, 1, 1e-4);
  // 3.45 s into the second banner, so the last step below takes it to 3.5 s, the same length as an
  // undisturbed one.
  scene.RunFor(0.45);
  EXPECT_TRUE(BannerShown());
  scene.RunFor(0.05);
  EXPECT_FALSE(BannerShown());
  EXPECT_EQ(panel->errorNetworkShown, 2);
}

TEST_F(BarsLoadingTest, ABannerAfterTheFirstEndedShowsAgain) {
  panel->ShowErrorNetwork();
  // Past the 3.5 s end, so this starts from a hidden banner and not from one that is fading.
  scene.RunFor(4);
  ASSERT_FALSE(BannerShown());
  panel->ShowErrorNetwork();
  scene.RunFor(0.2);
  EXPECT_TRUE(BannerShown());
  EXPECT_NEAR(Banner().alpha, 1, 1e-4);
}

// ---- singletons and the small overlays ----

TEST_F(BarsTest, FirstOrLatestInstanceByClass) {
  // The last argument tells the rule: true for classes where the first object keeps the instance,
  // false for those where the latest takes over.
  ExpectInstanceRule<BottomBarMenu>(scene, canvas, true);
  ExpectInstanceRule<LoaderLabel>(scene, canvas, true);
  ExpectInstanceRule<OverlayMessageCanvas>(scene, canvas, true);
  ExpectInstanceRule<LoadingPanel>(scene, canvas, false);
  ExpectInstanceRule<InfoPanel>(scene, canvas, false);
  ExpectInstanceRule<MessageBoxScreen>(scene, canvas, false);
}

TEST_F(BarsTest, LoaderLabelAndInfoPanelStartHiddenAndToggle) {
  LoaderLabel& label = LoaderLabel::Create(scene, &canvas);
  InfoPanel& info = InfoPanel::Create(scene, &canvas);
  EXPECT_FALSE(label.GetObject().ActiveSelf());
  EXPECT_FALSE(info.GetObject().ActiveSelf());
  label.EnableDisableObject(true);
  info.EnableDisableObject(true);
  EXPECT_TRUE(label.GetObject().ActiveSelf());
  EXPECT_TRUE(info.GetObject().ActiveSelf());

  // Reports through the info panel show nothing.
  info.ShowMessage("hello");
  // Neither the message nor the exception may reach the text, even though the panel is active.
  info.ShowException(std::runtime_error("disk full"), "https://example.test/file");
  EXPECT_EQ(info.text->text, "");
  label.EnableDisableObject(false);
  info.EnableDisableObject(false);
  EXPECT_FALSE(label.GetObject().ActiveSelf());
  EXPECT_FALSE(info.GetObject().ActiveSelf());
}
