#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/AssetCache.h"
#include "engine/App.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/gfx/Sprite.h"
#include "story/GamePlayScreenState.h"
#include "story/GameSceneViewStandIn.h"
#include "story/GameSceneWeatherStandIn.h"
#include "support/TempDir.h"

using namespace fk;
namespace gc = fk::GameContent;
using Calls = std::vector<std::string>;
using SpritePtr = AbsGameSceneView::SpritePtr;

namespace {

// Each test gets its own stage, slots and logs, but the pictures sit in AssetCache::Instance(),
// and keys such as "bg" and "anna" recur from test to test. The exact counts expected below hold
// only if a key starts its test with no references on it.
class StageStandInTest : public ::testing::Test {
protected:
  // The cache's sprite of the key with one more reference, as a play screen's LoadSprite hands it over.
  SpritePtr Load(const std::string& key) {
    AssetCache& cache = AssetCache::Instance();
    // A new entry starts at count 0 and LoadSprite adds the caller's reference, so the first Load
    // of a key leaves it at 1. An existing entry is kept: replacing it would reset its count and
    // make a second sprite object, which the stage would take for another background.
    if (!cache.sprites.contains(key))
      cache.sprites[key] = {engine::gfx::Sprite::Create(std::make_shared<engine::gfx::Texture>(4, 4)), 0};
    return cache.LoadSprite(key);
  }
  // References the cache still counts on the key.
  int Refs(const std::string& key) const {
    const auto& sprites = AssetCache::Instance().sprites;
    // Looked up with find, so that asking does not create an entry. A key that was never loaded
    // and one whose count has dropped to zero both read as 0.
    auto it = sprites.find(key);
    return it == sprites.end() ? 0 : it->second.refCnt;
  }

  // One step as the play screens drive it: background (empty: none), characters by picture key, speaker.
  void Step(const std::string& background, const std::vector<std::pair<std::string, std::string>>& characters,
            const std::string& speaker = "") {
    stage.StartAdding();
    // Without a background the setter is not called at all and nothing is loaded, so no reference
    // is taken that the stage would have to give back.
    if (!background.empty()) stage.SetBackground(Load(background));
    stage.SetNumberOfCharacters(0);
    // A character's position in the list is its slot number. Each Load takes one more reference,
    // even for a picture already on stage, and the stage has to give back every one of them.
    for (std::size_t i = 0; i < characters.size(); ++i)
      stage.AddCharacter(characters[i].first, static_cast<int>(i), Load(characters[i].second), false, "", nullptr);
    stage.SetFocusOn(speaker);
    // Asked only after SetBackground, because the answer compares this step's background with the
    // last step's. Just one of the two closing calls is made in a step.
    if (stage.HasBackgroundTransition())
      stage.Anim_ClosePrevCharactersOnBackgroundChange();
    else
      stage.Anim_ClosePrevCharacters();
    stage.FinishedAddingCharacters();
    stage.Anim_ApplyNewSceneView();
  }

  // Members are built in this order and destroyed in reverse: the app needs the directory's path,
  // the stage needs the scene and root, and the weather is reached through the stage. The last
  // three are references to things that live in the scene, so the fixture does not own them.
  test::TempDir dir;
  engine::App app{{.dataDir = dir.Path(), .packageDir = {}}};
  engine::Scene scene;
  engine::Object& root = scene.CreateObject("Stage");
  GameSceneViewStandIn& stage = GameSceneViewStandIn::Create(scene, &root);
  GameSceneWeatherStandIn& weather = *stage.WeatherStandIn();
};

TEST_F(StageStandInTest, BothStartHiddenAndEnableDisableShowsAndHidesEach) {
  // Creating the stage also creates its weather, as a child object already set in
  // gameSceneWeather. That is why the fixture can dereference WeatherStandIn() at once.
  ASSERT_EQ(stage.gameSceneWeather.Get(), &weather);
  EXPECT_EQ(weather.GetObject().Parent(), &stage.GetObject());
  EXPECT_FALSE(stage.GetObject().ActiveSelf());
  EXPECT_FALSE(weather.GetObject().ActiveSelf());

  stage.EnableDisable(true);
  EXPECT_TRUE(stage.GetObject().ActiveSelf());
  // Showing the stage does not show the weather, whose own flag is still off. It becomes visible
  // only when both it and its parent are enabled.
  EXPECT_FALSE(weather.GetObject().ActiveInHierarchy());
  weather.EnableDisable(true);
  EXPECT_TRUE(weather.GetObject().ActiveInHierarchy());
  stage.CustomDone(); // the closed stage hides itself
  EXPECT_FALSE(stage.GetObject().ActiveSelf());
  // Hiding through CustomDone adds no "EnableDisable(false)" line: the log holds the calls made
  // from outside, not their effects.
  EXPECT_EQ(stage.calls, (Calls{"EnableDisable(true)", "CustomDone"}));
  EXPECT_EQ(weather.calls, (Calls{"EnableDisable(true)"}));
}

TEST_F(StageStandInTest, EveryCallOfAStepIsOneLineInCallOrder) {
  // These seconds are what the Anim_ calls return, so a test can choose how long a step claims to
  // take. Both closing calls share closeCharactersSeconds and both answer 0.3 below.
  stage.applySeconds = 0.5f;
  stage.closeCharactersSeconds = 0.3f;
  weather.applySeconds = 1;
  auto moves = std::make_shared<std::vector<gc::CameraEffect>>(2);
  (*moves)[0].action = "move";
  (*moves)[1].action = "wait";
  GamePlayScreenState state;
  // Snow is set before fire, yet the log line reads "fire,snow": the order of the names does not
  // follow the order in which the flags were set.
  state.weather.isWeatherSnow = true;
  state.weather.isWeatherFire = true;

  stage.EnableDisable(true);
  stage.CustomInit();
  stage.SetDefaultBackgroundColor({1, 1, 1, 1});
  weather.CustomInit();
  stage.StartAdding();
  weather.StartAdding();
  stage.SetCameraAnimEffects(moves);
  stage.SetActorAnimEffects(nullptr);
  stage.SetBackgroundParallaxType(0);
  stage.SetBackground(Load("bg.png"));
  stage.SetBackground(nullptr);
  stage.SetNumberOfCharacters(0);
  stage.AddCharacter("Anna", 0, Load("anna.png"), false, "", nullptr);
  // Neither the animation name "happy" nor the last argument appears in the log line, which ends
  // with the picture and the skeleton flag: "AddCharacter(Ben,1,none,true)".
  stage.AddCharacter("Ben", 1, nullptr, true, "happy", nullptr);
  stage.SetHideCharacter("Ben");
  stage.SetFocusOn("Anna");
  stage.ForceNoCharacters();
  EXPECT_FLOAT_EQ(stage.Anim_ClosePrevCharactersOnBackgroundChange(), 0.3f);
  EXPECT_FLOAT_EQ(stage.Anim_ClosePrevCharacters(), 0.3f);
  stage.FinishedAddingCharacters();
  stage.SetFilter_Black(true);
  stage.SetFilter_Grayscale(true);
  // The one filter switched off, which shows that the log prints the argument and not a fixed
  // "true".
  stage.SetFilter_Blood(false);
  stage.SetFilter_BrokenGlass(true);
  stage.SetFilter_Flashback(true);
  stage.SetFilter_Blur(true);
  stage.SetFilter_Trauma(true);
  stage.SetFilter_Drunk(true);
  stage.SetFilter_Thought(true);
  EXPECT_FLOAT_EQ(stage.Anim_ApplyNewSceneView(), 0.5f);
  weather.SetWeather(state);
  EXPECT_FLOAT_EQ(weather.Anim_ApplyNewSceneView(), 1.0f);
  stage.SetZoomInCharacter("Anna");
  stage.SetFace("love");
  stage.CameraZoomIn();
  stage.StopSpeakAnimation();
  stage.CameraZoomOut();
  stage.HideAllCharacters();
  stage.CustomDone();
  weather.CustomDone();

  // The whole list is compared, so a missing, additional or reordered line fails the test. Stage
  // and weather keep separate logs, so the order between a stage call and a weather call is not
  // checked.
  EXPECT_EQ(stage.calls, (Calls{"EnableDisable(true)",
                                "CustomInit",
                                "SetDefaultBackgroundColor(1,1,1,1)",
                                "StartAdding",
                                "SetCameraAnimEffects(move,wait)",
                                "SetActorAnimEffects(none)",
                                "SetBackgroundParallaxType(0)",
                                "SetBackground(bg.png)",
                                "SetBackground(none)",
                                "SetNumberOfCharacters(0)",
                                "AddCharacter(Anna,0,anna.png,false)",
                                "AddCharacter(Ben,1,none,true)",
                                "SetHideCharacter(Ben)",
                                "SetFocusOn(Anna)",
                                "ForceNoCharacters",
                                "Anim_ClosePrevCharactersOnBackgroundChange=0.3",
                                "Anim_ClosePrevCharacters=0.3",
                                "FinishedAddingCharacters",
                                "SetFilter_Black(true)",
                                "SetFilter_Grayscale(true)",
                                "SetFilter_Blood(false)",
                                "SetFilter_BrokenGlass(true)",
                                "SetFilter_Flashback(true)",
                                "SetFilter_Blur(true)",
                                "SetFilter_Trauma(true)",
                                "SetFilter_Drunk(true)",
                                "SetFilter_Thought(true)",
                                "Anim_ApplyNewSceneView=0.5",
                                "SetZoomInCharacter(Anna)",
                                "SetFace(love)",
                                "CameraZoomIn",
                                "StopSpeakAnimation",
                                "CameraZoomOut",
                                "HideAllCharacters",
                                "CustomDone"}));
  EXPECT_EQ(weather.calls,
            (Calls{"CustomInit", "StartAdding", "SetWeather(fire,snow)", "Anim_ApplyNewSceneView=1", "CustomDone"}));
}

TEST_F(StageStandInTest, ABackgroundTransitionIsAnotherSpriteObject) {
  struct Case {
    const char* label;
    std::vector<std::string> before; // backgrounds handed over in the first step, in order ("-": none)
    std::vector<std::string> now;    // the same in the second step
    std::string shown;               // the second step's background ("" for none)
    bool transition;
  } cases[] = {
      {"same sprite", {"a"}, {"a"}, "a", false},
      {"new sprite", {"a"}, {"b"}, "b", true},
      {"none is ignored", {"a"}, {"a", "-"}, "a", false},
      {"none after none", {"-"}, {"-"}, "", false},
      {"no background after one", {"a"}, {}, "", true},
      {"a background after none", {}, {"a"}, "a", true},
      {"the later of two in one step", {"a"}, {"b", "a"}, "a", false},
  };
  for (const Case& c : cases) {
    // Starts each case from no background. Otherwise the one left by the case before would count
    // as the previous background wherever the first step sets none.
    stage.CustomInit();
    for (const auto* step : {&c.before, &c.now}) {
      stage.StartAdding();
      // With "a" before and "b", "a" now, the second step ends on "a", the same sprite as the last
      // step's, so there is no transition although "b" was set in between. A null leaves the
      // background already set in the step in place.
      for (const std::string& key : *step) stage.SetBackground(key == "-" ? nullptr : Load(key));
    }
    EXPECT_EQ(stage.HasBackgroundTransition(), c.transition) << c.label;
    // Compares sprite objects, not keys. The at() call needs the key to be in the cache still and
    // throws if it is not.
    EXPECT_EQ(stage.Background(), c.shown.empty() ? nullptr : AssetCache::Instance().sprites.at(c.shown).sprite)
        << c.label;
  }

  // Two sprite objects of one picture are two backgrounds.
  auto texture = std::make_shared<engine::gfx::Texture>(4, 4);
  stage.StartAdding();
  stage.SetBackground(engine::gfx::Sprite::Create(texture));
  // Makes the first sprite the previous background. Without a new step the second sprite would
  // merely replace it within the same one.
  stage.StartAdding();
  stage.SetBackground(engine::gfx::Sprite::Create(texture));
  EXPECT_TRUE(stage.HasBackgroundTransition());
}

TEST_F(StageStandInTest, EveryReferenceHandedOverIsGivenBackOnce) {
  Step("bg", {{"Anna", "anna"}, {"Ben", "ben"}}, "Anna");
  EXPECT_EQ(Refs("bg"), 1);
  EXPECT_EQ(Refs("anna"), 1);
  EXPECT_EQ(Refs("ben"), 1);

  // Same background: the step's new reference is held, the previous one with the previous snapshot. Ben leaves;
  // Anna's slot shows her picture again and lets go of the one before.
  Step("bg", {{"Anna", "anna"}});
  // One reference is the current background's and one the previous background's, both on the same
  // key. A stage that skipped the new reference because the sprite is unchanged would show 1 here.
  EXPECT_EQ(Refs("bg"), 2);
  EXPECT_EQ(Refs("anna"), 1);
  EXPECT_EQ(Refs("ben"), 0);

  // A new background: the one two steps back goes; the last step's stays as the previous one.
  Step("night", {{"Anna", "anna-sad"}, {"Cleo", "cleo"}});
  EXPECT_EQ(Refs("bg"), 1);
  EXPECT_EQ(Refs("night"), 1);
  EXPECT_EQ(Refs("anna"), 0);
  EXPECT_EQ(Refs("anna-sad"), 1);

  // A step without a background lets the older one go at the next step.
  Step("", {{"Anna", "anna-sad"}, {"Cleo", "cleo"}});
  // After the step above, "night" is only the previous background, so this one lets it go. The
  // step names no characters either, so the pictures of Anna and Cleo go back with it.
  Step("", {});
  EXPECT_EQ(Refs("bg"), 0);
  EXPECT_EQ(Refs("night"), 0);
  EXPECT_EQ(Refs("anna-sad"), 0);
  EXPECT_EQ(Refs("cleo"), 0);

  // An eleventh character is not added: its picture goes back at once.
  stage.StartAdding();
  // Indices run from 0 to 10 and the stage has ten slots: "n9" takes the last one and "n10" is
  // refused. The caller has already handed its reference over by then, so the stage must return
  // it.
  for (int i = 0; i < 11; ++i)
    stage.AddCharacter("N" + std::to_string(i), i, Load("n" + std::to_string(i)), false, "", nullptr);
  EXPECT_EQ(stage.NumberOfCharacters(), 10);
  EXPECT_EQ(Refs("n9"), 1);
  EXPECT_EQ(Refs("n10"), 0);
  // Gives the pictures back right away, without waiting for another step.
  stage.HideAllCharacters();
  EXPECT_EQ(Refs("n0"), 0);
  EXPECT_EQ(Refs("n9"), 0);

  // Closing the stage gives back both backgrounds and every character; closing again gives back nothing more.
  Step("bg", {{"Anna", "anna"}});
  Step("bg", {{"Anna", "anna"}});
  // Dropping the returned pointer does not lower the cache's count. "bg" now stands at 3, two of
  // them the stage's; closing takes it to 1, and a second closing that released again would take
  // it to 0.
  Load("bg"); // a reference of someone else's
  stage.CustomDone();
  stage.CustomDone();
  EXPECT_EQ(Refs("bg"), 1);
  EXPECT_EQ(Refs("anna"), 0);
}

TEST_F(StageStandInTest, ADestroyedOrReopenedStageGivesBackWhatItHeld) {
  Step("bg", {{"Anna", "anna"}});
  Step("bg", {{"Anna", "anna"}});
  stage.CustomInit(); // a chapter opened without closing the last one
  EXPECT_EQ(Refs("bg"), 0);
  EXPECT_EQ(Refs("anna"), 0);

  Step("bg", {{"Anna", "anna"}});
  // The counts are read straight after this call with no frame run in between, so the references
  // must go back during the destruction itself.
  scene.Destroy(root);
  EXPECT_EQ(Refs("bg"), 0);
  EXPECT_EQ(Refs("anna"), 0);
}

TEST_F(StageStandInTest, SlotsAndSpeakerFollowTheStepsCalls) {
  Step("bg", {{"Anna", "anna"}, {"Ben", "ben"}, {"Anna", "anna"}}, "Ben");
  EXPECT_EQ(stage.Focus(), "Ben");
  stage.SetHideCharacter("Anna"); // the first slot holding the name, and no speaker
  // Only slot 0 is emptied. The others do not move up, so Ben keeps slot 1 and the second Anna
  // slot 2. The speaker is cleared although Ben, who was speaking, is not the one hidden.
  EXPECT_EQ(stage.CharacterName(0), "");
  EXPECT_EQ(stage.CharacterName(1), "Ben");
  EXPECT_EQ(stage.CharacterName(2), "Anna");
  EXPECT_EQ(stage.CharacterName(3), "");
  EXPECT_EQ(stage.Focus(), "");

  Step("bg", {{"Anna", "anna"}}, "Anna");
  Step("bg", {{"Anna", "anna"}}, ""); // no speaker named: the last step's stays
  EXPECT_EQ(stage.Focus(), "Anna");
  stage.ForceNoCharacters();
  // The slot still counts and only its name is gone, so the number of characters does not tell
  // whether anyone is on stage.
  EXPECT_EQ(stage.NumberOfCharacters(), 1);
  EXPECT_EQ(stage.CharacterName(0), "");

  // Every character removed: no speaker to keep.
  stage.StartAdding();
  stage.HideAllCharacters();
  stage.SetFocusOn("");
  EXPECT_EQ(stage.Focus(), "");
  // A chapter start: the first step enters from nothing.
  Step("bg", {{"Anna", "anna"}}, "Anna");
  stage.CustomInit();
  // Anna is on stage in both steps, but CustomInit came between them, so an empty speaker finds no
  // earlier one to keep.
  Step("bg", {{"Anna", "anna"}}, "");
  EXPECT_EQ(stage.Focus(), "");
}

TEST_F(StageStandInTest, TheWeatherKeepsTheStepsFlagsAndTheOnesBefore) {
  GamePlayScreenState snow;
  snow.weather.isWeatherSnow = true;
  weather.CustomInit();
  weather.StartAdding();
  weather.SetWeather(snow);
  // Beginning a step moves the current flags to the previous ones and clears the current, so a
  // step that never calls SetWeather has no weather.
  weather.StartAdding();
  EXPECT_TRUE(weather.Previous().isWeatherSnow);
  EXPECT_FALSE(weather.Current().isWeatherSnow);
  weather.SetWeather(GamePlayScreenState{});
  // Forgets the previous flags, which still held snow from two lines up. The log survives it: the
  // list below still begins with the first CustomInit.
  weather.CustomInit();
  EXPECT_FALSE(weather.Previous().isWeatherSnow);
  EXPECT_EQ(weather.calls,
            (Calls{"CustomInit", "StartAdding", "SetWeather(snow)", "StartAdding", "SetWeather(none)", "CustomInit"}));
}

} // namespace
