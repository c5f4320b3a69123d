// The play screens' walk: a chapter opened on its title screen, handed to the play host and played through the
// visual-novel screen with taps, answers and a typed input given through the hit-test (support/PlayScreens.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "economy/CurrencyView.h"
#include "economy/StoreModalCanvas.h"
#include "engine/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "player/GamePlayCanvas.h"
#include "player/GamePlayPhoneCall.h"
#include "player/GamePlayPhoneSMS.h"
#include "player/GamePlayScreen.h"
#include "player/SMSView.h"
#include "story/GameSceneViewStandIn.h"
#include "story/GameSceneWeatherStandIn.h"
#include "support/PlayScreens.h"
#include "ui/BackStackManager.h"
#include "ui/ScaleAnimation.h"

using namespace fk;

namespace {

using PlayScreensTest = test::PlayScreensTest;

// Each stage of this start is asserted before the next is read. Once the first step has arrived,
// the play canvas must be the scene on top of the back stack, in classic rather than message mode,
// with a narrative line that has no speaker and no answers, so a tap is accepted.
TEST_F(PlayScreensTest, TheTitleScreenHandsTheChapterToThePlayHostWhichShowsItsFirstStep) {
  Open("12");
  ASSERT_TRUE(NextStep());
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), GamePlayCanvas::Instance());
  EXPECT_FALSE(GamePlayCanvas::Instance()->sms_mode);
  EXPECT_EQ(Shown(Screen().narrative), "Mara climbs the last steps. The lamp has not been lit in forty years.");
  EXPECT_EQ(Shown(Screen().npc), "(hidden)");
  EXPECT_EQ(Screen().ShownAnswerCount(), 0);
  EXPECT_TRUE(Screen().nextEnabled);
  // The stage was opened for the chapter and given the step's background.
  const auto& calls = Stage().calls;
  ASSERT_FALSE(calls.empty());
  // The stage records its calls as text. These searches accept a call at any position, so calls
  // added around them do not break the test; the background is matched by prefix and file name,
  // which leaves the rest of its address open.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "CustomInit"), calls.end());
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& c) {
    return c.starts_with("SetBackground(") && c.find("lighthouse.png") != std::string::npos;
  }));
  EXPECT_EQ(Screen().topPanelText->text, "The Lighthouse Keeper, keeper-1");
}

// Plays the chapter by its paid branch. Panels, slots and requests are read only after NextStep
// has succeeded, since a tap or an answer takes effect over later frames.
TEST_F(PlayScreensTest, TapsAndAPaidAnswerPlayTheDemoChapterToItsEndCountingTheTaps) {
  Open("12");
  ASSERT_TRUE(NextStep());
  Tap();
  ASSERT_TRUE(NextStep());
  EXPECT_EQ(Shown(Screen().npc), "You're late, Mara.");
  EXPECT_EQ(Screen().npc.header->text, "Elias");
  Tap();
  ASSERT_TRUE(NextStep());
  ASSERT_EQ(Screen().ShownAnswerCount(), 3);
  // The paid slot shows its price, a star and the wider spacing; the free ones none of them.
  const auto& free = Screen().answerSlots[0];
  // Slots count from zero, so index 2 is the third answer, the same index that Answer(2) presses
  // below.
  const auto& paid = Screen().answerSlots[2];
  EXPECT_EQ(free.price->text, "");
  EXPECT_FALSE(free.star->ActiveSelf());
  EXPECT_EQ(free.bottomSpacing, 15);
  EXPECT_EQ(paid.price->text, "10");
  EXPECT_TRUE(paid.star->ActiveSelf());
  EXPECT_EQ(paid.bottomSpacing, 60);
  // Three answers use slots 0 to 2, so slot 3 is the first spare one and must be switched off.
  EXPECT_FALSE(Screen().answerSlots[3].object->ActiveSelf());
  // Only the paid answer pulses, from the first time the answers are shown.
  scene.RunFor(0.3);
  EXPECT_FALSE(free.pulse->sequence.IsActive());
  EXPECT_TRUE(paid.pulse->sequence.IsActive());
  EXPECT_TRUE(Screen().currencyView->GetObject().ActiveSelf());

  // A tap while answers are shown neither advances nor counts.
  const int taps = Screen().numberOfTaps;
  Tap();
  // Half a second of frames gives a wrongly accepted tap time to show itself; checking at once
  // could pass too early.
  scene.RunFor(0.5);
  EXPECT_EQ(Screen().numberOfTaps, taps);
  EXPECT_EQ(Screen().ShownAnswerCount(), 3);

  Answer(2);
  ASSERT_TRUE(NextStep());
  // One press must lead to exactly one unlock request, so neither a missing nor a repeated
  // purchase passes.
  EXPECT_EQ(server.RequestsTo(std::string(kApi) + "games/12/chapters/120/unlock/choice").size(), 1u);
  EXPECT_EQ(Shown(Screen().npc), "The storm reaches the rocks by midnight.");
  Tap();
  ASSERT_TRUE(NextStep());
  EXPECT_EQ(Shown(Screen().me), "Then we light it now.");
  Tap();
  ASSERT_TRUE(NextStep()); // the end step, saving
  // The end step is shown before its save has gone through, so the scene runs until nothing is
  // pending and only then are the requests read.
  test::RunUntilIdle(scene);
  const std::vector<std::string> saves = Saves(12, 120);
  ASSERT_FALSE(saves.empty());
  EXPECT_TRUE(saves.back().starts_with("PUT ")) << saves.back();
  // Two taps lead to the answers and two follow them, which makes 4. The tap made over the answers
  // and the press on the answer itself are left out. The count travels as a quoted string, not as
  // a JSON number.
  EXPECT_NE(saves.back().find("\"numberOfTaps\":\"4\""), std::string::npos) << saves.back();
}

// Measures scene time from the frame in which the stage is told to apply the new view to the frame
// in which the step counts as shown.
TEST_F(PlayScreensTest, BubblesWaitForTheLongerOfTheStageAndTheWeatherPlusHalfASecond) {
  Open("12");
  ASSERT_TRUE(NextStep());
  // The two durations run side by side and are not added up: a stage of 1.2 s with weather of 0 s
  // gives 1.2 + 0.5 = 1.7 s.
  const struct { float stage, weather, expected; } cases[] = {{0, 0, 0.5f}, {1.2f, 0, 1.7f}, {0.5f, 1, 1.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    Stage().applySeconds = c.stage;
    Stage().WeatherStandIn()->applySeconds = c.weather;
    // The call record keeps growing over the whole test. Searching from this size on skips the
    // apply calls of earlier steps, which would give a start time that is too early.
    const std::size_t callsBefore = Stage().calls.size();
    const int before = Screen().stepsShown;
    Tap();
    std::optional<double> applied;
    // The condition doubles as a probe: it notes the time of the first apply call it sees and
    // leaves it alone afterwards, then ends the wait when the step counter rises.
    ASSERT_TRUE(test::RunUntil(scene, [&] {
      if (!applied)
        for (std::size_t i = callsBefore; i < Stage().calls.size(); ++i)
          if (Stage().calls[i].starts_with("Anim_ApplyNewSceneView")) applied = scene.Time();
      return Screen().stepsShown > before;
    }));
    ASSERT_TRUE(applied);
    // Times are only seen at frame boundaries, so the tolerance is one and a half frames at 60 a
    // second, 0.025 s.
    EXPECT_NEAR(scene.Time() - *applied, c.expected, 1.5 / 60);
    if (Screen().ShownAnswerCount() > 0) break; // the demo's third step has answers
  }
}

// Two guards are tried on the same shown answers: the input switch, then the range of the index.
// Two taps from the first step bring the answers up.
TEST_F(PlayScreensTest, AnAnswerPressedWhileTheStepIsNotTakingInputIsNotBought) {
  Open("12");
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(NextStep());
    Tap();
  }
  ASSERT_TRUE(NextStep());
  Screen().nextEnabled = false; // as in an accepted answer's delay
  Answer(2);
  scene.RunFor(1);
  EXPECT_TRUE(server.RequestsTo(std::string(kApi) + "games/12/chapters/120/unlock/choice").empty());
  // Out of range: nothing asked, nothing sent.
  Screen().nextEnabled = true;
  // Input is accepted again here, so only the index can turn these presses away. The handler is
  // called directly because the answers on screen have the indexes 0 to 2.
  Screen().OnAnswerButton(7);
  Screen().OnAnswerButton(-1);
  scene.RunFor(1);
  EXPECT_TRUE(server.RequestsTo(std::string(kApi) + "games/12/chapters/120/unlock/choice").empty());
  EXPECT_EQ(Screen().ShownAnswerCount(), 3);
}

// The fixture's balance is lowered from 12 to 2, which leaves the player short for the answer at
// index 2.
TEST_F(PlayScreensTest, ShortOfCurrencyTheOfferOpensAndTheBackKeyClosesItWithNothingSent) {
  RouteFixture("walk_ferry_1.json", "\"hard_currency\": 12", "\"hard_currency\": 2");
  ASSERT_TRUE(OpenAndTapTwice("40"));
  ASSERT_EQ(Screen().ShownAnswerCount(), 3);
  Answer(2);
  scene.RunFor(1);
  CustomCanvasSceneObject* top = BackStackManager::Instance().PeekScene();
  ASSERT_NE(top, nullptr);
  // These stay ASSERTs: the pointer is dereferenced and back() is called on the list, which is
  // undefined when the list is empty.
  ASSERT_FALSE(top->arrModalScreens.empty());
  EXPECT_EQ(top->arrModalScreens.back().Get(), StoreModalCanvas::Instance());
  engine::Input::For(scene).PressBack();
  scene.RunFor(1);
  // The offer is a modal held by the top scene, not a scene of its own, so closing it empties this
  // list while the play canvas stays on top.
  EXPECT_TRUE(BackStackManager::Instance().PeekScene()->arrModalScreens.empty());
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), GamePlayCanvas::Instance());
  EXPECT_TRUE(server.RequestsTo(std::string(kApi) + "games/40/chapters/400/unlock/choice").empty());
  EXPECT_EQ(Screen().ShownAnswerCount(), 3);
}

TEST_F(PlayScreensTest, ATypedNameIsFilteredTrimmedAndSent) {
  RouteFixture("walk_ferry_1.json");
  ASSERT_TRUE(OpenAndTapTwice("40"));
  Answer(0);
  ASSERT_TRUE(NextStep());
  // Iris's silent line only enters the stage: the next step is the input.
  for (int i = 0; i < 3 && !Screen().IsInputShown(); ++i) {
    Tap();
    ASSERT_TRUE(NextStep());
  }
  // The loop above also gives up after three taps, so this check tells an input that was reached
  // from one that never came.
  ASSERT_TRUE(Screen().IsInputShown());
  EXPECT_EQ(Screen().inputField->text(), "Biscuit");
  // With taps anywhere switched off, the OK button is what moves the story on, and the name cannot
  // be tapped past.
  EXPECT_FALSE(Screen().clicksAnywhereEnabled);
  // Only spaces: nothing is sent.
  Screen().inputField->SetText("   ");
  Click(Screen().GetObject().Find("InputBox/OKButton"));
  scene.RunFor(0.5);
  EXPECT_TRUE(Screen().IsInputShown());
  // The field still holds the three spaces of the refused attempt, so it is emptied before typing.
  Screen().inputField->SetText("");
  Screen().inputField->Type("  Rex\xF0\x9F\x90\xB6 ");
  // Cleaning happens in two stages. The field drops the emoji during typing but keeps the spaces,
  // giving "  Rex "; the spaces are gone once OK has been pressed, as the next line of the story
  // begins with "Rex".
  EXPECT_EQ(Screen().inputField->text(), "  Rex ");
  Click(Screen().GetObject().Find("InputBox/OKButton"));
  ASSERT_TRUE(NextStep());
  EXPECT_EQ(Shown(Screen().narrative), "Rex barks at the gulls.");
}

// The filter is a static function, so no scene is needed. When adding cases, note that a \x escape
// swallows every hex digit after it: a following character in 0-9 or a-f needs a split literal.
TEST(PlayScreenEmojiFilter, DropsWhatTheFieldMustNotHold) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Anna", "Anna"},
      {"Anna\xF0\x9F\x98\x80", "Anna"},   // outside the BMP
      {"A\xEE\x80\x80z", "Az"},           // U+E000, private use
      {"A\xCD\xB8z", "Az"},               // U+0378, unassigned
      {"\xE2\x9C\x82x", "x"},             // U+2702, the first of the range
      {"\xE2\x9E\xB0x", "x"},             // U+27B0, the last
      {"\xE2\x9E\xB1x", "\xE2\x9E\xB1x"}, // U+27B1 stays
      {"J\xC3\xA9r\xC3\xB4me", "J\xC3\xA9r\xC3\xB4me"},
  };
  for (const auto& c : cases) EXPECT_EQ(GamePlayScreen::WithoutEmoji(c.in), c.out) << c.in;
}

TEST_F(PlayScreensTest, TheAppGoingToTheBackgroundSavesOnceAndComingBackDoesNot) {
  Open("12");
  ASSERT_TRUE(NextStep());
  test::RunUntilIdle(scene);
  // Counted once the opening has gone quiet, so the differences below belong to the pause and the
  // resume alone.
  const std::size_t before = Saves(12, 120).size();
  app.SetPaused(true);
  test::RunUntilIdle(scene);
  EXPECT_EQ(Saves(12, 120).size(), before + 1);
  app.SetPaused(false);
  test::RunUntilIdle(scene);
  EXPECT_EQ(Saves(12, 120).size(), before + 1);
}

TEST_F(PlayScreensTest, LeavingThroughTheMenuSavesAndFinishesTheStage) {
  Open("12");
  ASSERT_TRUE(NextStep());
  test::RunUntilIdle(scene);
  const std::size_t before = Saves(12, 120).size();
  Click(Screen().GetObject().Find("ThreeDotsButton"));
  EXPECT_TRUE(Screen().IsTopRightMenuShown());
  Click(Screen().GetObject().Find("TopRightMenu/HomeButton"));
  test::RunUntilIdle(scene);
  EXPECT_NE(BackStackManager::Instance().PeekScene(), GamePlayCanvas::Instance());
  EXPECT_EQ(Saves(12, 120).size(), before + 1);
  // This call must be the very last one, so the CustomDone found below came before it: the stage
  // is finished first and disabled afterwards.
  EXPECT_EQ(Stage().calls.back(), "EnableDisable(false)");
  EXPECT_NE(std::find(Stage().calls.begin(), Stage().calls.end(), "CustomDone"), Stage().calls.end());
}

// The sample story 14: a call plan, then a message plan with a paid answer the player cannot afford, then a line.
TEST_F(PlayScreensTest, CallAndMessagePlansShowThePhoneOverlaysInPlaceOfTheSpeechPanels) {
  Open("14");
  ASSERT_TRUE(NextStep());
  // Both overlays already exist while hidden and are switched on and off, so these references
  // serve for the whole test.
  GamePlayPhoneCall& call = *Screen().phoneCall.Get();
  GamePlayPhoneSMS& sms = *Screen().phoneSMS.Get();
  EXPECT_FALSE(call.GetObject().ActiveSelf());
  EXPECT_FALSE(sms.GetObject().ActiveSelf());

  Tap();
  ASSERT_TRUE(NextStep());
  EXPECT_TRUE(call.GetObject().ActiveInHierarchy());
  EXPECT_EQ(call.callPersonName->text, "Elias");
  EXPECT_NE(call.iconCallerFace->loadedSprite, nullptr);
  EXPECT_NE(std::find(Stage().calls.begin(), Stage().calls.end(), "ForceNoCharacters"), Stage().calls.end());
  // A call keeps using the character panel for its words, unlike the message plan below, which
  // moves them into the phone and hides the panel.
  EXPECT_EQ(Shown(Screen().npc), "Mara? It's Elias. Check your messages.");

  Tap();
  ASSERT_TRUE(NextStep());
  EXPECT_FALSE(call.GetObject().ActiveSelf());
  EXPECT_TRUE(sms.GetObject().ActiveInHierarchy());
  EXPECT_EQ(sms.imgPhoneBack->sprite, GamePlayPhoneSMS::kBackdrop);
  // The line is in the phone, not in the character panel (which the call had shown).
  scene.RunFor(0.5);
  ASSERT_EQ(sms.MessageCount(), 1u);
  EXPECT_EQ(sms.Message(0)->GetObject().Name(), "IncomingSMS");
  EXPECT_EQ(sms.Message(0)->text->text, "Meet me at the pier at midnight.");
  EXPECT_EQ(sms.npcName->text, "Elias");
  EXPECT_EQ(Shown(Screen().npc), "(hidden)");

  Tap();
  ASSERT_TRUE(NextStep());
  ASSERT_EQ(Screen().ShownAnswerCount(), 2);
  Answer(0);
  ASSERT_EQ(sms.MessageCount(), 2u); // the chosen answer, as sent
  EXPECT_EQ(sms.Message(1)->GetObject().Name(), "OutgoingSMS");
  EXPECT_EQ(sms.Message(1)->text->text, "On my way.");
  // The sent message is checked before this wait because the next step leaves the message plan and
  // puts the phone away.
  ASSERT_TRUE(NextStep());
  EXPECT_FALSE(sms.GetObject().ActiveSelf());
  EXPECT_EQ(Shown(Screen().me), "The pier, at midnight.");
  EXPECT_EQ(Shown(Screen().npc), "(hidden)");
  // The backdrop goes a second after the phone.
  scene.RunFor(1.1);
  EXPECT_EQ(sms.imgPhoneBack->sprite, "");
}

} // namespace
