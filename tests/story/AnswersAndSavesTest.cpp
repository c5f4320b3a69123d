// Answering, saving, unlocks and chapter switching, driven the way the play screens drive the story engine, against
// the project's test server over real HTTP: every request the engine sends is compared with the expected one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ActionEvents.h"
#include "core/AssetCache.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/LocalSaveGame.h"
#include "engine/Scene.h"
#include "story/AbsGamePlayScreen.h"
#include "story/GameDataWrapper.h"
#include "story/GameUpdateData.h"
#include "story/StepTranscript.h"
#include "support/Pump.h"
#include "support/Reports.h"
#include "support/SignedInStory.h"
#include "testserver/TestServer.h"
#include "ui/BackStackManager.h"
#include "ui/MessageBoxScreen.h"

using namespace fk;
using testserver::RecordedRequest;
using testserver::Reply;

namespace {

const std::string kApi = "/fenkaria/native/";
const std::string kReports = kApi + "logs/track/critical";
const std::string kPlay = kApi + "games/40/play";
const std::string kSave = kApi + "users/current/games/data/40/chapter/400";
const std::string kUnlockChoice = kApi + "games/40/chapters/400/unlock/choice";
const std::string kUnlockMedia = kApi + "games/40/chapters/400/unlock/media";

constexpr const char* kCleanSave =
    R"({"status":"OK","errors":{"messages":[]},"payload":{"is_completed":false,"is_next_chapter":false,)"
    R"("chapter_meter":{"experience_current":4,"experience_need":10,"level":1},)"
    R"("data":{"user":{"hard_currency":99},"game":{"game_id":40}}}})";
constexpr const char* kRejectedSave =
    R"({"status":"OK","errors":{"messages":[{"code":"SAVE_REJECTED"}]},"payload":{}})";

std::string Line(const RecordedRequest& r) { return r.method + " " + r.target + (r.body.empty() ? "" : " " + r.body); }

// An expected request: "METHOD target body", or "report: <phrase>" for an error report whose text holds the phrase.
bool Matches(const RecordedRequest& r, const std::string& expected) {
  if (expected.rfind("report: ", 0) == 0)
    return r.path == kReports && r.body.find(expected.substr(8)) != std::string::npos;
  return Line(r) == expected;
}

// Requests of one step may arrive in any order (each goes out on its own connection): every expected one must be
// there once, and nothing else.
void ExpectRequests(std::vector<RecordedRequest> actual, const std::vector<std::string>& expected,
                    const std::string& where) {
  for (const std::string& e : expected) {
    auto it = std::find_if(actual.begin(), actual.end(), [&](const RecordedRequest& r) { return Matches(r, e); });
    if (it == actual.end()) {
      ADD_FAILURE() << where << ": missing request " << e;
      continue;
    }
    actual.erase(it);
  }
  for (const RecordedRequest& r : actual) ADD_FAILURE() << where << ": unexpected request " << Line(r);
}

// A tiny chapter of story 41 whose first dialog is the one under test; then a line, a second plan and a second
// sequence to move to.
std::string TableChapter(const std::string& dialog, const std::string& choices = "[]") {
  return R"({"status":"OK","payload":{
    "infos":{"id":41,"title":"Table","userData":{"game_id":41,"inputs":{"five":"5"},"choices":)" +
         choices + R"(,"chapters":[]}},
    "chapter":{"id":410,"slug":"table-1","mode":"classic"},
    "assets":{"actors":[],"backgrounds":[]},
    "scenario":{"sequences":[
      {"num":1,"plans":[
        {"num":1,"dialogs":[)" +
         dialog + R"(,{"type":"narrative","display":[{"text":"next"}]}]},
        {"num":2,"dialogs":[{"type":"narrative","display":[{"text":"plan two"}]}]}]},
      {"num":2,"plans":[{"num":1,"dialogs":[{"type":"narrative","display":[{"text":"sequence two"}]}]}]}]}}})";
}

// The play screen as the engine sees it: it records the replays the engine asks for and hands them to the test.
class FakePlayScreen : public AbsGamePlayScreen {
public:
  void OnAnswerButton(int n) override { OnAnswerButton(n, false, false); }
  void OnAnswerButton(int n, bool ignoreNextEnabled, bool ignorePurchaseProduct) override {
    replays.push_back(std::to_string(n) + (ignoreNextEnabled ? " next" : "") + (ignorePurchaseProduct ? " paid" : ""));
    if (onReplay) onReplay(n);
  }
  void GoWithAutoPlay(const std::string&) override {}
  void SetAllowClicksTrue() override {}

  std::vector<std::string> replays;
  std::function<void(int)> onReplay;
};

class AnswersAndSavesTest : public test::SignedInStoryTest {
protected:
  AnswersAndSavesTest() {
    screen = &scene.CreateObject("PlayScreen").AddComponent<FakePlayScreen>();
    story.setGamePlayScreen(engine::Ref<AbsGamePlayScreen>(screen));
    // A replayed answer is sent the way the play screens send it: the value of the button, no price check.
    screen->onReplay = [this](int n) {
      story.SendAnswer(shown.answerTextsValue->at(static_cast<std::size_t>(n)), Show());
    };
  }

  // The callback of a step: the screen shows it, the transcript gets its line.
  BaseGameWrapper::AnswerCallback Show() {
    return [this](const GamePlayScreenState& step) {
      shown = step;
      lines.push_back(DescribeStep(story.inGameState, step));
    };
  }
  void StartStory(int id, const std::string& option = "") {
    story.SetGameID(id, option);
    story.StartChapter(
        0, nullptr,
        [this] {
          shown = story.GetInitialGamePlayScreenState();
          lines.push_back(DescribeStep(story.inGameState, shown));
        },
        nullptr, nullptr, true, false);
  }
  // A chapter put in place without the server, as a load would leave it.
  void LoadInline(const std::string& text) {
    story.gameplayObj = std::make_shared<GameContent::RootObject>(engine::json::Read<GameContent::RootObject>(text));
    story.sceneParser.ParseInitial(story.gameplayObj, story.inGameState, false);
    story.sceneParser.Parse(story.gameplayObj, story.inGameState, shown);
  }

  // The play screens' moves.
  void Tap() {
    const AppData::Product* product = nullptr;
    ASSERT_EQ(story.CanSendSingleAnswer(product), 1);
    EXPECT_EQ(product, nullptr);
    const int value =
        shown.answerTextsValue && shown.answerTextsValue->size() == 1 ? shown.answerTextsValue->front() : 1;
    story.SendAnswer(value, Show());
  }
  int Press(int n, const AppData::Product** offered = nullptr) {
    const int value = shown.answerTextsValue->at(static_cast<std::size_t>(n));
    const AppData::Product* product = nullptr;
    const int result = story.CanSendAnswer(n, value, product);
    if (offered) *offered = product;
    if (result == 1) story.SendAnswer(value, Show());
    return result;
  }

  // The requests since the last call, pictures left out, once nothing is in flight.
  std::vector<RecordedRequest> Sent() {
    test::RunUntilIdle(scene);
    std::vector<RecordedRequest> out;
    for (RecordedRequest& r : server.Requests())
      if (r.path.rfind("/cdn/", 0) != 0) out.push_back(std::move(r));
    server.ClearRequests();
    return out;
  }
  std::vector<std::string> TakeLines() { return std::exchange(lines, {}); }
  // The local save file once its writes asked so far are done.
  static bool LocalSaveExists() {
    LocalSaveGame::Flush();
    return std::filesystem::exists(LocalSaveGame::FilePath());
  }
  static std::string LocalSave() {
    LocalSaveGame::Flush();
    return test::ReadWholeFile(LocalSaveGame::FilePath().string());
  }
  std::string Body() { return GameUpdateData::ToJson(GameUpdateData::BuildV2(story.inGameState)); }
  void At(int sequence, int plan, int dialog) {
    story.inGameState.sequence_no = sequence;
    story.inGameState.plan_no = plan;
    story.inGameState.dialog_no = dialog;
  }

  FakePlayScreen* screen = nullptr;
  GamePlayScreenState shown;
  std::vector<std::string> lines;
};

std::string Variable(const InGameWrapperState& state, const std::string& key) {
  return state.IsInputKeyAvailable(key) ? state.GetInputValue(key) : "<none>";
}

} // namespace

// ---- the actions of a chosen text ----

TEST_F(AnswersAndSavesTest, EachActionOfTheChosenTextChangesTheStateAsItsTableSays) {
  const std::string next = "1/1/1 narrative \"next\"";
  auto narrative = [](const std::string& actions) {
    return R"({"type":"narrative","display":[{"text":"x","onclick":)" + actions + "}]}";
  };
  struct Case {
    const char* name;
    std::string dialog;
    int value;
    std::string step; // the next step's line; empty: no step comes
    std::vector<std::pair<std::string, std::string>> variables;
    bool endOfChapter;
    const char* report; // a phrase of the one report expected, or null
  } cases[] = {
      {"end of chapter",
       narrative(R"([{"action":"end","params":{"value":"chapter"}}])"),
       1,
       "1/1/0 end",
       {},
       true,
       nullptr},
      {"end of something else",
       narrative(R"([{"action":"end","params":{"value":"scene"}}])"),
       1,
       next,
       {},
       false,
       nullptr},
      {"end without params", narrative(R"([{"action":"end"}])"), 1, "", {}, false, "_SendAnswer"},
      {"increment a missing variable",
       narrative(R"([{"action":"store","params":{"key":"n","action":"increment","value":"3"}}])"),
       1,
       next,
       {{"n", "3"}},
       false,
       nullptr},
      {"decrement a missing variable",
       narrative(R"([{"action":"store","params":{"key":"n","action":"decrement","value":"3"}}])"),
       1,
       next,
       {{"n", "-3"}},
       false,
       nullptr},
      {"decrement a number",
       narrative(R"([{"action":"store","params":{"key":"five","action":"decrement","value":"2"}}])"),
       1,
       next,
       {{"five", "3"}},
       false,
       nullptr},
      {"increment by x",
       narrative(R"([{"action":"store","params":{"key":"five","action":"increment","value":"x"}}])"),
       1,
       next,
       {{"five", "5"}},
       false,
       nullptr},
      {"set a text, then increment it",
       narrative(R"([{"action":"store","params":{"key":"n","action":"set","value":"abc"}},)"
                 R"({"action":"store","params":{"key":"n","action":"increment","value":"1"}}])"),
       1,
       next,
       {{"n", "1"}},
       false,
       nullptr},
      {"set a text",
       narrative(R"([{"action":"store","params":{"key":"n","action":"set","value":"x y"}}])"),
       1,
       next,
       {{"n", "x y"}},
       false,
       nullptr},
      {"another store action",
       narrative(R"([{"action":"store","params":{"key":"five","action":"multiply","value":"2"}}])"),
       1,
       next,
       {{"five", "5"}},
       false,
       nullptr},
      {"store without params", narrative(R"([{"action":"store"}])"), 1, "", {}, false, "_SendAnswer"},
      {"wear from elsewhere",
       narrative(R"([{"action":"wear","params":{"from":"wardrobe","display":["hats"]}}])"),
       1,
       next,
       {},
       false,
       nullptr},
      {"goto in this chapter",
       narrative(R"([{"action":"goto","params":{"chapter":"table-1","sequence":1,"plan":2}}])"),
       1,
       "1/2/0 narrative \"plan two\"",
       {},
       false,
       nullptr},
      // A jump into another sequence is no advance: nothing is saved.
      {"goto another sequence",
       narrative(R"([{"action":"goto","params":{"chapter":"table-1","sequence":2,"plan":1}}])"),
       1,
       "2/1/0 narrative \"sequence two\"",
       {},
       false,
       nullptr},
      {"goto another chapter",
       narrative(R"([{"action":"goto","params":{"chapter":"table-2","sequence":1,"plan":1}}])"),
       1,
       "1/1/0 end",
       {},
       true,
       nullptr},
      {"purchase", narrative(R"([{"action":"purchase","params":{"value":"9"}}])"), 1, next, {}, false, nullptr},
      {"unknown action", narrative(R"([{"action":"dance","params":{"value":"9"}}])"), 1, next, {}, false, nullptr},
      {"a display without actions", R"({"type":"narrative","display":[{"text":"x"}]})", 1, next, {}, false, nullptr},
      {"an actor line whose displays disagree",
       R"({"type":"actor","name":"Kai","display":[)"
       R"({"text":"a","onclick":[{"action":"store","params":{"key":"n","action":"increment","value":"1"}}]},)"
       R"({"text":"b","onclick":[{"action":"end","params":{"value":"chapter"}}]}]})",
       1,
       "1/1/0 end",
       {{"n", "1"}},
       true,
       nullptr},
      {"a narrative line whose first display holds back",
       R"({"type":"narrative","display":[)"
       R"({"text":"a","onclick":[{"action":"goto","params":{"chapter":"table-1","sequence":1,"plan":2}}]},)"
       R"({"text":"b","onclick":[{"action":"store","params":{"key":"n","action":"increment","value":"1"}}]}]})",
       1,
       "1/2/0 narrative \"plan two\"",
       {{"n", "1"}},
       false,
       nullptr},
      {"an answer value shared by two texts",
       R"({"type":"me","display":[)"
       R"({"text":"a","choice":1,"onclick":[)"
       R"({"action":"store","params":{"key":"n","action":"increment","value":"1"}}]},)"
       R"({"text":"b","choice":1,"onclick":[)"
       R"({"action":"store","params":{"key":"n","action":"increment","value":"1"}}]},)"
       R"({"text":"c","choice":2,"onclick":[{"action":"store","params":{"key":"n","action":"set","value":"two"}}]}]})",
       1,
       "1/2/0 narrative \"plan two\"",
       {{"n", "2"}},
       false,
       nullptr},
      {"an answer value no text has",
       R"({"type":"me","display":[{"text":"a","choice":1},)"
       R"({"text":"b","choice":2,"onclick":[{"action":"end","params":{"value":"chapter"}}]}]})",
       9,
       "1/1/0 answers 1:\"a\" 2:\"b\"",
       {},
       false,
       nullptr},
      {"a single player line",
       R"({"type":"me","display":[{"text":"a","choice":4,"onclick":[{"action":"end","params":{"value":"chapter"}}]}]})",
       7,
       "1/1/0 end",
       {},
       true,
       nullptr},
  };
  for (const Case& c : cases) {
    LoadInline(TableChapter(c.dialog));
    TakeLines();
    story.SendAnswer(c.value, Show());
    const auto got = TakeLines();
    EXPECT_EQ(got, c.step.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.step}) << c.name;
    for (const auto& [key, value] : c.variables) EXPECT_EQ(Variable(story.inGameState, key), value) << c.name;
    EXPECT_EQ(story.inGameState.endOfChapter, c.endOfChapter) << c.name;
    EXPECT_FALSE(story.inGameState.displayIngameShopping) << c.name;
    const auto reports = Reports();
    if (c.report) {
      ASSERT_EQ(reports.size(), 1u) << c.name;
      EXPECT_NE(reports[0].find(c.report), std::string::npos) << c.name << "\n" << reports[0];
      EXPECT_NE(reports[0].find("Seq: 1 Plan: 1 Dialog: 0"), std::string::npos) << c.name << "\n" << reports[0];
    } else {
      EXPECT_TRUE(reports.empty()) << c.name << "\n" << (reports.empty() ? "" : reports[0]);
    }
  }
}

TEST_F(AnswersAndSavesTest, AnAnswerAmongSeveralIsRecordedOncePerPlanEvenWhenNoTextHasIt) {
  const std::string me = R"({"type":"me","display":[{"text":"a","choice":1},{"text":"b","choice":2}]})";
  // An earlier answer at this plan, and one at another plan of this chapter.
  LoadInline(TableChapter(me, R"([{"chapter":"table-1","sequence":1,"plan":1,"choice":2},)"
                              R"({"chapter":"table-1","sequence":1,"plan":2,"choice":5}])"));
  const auto choices = story.inGameState.store_choices;
  story.SendAnswer(1, Show());
  ASSERT_EQ(choices->size(), 2u);
  EXPECT_EQ((*choices)[0].choice, 1); // changed in place
  EXPECT_EQ((*choices)[1].choice, 5);

  LoadInline(TableChapter(me));
  story.SendAnswer(9, Show());
  ASSERT_EQ(story.inGameState.store_choices->size(), 1u);
  const GameContent::Choice& added = story.inGameState.store_choices->front();
  EXPECT_EQ(added.chapter + " " + std::to_string(added.sequence) + " " + std::to_string(added.plan) + " " +
                std::to_string(added.choice),
            "table-1 1 1 9");
  // The very list the content holds: the progress body sends it.
  EXPECT_EQ(&story.gameplayObj->payload->infos->userData->choices->front(), &added);

  // Lines and single texts are never recorded.
  LoadInline(TableChapter(R"({"type":"me","display":[{"text":"a","choice":3}]})"));
  story.SendAnswer(3, Show());
  EXPECT_TRUE(story.inGameState.store_choices->empty());
  EXPECT_TRUE(Reports().empty());
}

TEST_F(AnswersAndSavesTest, TheInStoryShopStopsThePositionUntilTheSameAnswerClosesIt) {
  LoadInline(TableChapter(R"({"type":"narrative","display":[{"text":"x","onclick":[)"
                          R"({"action":"wear","params":{"from":"shop","display":["hats","coats"]}}]}]})"));
  story.SendAnswer(1, Show());
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"1/1/0 shop"});
  EXPECT_TRUE(story.inGameState.displayIngameShopping);
  ASSERT_NE(shown.inGameShoppingCats, nullptr);
  EXPECT_EQ(*shown.inGameShoppingCats, (std::vector<std::string>{"hats", "coats"}));
  EXPECT_EQ(story.inGameState.displayIngameShoppingCategories, nullptr); // handed over to the step

  story.SendAnswer(1, Show()); // the player leaves the shop
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"1/1/1 narrative \"next\""});
  EXPECT_FALSE(story.inGameState.displayIngameShopping);
  EXPECT_TRUE(Reports().empty());
}

// A variable the story never stored compares as the empty text (0 for the number comparators): reported, the
// answer goes on.
TEST_F(AnswersAndSavesTest, ACompareOnAVariableNeverStoredReadsAsZeroAndIsReported) {
  LoadInline(TableChapter(
      R"({"type":"narrative","display":[)"
      R"({"text":"low","condition":{"type":"compare","params":{"key":"ghost","comparator":"<","value":"1"}},)"
      R"("onclick":[{"action":"store","params":{"key":"seen","action":"set","value":"low"}}]},)"
      R"({"text":"high","condition":{"type":"compare","params":{"key":"ghost","comparator":">=","value":"1"}},)"
      R"("onclick":[{"action":"end","params":{"value":"chapter"}}]}]})"));
  Reports(); // the first step's own reading of the conditions
  story.SendAnswer(1, Show());
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"1/1/1 narrative \"next\""});
  EXPECT_EQ(Variable(story.inGameState, "seen"), "low");
  EXPECT_FALSE(story.inGameState.endOfChapter);
  EXPECT_FALSE(story.inGameState.IsInputKeyAvailable("ghost"));
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 2u); // one per display read
  for (const std::string& report : reports) {
    EXPECT_NE(report.find("FindAllDisplayByCondition"), std::string::npos) << report;
    EXPECT_NE(report.find("ghost"), std::string::npos) << report;
    EXPECT_EQ(report.find("_SendAnswer"), std::string::npos) << report;
  }
}

TEST_F(AnswersAndSavesTest, ATypedNameAskedForByATextShowsTheSameDialogAgain) {
  LoadInline(TableChapter(R"({"type":"narrative","display":[{"text":"Hello [username].",)"
                          R"("onclick":[{"action":"store","params":{"key":"n","action":"increment","value":"1"}}]}]})",
                          R"([{"chapter":"table-1","sequence":1,"plan":1,"choice":2}])"));
  // The step asked for the name.
  story.inGameState.hasExtraInputNameDialog = true;
  story.inGameState.inputVarName = "username";
  story.SendInputString("Bo", Show());
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"1/1/0 narrative \"Hello Bo.\""});
  EXPECT_EQ(story.inGameState.GetInputValue("username"), "Bo");
  EXPECT_FALSE(story.inGameState.hasExtraInputNameDialog);
  EXPECT_FALSE(story.inGameState.IsInputKeyAvailable("n")); // no action ran
  ASSERT_EQ(story.inGameState.store_choices->size(), 1u);   // nothing recorded
  EXPECT_EQ(story.inGameState.store_choices->front().choice, 2);
  EXPECT_TRUE(LocalSaveExists());

  // Without the flag the typed text is an answer like a tap.
  story.inGameState.inputVarName = "pet";
  story.SendInputString("Rex", Show());
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"1/1/1 narrative \"next\""});
  EXPECT_EQ(story.inGameState.GetInputValue("pet"), "Rex");
  EXPECT_EQ(Variable(story.inGameState, "n"), "1");
  EXPECT_TRUE(Reports().empty());
}

TEST_F(AnswersAndSavesTest, ANameBroughtInByALaterVariableIsAskedForOnceThenFilledIn) {
  LoadInline(TableChapter(R"({"type":"narrative","display":[{"text":"[greet]!"}]})"));
  story.inGameState.SetInputValue("username", "Al");
  story.inGameState.SetInputValue("greet", "Hi [username]");
  story.sceneParser.Parse(story.gameplayObj, story.inGameState, shown);
  ASSERT_TRUE(shown.sceneHasInputPanel);
  EXPECT_EQ(shown.inputPanelVarName, "username");

  story.SendInputString("Bo", Show());
  EXPECT_EQ(TakeLines(), std::vector<std::string>{"1/1/0 narrative \"Hi Bo!\""});
  EXPECT_FALSE(shown.sceneHasInputPanel);
  EXPECT_FALSE(story.inGameState.hasExtraInputNameDialog);
  EXPECT_EQ(story.inGameState.GetUserName(), "Bo");
  // The next step with the same text needs no name any more.
  story.SendAnswer(1, Show());
  story.sceneParser.Parse(story.gameplayObj, story.inGameState, shown);
  EXPECT_FALSE(shown.sceneHasInputPanel);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(AnswersAndSavesTest, ATypedTextForAStepThatAsksForNoneStoresNothingAndIsReported) {
  LoadInline(TableChapter(R"({"type":"narrative","display":[{"text":"x"}]})"));
  TakeLines();
  story.SendInputString("Rex", Show());
  EXPECT_TRUE(TakeLines().empty());
  EXPECT_FALSE(story.inGameState.IsInputKeyAvailable(""));
  EXPECT_EQ(story.inGameState.dialog_no, 0);
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("A typed text came for a step that asks for none."), std::string::npos) << reports[0];
}

TEST_F(AnswersAndSavesTest, AnswersAtAPositionThatNamesNoDialogAreReportedAndGetNoStep) {
  LoadInline(TableChapter(R"({"type":"narrative","display":[{"text":"x"}]})"));
  At(1, 1, 7);
  const AppData::Product* product = nullptr;
  EXPECT_EQ(story.CanSendSingleAnswer(product), 0);
  EXPECT_EQ(story.CanSendAnswer(0, 1, product), 0);
  story.SendAnswer(1, Show());
  story.SendInputString("Bo", Show());
  EXPECT_TRUE(TakeLines().empty());
  const auto reports = Reports();
  EXPECT_EQ(std::count_if(reports.begin(), reports.end(),
                          [](const std::string& r) { return r.find("_SendAnswer") != std::string::npos; }),
            2);
  ExpectRequests(Sent(), {}, "no dialog"); // in particular no save before the answer

  // A price that is not a whole number: the button does nothing.
  LoadInline(TableChapter(
      R"({"type":"me","display":[{"text":"a","choice":1,"onclick":[{"action":"purchase","params":{"value":"ten"}}]},)"
      R"({"text":"b","choice":2}]})"));
  Reports(); // the step's own reading of the price
  EXPECT_EQ(story.CanSendAnswer(0, 1, product), 0);
  ExpectRequests(Sent(), {}, "bad price");
}

// ---- saving ----

TEST_F(AnswersAndSavesTest, TheSaveGoesToTheEndpointAndVerbOfItsGameType) {
  server.Route("PUT", kPlay, {Reply::Json(Fixture("walk_ferry_1.json"))});
  StartStory(40);
  Sent();
  story.currentGameId = 77; // a match or event id differs from the story id
  auto clean = [](const RecordedRequest&) { return Reply::Json(kCleanSave); };
  for (const std::string& path : {kSave, kApi + "games/matches/77/chapters/400/save", kApi + "games/events/77/save"})
    for (const char* verb : {"POST", "PUT"}) server.Route(verb, path, clean);
  int listener = 0;
  BaseGameWrapper::OnGameStateChangedListener = [&] { ++listener; };

  struct Case {
    std::string gameType;
    bool end;
    bool leave;
    std::string sent; // method and target
  } cases[] = {
      {"", false, false, "POST " + kSave + "?leave=0"},
      {"", false, true, "POST " + kSave + "?leave=1"},
      {"", true, false, "PUT " + kSave + "?leave=0"},
      {"", true, true, "PUT " + kSave + "?leave=1"},
      {"MATCH", false, false, "PUT " + kApi + "games/matches/77/chapters/400/save?leave=0"},
      {"MATCH", true, true, "PUT " + kApi + "games/matches/77/chapters/400/save?leave=1"},
      {"EVENT", false, true, "PUT " + kApi + "games/events/77/save?leave=1"},
      {"EVENT", true, false, "PUT " + kApi + "games/events/77/save?leave=0"},
  };
  for (const Case& c : cases) {
    story.gameType = c.gameType;
    story.inGameState.endOfChapter = c.end;
    Data().User->HardCurrency = 1;
    listener = 0;
    std::vector<std::string> saved;
    story.SaveCurrentStateOnServer(
        c.leave,
        [&](const SaveGameStateResponse::Payload& payload, const std::string& gameType) {
          saved.push_back(gameType + " " +
                          std::to_string(payload.chapter_meter ? payload.chapter_meter->experience_current : -1));
        },
        nullptr);
    const std::string where = c.sent;
    // The body of a known state, exactly: keys in order, nulls written, no whitespace.
    ExpectRequests(Sent(),
                   {c.sent +
                    R"( {"data":{"game_id":40,"inputs":{"coins":"2"},"choices":[],"liked":0,)"
                    R"("chapters":[{"chapter_slug":"ferry-1","chapter_id":400,"sequence_num":1,"plan_num":1,)"
                    R"("dialog_num":0,"completed":)" +
                    (c.end ? "1" : "0") + R"(,"liked":null,"purchased":null}]}})"},
                   where);
    EXPECT_EQ(saved, std::vector<std::string>{c.gameType + " 4"}) << where;
    EXPECT_EQ(listener, c.leave ? 1 : 0) << where;
    EXPECT_EQ(Data().HardUserCurrency(), c.leave ? 99 : 1) << where; // the player's record only when leaving
    ASSERT_NE(story.GetChapterProgress(), nullptr);
    EXPECT_EQ(story.GetChapterProgress()->experience_current, 4) << where;
  }
  // The bearer header of the signed-in player.
  story.SaveCurrentStateOnServer(false, nullptr, nullptr);
  test::RunUntilIdle(scene);
  const auto last = server.Requests();
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].Header("Authorization"), "Bearer eyJhbGciOiJIUzI1NiJ9.test-token.signature");

  // A clean reply without a meter leaves the one shown.
  server.Route("POST", kSave, {Reply::Json(R"({"status":"OK","errors":{"messages":[]},"payload":{"data":{}}})")});
  story.gameType.clear();
  story.inGameState.endOfChapter = false;
  story.SaveCurrentStateOnServer(false, nullptr, nullptr);
  test::RunUntilIdle(scene);
  ASSERT_NE(story.GetChapterProgress(), nullptr);
  EXPECT_EQ(story.GetChapterProgress()->experience_current, 4);
}

TEST_F(AnswersAndSavesTest, SavesAreSkippedInFastPlaybackAndWithoutAPlayer) {
  server.Route("PUT", kPlay, {Reply::Json(Fixture("walk_ferry_1.json"))});
  StartStory(40);
  Sent();
  server.Route("POST", kSave, [](const RecordedRequest&) { return Reply::Json(kCleanSave); });
  int callbacks = 0;
  auto saved = [&](const SaveGameStateResponse::Payload&, const std::string&) { ++callbacks; };

  story.inGameState.fastPlayBackMode = true;
  story.SaveCurrentStateOnServer(true, saved, nullptr);
  ExpectRequests(Sent(), {}, "fast playback");
  story.inGameState.fastPlayBackMode = false;

  // No player signed in: no header, no user.
  GameManager* root = GameManager::Instance();
  std::unique_ptr<GameData> player = std::move(root->gameData);
  root->gameData = std::make_unique<GameData>();
  story.SaveCurrentStateOnServer(true, saved, nullptr);
  root->gameData = std::move(player);
  ExpectRequests(Sent(), {}, "no player");
  EXPECT_EQ(callbacks, 0);

  // The shortest body any state gives still holds every key, well over the minimum: the short-body report cannot
  // happen.
  InGameWrapperState empty;
  EXPECT_GE(GameUpdateData::ToJson(GameUpdateData::BuildV2(empty)).size(), GameDataWrapper::kMinimumSaveBody);
}

TEST_F(AnswersAndSavesTest, TheLocalSaveGoesOnlyWithACleanSaveReply) {
  server.Route("PUT", kPlay, {Reply::Json(Fixture("walk_ferry_1.json"))});
  StartStory(40);
  Sent();
  struct Case {
    const char* name;
    std::string reply;
    bool kept;
    const char* report;
  } cases[] = {
      {"clean", kCleanSave, false, nullptr},
      {"errors", kRejectedSave, true, "SaveGameResponse error messages non zero: "},
      {"not a reply record", "[1,2]", true, "SaveCurrentStateOnServer"},
  };
  for (const Case& c : cases) {
    server.Route("POST", kSave, {Reply::Json(c.reply)});
    Tap(); // writes the local save
    ASSERT_TRUE(LocalSaveExists()) << c.name;
    int callbacks = 0;
    story.SaveCurrentStateOnServer(
        false, [&](const SaveGameStateResponse::Payload&, const std::string&) { ++callbacks; }, nullptr);
    const auto sent = Sent();
    EXPECT_EQ(LocalSaveExists(), c.kept) << c.name;
    EXPECT_EQ(callbacks, c.kept ? 0 : 1) << c.name;
    std::vector<std::string> expected{"POST " + kSave + "?leave=0 " + Body()};
    if (c.report) expected.push_back(std::string("report: ") + c.report);
    ExpectRequests(sent, expected, c.name);
    At(1, 1, 0);
  }

  // An answer made while a save is under way writes a newer local save: the save's clean reply leaves it.
  Reply late = Reply::Json(kCleanSave);
  late.delayMs = 300;
  server.Route("POST", kSave, {late});
  Tap();
  const std::string sentBody = Body();
  story.SaveCurrentStateOnServer(false, nullptr, nullptr);
  Tap();
  const std::string newer = LocalSave();
  ASSERT_NE(newer, sentBody + "\n");
  ExpectRequests(Sent(), {"POST " + kSave + "?leave=0 " + sentBody}, "newer local save");
  EXPECT_EQ(LocalSave(), newer);
}

// Saves made faster than the server answers reach it one at a time, in the order they were made; the end save,
// made last, is the server's last write.
TEST_F(AnswersAndSavesTest, SavesReachTheServerOneAtATimeInTheOrderTheyWereMade) {
  server.Route("PUT", kPlay, {Reply::Json(Fixture("walk_ferry_1.json"))});
  StartStory(40);
  Sent();
  Reply late = Reply::Json(kCleanSave);
  late.delayMs = 120;
  server.Route("POST", kSave, {late});
  server.Route("PUT", kSave, {Reply::Json(kCleanSave)});
  std::vector<std::string> bodies, answered;
  const auto save = [&](bool end) {
    bodies.push_back(Body());
    story.SaveCurrentStateOnServer(
        end,
        [&, end](const SaveGameStateResponse::Payload&, const std::string&) {
          answered.push_back(end ? "end" : "save");
        },
        nullptr);
  };
  for (int sequence : {1, 2, 3}) {
    At(sequence, 1, 0);
    save(false);
  }
  story.inGameState.endOfChapter = true;
  save(true);
  std::size_t mostAhead = 0; // saves the server has seen beyond those answered
  ASSERT_TRUE(test::RunUntil(scene, [&] {
    const std::size_t seen = server.RequestsTo(kSave).size();
    mostAhead = std::max(mostAhead, seen - std::min(seen, answered.size()));
    return answered.size() == 4;
  }));
  EXPECT_EQ(mostAhead, 1u);
  EXPECT_EQ(answered, (std::vector<std::string>{"save", "save", "save", "end"}));
  const auto sent = server.RequestsTo(kSave);
  ASSERT_EQ(sent.size(), 4u);
  for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i].body, bodies[i]) << i;
  EXPECT_EQ(sent.back().method, "PUT");
}

// A save endpoint that redirects the way a body would be dropped has not stored anything: the save fails as any
// failed attempt does (retried, given up), no end is reported and the local save stays.
TEST_F(AnswersAndSavesTest, ASaveRedirectedWithoutItsBodyIsAFailedSave) {
  server.Route("PUT", kPlay, {Reply::Json(Fixture("walk_ferry_1.json"))});
  StartStory(40);
  Sent();
  Tap(); // writes the local save
  ASSERT_TRUE(LocalSaveExists());
  const std::string elsewhere = kApi + "moved";
  server.Route("GET", elsewhere, {Reply::Json(kCleanSave)});
  for (const char* method : {"POST", "PUT"}) {
    server.Route(method, kSave, {Reply::Redirect(302, elsewhere)});
    server.ClearRequests();
    story.inGameState.endOfChapter = std::string(method) == "PUT";
    int saved = 0;
    story.SaveCurrentStateOnServer(
        story.inGameState.endOfChapter, [&](const SaveGameStateResponse::Payload&, const std::string&) { ++saved; },
        nullptr);
    test::RunUntilIdle(scene);
    EXPECT_EQ(saved, 0) << method;
    EXPECT_EQ(server.RequestsTo(kSave).size(), 6u) << method; // the attempt and its five retries
    EXPECT_TRUE(server.RequestsTo(elsewhere).empty()) << method;
    EXPECT_TRUE(LocalSaveExists()) << method;
  }
  Reports();
}

// ---- paid answers ----

TEST_F(AnswersAndSavesTest, APaidAnswerIsReplayedOnlyWhenItsUnlockReplyHasNoErrors) {
  server.Route("PUT", kPlay, {Reply::Json(Fixture("walk_ferry_1.json"))});
  const std::string unlockBody = R"({"chapter":"ferry-1","sequence":1,"plan":1,"choice":3,"price":5})";
  const std::string ok = R"({"status":"OK","errors":{"messages":[]},"payload":{"user":{"hard_currency":7}}})";
  auto failing = [](const std::string& codes) {
    return R"({"status":"OK","errors":{"messages":[)" + codes + R"(]},"payload":{"user":{"hard_currency":12}}})";
  };
  struct Case {
    const char* name;
    std::string reply;
    bool replayed;
    bool modal;
    std::string dialog; // the error dialog's text, empty: none
  } cases[] = {
      {"no errors", ok, true, false, ""},
      {"soft currency", failing(R"({"code":"ERROR_SOFT_CURRENCY_PURCHASE_FAILED"})"), false, true, ""},
      {"choice unlock", failing(R"({"code":"CHOICE_UNLOCK_FAILED"})"), false, true, ""},
      {"another error", failing(R"({"code":"CHOICE_GONE"})"), false, false, "CHOICE_GONE"},
      {"the first code decides", failing(R"({"code":"CHOICE_GONE"},{"code":"CHOICE_UNLOCK_FAILED"})"), false, false,
       "CHOICE_GONE\nCHOICE_UNLOCK_FAILED"},
  };
  for (const Case& c : cases) {
    StartStory(40);
    Sent();
    Tap();
    Tap();
    ASSERT_EQ(TakeLines().back(), "1/1/2 answers 1:\"Here it is.\" 2:\"I lost it.\" 3:\"Slip her a coin.\" (5)");
    screen->replays.clear();
    server.Route("PUT", kUnlockChoice, {Reply::Json(c.reply), Reply::Json(ok)});

    EXPECT_EQ(Press(2), 0) << c.name;
    ExpectRequests(Sent(), {"PUT " + kUnlockChoice + " " + unlockBody}, c.name);
    EXPECT_EQ(screen->replays, c.replayed ? std::vector<std::string>{"2 next paid"} : std::vector<std::string>{})
        << c.name;
    const auto after = TakeLines();
    if (c.replayed) {
      EXPECT_EQ(after, std::vector<std::string>{"1/2/1 input petname \"Biscuit\""}) << c.name;
      EXPECT_EQ(Variable(story.inGameState, "trust"), "2") << c.name;
      EXPECT_EQ(Data().HardUserCurrency(), 7) << c.name;
      continue;
    }
    EXPECT_TRUE(after.empty()) << c.name;
    EXPECT_EQ(DescribeStep(story.inGameState, shown).substr(0, 13), "1/1/2 answers") << c.name; // the step stays
    EXPECT_EQ(screens.modalOpen, c.modal) << c.name;
    MessageBoxScreen* box = MessageBoxScreen::Instance();
    EXPECT_EQ(box->PopupState(), !c.dialog.empty()) << c.name;
    if (!c.dialog.empty()) {
      EXPECT_EQ(box->txtMessage, c.dialog) << c.name;
      box->NoClickEvent();
      test::RunUntilIdle(scene);
      // Nothing is under way any more: the same button asks again.
      EXPECT_EQ(Press(2), 0) << c.name;
      ExpectRequests(Sent(), {"PUT " + kUnlockChoice + " " + unlockBody}, c.name);
      EXPECT_EQ(screen->replays, std::vector<std::string>{"2 next paid"}) << c.name;
      continue;
    }
    // The modal offers the product covering the price; buying there sends the same unlock again.
    ASSERT_NE(screens.offered, nullptr) << c.name;
    EXPECT_EQ(screens.offered, screens.GetClosestProduct(5)) << c.name;
    ASSERT_TRUE(screens.onPurchase) << c.name;
    screens.BuyInOffer();
    ExpectRequests(Sent(), {"PUT " + kUnlockChoice + " " + unlockBody}, c.name);
    EXPECT_EQ(screen->replays, std::vector<std::string>{"2 next paid"}) << c.name;
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"1/2/1 input petname \"Biscuit\""}) << c.name;
    screens.CloseOffer();
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(AnswersAndSavesTest, OneUnlockAtATimeAndItsAnswerOnlyAtTheStepItWasBoughtFor) {
  server.Route("PUT", kPlay, {Reply::Json(Fixture("walk_ferry_1.json"))});
  const std::string ok = R"({"status":"OK","errors":{"messages":[]},"payload":{"user":{"hard_currency":7}}})";
  server.Route("PUT", kUnlockChoice, [&](const RecordedRequest&) { return Reply::Json(ok); });
  server.Route("POST", kSave, [](const RecordedRequest&) { return Reply::Json(kCleanSave); });
  auto toAnswers = [&] {
    StartStory(40);
    Sent();
    Tap();
    Tap();
    TakeLines();
    Sent();
    screen->replays.clear();
  };

  // While the unlock is under way no press sends anything, not even the save before a plain answer.
  toAnswers();
  EXPECT_EQ(Press(2), 0);
  EXPECT_EQ(Press(2), 0);
  EXPECT_EQ(Press(0), 0);
  EXPECT_EQ(Sent().size(), 1u);
  EXPECT_EQ(screen->replays, std::vector<std::string>{"2 next paid"});

  // The story moved on before the reply: the purchase counts, the answer is not replayed.
  toAnswers();
  EXPECT_EQ(Press(2), 0);
  story.SendAnswer(1, Show()); // the position leaves the answer step before the reply is read
  ExpectRequests(Sent(),
                 {"PUT " + kUnlockChoice + R"( {"chapter":"ferry-1","sequence":1,"plan":1,"choice":3,"price":5})",
                  "report: An answer bought for an earlier step was not replayed."},
                 "moved on");
  EXPECT_TRUE(screen->replays.empty());
  EXPECT_EQ(Data().HardUserCurrency(), 7);

  // A new chapter start forgets the unlock: the reply, even at the same position, replays nothing.
  toAnswers();
  Reply late = Reply::Json(ok);
  late.delayMs = 300;
  server.Route("PUT", kUnlockChoice, {late});
  EXPECT_EQ(Press(2), 0);
  StartStory(40);
  ASSERT_TRUE(test::RunUntil(scene, [&] { return !lines.empty(); }));
  At(1, 1, 2);
  const AppData::Product* product = nullptr;
  EXPECT_EQ(story.CanSendSingleAnswer(product), 1);
  test::RunUntilIdle(scene);
  EXPECT_TRUE(screen->replays.empty());
  EXPECT_EQ(server.RequestsTo(kUnlockChoice).size(), 1u);
  Reports();

  // The play screen closes: the reply of the forgotten unlock replays nothing, and a press sends again.
  server.Route("PUT", kUnlockChoice, [&](const RecordedRequest&) { return Reply::Json(ok); });
  toAnswers();
  EXPECT_EQ(Press(2), 0);
  story.ForgetPendingUnlocks();
  test::RunUntilIdle(scene);
  EXPECT_TRUE(screen->replays.empty());
  EXPECT_EQ(DescribeStep(story.inGameState, shown).substr(0, 13), "1/1/2 answers");
  Reports();
  EXPECT_EQ(Press(2), 0);
  story.ForgetPendingUnlocks();
  EXPECT_EQ(Press(2), 0); // a second unlock while the forgotten one is under way
  test::RunUntilIdle(scene);
  EXPECT_EQ(server.RequestsTo(kUnlockChoice).size(), 2u);
  EXPECT_EQ(screen->replays, std::vector<std::string>{"2 next paid"}); // once
  Reports();

  // Out of currency at the server: the player leaves the modal and answers otherwise; a purchase made there later
  // unlocks nothing for the earlier step.
  toAnswers();
  server.Route("PUT", kUnlockChoice,
               {Reply::Json(R"({"status":"OK","errors":{"messages":[{"code":"CHOICE_UNLOCK_FAILED"}]},"payload":{}})"),
                Reply::Json(ok)});
  EXPECT_EQ(Press(2), 0);
  test::RunUntilIdle(scene);
  ASSERT_TRUE(screens.modalOpen);
  screens.CloseOffer();
  story.SendAnswer(1, Show());
  Sent();
  screens.BuyInOffer();
  ExpectRequests(Sent(), {}, "bought after moving on");
  EXPECT_TRUE(screen->replays.empty());

  // An unlock whose requests all fail gives up; a press sends again.
  toAnswers();
  server.Route("PUT", kUnlockChoice, {Reply::Status(503)});
  EXPECT_EQ(Press(2), 0);
  EXPECT_EQ(Press(2), 0);
  test::RunUntilIdle(scene);
  EXPECT_TRUE(screen->replays.empty());
  const std::size_t attempts = server.RequestsTo(kUnlockChoice).size();
  EXPECT_GT(attempts, 1u); // retried, then given up
  server.Route("PUT", kUnlockChoice, [&](const RecordedRequest&) { return Reply::Json(ok); });
  server.ClearRequests();
  EXPECT_EQ(Press(2), 0);
  test::RunUntilIdle(scene);
  EXPECT_EQ(server.RequestsTo(kUnlockChoice).size(), 1u);
  EXPECT_EQ(screen->replays, std::vector<std::string>{"2 next paid"});
}

TEST_F(AnswersAndSavesTest, AForgottenMediaUnlockNeitherEndsALaterWaitNorCallsBack) {
  server.Route("PUT", kPlay, {Reply::Json(Fixture("walk_ferry_1.json"))});
  StartStory(40);
  Sent();
  auto unlocked = [](int currency, const std::string& file, int delayMs) {
    Reply reply = Reply::Json(R"({"status":"OK","errors":{"messages":[]},"payload":{"user":{"hard_currency":)" +
                              std::to_string(currency) + R"(},"file":")" + file + "\"}}");
    reply.delayMs = delayMs;
    return reply;
  };
  server.Route("PUT", kUnlockMedia, {unlocked(5, "first", 200), unlocked(6, "second", 800)});
  Data().User->HardCurrency = 50;
  std::vector<std::string> media;
  auto onMedia = [&](const std::string& file) { media.push_back(file); };

  story.UnlockFenkaCollectionsImage("tok", 3, 400, onMedia);
  // The replies go by arrival: the first request must be there before the second leaves.
  ASSERT_TRUE(test::RunUntil(scene, [&] { return server.RequestsTo(kUnlockMedia).size() == 1; }));
  story.ForgetPendingUnlocks(); // the play screen closed
  story.UnlockFenkaCollectionsImage("tok", 3, 400, onMedia);
  ASSERT_TRUE(test::RunUntil(scene, [&] { return Data().HardUserCurrency() == 5; }));
  // The forgotten unlock's reply counted the currency but left the later wait in place.
  EXPECT_TRUE(media.empty());
  story.UnlockFenkaCollectionsImage("tok", 3, 400, onMedia);
  test::RunUntilIdle(scene);
  EXPECT_EQ(server.RequestsTo(kUnlockMedia).size(), 2u);
  EXPECT_EQ(media, std::vector<std::string>{"second"});
  EXPECT_EQ(Data().HardUserCurrency(), 6);
}

TEST_F(AnswersAndSavesTest, UnlockRequestsGoToTheEndpointsOfTheirGameType) {
  server.Route("PUT", kPlay, {Reply::Json(Fixture("walk_ferry_1.json"))});
  StartStory(40);
  Sent();
  Tap();
  Tap();
  screen->onReplay = nullptr; // the answer step stays for every type
  story.currentGameId = 77;
  const std::string ok = R"({"status":"OK","errors":{"messages":[]},"payload":{"file":"f"}})";
  struct Case {
    std::string gameType, choicePath, mediaPath;
  } cases[] = {
      {"", kUnlockChoice, kApi + "games/77/chapters/400/unlock/media"},
      {"MATCH", kApi + "games/matches/77/chapters/400/unlock/choice",
       kApi + "games/matches/77/chapters/400/unlock/media"},
      {"EVENT", kApi + "games/events/77/chapters/400/unlock/choice",
       kApi + "games/events/77/chapters/400/unlock/media"},
  };
  for (const Case& c : cases) {
    server.Route("PUT", c.choicePath, {Reply::Json(ok)});
    server.Route("PUT", c.mediaPath, {Reply::Json(ok)});
    story.gameType = c.gameType;
    Data().User->HardCurrency = 100;
    EXPECT_EQ(Press(2), 0);
    std::vector<std::string> files;
    story.UnlockFenkaCollectionsImage("tok-pier", 3, 400, [&](const std::string& file) { files.push_back(file); });
    const auto sent = Sent();
    ExpectRequests(sent,
                   {"PUT " + c.choicePath + R"( {"chapter":"ferry-1","sequence":1,"plan":1,"choice":3,"price":5})",
                    "PUT " + c.mediaPath + R"( {"token":"tok-pier"})"},
                   c.gameType);
    for (const RecordedRequest& r : sent)
      EXPECT_EQ(r.Header("Authorization"), "Bearer eyJhbGciOiJIUzI1NiJ9.test-token.signature") << r.target;
    EXPECT_EQ(files, std::vector<std::string>{"f"}) << c.gameType;
    EXPECT_EQ(screen->replays, std::vector<std::string>{"2 next paid"}) << c.gameType;
    screen->replays.clear();
  }
}

// ---- a walk through a chapter ----

// Story 40 from its start to the next chapter, as the visual-novel screen plays it: each move, the step it
// shows, every request it sends and whether the local save is there afterwards.
TEST_F(AnswersAndSavesTest, AWalkThroughAChapterSendsExactlyTheExpectedRequests) {
  server.Route("PUT", kPlay, {Reply::Json(Fixture("walk_ferry_1.json")), Reply::Json(Fixture("walk_ferry_2.json"))});
  server.Route("PUT", kUnlockChoice,
               {Reply::Json(R"({"status":"OK","errors":{"messages":[]},"payload":{"user":{"hard_currency":7},)"
                            R"("chapter_meter":{"experience_current":2,"experience_need":10,"level":1}}})")});
  const std::string pier = server.BaseUrl() + "/cdn/media/pier.png";
  server.Route(
      "PUT", kUnlockMedia,
      {Reply::Json(R"({"status":"OK","errors":{"messages":[]},"payload":{"user":{"hard_currency":4},"file":")" + pier +
                   "\"}}"),
       Reply::Json(R"({"status":"OK","errors":{"messages":[{"code":"MEDIA_LOCKED"}]},)"
                   R"("payload":{"user":{"hard_currency":4},"file":"x"}})"),
       Reply::Json(R"({"status":"OK","errors":{"messages":[]},"payload":{"user":{"hard_currency":10},"file":")" + pier +
                   "\"}}")});
  server.Route("POST", kSave, {Reply::Json(kRejectedSave), Reply::Json(kCleanSave)});
  server.Route("PUT", kSave,
               {Reply::Json(R"({"status":"OK","errors":{"messages":[]},"payload":{"is_completed":true,)"
                            R"("is_next_chapter":true,"next_chapter_type":"classic",)"
                            R"("chapter_meter":{"experience_current":9,"experience_need":10,"level":1},)"
                            R"("data":{"user":{"hard_currency":30},"gift_actived":[{"double_bonus":1,)"
                            R"("label":"Chapter bonus","activated":true,"credited":{"type":"hard","amount":2}}],)"
                            R"("game":{"game_id":40,"comments":0}}}})")});
  int currencyEvents = 0;
  ActionEvents::OnCurrencyAmountUpdated.Add([&] { ++currencyEvents; });
  std::vector<std::string> media;
  auto onMedia = [&](const std::string& file) { media.push_back(file); };
  std::vector<std::string> endSaved;
  std::optional<std::string> nextType;

  // The progress bodies the saves carry.
  const std::string inputs = R"("inputs":{"coins":"2","trust":"2","petname":"Pip"})";
  const std::string bought = R"({"chapter":"ferry-1","sequence":1,"plan":1,"choice":3})";
  auto body = [&](const std::string& choices, int sequence, int plan, int dialog, int completed) {
    return R"({"data":{"game_id":40,)" + inputs + R"(,"choices":[)" + choices +
           R"(],"liked":0,"chapters":[{"chapter_slug":"ferry-1","chapter_id":400,"sequence_num":)" +
           std::to_string(sequence) + R"(,"plan_num":)" + std::to_string(plan) + R"(,"dialog_num":)" +
           std::to_string(dialog) + R"(,"completed":)" + std::to_string(completed) +
           R"(,"liked":null,"purchased":null}]}})";
  };
  const std::string atPier = body(bought, 3, 1, 0, 0);
  const std::string beforeWaiting = body(bought, 3, 1, 1, 0);
  const std::string waited = bought + R"(,{"chapter":"ferry-1","sequence":3,"plan":1,"choice":1})";
  const std::string theEnd = body(waited, 3, 3, 1, 1);

  struct Move {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> steps;    // transcript lines of the steps shown
    std::vector<std::string> requests; // everything sent, pictures aside
    bool localSave;                    // the local save file is there afterwards
  } moves[] = {
      {"load", [&] { StartStory(40); }, {"1/1/0 narrative \"Fog rolls over the harbour.\""}, {"PUT " + kPlay}, false},
      {"tap", [&] { Tap(); }, {"1/1/1 npc Iris \"Ticket, please.\""}, {}, true},
      {"tap",
       [&] { Tap(); },
       {"1/1/2 answers 1:\"Here it is.\" 2:\"I lost it.\" 3:\"Slip her a coin.\" (5)"},
       {},
       true},
      {"paid answer, pressed three times",
       [&] {
         EXPECT_EQ(Press(2), 0);
         EXPECT_EQ(Press(2), 0); // the unlock is under way
         EXPECT_EQ(Press(0), 0);
       },
       {"1/2/1 input petname \"Biscuit\""},
       {"PUT " + kUnlockChoice + R"( {"chapter":"ferry-1","sequence":1,"plan":1,"choice":3,"price":5})"},
       true},
      {"type",
       [&] { story.SendInputString("Pip", Show()); },
       {"1/2/2 narrative \"Pip barks at the gulls.\""},
       {},
       true},
      // A new sequence saves; the server refuses this save, so the local one stays.
      {"tap into a new sequence",
       [&] { Tap(); },
       {"3/1/0 npc Iris \"The ferry leaves at midnight.\" [media 3]"},
       {"POST " + kSave + "?leave=0 " + atPier, "report: SaveGameResponse error messages non zero: "},
       true},
      {"media unlock, asked twice",
       [&] {
         story.UnlockFenkaCollectionsImage("tok-pier", 3, 400, onMedia);
         story.UnlockFenkaCollectionsImage("tok-pier", 3, 400, onMedia);
       },
       {},
       {"PUT " + kUnlockMedia + R"( {"token":"tok-pier"})"},
       true},
      {"media unlock refused",
       [&] { story.UnlockFenkaCollectionsImage("tok-pier", 3, 400, onMedia); },
       {},
       {"PUT " + kUnlockMedia + R"( {"token":"tok-pier"})"},
       true},
      {"media unlock without the currency",
       [&] { story.UnlockFenkaCollectionsImage("tok-pier", 50, 400, onMedia); },
       {},
       {},
       true},
      {"media bought in the modal",
       [&] {
         Data().User->HardCurrency = 60; // what the purchase brought
         screens.BuyInOffer();
       },
       {},
       {"PUT " + kUnlockMedia + R"( {"token":"tok-pier"})"},
       true},
      {"tap", [&] { Tap(); }, {"3/1/1 answers 1:\"Wait on the pier.\" 2:\"Board the first boat.\" (20)"}, {}, true},
      {"paid answer without the currency",
       [&] {
         const AppData::Product* offered = nullptr;
         EXPECT_EQ(Press(1, &offered), 2);
         ASSERT_NE(offered, nullptr);
         EXPECT_EQ(offered, screens.GetClosestProduct(20));
         EXPECT_EQ(offered->id, 11); // 20 short of 10: the 20-diamond pack
       },
       {},
       {},
       true},
      // The save before the answer; its clean reply confirms the position before the answer, so the newer local
      // save the answer wrote stays.
      {"answer with a goto",
       [&] { EXPECT_EQ(Press(0), 1); },
       {"3/3/0 narrative \"Midnight. The ferry horn sounds.\""},
       {"POST " + kSave + "?leave=0 " + beforeWaiting},
       true},
      {"tap", [&] { Tap(); }, {"3/3/1 me \"Go aboard.\""}, {}, true},
      {"tap on the end", [&] { Tap(); }, {"3/3/1 end"}, {}, true},
      {"end save",
       [&] {
         story.SaveCurrentStateOnServer(
             true,
             [&](const SaveGameStateResponse::Payload& payload, const std::string& gameType) {
               endSaved.push_back(std::string(payload.is_completed ? "completed" : "open") +
                                  (payload.is_next_chapter ? " next" : "") + " \"" + gameType + "\"");
               nextType = payload.next_chapter_type;
             },
             [&](const SaveGameStateResponse::Payload& payload, bool reward) {
               endSaved.push_back("bonus " + payload.data.gift_actived.at(0).label + (reward ? " reward" : ""));
               return 0;
             });
       },
       {},
       {"PUT " + kSave + "?leave=1 " + theEnd},
       false},
      {"next chapter in place",
       [&] {
         story.AdvanceToNextChapterImmediately(
             [&] {
               shown = story.GetInitialGamePlayScreenState();
               lines.push_back(DescribeStep(story.inGameState, shown));
             },
             nextType);
       },
       {"1/1/0 narrative \"The deck rolls. Pip will not leave your side.\""},
       {"PUT " + kPlay},
       false},
  };
  for (Move& move : moves) {
    move.act();
    const auto sent = Sent();
    EXPECT_EQ(TakeLines(), move.steps) << move.what;
    ExpectRequests(sent, move.requests, move.what);
    EXPECT_EQ(LocalSaveExists(), move.localSave) << move.what;
    if (std::string(move.what) == "tap into a new sequence") {
      EXPECT_EQ(LocalSave(), atPier + "\n");
    }
    if (std::string(move.what) == "answer with a goto") {
      EXPECT_EQ(LocalSave(), body(waited, 3, 3, 0, 0) + "\n");
    }
    if (std::string(move.what) == "tap on the end") {
      EXPECT_EQ(LocalSave(), theEnd + "\n");
    }
    // The unlock and the end save bring the player's record and the chapter meter.
    if (std::string(move.what) == "paid answer, pressed three times") {
      EXPECT_EQ(Data().HardUserCurrency(), 7);
      ASSERT_NE(story.GetChapterProgress(), nullptr);
      EXPECT_EQ(story.GetChapterProgress()->experience_current, 2);
    }
    if (std::string(move.what) == "end save") {
      EXPECT_EQ(Data().HardUserCurrency(), 30);
      ASSERT_NE(story.GetChapterProgress(), nullptr);
      EXPECT_EQ(story.GetChapterProgress()->experience_current, 9);
    }
  }

  EXPECT_EQ(screen->replays, std::vector<std::string>{"2 next paid"});
  EXPECT_EQ(media, (std::vector<std::string>{pier, pier}));
  EXPECT_TRUE(screens.modalOpen); // the media modal, left open by the purchase stand-in
  EXPECT_EQ(endSaved, (std::vector<std::string>{"bonus Chapter bonus reward", "completed next \"\""}));
  EXPECT_GE(currencyEvents, 5);
  // The next chapter replaced the content, the position and the end flag; the variables came with it.
  EXPECT_EQ(story.gameplayObj->payload->chapter->id, 401);
  EXPECT_EQ(story.inGameState.chapter_slug, "ferry-2");
  EXPECT_FALSE(story.inGameState.endOfChapter);
  EXPECT_EQ(Data().HardUserCurrency(), 4); // the second chapter's user record
  EXPECT_TRUE(AssetCache::Instance().HasFile(server.BaseUrl() + "/cdn/backgrounds/lighthouse/lighthouse_storm.png"));
}

// ---- the next chapter ----

TEST_F(AnswersAndSavesTest, TheNextChapterLoadsInPlaceWithinAFamilyAndThroughTheTitleScreenAcrossOne) {
  struct Case {
    const char* mode;
    std::optional<std::string> next;
    std::string gameType;
    bool inPlace;
  } cases[] = {
      {"classic", "classic", "", true}, {"classic", "other", "", true},        {"chat", "sms", "", true},
      {"sms", "chat", "MATCH", true},   {"classic", std::nullopt, "", false},  {"classic", "chat", "", false},
      {"chat", "classic", "", false},   {"sms", std::nullopt, "MATCH", false}, {"classic", "sms", "EVENT", false},
  };
  for (const Case& c : cases) {
    const std::string where = std::string(c.mode) + " -> " + c.next.value_or("(none)") + " " + c.gameType;
    const std::string play = c.gameType == "MATCH"   ? kApi + "games/matches/40/play"
                             : c.gameType == "EVENT" ? kApi + "games/events/40/play"
                                                     : kPlay;
    server.Route("PUT", play, {Reply::Json(Fixture("walk_ferry_1.json")), Reply::Json(Fixture("walk_ferry_2.json"))});
    StartStory(40, c.gameType);
    Sent();
    TakeLines();
    screens.Take();
    story.gameplayObj->payload->chapter->mode = c.mode;
    story.inGameState.endOfChapter = true;
    int ok = 0;
    story.AdvanceToNextChapterImmediately([&] { ++ok; }, c.next);
    if (c.inPlace) {
      ExpectRequests(Sent(), {"PUT " + play}, where);
      EXPECT_EQ(ok, 1) << where;
      EXPECT_EQ(story.gameplayObj->payload->chapter->id, 401) << where;
      EXPECT_FALSE(story.inGameState.endOfChapter) << where;
      EXPECT_EQ(story.GetGameType(), c.gameType) << where;
      EXPECT_TRUE(screens.Take().empty()) << where;
    } else {
      // The title screen gets [story id, "", "0", "", game type] and starts the story itself.
      ExpectRequests(Sent(), {}, where);
      EXPECT_EQ(ok, 0) << where;
      EXPECT_EQ(screens.Take(), std::vector<std::string>{"title [40] [] [0] [] [" + c.gameType + "]"}) << where;
      EXPECT_EQ(story.gameplayObj->payload->chapter->id, 400) << where; // this engine was not reloaded
    }
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(AnswersAndSavesTest, TheNextChapterAfterARestartIsPlayedNotRestartedAgain) {
  for (const char* option : {"RG", "RC"}) {
    const std::string restart =
        std::string(option) == "RG" ? kApi + "games/40/restart" : kApi + "games/40/chapters/0/restart";
    server.Route("PUT", restart, {Reply::Json(Fixture("walk_ferry_1.json"))});
    server.Route("PUT", kPlay, {Reply::Json(Fixture("walk_ferry_2.json"))});
    StartStory(40, option);
    ExpectRequests(Sent(), {"PUT " + restart + "?animated=actors"}, option);
    story.inGameState.endOfChapter = true;
    int ok = 0;
    story.AdvanceToNextChapterImmediately([&] { ++ok; }, story.GetGameMode());
    ExpectRequests(Sent(), {"PUT " + kPlay}, option);
    EXPECT_EQ(ok, 1) << option;
    EXPECT_EQ(story.gameplayObj->payload->chapter->id, 401) << option;
  }
}
