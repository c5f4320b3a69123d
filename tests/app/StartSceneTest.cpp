// The application root in the start scene as the program composes it: the screens it opens and the dialog it
// shows are the real ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "app/StartScene.h"
#include "core/ActionEvents.h"
#include "core/GameManager.h"
#include "core/ImageShareManager.h"
#include "engine/App.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "onboarding/SplashCanvas.h"
#include "player/ChapterTitleScreen.h"
#include "player/GamePlayCanvas.h"
#include "player/GamePlayScreen.h"
#include "services/MediationManager.h"
#include "services/ShareElement.h"
#include "social/HomePageCanvas.h"
#include "story/StopWatch.h"
#include "support/TempDir.h"
#include "ui/BackStackManager.h"
#include "ui/LoadingPanel.h"
#include "ui/MessageBoxScreen.h"

using namespace fk;

namespace {

// The message differs from its code ("message of A" for "A"), so a test can tell which of the two
// the dialog shows. Codes keep their order, and empty ones are kept as well.
BaseRootObject WithCodes(std::vector<std::string> codes) {
  BaseRootObject reply;
  for (auto& c : codes) reply.errors.messages.push_back({c, "message of " + c});
  return reply;
}

// Composes the real start scene for each test without running a frame, so tests tick it themselves
// when they need the splash. The main-thread queue and the action events are static and outlive a
// test, so they are emptied here to keep one test's callbacks out of the next.
class StartSceneTest : public ::testing::Test {
protected:
  StartSceneTest() : app(engine::AppSettings{"fenkaria-test", dir.Path(), {}}) {
    GameManager::ExecuteOnMainThread.clear();
    ComposeStartScene(scene);
  }
  // This body runs before the members are destroyed, so the callbacks go while the scene still
  // exists. The logout test's handler refers to a local variable and must not stay registered.
  ~StartSceneTest() override {
    GameManager::ExecuteOnMainThread.clear();
    ActionEvents::OnCurrencyAmountUpdated.Clear();
    ActionEvents::OnLogoutPlayer.Clear();
  }
  GameManager& Root() { return *GameManager::Instance(); }

  // The order matters: app takes its path from dir, so dir is built first and, as members are
  // destroyed in reverse, removed last.
  test::TempDir dir;
  engine::App app;
  engine::Scene scene;
};

} // namespace

TEST_F(StartSceneTest, CreationClaimsTheInstanceAndAFirstFramePushesTheSplash) {
  GameManager& root = Root();
  EXPECT_TRUE(root.GetObject().Persistent());
  EXPECT_NE(root.gameData, nullptr);
  EXPECT_NE(root.localSaveGame, nullptr);
  EXPECT_EQ(scene.TargetFrameRate(), 60);
  // Composing alone opens nothing; the splash waits for the first frame.
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), nullptr);
  ASSERT_NE(ImageShareManager::Instance(), nullptr); // the screen-capture share lives in the start scene
  EXPECT_TRUE(ImageShareManager::Instance()->GetObject().Persistent());
  ASSERT_NE(StopWatch::Instance(), nullptr); // chapter loading times its steps on it
  EXPECT_TRUE(StopWatch::Instance()->GetObject().Persistent());
  // A second copy destroys its own object at once and leaves the first in place.
  StopWatch* first = StopWatch::Instance();
  engine::Object& second = scene.CreateObject("StopWatch");
  second.AddComponent<StopWatch>();
  // Checked without a tick, so the second copy has to give way while it is being added.
  EXPECT_EQ(StopWatch::Instance(), first);
  EXPECT_FALSE(second.IsAlive());
  // The play host, the share sheet's element and the rewarded-video service are there, the host hidden.
  ASSERT_NE(GamePlayCanvas::Instance(), nullptr);
  EXPECT_FALSE(GamePlayCanvas::Instance()->GetObject().ActiveSelf());
  ASSERT_NE(GamePlayCanvas::Instance()->gamePlayScreen.Get(), nullptr);
  EXPECT_EQ(GamePlayCanvas::Instance()->backgroundCanvas.Get(), scene.Find("/AppBackgroundCanvas"));
  EXPECT_NE(ShareElement::Instance(), nullptr);
  EXPECT_TRUE(MediationManager::HasInstance());

  scene.Tick(1.0 / 60);
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), SplashCanvas::Instance());
  EXPECT_TRUE(SplashCanvas::Instance()->GetObject().ActiveSelf());
  scene.RunFrames(3);
  EXPECT_EQ(BackStackManager::Instance().Count(), 1u); // pushed once, not every frame
}

TEST_F(StartSceneTest, TheAppBackgroundLiesBelowEveryScreenAndTheTitlePanelHoldsIt) {
  engine::Object* background = scene.Find("/AppBackgroundCanvas");
  ASSERT_NE(background, nullptr);
  EXPECT_TRUE(background->ActiveSelf());
  // The order is compared strictly: a screen sharing the background's value would fail, since
  // equal orders do not settle which is drawn on top.
  const int order = background->GetComponent<engine::ui::Canvas>()->sortingOrder;
  for (const char* other :
       {"/Canvas", "/Canvas/HomePageCanvas", "/Canvas/ChapterTitleCanvas", "/Canvas/GamePlayCanvas"})
    EXPECT_LT(order, scene.Find(other)->GetComponent<engine::ui::Canvas>()->sortingOrder) << other;
  ASSERT_NE(ChapterTitleScreen::Instance(), nullptr);
  EXPECT_EQ(ChapterTitleScreen::Instance()->backgroundCanvas.Get(), background);
}

TEST_F(StartSceneTest, ShowErrorsListsTheCodesLineByLine) {
  // Codes are joined by line breaks, and a break is added only once there is text before it. "A",
  // "", "B" grows as "A", "A\n", "A\n\nB", while a leading empty code adds nothing and leaves "A".
  struct Case {
    std::vector<std::string> codes;
    std::string header;
    std::string expected;
  } cases[] = {
      {{"A", "", "B"}, "", "A\n\nB"},
      {{"", "A"}, "", "A"},
      {{"ONLY"}, "", "ONLY"},
      {{"A", "B"}, "while starting the chapter", "A\nB"}, // the header shows only in developer mode
  };
  // Switched on before the errors are shown, so the last check can prove that showing them takes
  // the loading display down.
  LoadingPanel::Instance()->ShowLoading(true, true, true);
  for (const auto& c : cases) {
    Root().Response_ShowErrors(c.header, WithCodes(c.codes), false);
    auto* box = MessageBoxScreen::Instance();
    EXPECT_TRUE(box->PopupState());
    EXPECT_EQ(box->txtMessage, c.expected);
    EXPECT_EQ(box->txtTitle, "ALERT_ERRORS_TITLE");
    EXPECT_TRUE(box->btnNo->GetObject().ActiveSelf());
    EXPECT_EQ(box->txtNo, "NO");
    EXPECT_EQ(box->txtYes, "YES");
    // Answers the box before the next case opens it again.
    box->YesClickEvent();
  }
  auto* panel = LoadingPanel::Instance();
  // The three states are joined with "or", so a single one left on fails the check.
  EXPECT_FALSE(panel->isLoading || panel->imgSplashBackground->ActiveSelf() || panel->uiBlocker->ActiveSelf());
}

TEST_F(StartSceneTest, ShowErrorsReturnsHomeOnEitherButtonOnlyWhenAsked) {
  // The first frame pushes the splash by itself; running it now keeps that push from disturbing
  // the stacks set up below.
  scene.Tick(1.0 / 60); // the splash is on top
  for (bool yes : {true, false}) {
    // Starts each pass from the splash, or the home page left by the first pass would make the
    // second succeed by itself.
    BackStackManager::Instance().ReplaceAllScenes(SplashCanvas::Instance(), {});
    Root().Response_ShowErrors("", WithCodes({"E"}), true);
    yes ? MessageBoxScreen::Instance()->YesClickEvent() : MessageBoxScreen::Instance()->NoClickEvent();
    EXPECT_EQ(BackStackManager::Instance().PeekScene(), HomePageCanvas::Instance()) << yes;
    // One entry means the home page replaced the splash instead of being pushed over it.
    EXPECT_EQ(BackStackManager::Instance().Count(), 1u);
  }
  BackStackManager::Instance().ReplaceAllScenes(SplashCanvas::Instance(), {});
  Root().Response_ShowErrors("", WithCodes({"E"}), false);
  MessageBoxScreen::Instance()->NoClickEvent();
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), SplashCanvas::Instance());
}

TEST_F(StartSceneTest, BuildAuthDictWithoutAUserRestartsTheLogin) {
  scene.Tick(1.0 / 60);
  // With the home page over the splash, a count of 1 later proves that the stack was reset.
  BackStackManager::Instance().PushScene(HomePageCanvas::Instance(), true, {});
  int logouts = 0;
  ActionEvents::OnLogoutPlayer.Add([&] { ++logouts; });
  bool splashCallRan = false;
  // Stands for a boot step still pending, due in one second, when the login restarts.
  SplashCanvas::Instance()->Invoke("NextBootStep", 1, [&] { splashCallRan = true; });

  // The null result, the logout event and the new stack are all checked before another tick, so
  // they must happen within this call.
  EXPECT_EQ(Root().gameData->BuildAuthDict(false), nullptr);
  EXPECT_EQ(logouts, 1);
  EXPECT_EQ(BackStackManager::Instance().Count(), 1u);
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), SplashCanvas::Instance());
  // Two seconds go well past the one-second delay, so a call that was not cancelled would have run
  // by now.
  scene.RunFor(2);
  EXPECT_FALSE(splashCallRan); // no step of the earlier boot runs into the new one
}
