// The visual-novel screen's finer behaviour over the program's own scene and the test server: the typewriter and the
// tap hint, the avatar, a corrupt picture, the sliding top panel, the name panel, a step's vibration, what a close
// leaves behind and the app's background.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/AssetCache.h"
#include "core/AudioManager.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "economy/DressUpScreen.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/SpriteRenderer.h"
#include "player/ChapterTitleCanvas.h"
#include "player/GamePlayCanvas.h"
#include "player/GamePlayDressUp.h"
#include "player/GamePlayScreen.h"
#include "player/TapAnimation.h"
#include "story/GameDataWrapper.h"
#include "story/GameSceneViewStandIn.h"
#include "story/StoryScreens.h"
#include "support/PlayScreens.h"
#include "support/RecordedStoryScreens.h"
#include "support/Reports.h"
#include "testserver/TestServer.h"
#include "ui/BackStackManager.h"

using namespace fk;

namespace {

constexpr double kFrame = 1.0 / 60;

class PlayScreenDetailsTest : public test::PlayScreensTest {
protected:
  // A point where a tap reaches only the screen's tap area, clear of every panel.
  engine::Vec2 TapAreaPoint() { return PointOnlyOn(Screen().GetObject().Find("TapArea")); }
  void TapAt(engine::Vec2 point) {
    engine::Input::For(scene).Click(point.x, point.y);
    scene.RunFrames(1);
  }
  // The stage's calls from `from` on.
  std::vector<std::string> StageCallsFrom(std::size_t from) {
    const auto& calls = Stage().calls;
    return {calls.begin() + static_cast<std::ptrdiff_t>(std::min(from, calls.size())), calls.end()};
  }
  static bool AnyStartsWith(const std::vector<std::string>& calls, const std::string& prefix) {
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(prefix); });
  }
  // Runs until `done`, then returns the virtual time it took.
  double SecondsUntil(const std::function<bool()>& done) {
    const double start = scene.Time();
    EXPECT_TRUE(test::RunUntil(scene, done, 1000));
    return scene.Time() - start;
  }
};

// ---------------------------------------------------------------------------------------------------------------
// Typewriter and tap hint

TEST_F(PlayScreenDetailsTest, WithTheTypewriterALineGrowsATapShowsItWholeAndTheNextTapAdvances) {
  Config::ScopedOverride typer("gamePlay-textTyperEnabled", "true");
  Config::ScopedOverride handDelay("gamePlay-handTapDelay", "3");
  Open("12");
  ASSERT_TRUE(NextStep());
  const std::string line = "Mara climbs the last steps. The lamp has not been lit in forty years.";
  const engine::ui::Text& label = *Screen().narrative.text.Get();
  ASSERT_TRUE(Screen().isTextTyping);
  std::size_t shown = 0;
  for (int frame = 0; frame < 10; ++frame) {
    scene.RunFrames(1);
    ASSERT_TRUE(line.starts_with(label.text)) << label.text;
    EXPECT_GE(label.text.size(), shown);
    shown = label.text.size();
  }
  EXPECT_GT(shown, 0u);
  EXPECT_LT(shown, line.size());
  // While printing no hint is waiting.
  EXPECT_FALSE(Screen().IsInvoking("EnableTapHelper"));

  const int steps = Screen().stepsShown;
  const int taps = Screen().numberOfTaps;
  Tap();
  EXPECT_EQ(label.text, line);
  EXPECT_FALSE(Screen().isTextTyping);
  // The whole line stays and nothing was sent or counted.
  const double printedAt = scene.Time();
  scene.RunFor(1);
  EXPECT_EQ(Shown(Screen().narrative), line);
  EXPECT_EQ(Screen().stepsShown, steps);
  EXPECT_EQ(Screen().numberOfTaps, taps);

  // The hint is due "gamePlay-handTapDelay" seconds after the print ended, and stays hidden: the settings' switch
  // for it is off.
  TapAnimation* hint = TapAnimation::instance();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(Screen().IsInvoking("EnableTapHelper"));
  scene.RunFor(printedAt + 3 - 2 * kFrame - scene.Time());
  EXPECT_TRUE(Screen().IsInvoking("EnableTapHelper"));
  scene.RunFor(4 * kFrame);
  EXPECT_FALSE(Screen().IsInvoking("EnableTapHelper"));
  EXPECT_FALSE(hint->IsShown());

  Tap();
  ASSERT_TRUE(NextStep());
  EXPECT_EQ(Screen().numberOfTaps, taps + 1);
  // The character's line is printed in its turn.
  EXPECT_TRUE(Screen().isTextTyping);
  ASSERT_TRUE(test::RunUntil(
      scene, [&] { return !Screen().isTextTyping; }, 600));
  EXPECT_EQ(Shown(Screen().npc), "You're late, Mara.");
}

// ---------------------------------------------------------------------------------------------------------------
// Avatar

TEST_F(PlayScreenDetailsTest, WithTheAvatarOffCharactersArePlacedOnEveryStepAndNoPictureIsLoaded) {
  // The test server's start-up payload switches it on.
  GameManager::Instance()->gameData->appData->config.gameplay.avatar.showAvatar = false;
  RouteFixture("pier_vibrate.json");
  Open("40");
  GamePlayDressUp& avatar = *Screen().dressUp.Get();
  engine::world::SpriteRenderer& renderer = *avatar.avatarImageHolderOnScene.Get();
  for (int step = 0; step < 5; ++step) {
    SCOPED_TRACE(step);
    const std::size_t from = Stage().calls.size();
    ASSERT_TRUE(NextStep());
    EXPECT_TRUE(AnyStartsWith(StageCallsFrom(from), "AddCharacter(Iris,")) << step;
    EXPECT_FALSE(avatar.avatarLoaded);
    EXPECT_EQ(renderer.sprite, nullptr);
    EXPECT_EQ(renderer.color.a, 1.0f);
    if (step < 4) Tap();
  }
}

TEST_F(PlayScreenDetailsTest, WithTheAvatarOnItTakesTheStageForThePlayersLinesFadingInOverASecondAndOutIn03) {
  GameManager::Instance()->gameData->appData->config.gameplay.avatar.showAvatar = true;
  DressUpScreen& wardrobe = *DressUpScreen::Instance();
  DressUpItemsAllShop::Item worn;
  worn.id = 7;
  worn.media.image = server.BaseUrl() + "/cdn/actors/elias/elias.png";
  wardrobe.itemsAllShop.items = {worn};
  wardrobe.currentItems = {7};
  RouteFixture("pier_vibrate.json");
  Open("40");
  GamePlayDressUp& avatar = *Screen().dressUp.Get();
  engine::world::SpriteRenderer& renderer = *avatar.avatarImageHolderOnScene.Get();

  // The narrator and Iris: her picture is placed, the avatar waits hidden.
  for (int step = 0; step < 2; ++step) {
    const std::size_t from = Stage().calls.size();
    ASSERT_TRUE(NextStep());
    EXPECT_TRUE(AnyStartsWith(StageCallsFrom(from), "AddCharacter(Iris,")) << step;
    EXPECT_FALSE(renderer.Enabled());
    Tap();
  }
  EXPECT_TRUE(avatar.avatarLoaded);
  ASSERT_NE(renderer.sprite, nullptr);

  // The player's line: no character, the avatar shown at once (it was never faded out).
  std::size_t from = Stage().calls.size();
  ASSERT_TRUE(NextStep());
  EXPECT_EQ(Shown(Screen().me), "I said I would.");
  EXPECT_FALSE(AnyStartsWith(StageCallsFrom(from), "AddCharacter("));
  ASSERT_TRUE(test::RunUntil(
      scene, [&] { return renderer.Enabled(); }, 2));
  EXPECT_EQ(renderer.color.a, 1.0f);

  // The narrator again, tapped at once, while the avatar's fade-in still runs: the player's panel closes and the
  // avatar fades out over 0.3 s, then is hidden.
  from = Stage().calls.size();
  Tap();
  ASSERT_TRUE(test::RunUntil(
      scene, [&] { return renderer.color.a < 1; }, 600));
  const double fadeOut = SecondsUntil([&] { return !renderer.Enabled(); });
  EXPECT_NEAR(fadeOut, 0.3, 2 * kFrame);
  EXPECT_EQ(renderer.color.a, 0.0f);
  ASSERT_TRUE(NextStep());
  EXPECT_TRUE(AnyStartsWith(StageCallsFrom(from), "AddCharacter(Iris,"));

  // The second line of the player: from transparent to opaque over 1 s.
  from = Stage().calls.size();
  Tap();
  ASSERT_TRUE(NextStep());
  EXPECT_FALSE(AnyStartsWith(StageCallsFrom(from), "AddCharacter("));
  ASSERT_TRUE(test::RunUntil(
      scene, [&] { return renderer.Enabled(); }, 2));
  EXPECT_EQ(renderer.color.a, 0.0f);
  const double fadeIn = SecondsUntil([&] { return renderer.color.a >= 1; });
  EXPECT_NEAR(fadeIn, 1.0, 2 * kFrame);
}

TEST_F(PlayScreenDetailsTest, WithTheAvatarOnAndNothingWornTheAvatarHasNoPicture) {
  GameManager::Instance()->gameData->appData->config.gameplay.avatar.showAvatar = true;
  RouteFixture("pier_vibrate.json");
  ASSERT_TRUE(OpenAndTapTwice("40"));
  const GamePlayDressUp& avatar = *Screen().dressUp.Get();
  EXPECT_EQ(Shown(Screen().me), "I said I would.");
  EXPECT_TRUE(avatar.avatarLoaded);
  EXPECT_EQ(avatar.avatarImageHolderOnScene->sprite, nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// A corrupt picture

TEST_F(PlayScreenDetailsTest, ACorruptBackgroundRestartsTheChapterOnceThenStaysBlank) {
  test::RecordedStoryScreens screens(StoryScreens::Get());
  StoryScreens::Scoped installed(screens);
  BreakPicture("/cdn/backgrounds/lighthouse/lighthouse.png");
  PinSamplePlay("games/12/play");
  server.ClearRequests();

  Open("12");
  ASSERT_TRUE(test::RunUntil(
      scene, [&] { return !screens.titles.empty(); }, 3000));
  const std::vector<std::vector<std::string>> restart = {{"12", "", "120", "", ""}};
  EXPECT_EQ(screens.titles, restart);
  // The title screen took the play host's place, and no bubble of the broken step was shown.
  scene.RunFrames(1);
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), ChapterTitleCanvas::Instance());
  EXPECT_EQ(Shown(Screen().narrative), "(hidden)");

  // The chapter starts again, its picture is fetched anew and is broken again: the step is shown on a blank
  // background and the chapter is not restarted a second time.
  ASSERT_TRUE(NextStep());
  EXPECT_EQ(screens.titles, restart);
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), GamePlayCanvas::Instance());
  EXPECT_EQ(server.RequestsTo(std::string(kApi) + "games/12/play").size(), 2u);
  EXPECT_EQ(server.RequestsTo("/cdn/backgrounds/lighthouse/lighthouse.png").size(), 2u);
  EXPECT_EQ(Shown(Screen().narrative), "Mara climbs the last steps. The lamp has not been lit in forty years.");
  EXPECT_FALSE(AssetCache::flagReloadAssets);
  // The stage got the cache's blank picture, which the cache does not hold under any key.
  const auto& calls = Stage().calls;
  const auto background = std::find_if(calls.rbegin(), calls.rend(),
                                       [](const std::string& call) { return call.starts_with("SetBackground("); });
  ASSERT_NE(background, calls.rend());
  EXPECT_EQ(*background, "SetBackground(sprite)");
  Tap();
  ASSERT_TRUE(NextStep());
  EXPECT_EQ(Shown(Screen().npc), "You're late, Mara.");
  EXPECT_EQ(screens.titles, restart);
}

// ---------------------------------------------------------------------------------------------------------------
// The sliding top panel

TEST_F(PlayScreenDetailsTest, TheTopPanelSlidesInAtOpeningOutFiveSecondsLaterAndATapOnTheTopToggles) {
  const double openedAt = OpenAndTimeFirstStep(Screen(), "12");
  const engine::ui::RectTransform& top = *Screen().topPanel.Get();
  const engine::ui::RectTransform& dressUp = *Screen().dressUpButton.Get();
  const struct {
    double at; // seconds after the opening
    float top, dressUp;
  } positions[] = {
      {0.5 + 2 * kFrame, -120, 0},   // in, in 0.5 s
      {5 - 2 * kFrame, -120, 0},     // still in
      {5.6 + 2 * kFrame, 100, -140}, // out again, in 0.6 s and 0.5 s
      {12, 100, -140},               // and it stays out
  };
  for (const auto& p : positions) {
    SCOPED_TRACE(p.at);
    scene.RunFor(openedAt + p.at - scene.Time());
    EXPECT_FLOAT_EQ(top.anchoredPosition.y, p.top);
    EXPECT_FLOAT_EQ(dressUp.anchoredPosition.y, p.dressUp);
  }
  // Halfway out the panel is between its two places.
  engine::Object* topArea = Screen().GetObject().Find("TopArea");
  Click(topArea);
  scene.RunFor(0.25);
  EXPECT_LT(top.anchoredPosition.y, 100);
  EXPECT_GT(top.anchoredPosition.y, -120);
  scene.RunFor(0.3);
  EXPECT_FLOAT_EQ(top.anchoredPosition.y, -120);
  EXPECT_FLOAT_EQ(dressUp.anchoredPosition.y, 0);
  // A second tap puts it away before its five seconds and cancels the automatic one.
  Click(topArea);
  scene.RunFor(0.7);
  EXPECT_FLOAT_EQ(top.anchoredPosition.y, 100);
  EXPECT_FLOAT_EQ(dressUp.anchoredPosition.y, -140);
  scene.RunFor(6);
  EXPECT_FLOAT_EQ(top.anchoredPosition.y, 100);
}

// ---------------------------------------------------------------------------------------------------------------
// The name panel

TEST_F(PlayScreenDetailsTest, TheNamePanelShowsTheRememberedNameStoresTheNewOneAndSendsNoStep) {
  GameManager::Instance()->gameData->DataPersistent.DefaultUserFirstname("Mara");
  Open("12");
  ASSERT_TRUE(NextStep());
  const engine::Vec2 free = TapAreaPoint();
  Click(Screen().GetObject().Find("ThreeDotsButton"));
  Click(Screen().GetObject().Find("TopRightMenu/UpdateUsernameButton"));
  EXPECT_FALSE(Screen().IsTopRightMenuShown());
  ASSERT_TRUE(Screen().IsInputShown());
  EXPECT_EQ(Screen().inputLabel->text, LocalizationManager::Instance().GetValueForKey("GAME_INPUT_TITLE"));
  EXPECT_EQ(Screen().inputField->text(), "Mara");

  // Taps on the stage are held while the panel is open.
  const int steps = Screen().stepsShown;
  const int taps = Screen().numberOfTaps;
  TapAt(free);
  scene.RunFor(1);
  EXPECT_EQ(Screen().stepsShown, steps);
  EXPECT_EQ(Screen().numberOfTaps, taps);
  EXPECT_TRUE(Screen().IsInputShown());

  server.ClearRequests();
  Screen().inputField->SetText("Anna");
  Click(Screen().GetObject().Find("InputBox/OKButton"));
  scene.RunFor(1);
  EXPECT_FALSE(Screen().IsInputShown());
  EXPECT_FALSE(Screen().isUsernameUpdating);
  EXPECT_EQ(GameManager::Instance()->gameData->DataPersistent.DefaultUserFirstname(), "Anna");
  const std::string* variable = GameDataWrapper::Instance().inGameState.keyInputValues.Find("username");
  ASSERT_NE(variable, nullptr);
  EXPECT_EQ(*variable, "Anna");
  // No step was sent: the same line is on screen and nothing went to the server.
  EXPECT_EQ(Screen().stepsShown, steps);
  EXPECT_EQ(Shown(Screen().narrative), "Mara climbs the last steps. The lamp has not been lit in forty years.");
  test::RunUntilIdle(scene);
  EXPECT_TRUE(server.Requests().empty());

  // Taps act again, and the story speaks the new name.
  TapAt(free);
  ASSERT_TRUE(NextStep());
  EXPECT_EQ(Shown(Screen().npc), "You're late, Anna.");
}

// ---------------------------------------------------------------------------------------------------------------
// A step's vibration

struct VibrationCase {
  const char* name;
  bool vibrationOn;
  const char* plan; // in place of the content's; null keeps it
  std::vector<engine::HeadlessHaptics::Call> calls;
  bool reported; // a soft error names the plan

  friend void PrintTo(const VibrationCase& c, std::ostream* os) { *os << c.name; }
};

class PlayScreenVibrationTest : public PlayScreenDetailsTest, public ::testing::WithParamInterface<VibrationCase> {};

TEST_P(PlayScreenVibrationTest, TheStepsPlanVibratesOnceOnlyWhenVibrationIsOnAndIsWholeNumbers) {
  const VibrationCase& c = GetParam();
  engine::HeadlessHaptics haptics;
  engine::Haptics::Scoped installed(haptics);
  AudioManager::Instance().SetVibrationSetting(c.vibrationOn);
  Screen().StepTaken.Add([&](const GamePlayScreenState& state) {
    if (state.events_hasVibrate && c.plan) Screen().currState.events_vibrationPlan = c.plan;
  });
  RouteFixture("pier_vibrate.json");
  Open("40");
  ASSERT_TRUE(NextStep());
  EXPECT_TRUE(haptics.Calls().empty());
  test::TakeReports(server, scene);
  Tap();
  ASSERT_TRUE(NextStep());
  EXPECT_EQ(Shown(Screen().npc), "You came.");
  EXPECT_EQ(haptics.Calls(), c.calls);
  const std::vector<std::string> reports = test::TakeReports(server, scene);
  const bool reported = std::any_of(reports.begin(), reports.end(), [&](const std::string& body) {
    return body.find("vibration plan") != std::string::npos && c.plan && body.find(c.plan) != std::string::npos;
  });
  EXPECT_EQ(reported, c.reported) << testing::PrintToString(reports);
  // The step goes on.
  Tap();
  ASSERT_TRUE(NextStep());
  EXPECT_EQ(Shown(Screen().me), "I said I would.");
  EXPECT_EQ(haptics.Calls(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, PlayScreenVibrationTest,
    ::testing::Values(VibrationCase{"On", true, nullptr, {{true, {0, 200, 25, 100, 25}, -1}}, false},
                      VibrationCase{"Off", false, nullptr, {}, false},
                      VibrationCase{"NotNumbers", true, "a,1", {}, true},
                      VibrationCase{"Negative", true, "0,-200,25", {}, true},
                      VibrationCase{"BadPlanWithVibrationOff", false, "a,1", {}, false}),
    [](const ::testing::TestParamInfo<VibrationCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// Closing mid-step

struct PendingCase {
  const char* name;
  bool answer;         // the first answer of the third step, else a tap on the first line
  const char* pending; // the screen's delayed call waiting when the back button is pressed; null for none
  bool bubblesShown;   // the step's bubbles are already up
  const char* held;    // a picture the server answers late, still downloading at the back button; null for none

  friend void PrintTo(const PendingCase& c, std::ostream* os) { *os << c.name; }
};

class PlayScreenCloseTest : public PlayScreenDetailsTest, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(PlayScreenCloseTest, LeavingThroughTheBackButtonMidStepLeavesNothingRunning) {
  const PendingCase& c = GetParam();
  const std::string held = c.held ? std::string("/cdn/backgrounds/lighthouse/") + c.held : std::string();
  // The held picture is answered only once the test lets it go, so that it is still downloading when the back
  // button is pressed however slow the machine is (the wait is the server thread's, not the scene's).
  const auto release = std::make_shared<std::atomic<bool>>(false);
  const struct Releaser {
    std::shared_ptr<std::atomic<bool>> flag;
    ~Releaser() { *flag = true; }
  } releaseAtEnd{release};
  if (c.held) {
    testserver::Reply late = testserver::Reply::Json(
        test::ReadWholeFile(std::string(FK_TESTSERVER_CONTENT) + "/cdn/backgrounds/lighthouse/" + c.held));
    late.contentType = "image/png";
    server.Route("GET", held, [release, late](const testserver::RecordedRequest&) {
      for (int waited = 0; waited < 20000 && !*release; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return late;
    });
  }
  Open("12");
  ASSERT_TRUE(NextStep());
  if (c.answer) {
    Tap();
    ASSERT_TRUE(NextStep());
    Tap();
    ASSERT_TRUE(NextStep());
  }
  const int before = Screen().stepsShown;
  if (c.answer)
    Answer(0);
  else
    Tap();
  ASSERT_TRUE(test::RunUntil(
      scene,
      [&] {
        // Only the held picture is under way: every request before it has been answered.
        if (engine::App::Get().GetHttpClient().InFlight() != (c.held ? 1u : 0u)) return false;
        if (c.held && server.RequestsTo(held).empty()) return false;
        // The new sequence's save goes out beside its pictures: it is answered before the back button too.
        if (c.held && server.RequestsTo(std::string(kApi) + "users/current/games/data/12/chapter/120").empty())
          return false;
        return (!c.pending || Screen().IsInvoking(c.pending)) && (Screen().stepsShown > before) == c.bubblesShown;
      },
      600));
  const int steps = Screen().stepsShown;
  server.ClearRequests();
  const std::size_t from = Stage().calls.size();
  Click(Screen().GetObject().Find("BackButton"));
  *release = true;
  scene.RunFor(5);
  test::RunUntilIdle(scene);

  EXPECT_NE(BackStackManager::Instance().PeekScene(), GamePlayCanvas::Instance());
  EXPECT_EQ(Screen().stepsShown, steps);
  const std::vector<std::string> closing = {"CustomDone", "EnableDisable(false)"};
  EXPECT_EQ(StageCallsFrom(from), closing);
  const std::vector<testserver::RecordedRequest> requests = server.Requests();
  std::string sent;
  for (const auto& r : requests)
    sent += r.method + " " + r.target + (r.chaos.empty() ? "" : " (" + r.chaos + ")") + "\n";
  ASSERT_EQ(requests.size(), 1u) << sent;
  EXPECT_EQ(requests[0].path, std::string(kApi) + "users/current/games/data/12/chapter/120");
}

INSTANTIATE_TEST_SUITE_P(
    Moments, PlayScreenCloseTest,
    ::testing::Values(PendingCase{"TheSend", false, "_Send2", false, nullptr},
                      PendingCase{"TheBubbles", false, "ShowBubbles", false, nullptr},
                      PendingCase{"TheCameraZoom", false, "CameraZoomIn", true, nullptr},
                      PendingCase{"TheNextSequencesPicture", true, nullptr, false, "lighthouse_storm.png"}),
    [](const ::testing::TestParamInfo<PendingCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// The app's background

TEST_F(PlayScreenDetailsTest, TheAppBackgroundIsHiddenForAClassicChapterAndBackWhenThePlayHostCloses) {
  engine::Object* background = scene.Find("/AppBackgroundCanvas");
  ASSERT_NE(background, nullptr);
  EXPECT_TRUE(background->ActiveSelf());
  Open("12");
  ASSERT_TRUE(NextStep());
  EXPECT_FALSE(background->ActiveSelf());
  Click(Screen().GetObject().Find("ThreeDotsButton"));
  Click(Screen().GetObject().Find("TopRightMenu/HomeButton"));
  test::RunUntilIdle(scene);
  EXPECT_NE(BackStackManager::Instance().PeekScene(), GamePlayCanvas::Instance());
  EXPECT_TRUE(background->ActiveSelf());
}

} // namespace
