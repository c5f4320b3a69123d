// The story engine's own operations: reserved variables, colours and content queries, and moving the position on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Scene.h"
#include "story/GameDataWrapper.h"
#include "support/Reports.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"

using namespace fk;

namespace {

// Sequences listed 1, 5, 3; sequence 5's plans are numbered 1, 2, 4; actor lines without displays only enter.
constexpr const char* kChapter = R"({"status":"OK","payload":{
  "infos":{"id":9,"title":"Walk","userData":{"choices":[],"chapters":[]}},
  "chapter":{"id":90,"slug":"walk-1","mode":"classic"},
  "chapter_meter":{"experience_current":3,"experience_need":10,"level":2},
  "assets":{"actors":[],"backgrounds":[]},
  "scenario":{"sequences":[
    {"num":1,"plans":[
      {"num":1,"dialogs":[{"type":"narrative","display":[{"text":"a"}]},{"type":"narrative","display":[{"text":"b"}]}]},
      {"num":2,"dialogs":[{"type":"actor","name":"Kai"},{"type":"actor","name":"Kai","display":[]},
                          {"type":"narrative","display":[{"text":"c"}]}]}]},
    {"num":5,"plans":[
      {"num":1,"dialogs":[{"type":"narrative","display":[{"text":"d"}]}]},
      {"num":2,"dialogs":[{"type":"narrative","display":[{"text":"e"}]}]},
      {"num":4,"dialogs":[{"type":"narrative","display":[{"text":"never reached"}]}]}]},
    {"num":3,"plans":[
      {"num":1,"dialogs":[]},
      {"num":2,"dialogs":[{"type":"actor","name":"Kai"}]},
      {"num":3,"dialogs":[{"type":"me","display":[{"text":"f","choice":1}]}]}]}
  ]}}})";

// Runs a GameDataWrapper against a local test server that collects the error reports, so a test
// can check both where the position ends up and what was reported on the way.
class StoryEngineTest : public ::testing::Test {
protected:
  StoryEngineTest() : app(engine::AppSettings{"fenkaria-test", dir.Path(), {}}) {
    // The order matters: the server is started before its address is read, and the address is set
    // before the GameManager is created.
    server.Start();
    Config::SetServerUrl(server.BaseUrl());
    scene.CreateObject("GameManager").AddComponent<GameManager>();
  }
  // The server address is static and outlives the fixture, so it is cleared here. The destructor's
  // body runs before the members are destroyed, so the address is gone before the server is.
  ~StoryEngineTest() override { Config::SetServerUrl(""); }

  // Replaces the content only. The position in inGameState stays as it was, so a test sets it
  // separately with At.
  void Load(const std::string& text) {
    story.gameplayObj = std::make_shared<GameContent::RootObject>(engine::json::Read<GameContent::RootObject>(text));
  }
  // Sequence and plan are given by their "num" in the script, the dialog by its index from 0.
  // Nothing is checked, so a test can also set a position the chapter does not have, such as
  // 7/1/0.
  void At(int sequence, int plan, int dialog) {
    story.inGameState.sequence_no = sequence;
    story.inGameState.plan_no = plan;
    story.inGameState.dialog_no = dialog;
  }
  std::string Position() const {
    const InGameWrapperState& s = story.inGameState;
    return std::to_string(s.sequence_no) + "/" + std::to_string(s.plan_no) + "/" + std::to_string(s.dialog_no);
  }
  std::vector<std::string> Reports() { return test::TakeReports(server, scene); }

  test::TempDir dir;
  engine::App app;
  testserver::TestServer server;
  engine::Scene scene;
  GameDataWrapper story;
};

} // namespace

TEST_F(StoryEngineTest, BeforeAnyChapterTheQueriesAnswerTheirDefaults) {
  EXPECT_EQ(story.GetGameMode(), "");
  EXPECT_EQ(story.GetChapterProgress(), nullptr);
  EXPECT_EQ(story.GetGameStyleId(), 1);
  EXPECT_EQ(story.GetGameType(), "");
  EXPECT_TRUE(story.GetAvatarsList().empty());
  EXPECT_FALSE(story.IsLoadingPanelEnabled());
  EXPECT_EQ(story.GetConfigNPCScaleFactor(), 0.0f);
  // Compares addresses: the getter hands out the state itself and not a copy, so a change made
  // through it is seen by the engine.
  EXPECT_EQ(&story.GetGameWrapperState(), &story.inGameState);
  story.SetGameID(44, "MATCH");
  EXPECT_EQ(story.GetGameID(), 44);
  EXPECT_EQ(story.restartOption, "MATCH");
  story.ProgressToNextDialog(); // nothing loaded: nothing moves, nothing fails
  story.CheckIfDialogEmptyWithJustActor();

  Load(kChapter);
  EXPECT_EQ(story.GetGameMode(), "classic");
  ASSERT_NE(story.GetChapterProgress(), nullptr);
  EXPECT_EQ(story.GetChapterProgress()->level, 2);
}

TEST_F(StoryEngineTest, ReservedVariablesAreDecimalTexts) {
  EXPECT_FALSE(story.IsAvatarSelected());
  EXPECT_EQ(story.GetSelectedAvatarID(), 0);
  story.SaveAvatarSelected(7);
  EXPECT_TRUE(story.IsAvatarSelected());
  EXPECT_EQ(story.inGameState.GetInputValue("selectedAvatar"), "7");
  EXPECT_EQ(story.GetSelectedAvatarID(), 7);
  story.inGameState.SetInputValue("selectedAvatar", "abc");
  // An avatar counts as selected once a value is stored, even one that is no number. The ID then
  // reads as 0, the same answer as with nothing stored, so the ID alone cannot tell the two apart.
  EXPECT_TRUE(story.IsAvatarSelected());
  EXPECT_EQ(story.GetSelectedAvatarID(), 0);

  EXPECT_EQ(story.GetNumberOfTaps(), 0);
  story.SetNumberOfTaps(-12);
  EXPECT_EQ(story.inGameState.GetInputValue("numberOfTaps"), "-12");
  EXPECT_EQ(story.GetNumberOfTaps(), -12);
  // The whole text must be a number: "12abc" gives 0 and not the leading 12.
  story.inGameState.SetInputValue("numberOfTaps", "12abc");
  EXPECT_EQ(story.GetNumberOfTaps(), 0);

  EXPECT_EQ(story.inGameState.GetUserName(), "me");
  story.UpdateUsername("Mara");
  EXPECT_EQ(story.inGameState.GetUserName(), "Mara");
}

TEST_F(StoryEngineTest, BubbleColoursByNumber) {
  const engine::Color white{1, 1, 1, 1};
  EXPECT_EQ(story.GetColor(BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_ME_BKCOLOR), engine::Color::FromBytes(0xFE, 0xA0, 0x05));
  EXPECT_EQ(story.GetColor(BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_MALE_BKCOLOR),
            engine::Color::FromBytes(0x03, 0xA9, 0xF4));
  EXPECT_EQ(story.GetColor(BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_FEMALE_BKCOLOR),
            engine::Color::FromBytes(0xE8, 0x36, 0x87));
  // A number without a bubble colour of its own, negative ones included, answers white instead of
  // failing.
  for (int n : {0, BaseGameWrapper::GAMEPLAY_BUBBLE_LABEL_TEXT_COLOR, 5, -1}) EXPECT_EQ(story.GetColor(n), white) << n;
}

TEST_F(StoryEngineTest, AdvancingMovesThroughDialogsPlansAndSequencesInListOrder) {
  Load(kChapter);
  struct Case {
    int sequence, plan, dialog;
    std::string after;
  } cases[] = {
      {1, 1, 0, "1/1/1"}, // the next dialog
      {1, 1, 1, "1/2/2"}, // the next plan, past two actor lines that only enter the stage
      {1, 2, 2, "5/1/0"}, // the next sequence in list order, whatever its num
      {5, 2, 0, "3/3/0"}, // plans 1, 2, 4: the sequence ends after 2; then an empty plan and an entering actor
      {7, 1, 0, "7/1/0"}, // a position that names nothing and has no next sequence stays
  };
  for (const Case& c : cases) {
    // Each case sets its full position first, so no case depends on where the one before it ended.
    // In the case 1/1/1, dialog 1 is the last of its plan; plan 2 opens with a line without
    // "display" and one with an empty list, so the move ends on index 2.
    At(c.sequence, c.plan, c.dialog);
    story.ProgressToNextDialog();
    EXPECT_EQ(Position(), c.after) << c.sequence << "/" << c.plan << "/" << c.dialog;
  }
  // Takes away whatever the cases above reported, so that the single report expected below belongs
  // to the end of the script.
  Reports();

  // The last dialog of the last sequence: the script is over; reported, the position stays.
  At(3, 3, 0);
  story.ProgressToNextDialog();
  EXPECT_EQ(Position(), "3/3/0");
  auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("I'm out of sequences/plans in JSON, trapped into an endless loop. Please help me!"),
            std::string::npos);
  EXPECT_NE(reports[0].find("ProgressToNextDialog"), std::string::npos);

  // While the in-story shop is open nothing moves.
  At(1, 1, 0);
  // From the same position the first case above moves on to 1/1/1, so it is this flag alone that
  // holds the position.
  story.inGameState.displayIngameShopping = true;
  story.ProgressToNextDialog();
  EXPECT_EQ(Position(), "1/1/0");
}

TEST_F(StoryEngineTest, TheFirstStepSkipsLinesThatShowNothing) {
  Load(kChapter);
  At(1, 2, 0);
  // Unlike ProgressToNextDialog, this looks at the current line first and moves only if that line
  // shows nothing. A chapter's opening line is therefore not skipped when it has something to
  // show.
  story.CheckIfDialogEmptyWithJustActor();
  EXPECT_EQ(Position(), "1/2/2");
  At(1, 1, 0);
  story.CheckIfDialogEmptyWithJustActor();
  EXPECT_EQ(Position(), "1/1/0"); // a line with a display stays
  At(3, 1, 0);
  story.CheckIfDialogEmptyWithJustActor(); // an empty plan, then an entering actor
  EXPECT_EQ(Position(), "3/3/0");
}

TEST_F(StoryEngineTest, AScriptThatLoopsIsReportedAndThePositionStays) {
  // Sequence nums 1, 2, 1: after 2 comes "1", which is the first sequence again, whose lines only enter the stage.
  Load(R"({"payload":{"scenario":{"sequences":[
    {"num":1,"plans":[{"num":1,"dialogs":[{"type":"actor","name":"Kai"}]}]},
    {"num":2,"plans":[{"num":1,"dialogs":[{"type":"actor","name":"Kai"}]}]},
    {"num":1,"plans":[{"num":1,"dialogs":[{"type":"narrative","display":[{"text":"x"}]}]}]}]}}})");
  At(1, 1, 0);
  // The search goes from sequence 1 to 2 and then to "1", which is looked up by number and so
  // finds the first entry again; the third, with text to show, is never reached. The position is
  // left at its start, not at the place where the search gave up.
  story.ProgressToNextDialog();
  EXPECT_EQ(Position(), "1/1/0");
  const auto reports = Reports();
  // One report for the whole search, not one for each round of the loop.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("ProgressToNextDialog"), std::string::npos);
  EXPECT_NE(reports[0].find("loops"), std::string::npos);
}

TEST_F(StoryEngineTest, ContentLookupsQuoteTheEnginePosition) {
  Load(kChapter);
  // Set by hand, because Load fills in only the content and the report takes the chapter and
  // position from the game state.
  story.inGameState.game_id = 9;
  story.inGameState.chapter_id = 90;
  story.inGameState.chapter_slug = "walk-1";
  At(5, 2, 0);
  // No sequence is numbered 42, so the lookup answers null and reports it. The call passes no
  // position, yet the report names sequence 5 and plan 2, where the engine stands, which lets a
  // reader find the place in the script.
  EXPECT_EQ(story.gameplayObj->payload->GetSequenceById(42), nullptr);
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Chapter Slug: walk-1"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("Seq: 5 Plan: 2"), std::string::npos) << reports[0];
}
