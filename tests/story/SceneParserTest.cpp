/*
 * Plays two fixture chapters through the scene parser, then repeats the steps on content that has
 * been altered or damaged. The fixture reads a chapter into a shared content object, starts it
 * with ParseInitial, puts a position into one long-lived state and calls Parse. The result is
 * compared field by field or flattened into one text line per step. Soft errors go out as HTTP
 * requests, which a scripted transport records, so a test can check which places reported and in
 * what order. The state carries variables, flags and the moved position from one step to the next,
 * so the order of calls within a test matters. The last test feeds randomly mutated chapters
 * through the same calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <concepts>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/ErrorReporting.h"
#include "core/LocalizationManager.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/json/Json.h"
#include "story/ContentError.h"
#include "story/FictionAppSceneParser.h"
#include "story/GameContent.h"
#include "story/GamePlayScreenState.h"
#include "story/InGameWrapperState.h"
#include "support/TempDir.h"

using namespace fk;
namespace gc = fk::GameContent;
using engine::json::Read;
using Content = FictionAppSceneParser::Content;

namespace {

constexpr const char* kGreenhouse = "parser_greenhouse.json";
constexpr const char* kLanterns = "parser_lanterns_chat.json";

// Binary mode keeps the bytes as they are stored. A file that cannot be opened gives an empty text
// and no error here, because inserting from the failed buffer only sets the stream's fail bit.
std::string FixtureText(const std::string& name) {
  std::ifstream in(std::string(FK_FIXTURES_DIR) + "/chapters/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The separator goes before each item but the first, so an empty list gives an empty text and
// {1,2,3} with "," gives "1,2,3". It works for anything a stream can print, here strings and ints.
template <class T> std::string Join(const std::vector<T>& items, const char* separator) {
  std::ostringstream out;
  for (std::size_t i = 0; i < items.size(); ++i) out << (i ? separator : "") << items[i];
  return out.str();
}

// Written as sequence/plan/dialog. It reads the state and not the numbers a test asked for, so
// after Parse it shows where the step really ended up.
std::string Position(const InGameWrapperState& s) {
  return std::to_string(s.sequence_no) + "/" + std::to_string(s.plan_no) + "/" + std::to_string(s.dialog_no);
}

// One compact line per step: position, bubble kinds, text, speaker, answers and the flags that matter for play.
std::string Line(const GamePlayScreenState& o, const InGameWrapperState& s) {
  // The order of these checks fixes the order of the names in the line. Several kinds are joined
  // with "+", and "none" stands for a step without a bubble, which the expected lines rely on.
  std::vector<std::string> kinds;
  if (o.sceneHasNarrative) kinds.push_back("narrative");
  if (o.sceneHasNPC) kinds.push_back("npc");
  if (o.sceneHasMe) kinds.push_back("me");
  if (o.sceneHasAnswers) kinds.push_back("answers");
  if (o.sceneHasInputPanel) kinds.push_back("input:" + o.inputPanelVarName);
  if (o.sceneHasInGameShopping) kinds.push_back("shop");
  // The position comes from the state after the step. A request for 2/1/0 that moved on therefore
  // prints as 2/1/1.
  std::string line = Position(s) + " " + (kinds.empty() ? "none" : Join(kinds, "+"));
  if (!o.text.empty()) line += " '" + o.text + "'";
  if (!o.npcHeaderText.empty()) line += " header=" + o.npcHeaderText;
  if (!o.meHeaderText.empty()) line += " me=" + o.meHeaderText;
  if (!o.npcFace.empty()) line += " face=" + o.npcFace;
  // The hidden faces may be absent and are tested first. The answer lists below are followed
  // without a test, so a step must hand out lists there even when they are empty.
  if (o.npcHiddenFaces) line += " hidden=[" + Join(*o.npcHiddenFaces, "|") + "]";
  if (!o.answerTexts->empty()) line += " answers=[" + Join(*o.answerTexts, "|") + "]";
  if (!o.answerTextsValue->empty()) line += " values=[" + Join(*o.answerTextsValue, ",") + "]";
  if (!o.answerTextsPrices->empty()) line += " prices=[" + Join(*o.answerTextsPrices, ",") + "]";
  if (o.answersOptionThoughts) line += " thoughts";
  if (o.events_hasVibrate) line += " vibrate=" + o.events_vibrationPlan;
  // One kind is printed: image wins over sound, and sound over video. The price is printed even
  // when it is 0, so a media entry without a purchase still shows up as ":0".
  if (o.events_hasImage || o.events_hasSound || o.events_hasVideo)
    line += std::string(" media=") +
            (o.events_hasImage   ? "image"
             : o.events_hasSound ? "sound"
                                 : "video") +
            ":" + std::to_string(o.events_collectionPrice);
  if (o.isSMSMode) line += " sms";
  // A call without a caller name prints "null", which keeps it apart from a call whose name is an
  // empty text.
  if (o.isCallMode) line += " call caller=" + o.npcCallerName.value_or("null");
  if (o.fastPlayBackMode) line += " fast";
  if (o.fastPlayBackChoice) line += " choice=" + std::to_string(o.fastPlayBackChoice);
  if (o.sceneHasRushModeChoice)
    line += " rush=" + std::to_string(o.rushModePrice) + "/" + std::to_string(o.rushModeChapterId);
  if (o.endOfChapter_Completed) line += " end";
  return line;
}

// Soft errors post reports: the scripted transport records them instead of sending.
class SceneParserTest : public ::testing::Test {
protected:
  // Settings reads the directory while app is being built, so dir must already exist at that
  // point. The member order further down takes care of that.
  SceneParserTest() : app(Settings(dir)) {
    auto owned = std::make_unique<engine::http::ScriptedTransport>();
    // The raw pointer is taken before ownership moves to the app. It is what the report helpers
    // use later, and it stays usable as long as the app keeps this client.
    transport = owned.get();
    app.SetHttpClient(std::move(owned));
  }
  // The position text is set through a free function and does not belong to this fixture. Whatever
  // was set there would otherwise remain in place for the next test.
  ~SceneParserTest() override { gc::SetSoftErrorPositionText(nullptr); }

  // Static, because it runs in the constructor's initialiser list before app exists. Each test
  // gets its own data directory this way.
  static engine::AppSettings Settings(const test::TempDir& dir) {
    engine::AppSettings settings;
    settings.dataDir = dir.Path();
    return settings;
  }

  // Every call reads the file anew, so a test may change its content freely without touching
  // another test or another round of a loop. The log capture must be open before the read, since
  // the check is that reading the fixture logged nothing with "json:" in it.
  static Content Load(const std::string& name) {
    engine::LogCapture log;
    auto content = std::make_shared<gc::RootObject>(Read<gc::RootObject>(FixtureText(name)));
    EXPECT_FALSE(log.Contains("json:")) << name << ": " << log.Text();
    return content;
  }

  // Decodes the recorded request bodies in the order they were sent. It expects each request to
  // carry an error report, as nothing here sends any other kind.
  std::vector<std::string> Reports() const {
    std::vector<std::string> messages;
    for (const auto& request : transport->Sent()) messages.push_back(Read<ErrorReport>(request.body).message);
    return messages;
  }
  // The place of every soft error posted so far ("Try/Catch error: <place>").
  std::vector<std::string> Places() const {
    std::vector<std::string> places;
    for (const std::string& message : Reports()) {
      const std::string_view lead = "Try/Catch error: ";
      // A message of another shape becomes "?" and is not dropped, so it still spoils a comparison
      // with the expected places.
      if (message.rfind(lead, 0) != 0) {
        places.push_back("?");
        continue;
      }
      // Cuts from the end of the lead to the first line break. In "Try/Catch error:
      // ParseFilters\n..." the lead has 17 characters and the break is at 29, so 12 characters
      // remain: "ParseFilters". Without a line break the count is huge and substr stops at the end
      // of the text.
      places.push_back(message.substr(lead.size(), message.find('\n') - lead.size()));
    }
    return places;
  }
  void ClearReports() { transport->ClearSent(); }

  // A chapter started as the engine starts it, then the position set with nothing to replay.
  void Start(const Content& content) {
    // ParseInitial fills the variables and the handles to the stored lists, but it also sets a
    // replay target. Zeroing the target puts 1/1/0 and all later positions at or past it, so steps
    // are not replayed until a test sets a target itself. Reports made by the start are dropped,
    // so a test sees those of its own steps.
    parser.ParseInitial(content, state, false);
    state.dest_sequence_no = state.dest_plan_no = state.dest_dialog_no = 0;
    ClearReports();
  }
  // Overwrites the position alone. Flags, variables and the replay target stay as earlier steps or
  // the test left them. Parse may move dialog_no forward, so callers that care read the state
  // again afterwards.
  GamePlayScreenState ParseAt(const Content& content, int sequence, int plan, int dialog) {
    state.sequence_no = sequence;
    state.plan_no = plan;
    state.dialog_no = dialog;
    GamePlayScreenState out;
    parser.Parse(content, state, out);
    return out;
  }

  // Every dialog of the content in play order, as the engine steps: on from wherever Parse left the position.
  std::vector<std::string> Walk(const Content& content) {
    std::vector<std::string> lines;
    // Sequences and plans are addressed by their own numbers, while a dialog is addressed by its
    // index in the list. The pointers are followed unchecked, so this is meant for an intact
    // fixture.
    for (const gc::Sequence& sequence : *content->payload->scenario->sequences) {
      for (const gc::Plan& plan : *sequence.plans) {
        // A plan may have no dialog list at all. It adds no line to the walk.
        if (!plan.dialogs) continue;
        // The next index comes from the state and not from d. In plan 2/1 the step asked for 0
        // moves on to 1, so the next request is 2 and no line for 2/1/0 appears. With d + 1 the
        // line at 1 would be shown twice.
        for (int d = 0; d < static_cast<int>(plan.dialogs->size()); d = state.dialog_no + 1) {
          const GamePlayScreenState out = ParseAt(content, sequence.num, plan.num, d);
          lines.push_back(Line(out, state));
        }
      }
    }
    return lines;
  }

  static gc::Payload& P(const Content& content) { return *content->payload; }
  // Both lookups are followed without a test, so the sequence and the plan must exist in the
  // content. The result is a reference into the content, and changing it changes what the next
  // step reads.
  static gc::Plan& PlanOf(const Content& content, int sequence, int plan) {
    return *P(content).GetSequenceById_NoError(sequence)->GetPlanById_NoError(plan);
  }
  // The index is zero-based, and an index past the end throws. The reference becomes invalid when
  // the plan's dialog list is replaced or grows.
  static gc::Dialog& DialogOf(const Content& content, int sequence, int plan, int dialog) {
    return PlanOf(content, sequence, plan).dialogs->at(static_cast<std::size_t>(dialog));
  }

  // Declared before app, so it is built first and destroyed last. The app is given its path and
  // must not outlive the directory.
  test::TempDir dir;
  engine::App app;
  // Not owned here: the app holds the client.
  engine::http::ScriptedTransport* transport = nullptr;
  FictionAppSceneParser parser;
  // One state for the whole test, as in play. Values set by one step, such as the name of the
  // variable being asked for, are still there in the next.
  InGameWrapperState state;
};

using Strings = std::vector<std::string>;

} // namespace

// ---- walking whole chapters ----

TEST_F(SceneParserTest, WalkOfTheClassicChapter) {
  // The start leaves the state at another line, but Walk sets a position for each step and so
  // covers the chapter from its first line.
  const Content content = Load(kGreenhouse);
  Start(content);
  // Prices and values run parallel to the answers. The fourth answer shown carries value 5, so the
  // value belongs to the display and is not its place in the list. Vibration and media appear only
  // on the steps whose own dialog brings them.
  const Strings expected = {
      "1/1/0 narrative 'Frost creeps over the glass roof, Wren. Mossy sleeps in the ferns.' hidden=[Pip]",
      "1/1/1 npc 'Is Mossy with you?' header=Juno hidden=[Pip]",
      "1/1/2 npc 'Psst, down here!' header=The Sprout face=voice hidden=[Pip]",
      "1/1/3 npc 'Who's rattling my door?' header=Old Tom face=voice hidden=[Pip|Old Tom]",
      "1/1/4 answers header=Wren hidden=[Pip] answers=[Water the roses.|Buy the golden seeds.|Ask about the brass "
      "key.|Sing to the tulips.] values=[1,2,3,5] prices=[0,12,0,0] thoughts",
      "1/1/5 me 'I'll be careful, Wren.' me=Wren hidden=[Pip] values=[7] prices=[0]",
      "1/2/0 input:pet",
      // A variable's value brought the player's name marker in: the step asks for the name.
      "1/2/1 input:username 'Hello [username]! says the sign on the door.'",
      "1/2/2 npc 'Goodnight.' header=Juno",
      "1/3/0 answers header=Gardener answers=[Prune the hedge.|Plant the bulbs, Mossy.|Rest a while.] "
      "values=[1,2,3] prices=[0,0,0]",
      // The narrative's only display fails its condition: the step moves on to the next line.
      "2/1/1 npc 'Shut that door.' header=Old Tom",
      // An empty last line: no bubble, no move.
      "2/1/2 none",
      "2/2/0 narrative 'Thunder shakes the shelves.' vibrate=0,200,25,300,25",
      "2/2/1 npc 'Look what I found.' header=Juno media=image:9",
      "2/2/2 me 'Lock up for the night.' me=Wren values=[1] prices=[0]",
      // "courage" was never stored: compared as the empty text, and told of.
      "2/3/0 answers header=Wren answers=[Be brave.|Run.] values=[1,2] prices=[0,0]",
  };
  EXPECT_EQ(Walk(content), expected);
  // The whole chapter posts one report, for the variable missing at 2/3/0. Moving past an empty
  // line and stopping at an empty last line post nothing.
  EXPECT_EQ(Places(), Strings{"FindAllDisplayByCondition"});
}

TEST_F(SceneParserTest, WalkOfTheChatChapterReplaysUpToTheSavedPosition) {
  const Content content = Load(kLanterns);
  // With history wanted, the position begins at 1/1/0 and the saved place 2/1/1 becomes the
  // target. The four steps before it are replayed and carry "fast". The target itself is a normal
  // step, because only positions before it count as replay.
  parser.ParseInitial(content, state, true);
  ASSERT_EQ(Position(state), "1/1/0");
  const Strings expected = {
      "1/1/0 npc 'Are you coming to the lantern festival?' header=Kai sms fast",
      "1/1/1 me 'On my way!' me=me values=[1] prices=[0] sms fast",
      // The stored answer replaces the choice: shown as the player's line, answered with the stored value.
      "1/2/0 me 'I'm bringing a friend.' header=me answers=[Save me a lantern.|I'm bringing a friend.] values=[2] "
      "prices=[0] sms fast choice=2",
      "2/1/0 narrative 'The phone rings.' call caller=Unknown number fast",
      // The first step that is not replayed makes the rush offer, once.
      "2/1/1 npc 'Don't go near the river.' header=Unknown number call caller=Unknown number rush=25/9102",
      "2/1/2 me 'Who is this?' me=me values=[1] prices=[0] call caller=Unknown number",
      "2/2/0 npc 'There you are!' header=Kai",
      "2/2/1 me 'Let's light one.' me=me values=[1] prices=[0]",
  };
  EXPECT_EQ(Walk(content), expected);
  // Making the offer switches the record off in the content itself, which is why 2/1/2 and the
  // later lines no longer carry it.
  EXPECT_FALSE(P(content).rush_mode->enable);
  EXPECT_TRUE(Reports().empty());
}

// ---- chapter start ----

TEST_F(SceneParserTest, ParseInitialSetsPositionTargetAndFastPlayback) {
  // Each case gives the saved entry, the two ways of asking for a replay, and the resulting
  // position and target. A saved 1/1/0 counts like no entry: the start rules still apply and lead
  // to 2/1/1.
  const struct {
    const char* name;
    std::optional<gc::Chapter2> saved; // this chapter's entry; none: no entry
    // Asks for the earlier lines to be replayed: the position then starts at 1/1/0, and the place
    // it would otherwise have taken becomes the target.
    bool smsHistory;
    // Replays a chapter that is already done. Its target lies beyond any position of the script,
    // so the replay does not run out.
    bool previousChapter;
    const char* position;
    const char* target;
    // Follows from the two positions: 1/1/0 lies before 3/2/4 and is fast, while an equal position
    // and target is not.
    bool fast;
  } cases[] = {
      {"saved 3/2/4", gc::Chapter2{"glass-garden", 9001, 3, 2, 4, 0, {}, {}}, false, false, "3/2/4", "3/2/4", false},
      {"saved 3/2/4, history", gc::Chapter2{"glass-garden", 9001, 3, 2, 4, 0, {}, {}}, true, false, "1/1/0", "3/2/4",
       true},
      // No entry: start at 1/1/0, where the start rules send the chapter to Old Tom's first line.
      {"no entry", std::nullopt, false, false, "2/1/1", "2/1/1", false},
      {"saved 1/1/0", gc::Chapter2{"glass-garden", 9001, 1, 1, 0, 0, {}, {}}, false, false, "2/1/1", "2/1/1", false},
      {"no entry, history", std::nullopt, true, false, "1/1/0", "2/1/1", true},
      {"previous chapter", gc::Chapter2{"glass-garden", 9001, 3, 2, 4, 0, {}, {}}, false, true, "3/2/4",
       "999999/999999/999999", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Content content = Load(kGreenhouse);
    gc::Data& data = *P(content).infos->userData;
    // Another chapter's entry never counts.
    data.chapters->push_back(gc::Chapter2{"seedlings", 9000, 5, 5, 5, 1, {}, {}});
    // Added after the other chapter's entry, so taking the first entry in the list would give the
    // wrong position.
    if (c.saved) data.chapters->push_back(*c.saved);
    InGameWrapperState s;
    s.isPreviousChapter = c.previousChapter;
    // This flag and the variable below stand for remains of the chapter played before. Both must
    // be gone after the start.
    s.endOfChapter = true;
    s.keyInputValues.Set("stale", "1");
    parser.ParseInitial(content, s, c.smsHistory);
    EXPECT_EQ(Position(s), c.position);
    EXPECT_EQ(std::to_string(s.dest_sequence_no) + "/" + std::to_string(s.dest_plan_no) + "/" +
                  std::to_string(s.dest_dialog_no),
              c.target);
    EXPECT_EQ(s.fastPlayBackMode, c.fast);
    EXPECT_FALSE(s.endOfChapter);
    EXPECT_EQ(s.chapter_id, 9001);
    EXPECT_EQ(s.chapter_slug, "glass-garden");
    EXPECT_EQ(s.game_id, 900);
    // The variables in the content's own order, nothing left of the chapter before.
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Compared as ordered pairs, because the stored order decides how markers inside values are
    // filled in.
    EXPECT_EQ(Pairs(s.keyInputValues.begin(), s.keyInputValues.end()), Pairs(data.inputs->begin(), data.inputs->end()));
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(SceneParserTest, ParseInitialOfTheChatChapterUsesItsSavedEntry) {
  const Content content = Load(kLanterns);
  // The new chapter has no variables, so an old value must vanish even though nothing takes its
  // place.
  state.keyInputValues.Set("username", "Old");
  parser.ParseInitial(content, state, false);
  EXPECT_EQ(Position(state), "2/1/1"); // the second entry is this chapter's
  EXPECT_FALSE(state.fastPlayBackMode);
  EXPECT_TRUE(state.keyInputValues.Empty()); // the content has no variables
  EXPECT_EQ(state.chapter_slug, "lantern-night");
}

TEST_F(SceneParserTest, StoredListsAreTheContentsOwnAndKeepItAlive) {
  // Not const, since the test later gives up its own handle to the content.
  Content content = Load(kGreenhouse);
  gc::Data& data = *P(content).infos->userData;
  parser.ParseInitial(content, state, false);
  ASSERT_TRUE(state.store_choices && state.store_chapters);
  // Equal addresses prove that the handles point into the content and are not copies. An answer
  // pushed through a handle is therefore found by FindChoice on the content.
  EXPECT_EQ(state.store_choices.get(), &*data.choices);
  EXPECT_EQ(state.store_chapters.get(), &*data.chapters);
  // An answer the engine stores shows in the content, where the start rules and the replay read it.
  state.store_choices->push_back({"glass-garden", 1, 1, 2});
  EXPECT_EQ(data.FindChoice("glass-garden", 1, 1)->choice, 2);

  // The handles keep the content alive after the engine dropped it.
  std::weak_ptr<gc::RootObject> watch = content;
  content.reset();
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(state.store_choices->back().choice, 2);
  // Either handle alone keeps the whole content alive, so both have to go before it can expire.
  // That it does expire also shows that the parser itself holds on to nothing. The reference to
  // data is not used past this point.
  state.store_choices.reset();
  state.store_chapters.reset();
  EXPECT_TRUE(watch.expired());
}

TEST_F(SceneParserTest, ParseInitialNeedsTheStartRecordsAndLeavesTheStateAloneWithoutThem) {
  // Each entry removes one record that the start depends on. The content is loaded anew for each,
  // so the removals do not add up.
  const std::vector<std::pair<const char*, std::function<void(gc::RootObject&)>>> cases = {
      {"no payload", [](gc::RootObject& r) { r.payload.reset(); }},
      {"no infos", [](gc::RootObject& r) { r.payload->infos.reset(); }},
      {"no userData", [](gc::RootObject& r) { r.payload->infos->userData.reset(); }},
      {"no chapter", [](gc::RootObject& r) { r.payload->chapter.reset(); }},
      {"no chapters list", [](gc::RootObject& r) { r.payload->infos->userData->chapters.reset(); }},
  };
  for (const auto& [name, spoil] : cases) {
    SCOPED_TRACE(name);
    const Content content = Load(kGreenhouse);
    spoil(*content);
    InGameWrapperState s;
    // Marks the state before the call. If the call checked the records one by one while writing,
    // the 42 or the variable would be lost although the start failed.
    s.sequence_no = 42;
    s.keyInputValues.Set("kept", "1");
    EXPECT_THROW(parser.ParseInitial(content, s, false), ContentError);
    EXPECT_EQ(s.sequence_no, 42);
    EXPECT_TRUE(s.keyInputValues.Contains("kept"));
    EXPECT_EQ(s.store_choices, nullptr);
  }
  InGameWrapperState s;
  EXPECT_THROW(parser.ParseInitial(nullptr, s, false), ContentError);

  // Without a choices list the chapter still starts: the start rules report, the stored choices stay null.
  const Content content = Load(kGreenhouse);
  P(content).infos->userData->choices.reset();
  parser.ParseInitial(content, s, false);
  EXPECT_EQ(Position(s), "1/1/0");
  EXPECT_EQ(s.store_choices, nullptr);
  EXPECT_EQ(Places(), Strings{"CheckStartStruct"});
}

TEST_F(SceneParserTest, StartRules) {
  using Rule = gc::Start;
  // Builds a rule that applies when the stored choice at sequence 2, plan 1 of the given chapter
  // equals the given number. Without a goto the rule has no place to send the chapter.
  const auto rule = [](std::string type, std::string chapter, int choice, std::optional<gc::StartConditionGoto> to) {
    Rule r;
    r.condition.emplace();
    r.condition->type = std::move(type);
    r.condition->params = gc::StartConditionParams{std::move(chapter), 2, 1, choice};
    r.condition->goto_ = std::move(to);
    return r;
  };
  // The first text is a filler. The expected positions follow from the sequence, the plan and the
  // actor name.
  const auto to = [](int sequence, int plan, std::string actor) {
    return gc::StartConditionGoto{"ignored", sequence, plan, std::move(actor)};
  };
  // The stored choices hold seedlings 2/1 = 3 first; a later 2/1 = 1 is never consulted.
  const struct {
    const char* name;
    std::vector<Rule> rules;
    // Where the state ends up after starting from 1/1/0. A rule that does not apply leaves it
    // there, while one that applies but finds no matching line gives dialog 0 of the target plan.
    const char* position;
    // The places reported, in order: a failed lookup first, then the rule check that gave up
    // because of it.
    Strings places;
  } cases[] = {
      {"actor by name", {rule("choice", "seedlings", 3, to(1, 1, "Juno"))}, "1/1/1", {}},
      {"skeletal actor by name", {rule("choice", "seedlings", 3, to(1, 1, "Pip"))}, "1/1/2", {}},
      {"me", {rule("choice", "seedlings", 3, to(1, 1, "me"))}, "1/1/4", {}},
      {"narrative", {rule("choice", "seedlings", 3, to(2, 2, "narrative"))}, "2/2/0", {}},
      {"voice", {rule("choice", "seedlings", 3, to(1, 1, "voice"))}, "1/1/3", {}},
      // "voice" names a type: the voice line of Old Tom is no actor line of that name.
      {"voice line is not an actor line", {rule("choice", "seedlings", 3, to(1, 1, "Old Tom"))}, "1/1/0", {}},
      {"names are exact", {rule("choice", "seedlings", 3, to(1, 3, "juno"))}, "1/3/0", {}},
      {"no matching dialog", {rule("choice", "seedlings", 3, to(1, 3, "Juno"))}, "1/3/0", {}},
      {"no matching dialog, a later rule applies",
       {rule("choice", "seedlings", 3, to(1, 3, "Juno")), rule("choice", "seedlings", 3, to(2, 2, "Juno"))},
       "2/2/1",
       {}},
      {"a match ends the walk",
       {rule("choice", "seedlings", 3, to(1, 1, "voice")), rule("choice", "seedlings", 3, to(2, 2, "Juno"))},
       "1/1/3",
       {}},
      {"the first stored choice decides", {rule("choice", "seedlings", 1, to(2, 2, "Juno"))}, "1/1/0", {}},
      {"another chapter's choice", {rule("choice", "glass-garden", 3, to(2, 2, "Juno"))}, "1/1/0", {}},
      {"type is exact", {rule("Choice", "seedlings", 3, to(2, 2, "Juno"))}, "1/1/0", {}},
      {"no goto", {rule("choice", "seedlings", 3, std::nullopt)}, "1/1/0", {}},
      {"music only", {Rule{}, rule("choice", "seedlings", 3, to(2, 2, "Juno"))}, "2/2/1", {}},
      {"missing target plan",
       {rule("choice", "seedlings", 3, to(1, 9, "Juno")), rule("choice", "seedlings", 3, to(2, 2, "Juno"))},
       "1/9/0",
       {"GetPlanById", "CheckStartStruct"}},
      {"missing target sequence",
       {rule("choice", "seedlings", 3, to(8, 1, "Juno"))},
       "8/1/0",
       {"GetSequenceById", "CheckStartStruct"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Content content = Load(kGreenhouse);
    // Added behind the fixture's own 2/1 = 3. The case that asks for choice 1 must not apply, as
    // the search stops at the first entry for that place.
    P(content).infos->userData->choices->push_back({"seedlings", 2, 1, 1});
    P(content).scenario->start = c.rules;
    InGameWrapperState s;
    // CheckStartStruct is called directly, without ParseInitial, so the test has to supply the
    // position itself.
    s.sequence_no = 1;
    s.plan_no = 1;
    s.dialog_no = 0;
    FictionAppSceneParser::CheckStartStruct(*content, s);
    EXPECT_EQ(Position(s), c.position);
    // The position is written before the target is looked up, so a missing plan leaves 1/9/0
    // behind. The failure also ends the walk through the rules: the second rule of that case,
    // which would lead to 2/2/1, is not tried.
    EXPECT_EQ(Places(), c.places);
    ClearReports();
  }
}

TEST_F(SceneParserTest, StartRulesWithoutAStartListDoNothing) {
  const Content content = Load(kGreenhouse);
  P(content).scenario->start.reset();
  parser.ParseInitial(content, state, false);
  EXPECT_EQ(Position(state), "1/1/0");
  EXPECT_TRUE(Reports().empty());
}

TEST(SceneParserFastPlayback, PositionBeforeTheTarget) {
  // Sequence decides first, then plan, then dialog. {1,1,9} lies before {1,2,0} although 9 is
  // greater than 0, and {3,1,0} lies after {2,9,9}. Equal positions are not before the target. The
  // last case is past its target and still fast, because the previous chapter is replayed
  // throughout.
  const struct {
    int position[3];
    int target[3];
    bool previousChapter;
    bool fast;
  } cases[] = {
      {{1, 1, 0}, {1, 1, 0}, false, false}, {{1, 1, 0}, {1, 1, 1}, false, true}, {{1, 1, 9}, {1, 2, 0}, false, true},
      {{1, 2, 0}, {1, 1, 5}, false, false}, {{2, 1, 0}, {3, 1, 0}, false, true}, {{3, 1, 0}, {2, 9, 9}, false, false},
      {{2, 3, 0}, {2, 2, 9}, false, false}, {{2, 2, 8}, {2, 2, 9}, false, true}, {{2, 2, 9}, {2, 2, 9}, false, false},
      {{5, 5, 5}, {1, 1, 0}, true, true},
  };
  for (const auto& c : cases) {
    InGameWrapperState s;
    s.sequence_no = c.position[0];
    s.plan_no = c.position[1];
    s.dialog_no = c.position[2];
    s.dest_sequence_no = c.target[0];
    s.dest_plan_no = c.target[1];
    s.dest_dialog_no = c.target[2];
    s.isPreviousChapter = c.previousChapter;
    // Set to the opposite of the expected value, so the check below proves that the call writes
    // the flag as well as returning it.
    s.fastPlayBackMode = !c.fast;
    EXPECT_EQ(FictionAppSceneParser::CheckIfWeAreStillInFastPlaybackMode(s), c.fast) << Position(s);
    EXPECT_EQ(s.fastPlayBackMode, c.fast) << Position(s);
  }
}

// ---- display conditions ----

TEST_F(SceneParserTest, DisplayConditions) {
  InGameWrapperState s;
  // The values cover a plain number, a text that is no number, a negative number and an empty
  // text. The key "courage" used below is left out on purpose, to reach the missing-variable path.
  s.keyInputValues.Set("love", "3");
  s.keyInputValues.Set("abc", "abc");
  s.keyInputValues.Set("neg", "-2");
  s.keyInputValues.Set("blank", "");
  // The first two entries are identical, so a condition on choice 3 matches twice. The third has
  // no chapter and must not match a condition whose chapter is empty too.
  s.store_choices = std::make_shared<std::vector<gc::Choice>>(
      std::vector<gc::Choice>{{"ch-a", 1, 2, 3}, {"ch-a", 1, 2, 3}, {"", 1, 2, 4}, {"ch-a", 1, 2, 5}});
  // Builds the JSON of one display, so the condition passes through the same reader as real
  // content. The arguments go in unescaped and must not contain quotes.
  const auto compare = [](const char* key, const char* comparator, const char* value) {
    return std::string(R"({"text":"t","condition":{"type":"compare","params":{"key":")") + key + R"(","comparator":")" +
           comparator + R"(","value":")" + value + R"("}}})";
  };
  // Sequence and plan are fixed at 1 and 2, the place that all the stored choices above share. The
  // chapter and the number then decide the match.
  const auto choice = [](const char* chapter, int value) {
    return std::string(R"({"text":"t","condition":{"type":"choice","params":{"chapter":")") + chapter +
           R"(","sequence":1,"plan":2,"choice":)" + std::to_string(value) + "}}}";
  };
  const struct {
    std::string display;
    std::size_t shown; // how often the display is listed
    // A missing variable still takes part in the comparison, as an empty text. It counts as 0 for
    // the ordering comparators, so "courage" >= 0 is shown, but "=" compares texts, so it equals
    // "" and not "0".
    bool missingVariable = false;
  } cases[] = {
      {R"({"text":"t"})", 1},
      {choice("ch-a", 5), 1},
      {choice("ch-a", 3), 2}, // once per matching stored choice
      {choice("ch-a", 9), 0},
      {choice("CH-A", 5), 0},
      {choice("", 4), 0}, // a stored choice without a chapter matches nothing
      {compare("love", ">=", "3"), 1},
      {compare("love", ">", "3"), 0},
      {compare("love", "<", "4"), 1},
      {compare("love", "<=", "2"), 0},
      {compare("abc", ">=", "1"), 0}, // not a number: 0
      {compare("abc", "<=", "0"), 1},
      {compare("love", ">", "x"), 1},
      {compare("neg", "<", "0"), 1},
      {compare("love", "=", "3"), 1},
      {compare("love", "=", "03"), 0}, // "=" compares the texts
      {compare("abc", "=", "abc"), 1},
      {compare("blank", "=", ""), 1},
      {compare("love", "!=", "4"), 0},
      {compare("love", "==", "3"), 0},
      {compare("love", "", "3"), 0},
      {compare("Love", ">=", "0"), 1, true}, // keys are exact
      {compare("courage", ">=", "0"), 1, true},
      {compare("courage", "<", "1"), 1, true},
      {compare("courage", "=", ""), 1, true},
      {compare("courage", "=", "0"), 0, true},
      {R"({"text":"t","condition":{"type":"always"}})", 1},
      {R"({"text":"t","condition":{"type":"Compare"}})", 1}, // another type
      {R"({"text":"t","condition":{}})", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    // Kept in a named variable because the calls below return pointers into this list. A temporary
    // would be gone before the pointers are compared.
    const std::optional<std::vector<gc::Display>> displays = std::vector<gc::Display>{Read<gc::Display>(c.display)};
    const auto shown = FictionAppSceneParser::FindAllDisplayByCondition(s, displays);
    EXPECT_EQ(shown.size(), c.shown);
    for (const gc::Display* d : shown) EXPECT_EQ(d, &displays->front());
    // The single-result call must agree with the list: its first entry, or null when the list is
    // empty.
    EXPECT_EQ(FictionAppSceneParser::FindOneDisplayByCondition(s, displays), c.shown ? &displays->front() : nullptr);
    // Both calls report the missing variable.
    EXPECT_EQ(Places(), c.missingVariable ? Strings(2, "FindAllDisplayByCondition") : Strings{});
    ClearReports();
  }
}

TEST_F(SceneParserTest, DisplayConditionsKeepContentOrderAndReportWhatIsMissing) {
  InGameWrapperState s;
  s.game_id = 900;
  s.chapter_id = 9001;
  s.chapter_slug = "glass-garden";
  s.sequence_no = 2;
  s.plan_no = 3;
  // Two equal entries again, with sequence and plan 0. The conditions below leave both numbers out
  // and still match them.
  s.store_choices = std::make_shared<std::vector<gc::Choice>>(std::vector<gc::Choice>{{"c", 0, 0, 1}, {"c", 0, 0, 1}});
  // Text "a" has no condition, "b" matches no stored choice, "c" matches two, and "d" compares a
  // missing variable as 0 <= 0. The expected list is a, c, c, d, so a display matched twice is
  // repeated in place and the content's order is kept.
  const std::optional<std::vector<gc::Display>> displays = Read<std::vector<gc::Display>>(R"([
    {"text":"a"},
    {"text":"b","condition":{"type":"choice","params":{"chapter":"c","choice":2}}},
    {"text":"c","condition":{"type":"choice","params":{"chapter":"c","choice":1}}},
    {"text":"d","condition":{"type":"compare","params":{"key":"courage","comparator":"<=","value":"0"}}}])");
  Strings texts;
  for (const gc::Display* d : FictionAppSceneParser::FindAllDisplayByCondition(s, displays)) texts.push_back(d->text);
  EXPECT_EQ(texts, (Strings{"a", "c", "c", "d"}));
  const Strings reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  // rfind with start 0 returns 0 only when the message begins with the given text. What follows
  // the game information is not compared.
  EXPECT_EQ(reports[0].rfind("Try/Catch error: FindAllDisplayByCondition\nStory variable \"courage\" not found\n" +
                                 ErrorReporting::BuildSoftError_GameInfo(s),
                             0),
            0u)
      << reports[0];

  // Absent and empty lists show nothing; a condition without its params fails the call.
  EXPECT_TRUE(FictionAppSceneParser::FindAllDisplayByCondition(s, std::nullopt).empty());
  EXPECT_TRUE(FictionAppSceneParser::FindAllDisplayByCondition(s, std::vector<gc::Display>{}).empty());
  EXPECT_EQ(FictionAppSceneParser::FindOneDisplayByCondition(s, std::nullopt), nullptr);
  for (const char* type : {"choice", "compare"}) {
    std::vector<gc::Display> noParams(1);
    // emplace gives the display a condition with a type and no params. Both types must refuse it,
    // since neither has anything to compare.
    noParams[0].condition.emplace().type = type;
    EXPECT_THROW(FictionAppSceneParser::FindAllDisplayByCondition(s, noParams), ContentError) << type;
  }
  // A "choice" condition needs the stored choices.
  s.store_choices.reset();
  // One display that cannot be judged fails the whole call, so even "a", which has no condition,
  // is not returned.
  EXPECT_THROW(FictionAppSceneParser::FindAllDisplayByCondition(s, displays), ContentError);
}

// ---- texts ----

TEST(SceneParserTexts, FillInTextVariables) {
  using Variables = std::vector<std::pair<std::string, std::string>>;
  // Variables are applied one after another in stored order, each over the whole text. With a =
  // "[b]" stored before b = "B", "[a]" becomes "[b]" and then "B". With b stored first, its turn
  // is over when "[b]" appears, and the marker stays. Text that a variable's own value brings in
  // is not filled again by that same variable. A player name that was not stored is shown as
  // "...", even when a value brought its marker in.
  const struct {
    const char* name;
    Variables variables; // in stored order
    const char* text;
    const char* filled;
  } cases[] = {
      {"every occurrence", {{"pet", "Mossy"}}, "[pet] and [pet]", "Mossy and Mossy"},
      {"names are exact", {{"pet", "Mossy"}}, "[Pet] [pet ] [pet", "[Pet] [pet ] [pet"},
      {"a later variable's marker is filled in turn", {{"a", "[b]"}, {"b", "B"}}, "[a]", "B"},
      {"an earlier variable's marker is not", {{"b", "B"}, {"a", "[b]"}}, "[a]", "[b]"},
      {"a value holding its own marker", {{"x", "[x]!"}}, "[x] [x]", "[x]! [x]!"},
      {"a marker a value completes is a later variable's", {{"a", "[b"}, {"b", "B"}}, "[a]]", "B"},
      {"no player name", {{"pet", "Mossy"}}, "Hi [username], [pet]", "Hi ..., Mossy"},
      {"no player name, brought in by a value", {{"pet", "[username]"}}, "[pet]", "..."},
      {"player name", {{"username", "Ava"}}, "Hi [username]", "Hi Ava"},
      {"player name empty", {{"username", ""}}, "Hi [username]", "Hi "},
      {"player name holding its marker", {{"username", "[username]"}}, "Hi [username]", "Hi [username]"},
      {"marker brought in after the name was filled", {{"username", "Ava"}, {"w", "[username]"}}, "[w]", "[username]"},
      {"empty text", {{"pet", "Mossy"}}, "", ""},
      {"no variables", {}, "plain [text]", "plain [text]"},
      {"an empty name", {{"", "E"}}, "[] []", "E E"},
  };
  for (const auto& c : cases) {
    InGameWrapperState s;
    for (const auto& [name, value] : c.variables) s.keyInputValues.Set(name, value);
    EXPECT_EQ(FictionAppSceneParser::FillInTextVariables(c.text, s), c.filled) << c.name;
  }
}

TEST(SceneParserTexts, ChainedValuesCannotGrowATextWithoutBound) {
  InGameWrapperState s;
  // Each value holds the next marker twice, so the text doubles with every variable: 1, 2, 4 and
  // so on up to 2^40 markers. The variables are stored in the order in which they refer to each
  // other, which is what lets the growth happen. The call has to give up long before the end.
  for (int i = 0; i < 40; ++i)
    s.keyInputValues.Set("v" + std::to_string(i), "[v" + std::to_string(i + 1) + "][v" + std::to_string(i + 1) + "]");
  EXPECT_THROW(FictionAppSceneParser::FillInTextVariables("[v0]", s), ContentError);
  // A large text with many markers is fine.
  s.keyInputValues.Clear();
  s.keyInputValues.Set("pet", "Mossy");
  std::string big;
  for (int i = 0; i < 100000; ++i) big += "[pet] ";
  // "[pet]" and "Mossy" both have five characters, so the filled text must be exactly as long as
  // the original, 600000 characters. The bound therefore must not trip on 100000 replacements that
  // add no length.
  EXPECT_EQ(FictionAppSceneParser::FillInTextVariables(big, s).size(), big.size());
}

TEST(SceneParserTexts, DialogOptionsAndActors) {
  gc::Dialog dialog;
  // Starts with a value so the test can see it being cleared when the option is missing.
  std::string value = "old";
  EXPECT_FALSE(FictionAppSceneParser::DialogGetOption(dialog, "display", value));
  EXPECT_EQ(value, "");
  // A missing option does not count as an empty one, even though reading it yields an empty text.
  EXPECT_FALSE(FictionAppSceneParser::DialogHasOptionValue(dialog, "display", ""));
  dialog.options.emplace();
  (*dialog.options)["display"] = "hidden";
  (*dialog.options)["surname"] = "";
  EXPECT_TRUE(FictionAppSceneParser::DialogHasOptionValue(dialog, "display", "hidden"));
  EXPECT_FALSE(FictionAppSceneParser::DialogHasOptionValue(dialog, "display", "Hidden"));
  EXPECT_FALSE(FictionAppSceneParser::DialogHasOptionValue(dialog, "Display", "hidden"));
  // Here the option exists and is empty. The return value says so, while the text alone looks the
  // same as for a missing option.
  EXPECT_TRUE(FictionAppSceneParser::DialogGetOption(dialog, "surname", value));
  EXPECT_EQ(value, "");
  EXPECT_TRUE(FictionAppSceneParser::DialogGetOption(dialog, "display", value));
  EXPECT_EQ(value, "hidden");

  gc::RootObject content = Read<gc::RootObject>(FixtureText(kGreenhouse));
  auto& actors = *content.payload->assets->actors;
  // Done before any address is compared, because growing the list may move its elements. The
  // search returns a pointer into this list.
  actors.push_back(actors[0]); // a second "Juno": the first one is found
  EXPECT_EQ(FictionAppSceneParser::FindActorByName(content, "Juno"), &actors[0]);
  EXPECT_EQ(FictionAppSceneParser::FindActorByName(content, "Old Tom"), &actors[2]);
  EXPECT_EQ(FictionAppSceneParser::FindActorByName(content, "juno"), nullptr);
  EXPECT_EQ(FictionAppSceneParser::FindActorByName(content, ""), nullptr);
  content.payload->assets->actors.reset();
  // An unknown name gives null, but a missing actor list throws. Callers have to deal with the two
  // differently.
  EXPECT_THROW(FictionAppSceneParser::FindActorByName(content, "Juno"), ContentError);
}

TEST(SceneParserTexts, UserNameTest) {
  const struct {
    const char* name;
    std::string text;
    Strings answers;
    bool asks;
  } cases[] = {
      {"in the text", "Hi [username]", {}, true},
      {"in an answer", "", {"Yes", "No, [username]"}, true},
      {"nowhere", "Hi Ava", {"Yes"}, false},
      {"another marker", "Hi [user]", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GamePlayScreenState out;
    out.text = c.text;
    *out.answerTexts = c.answers;
    // All four bubble flags are switched on, so a request for the name has to switch each of them
    // off. The default text and the variable name set below are likewise values it must replace.
    out.sceneHasMe = out.sceneHasAnswers = out.sceneHasNarrative = out.sceneHasNPC = true;
    out.sceneInputPanelDefaultText = "Mossy";
    InGameWrapperState s;
    s.inputVarName = "pet";
    FictionAppSceneParser::TestForUsageOfUserNameInsideTexts(out, s);
    EXPECT_EQ(out.sceneHasInputPanel, c.asks);
    EXPECT_EQ(s.hasExtraInputNameDialog, c.asks);
    EXPECT_EQ(s.inputVarName, c.asks ? "username" : "pet");
    EXPECT_EQ(out.inputPanelVarName, c.asks ? "username" : "");
    EXPECT_EQ(out.sceneInputPanelLabelText, c.asks ? "INPUT_USERNAME_TITLE" : "");
    EXPECT_EQ(out.sceneInputPanelDefaultText, c.asks ? "" : "Mossy");
    // When the name is asked for, all four flags must be off, so that the input panel stands alone
    // on the step.
    EXPECT_EQ(out.sceneHasMe || out.sceneHasAnswers || out.sceneHasNarrative || out.sceneHasNPC, !c.asks);
    EXPECT_EQ(out.text, c.text); // the text itself is left for the second showing
  }
}

// ---- the steps ----

TEST_F(SceneParserTest, StageOfTheFirstLine) {
  const Content content = Load(kGreenhouse);
  Start(content);
  const gc::Plan& plan = PlanOf(content, 1, 1);
  // This step is the plan's first line, and it already carries the actors of the plan's later
  // lines. Its own bubble is the narrator's.
  const GamePlayScreenState out = ParseAt(content, 1, 1, 0);

  EXPECT_EQ(out.sceneBackgroundUrl, "https://cdn.example.test/bg/greenhouse/greenhouse_dusk.jpg");
  EXPECT_TRUE(out.weather.isWeatherSnow);
  EXPECT_FALSE(out.weather.isWeatherRain || out.weather.isWeatherFire);
  // The plan's actor lines in dialog order; the skeletal one carries its asset and the emotion as its animation.
  ASSERT_EQ(out.characters->size(), 2u);
  const auto& juno = out.characters->at(0);
  EXPECT_FALSE(juno.isAnimation);
  EXPECT_EQ(juno.characterName, "Juno");
  EXPECT_EQ(juno.npc_id, 1);
  EXPECT_EQ(juno.mediaUrl, "https://cdn.example.test/actors/juno/juno_happy.png");
  EXPECT_FALSE(juno.asset);
  const auto& pip = out.characters->at(1);
  EXPECT_TRUE(pip.isAnimation);
  EXPECT_EQ(pip.npc_id, 2);
  EXPECT_EQ(pip.mediaUrl, "wave");
  ASSERT_TRUE(pip.asset);
  EXPECT_EQ(pip.asset->path_root, "https://cdn.example.test/actors/pip/");
  // The last actor line wins the faces; an empty text colour keeps the one before.
  EXPECT_EQ(out.npcCallerFace, "https://cdn.example.test/actors/pip/");
  EXPECT_EQ(out.npcSmsFace, "https://cdn.example.test/actors/pip/pip_thumb.png");
  EXPECT_EQ(out.npcHeaderTextColor, "#2E7D32");
  ASSERT_TRUE(out.npcHiddenFaces);
  EXPECT_EQ(*out.npcHiddenFaces, Strings{"Pip"});
  // The content's own lists; the camera moves at the plan's first line only.
  EXPECT_EQ(out.filters.get(), &*plan.effects);
  EXPECT_EQ(out.cameraEffects.get(), &*plan.animation);
  EXPECT_EQ(out.npcAnimEffects, nullptr);
  EXPECT_EQ(out.musicUrl, "https://cdn.example.test/audio/waltz.mp3"); // the last start rule's music
  EXPECT_EQ(out.loopMusicUrl, "https://cdn.example.test/audio/frost_loop.mp3");
  EXPECT_FALSE(out.isSMSMode || out.isCallMode || out.fastPlayBackMode || out.sceneHasRushModeChoice);
  EXPECT_FALSE(out.events_hasVibrate || out.events_hasImage || out.endOfChapter_Completed);

  const GamePlayScreenState second = ParseAt(content, 1, 1, 1);
  EXPECT_EQ(second.cameraEffects, nullptr);
  EXPECT_EQ(second.npcAnimEffects.get(), &*DialogOf(content, 1, 1, 1).animation);
  EXPECT_EQ(second.gender, "female");
  EXPECT_TRUE(second.npcZoom);
  EXPECT_EQ(second.npcName, "Juno");

  const GamePlayScreenState skeleton = ParseAt(content, 1, 1, 2);
  EXPECT_EQ(skeleton.npcName, "Pip");
  EXPECT_EQ(skeleton.npcHeaderText, "The Sprout");
  EXPECT_EQ(skeleton.npcFace, "voice");

  // A plan without effects has no filter list; another background variant falls back to the default file.
  EXPECT_EQ(ParseAt(content, 1, 2, 2).filters, nullptr);
  const GamePlayScreenState shed = ParseAt(content, 2, 2, 0);
  EXPECT_EQ(shed.sceneBackgroundUrl, "https://cdn.example.test/bg/shed/shed.jpg");
  EXPECT_TRUE(shed.weather.isWeatherFire);
  EXPECT_EQ(shed.loopMusicUrl, "");
  EXPECT_EQ(ParseAt(content, 3, 1, 0).sceneBackgroundUrl, std::nullopt);
  // The five reports all come from the step at 3/1/0, whose dialog list is empty. Its background,
  // which no asset matches, is passed on as an empty optional and posts nothing.
  EXPECT_EQ(Places(), (Strings{"GetDialogByNum", "ParseExtraEvents", "ParseCameraDisplay", "GetDialogByNum",
                               "ParseSceneElements"}));
}

TEST_F(SceneParserTest, TheStepsListsOutliveTheContentHandle) {
  Content content = Load(kGreenhouse);
  Start(content);
  const GamePlayScreenState out = ParseAt(content, 1, 1, 0);
  std::weak_ptr<gc::RootObject> watch = content;
  content.reset();
  // The state also holds handles into the content. They are dropped so that the lists in the step
  // are the only thing left that can keep it alive.
  state.store_choices.reset();
  state.store_chapters.reset();
  // Asserted, because the checks below would read freed memory if the content were gone.
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(*out.filters, (Strings{"flashback", "blur"}));
  EXPECT_EQ(out.cameraEffects->at(1).params->percent, "120%");
}

TEST_F(SceneParserTest, WeatherIsExact) {
  const Content content = Load(kGreenhouse);
  Start(content);
  const struct {
    const char* fx;
    bool snow, rain, fire;
  } cases[] = {{"snow", true, false, false},  {"rain", false, true, false}, {"fire", false, false, true},
               {"Snow", false, false, false}, {"", false, false, false},    {"fog", false, false, false}};
  for (const auto& c : cases) {
    // The weather is set on the sequence, so the same plan and dialog serve all cases. "Snow" and
    // "fog" give no weather and are not treated as errors.
    P(content).GetSequenceById_NoError(1)->fx = c.fx;
    const GamePlayScreenState out = ParseAt(content, 1, 1, 0);
    EXPECT_EQ(out.weather.isWeatherSnow, c.snow) << c.fx;
    EXPECT_EQ(out.weather.isWeatherRain, c.rain) << c.fx;
    EXPECT_EQ(out.weather.isWeatherFire, c.fire) << c.fx;
  }
}

TEST_F(SceneParserTest, AHiddenActorStaysOnTheCharacterList) {
  const Content content = Load(kGreenhouse);
  Start(content);
  gc::Plan& plan = PlanOf(content, 1, 1);
  // The dialog is copied into the new list before that list replaces the old one it came from.
  // Pip's line has index 2 in the old list and index 0 in the new one.
  plan.dialogs = std::vector<gc::Dialog>{DialogOf(content, 1, 1, 2)}; // Pip alone, hidden
  const GamePlayScreenState out = ParseAt(content, 1, 1, 0);
  ASSERT_EQ(out.characters->size(), 1u);
  EXPECT_EQ(out.characters->at(0).characterName, "Pip");
  EXPECT_EQ(*out.npcHiddenFaces, Strings{"Pip"});
  EXPECT_EQ(out.npcFace, "voice");
  EXPECT_TRUE(out.sceneHasNPC);

  // An actor the content does not know is not on the list; when hidden, its name still is in the hidden faces.
  plan.dialogs->at(0).name = "Stranger";
  const GamePlayScreenState stranger = ParseAt(content, 1, 1, 0);
  EXPECT_TRUE(stranger.characters->empty());
  EXPECT_EQ(*stranger.npcHiddenFaces, Strings{"Stranger"});
  EXPECT_EQ(stranger.npcCallerFace, std::nullopt);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(SceneParserTest, AnswersWithPricesAndThoughts) {
  const Content content = Load(kGreenhouse);
  Start(content);
  const GamePlayScreenState out = ParseAt(content, 1, 1, 4);
  EXPECT_TRUE(out.sceneHasAnswers);
  EXPECT_TRUE(out.answersOptionThoughts);
  EXPECT_EQ(out.meHeaderTextColor, "#AD1457");
  EXPECT_EQ(out.npcHeaderText, "Wren");
  EXPECT_EQ(*out.answerTextsPrices, (std::vector<int>{0, 12, 0, 0}));
  EXPECT_EQ(out.text, "");

  // The last purchase of an answer wins; a price that is not a whole number fails the step and keeps the answers
  // read so far, each with its price.
  gc::Display& seeds = DialogOf(content, 1, 1, 4).display->at(1);
  // Appended after the existing purchase of 12, so the answer now has two prices and the later
  // one, 15, counts.
  seeds.onclick->push_back(Read<gc::Onclick>(R"({"action":"purchase","params":{"value":"15"}})"));
  EXPECT_EQ(*ParseAt(content, 1, 1, 4).answerTextsPrices, (std::vector<int>{0, 15, 0, 0}));
  EXPECT_TRUE(Reports().empty());
  // Spoils the first purchase of the second answer. The first answer is complete by then and stays
  // with its text, value and price. The second adds nothing to any of the three lists, so they
  // keep equal lengths, and the two answers after it are not reached.
  seeds.onclick->at(0).params->value = "12 gems";
  const GamePlayScreenState broken = ParseAt(content, 1, 1, 4);
  EXPECT_TRUE(broken.sceneHasAnswers);
  EXPECT_EQ(*broken.answerTexts, Strings{"Water the roses."});
  EXPECT_EQ(*broken.answerTextsValue, std::vector<int>{1});
  EXPECT_EQ(*broken.answerTextsPrices, std::vector<int>{0});
  EXPECT_EQ(Places(), Strings{"ParseSceneElements"});

  // A "me" dialog with a name shows it; all displays failing: no bubble and no move.
  ClearReports();
  gc::Dialog& me = DialogOf(content, 1, 1, 4);
  me.name = "Wren the Brave";
  seeds.onclick.reset();
  EXPECT_EQ(ParseAt(content, 1, 1, 4).npcHeaderText, "Wren the Brave");
  // A choice condition with empty params matches none of the stored choices, so every answer drops
  // out. The step then shows no bubble and stays where it is, although other lines follow in the
  // plan.
  for (gc::Display& d : *me.display) d.condition = Read<gc::Condition>(R"({"type":"choice","params":{}})");
  const GamePlayScreenState none = ParseAt(content, 1, 1, 4);
  EXPECT_EQ(Line(none, state), "1/1/4 none hidden=[Pip]");
  EXPECT_TRUE(Reports().empty());
}

TEST_F(SceneParserTest, InputPanelAndUserNameRequest) {
  const Content content = Load(kGreenhouse);
  Start(content);
  // Set beforehand to show that a step asking for an ordinary variable leaves the flag as it found
  // it.
  state.hasExtraInputNameDialog = true; // the engine's to clear
  const GamePlayScreenState pet = ParseAt(content, 1, 2, 0);
  EXPECT_TRUE(pet.sceneHasInputPanel);
  EXPECT_EQ(pet.sceneInputPanelLabelText, "INPUT_USERNAME_TITLE"); // no text service: the key
  EXPECT_EQ(pet.sceneInputPanelPlaceholderText, "");
  EXPECT_EQ(pet.sceneInputPanelDefaultText, "Mossy");
  EXPECT_EQ(pet.inputPanelVarName, "pet");
  EXPECT_EQ(state.inputVarName, "pet");
  EXPECT_TRUE(state.hasExtraInputNameDialog);
  EXPECT_FALSE(pet.sceneHasMe);

  state.hasExtraInputNameDialog = false;
  // The narrator's text holds the player's name marker once the variables are filled in. The step
  // turns into a request for the name and gives up its narrative bubble for now.
  const GamePlayScreenState name = ParseAt(content, 1, 2, 1);
  EXPECT_TRUE(name.sceneHasInputPanel);
  EXPECT_FALSE(name.sceneHasNarrative);
  EXPECT_EQ(name.inputPanelVarName, "username");
  EXPECT_EQ(state.inputVarName, "username");
  EXPECT_TRUE(state.hasExtraInputNameDialog);

  // An input without a variable name is a plain player line.
  DialogOf(content, 1, 2, 0).display->at(0).input->name = "";
  EXPECT_EQ(Line(ParseAt(content, 1, 2, 0), state),
            "1/2/0 me 'What do you call your cat?' me=Wren values=[0] prices=[0]");
}

TEST_F(SceneParserTest, InputPanelTitleComesFromTheTextService) {
  engine::Scene scene;
  // Filled before the steps run, because the title is fetched while a step is parsed. The same
  // title serves the request for a pet's name and the one for the player's name.
  LocalizationManager::Instance().localTextDictionary =
      LocalizationManager::Dictionary{{"INPUT_USERNAME_TITLE", "What is its name?"}};
  const Content content = Load(kGreenhouse);
  Start(content);
  EXPECT_EQ(ParseAt(content, 1, 2, 0).sceneInputPanelLabelText, "What is its name?");
  EXPECT_EQ(ParseAt(content, 1, 2, 1).sceneInputPanelLabelText, "What is its name?");
}

TEST_F(SceneParserTest, EmptyLinesAreSkippedWithinThePlan) {
  const Content content = Load(kGreenhouse);
  Start(content);
  gc::Plan& plan = PlanOf(content, 2, 1);
  // The skipped line's own events were read before the skip.
  plan.dialogs->at(0).media = Read<gc::Media>(R"({"name":"vibrate","params":{"milliseconds":[50]}})");
  const GamePlayScreenState moved = ParseAt(content, 2, 1, 0);
  EXPECT_EQ(state.dialog_no, 1);
  EXPECT_EQ(Line(moved, state), "2/1/1 npc 'Shut that door.' header=Old Tom vibrate=0,50,25");

  const GamePlayScreenState last = ParseAt(content, 2, 1, 2);
  EXPECT_EQ(state.dialog_no, 2);
  EXPECT_EQ(Line(last, state), "2/1/2 none");

  // Empty lines to the end: the position stops at the last one. A stage entry (an actor line without displays)
  // is skipped too, and what it wrote that the next line does not write stays.
  plan.dialogs = Read<std::vector<gc::Dialog>>(R"([
    {"type":"actor","name":"Juno","emotion":"happy","zoom":true},
    {"type":"voice","name":"Old Tom","display":[{"text":""}]},
    {"type":"narrative","display":[{"text":"[empty]"}]},
    {"type":"narrative","display":[{"text":"The lamp flickers."}]},
    {"type":"narrative"},
    {"type":"narrative","display":[]}])");
  // Makes the third line empty only once its marker is filled in, so emptiness has to be judged on
  // the finished text and not on the one in the content.
  state.keyInputValues.Set("empty", "");
  // Passes three entries: the stage entry, the empty voice line and the line that fills to
  // nothing. It stops at index 3. The name and face still show Old Tom, since a narrator's line
  // does not write them.
  const GamePlayScreenState lamp = ParseAt(content, 2, 1, 0);
  EXPECT_EQ(state.dialog_no, 3);
  EXPECT_EQ(Line(lamp, state), "2/1/3 narrative 'The lamp flickers.' header=Old Tom face=voice hidden=[Old Tom]");
  EXPECT_EQ(lamp.npcName, "Old Tom");
  EXPECT_FALSE(lamp.sceneHasNPC);
  const GamePlayScreenState end = ParseAt(content, 2, 1, 4);
  // From index 4 the step moves to 5, which is empty as well but is the last entry. Staying there
  // keeps the position inside the list.
  EXPECT_EQ(state.dialog_no, 5);
  EXPECT_EQ(Line(end, state), "2/1/5 none");
  EXPECT_TRUE(Reports().empty());
}

TEST_F(SceneParserTest, VibrationPattern) {
  const Content content = Load(kGreenhouse);
  Start(content);
  // The pattern starts with 0 and adds each duration followed by 25, so [200,300] becomes
  // 0,200,25,300,25. Values are taken as they come, also 0 and negative ones. Without the params
  // or the list the flag and the leading 0 are already written when the step fails, so they remain
  // in the result.
  const struct {
    const char* media;
    bool vibrates;
    const char* pattern;
    bool fails;
  } cases[] = {
      {R"({"name":"vibrate","params":{"milliseconds":[200,300]}})", true, "0,200,25,300,25", false},
      {R"({"name":"vibrate","params":{"milliseconds":[100]}})", true, "0,100,25", false},
      {R"({"name":"vibrate","params":{"milliseconds":[]}})", true, "0", false},
      {R"({"name":"vibrate","params":{"milliseconds":[-5,0]}})", true, "0,-5,25,0,25", false},
      {R"({"name":"vibrate","params":{}})", true, "0", true},
      {R"({"name":"vibrate"})", true, "0", true},
      {R"({"name":"Vibrate","params":{"milliseconds":[100]}})", false, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.media);
    DialogOf(content, 2, 2, 0).media = Read<gc::Media>(c.media);
    const GamePlayScreenState out = ParseAt(content, 2, 2, 0);
    EXPECT_EQ(out.events_hasVibrate, c.vibrates);
    EXPECT_EQ(out.events_vibrationPlan, c.pattern);
    EXPECT_EQ(Places(), c.fails ? Strings{"ParseExtraEvents"} : Strings{});
    // The rest of the step is unharmed.
    EXPECT_EQ(out.text, "Thunder shakes the shelves.");
    ClearReports();
  }
}

TEST_F(SceneParserTest, CollectionMediaKindAndPrice) {
  const Content content = Load(kGreenhouse);
  Start(content);
  // Builds a display whose single action is a purchase at the given value. The value is a text, so
  // a case can also give one that is no number.
  const auto purchase = [](const char* value) {
    return std::string(R"({"text":"t","onclick":[{"action":"purchase","params":{"value":")") + value + R"("}}]})";
  };
  const struct {
    const char* name;
    const char* type;
    std::vector<std::string> displays; // empty: no display list
    const char* kind;
    // The last purchase read across all displays wins, so 5 followed by 9 gives 9. The reading
    // stops at the first entry it cannot use and keeps what it had: 5, x, 9 gives 5.
    int price;
  } cases[] = {
      {"image", "image", {purchase("5"), purchase("9")}, "image", 9},
      {"images", "images", {}, "image", 0},
      {"unknown is a picture", "unknown", {}, "image", 0},
      {"sound", "sound", {}, "sound", 0},
      {"sounds", "sounds", {}, "sound", 0},
      {"video", "video", {}, "video", 0},
      {"videos", "videos", {}, "video", 0},
      {"types are exact", "Image", {}, "none", 0},
      {"no type", "", {}, "none", 0},
      {"a value that is no number ends the reading",
       "image",
       {purchase("5"), purchase("x"), purchase("9")},
       "image",
       5},
      {"a display without actions ends it", "image", {purchase("5"), R"({"text":"t"})", purchase("9")}, "image", 5},
      {"conditions do not apply",
       "image",
       {purchase("5"), R"({"text":"t","condition":{"type":"choice","params":{}},"onclick":[{"action":"purchase",)"
                       R"("params":{"value":"7"}}]})"},
       "image",
       7},
      {"other actions count nothing",
       "image",
       {R"({"text":"t","onclick":[{"action":"store","params":{"value":"3"}},)"
        R"({"action":"purchase","params":{"value":"4"}}]})"},
       "image",
       4},
      {"a purchase without params ends it",
       "image",
       {purchase("5"), R"({"text":"t","onclick":[{"action":"purchase"}]})", purchase("9")},
       "image",
       5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gc::Dialog& dialog = DialogOf(content, 2, 2, 1);
    // Only the kind changes. The picture's address and token are the fixture's and are expected in
    // each case, even when the type is unknown to the parser and no kind is set.
    dialog.media->type = c.type;
    if (c.displays.empty()) {
      dialog.display.reset();
    } else {
      dialog.display.emplace();
      for (const std::string& d : c.displays) dialog.display->push_back(Read<gc::Display>(d));
    }
    const GamePlayScreenState out = ParseAt(content, 2, 2, 1);
    const std::string kind = out.events_hasImage   ? "image"
                             : out.events_hasSound ? "sound"
                             : out.events_hasVideo ? "video"
                                                   : "none";
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(out.events_collectionPrice, c.price);
    EXPECT_EQ(out.events_collectionUrl, "https://cdn.example.test/photos/seedbox.jpg");
    EXPECT_EQ(out.events_collectionToken, "col-900-seedbox");
    // The price reading never reports.
    const Strings places = Places();
    // Counts this one place alone. Reports that other steps might post for the odd displays are
    // not part of the question.
    EXPECT_EQ(std::count(places.begin(), places.end(), "ParseExtraEvents"), 0);
    ClearReports();
  }
}

TEST_F(SceneParserTest, PhoneModes) {
  const Content content = Load(kLanterns);
  Start(content);
  // Removes the rush offer, which would otherwise appear on the first normal step and has nothing
  // to do with the phone modes.
  P(content).rush_mode.reset();
  const GamePlayScreenState sms = ParseAt(content, 1, 1, 0);
  EXPECT_TRUE(sms.isSMSMode);
  EXPECT_FALSE(sms.isCallMode);
  EXPECT_EQ(sms.npcSmsFace, "https://cdn.example.test/actors/kai/kai_thumb.png");
  EXPECT_EQ(sms.npcCallerFace, "https://cdn.example.test/actors/kai/kai.png");
  EXPECT_EQ(sms.npcCallerName, std::nullopt);
  EXPECT_EQ(sms.npcHeaderTextColor, "#FF7043");

  // Every step of a call plan, also the narrator's, is in the call; the caller is its first actor line.
  const GamePlayScreenState call = ParseAt(content, 2, 1, 0);
  EXPECT_TRUE(call.isCallMode);
  EXPECT_FALSE(call.isSMSMode);
  EXPECT_EQ(call.npcCallerFace, "https://cdn.example.test/actors/mira/mira_thumb.png");
  EXPECT_EQ(call.npcCallerName, "Unknown number");
  // The caller's shown name came from the options of the first actor line. Without them the
  // actor's own name is used, also on a step that is the player's line.
  DialogOf(content, 2, 1, 1).options.reset();
  EXPECT_EQ(ParseAt(content, 2, 1, 2).npcCallerName, "Mira");

  const GamePlayScreenState chat = ParseAt(content, 2, 2, 0);
  EXPECT_FALSE(chat.isCallMode || chat.isSMSMode);
  // The mode is compared exactly, so capitals give an ordinary plan and no report.
  PlanOf(content, 2, 2).mode = "SMS";
  EXPECT_FALSE(ParseAt(content, 2, 2, 0).isSMSMode);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(SceneParserTest, EndOfChapterAndShop) {
  const Content content = Load(kGreenhouse);
  Start(content);
  // The end is asked for through the state. The step is still parsed in full, and its flags are
  // then cleared so that no bubble shows.
  state.endOfChapter = true;
  const GamePlayScreenState end = ParseAt(content, 2, 2, 2);
  EXPECT_TRUE(end.endOfChapter_Completed);
  EXPECT_EQ(end.endOfChapter_Next, -1);
  EXPECT_FALSE(end.sceneHasMe || end.sceneHasNarrative || end.sceneHasAnswers || end.sceneHasInputPanel);
  EXPECT_EQ(end.text, "Lock up for the night."); // kept; the flags decide
  EXPECT_TRUE(state.endOfChapter);

  state.endOfChapter = false;
  state.displayIngameShopping = true;
  // A shared list, so the test can check that the step receives this very object. Handing it over
  // empties the state's handle, and the same categories are not shown twice.
  auto categories = std::make_shared<std::vector<std::string>>(Strings{"hats", "boots"});
  state.displayIngameShoppingCategories = categories;
  const GamePlayScreenState shop = ParseAt(content, 1, 1, 1);
  EXPECT_TRUE(shop.sceneHasInGameShopping);
  EXPECT_EQ(shop.inGameShoppingCats, categories);
  EXPECT_EQ(state.displayIngameShoppingCategories, nullptr);
  EXPECT_TRUE(state.displayIngameShopping); // the engine clears it
  EXPECT_TRUE(shop.characters->empty());
  EXPECT_FALSE(shop.sceneHasNPC);
  EXPECT_EQ(Line(shop, state), "1/1/1 shop 'Is Mossy with you?' header=Juno hidden=[Pip]");
  // Asked again without new categories: none handed over.
  EXPECT_EQ(ParseAt(content, 1, 1, 1).inGameShoppingCats, nullptr);
}

TEST_F(SceneParserTest, FastPlaybackShowsTheStoredAnswer) {
  const Content content = Load(kGreenhouse);
  Start(content);
  // The target 2/1/0 lies after all of sequence 1, so the steps there are replays.
  state.dest_sequence_no = 2;
  state.dest_plan_no = 1;
  state.dest_dialog_no = 0;
  // The stored answer for 1/3 is 2. Its text becomes the player's line, and the values and prices
  // shrink to that one entry, while the full list of answer texts stays.
  const GamePlayScreenState replay = ParseAt(content, 1, 3, 0);
  EXPECT_EQ(Line(replay, state), "1/3/0 me 'Plant the bulbs, Mossy.' header=Wren answers=[Prune the hedge.|Plant the "
                                 "bulbs, Mossy.|Rest a while.] values=[2] prices=[0] fast choice=2");
  EXPECT_TRUE(state.fastPlayBackMode);

  // No stored choice: the turn is still passed as a player line, with no value to send.
  const GamePlayScreenState none = ParseAt(content, 1, 1, 4);
  EXPECT_TRUE(none.sceneHasMe);
  EXPECT_FALSE(none.sceneHasAnswers);
  EXPECT_TRUE(none.answerTextsValue->empty());
  EXPECT_TRUE(none.answerTextsPrices->empty());
  EXPECT_EQ(none.answerTexts->size(), 4u);
  EXPECT_EQ(none.fastPlayBackChoice, 0);
  EXPECT_EQ(none.text, "");

  // A stored choice that no display carries: the value is sent, no text shown.
  P(content).infos->userData->choices->at(1).choice = 9;
  const GamePlayScreenState other = ParseAt(content, 1, 3, 0);
  EXPECT_EQ(*other.answerTextsValue, std::vector<int>{9});
  EXPECT_EQ(other.fastPlayBackChoice, 0);
  EXPECT_EQ(other.text, "");

  // Lines that are no answers are replayed as they are.
  EXPECT_EQ(Line(ParseAt(content, 1, 1, 5), state),
            "1/1/5 me 'I'll be careful, Wren.' me=Wren hidden=[Pip] values=[7] prices=[0] fast");
  // The replay of the previous chapter is fast throughout.
  state.isPreviousChapter = true;
  EXPECT_TRUE(ParseAt(content, 2, 3, 0).fastPlayBackMode);
}

TEST_F(SceneParserTest, FastPlaybackFailureThrowsWithoutAState) {
  const Content content = Load(kGreenhouse);
  Start(content);
  state.dest_sequence_no = 9;
  // The handle is dropped before the list it points at. Afterwards neither the state nor the
  // content has any stored choices for the replay to look in.
  state.store_choices.reset();
  P(content).infos->userData->choices.reset();
  GamePlayScreenState out;
  // Marks the output. It must be unchanged after the throw, so the failure comes before anything
  // is written to it. Parse is called directly here because ParseAt creates its own output and
  // could not show this.
  out.text = "before";
  state.sequence_no = 1;
  state.plan_no = 3;
  state.dialog_no = 0;
  EXPECT_THROW(parser.Parse(content, state, out), ContentError);
  EXPECT_EQ(out.text, "before");
}

TEST_F(SceneParserTest, RushOffer) {
  const struct {
    const char* name;
    bool previousChapter; // every step replayed
    bool endOfChapter;
    bool hasPrice;
    // The expected step in the form that Line gives. In the case where the end is reached while
    // replaying, both "fast" and "end" disappear and the offer takes their place. In normal play
    // the offer and the end stand side by side.
    const char* line;
    // True only where no offer was made. The offer clears the flag in the content, so it can still
    // come at a later step in that case.
    bool enabledAfter;
  } cases[] = {
      {"at a normal step", false, false, true, "2/2/0 npc 'There you are!' header=Kai rush=25/9102", false},
      {"without a price record", false, false, false, "2/2/0 npc 'There you are!' header=Kai rush=0/9102", false},
      {"not while replaying", true, false, true, "2/2/0 npc 'There you are!' header=Kai fast", true},
      {"an end reached while replaying shows the offer instead", true, true, true,
       "2/2/0 none 'There you are!' header=Kai rush=25/9102", false},
      {"an end of normal play shows both", false, true, true, "2/2/0 none 'There you are!' header=Kai rush=25/9102 end",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Loaded inside the loop, because an offer made in one case would switch it off for the next.
    const Content content = Load(kLanterns);
    Start(content);
    if (!c.hasPrice) P(content).rush_mode->price.reset();
    state.isPreviousChapter = c.previousChapter;
    state.endOfChapter = c.endOfChapter;
    const GamePlayScreenState out = ParseAt(content, 2, 2, 0);
    EXPECT_EQ(Line(out, state), c.line);
    EXPECT_EQ(P(content).rush_mode->enable, c.enabledAfter);
    // Made once per loaded content.
    EXPECT_FALSE(ParseAt(content, 2, 2, 0).sceneHasRushModeChoice);
  }
  // Without the rush record, or disabled: an end in fast playback stays an end.
  const Content content = Load(kLanterns);
  Start(content);
  P(content).rush_mode->enable = false;
  state.isPreviousChapter = true;
  state.endOfChapter = true;
  EXPECT_EQ(Line(ParseAt(content, 2, 2, 0), state), "2/2/0 none 'There you are!' header=Kai fast end");
  P(content).rush_mode.reset();
  EXPECT_EQ(Line(ParseAt(content, 2, 2, 0), state), "2/2/0 none 'There you are!' header=Kai fast end");
}

// ---- failures ----

TEST_F(SceneParserTest, EachStepReportsItsOwnFailureAndThePipelineGoesOn) {
  // Each case holds a name, a change to the content (null for none), a position and the expected
  // reports. The long lists also show the order of the steps. Background and weather need just the
  // sequence, so a missing plan spares them and starts with the characters. A lookup reports on
  // its own before the step that needed it does.
  const std::vector<std::tuple<const char*, std::function<void(gc::RootObject&)>, std::array<int, 3>, Strings>> cases =
      {
          {"missing sequence",
           nullptr,
           {7, 1, 0},
           {"GetSequenceById", "ParseBackgroundImage", "GetSequenceById", "ParseWeather", "GetSequenceById",
            "ParseCharacters", "GetSequenceById", "ParseExtraEvents", "GetSequenceById", "ParseFilters",
            "GetSequenceById", "ParseCameraDisplay", "GetSequenceById", "ParseSceneElements", "GetSequenceById",
            "ParseSMSorPhoneModes", "GetSequenceById", "ParseBackgroundMusic"}},
          {"missing plan",
           nullptr,
           {1, 9, 0},
           {"GetPlanById", "ParseCharacters", "GetPlanById", "ParseExtraEvents", "GetPlanById", "ParseFilters",
            "GetPlanById", "ParseCameraDisplay", "GetPlanById", "ParseSceneElements", "GetPlanById",
            "ParseSMSorPhoneModes", "GetPlanById", "ParseBackgroundMusic"}},
          {"missing dialog",
           nullptr,
           {1, 1, 99},
           {"GetDialogByNum", "ParseExtraEvents", "GetDialogByNum", "GetDialogByNum", "ParseSceneElements"}},
          {"empty dialog list",
           nullptr,
           {3, 1, 0},
           {"GetDialogByNum", "ParseExtraEvents", "ParseCameraDisplay", "GetDialogByNum", "ParseSceneElements"}},
          {"no dialog list",
           nullptr,
           {3, 2, 0},
           {"ParseCharacters", "ParseExtraEvents", "ParseCameraDisplay", "ParseSceneElements"}},
          {"no actors", [](gc::RootObject& r) { r.payload->assets->actors.reset(); }, {1, 1, 0}, {"ParseCharacters"}},
          {"no backgrounds",
           [](gc::RootObject& r) { r.payload->assets->backgrounds.reset(); },
           {1, 1, 0},
           {"ParseBackgroundImage"}},
          {"chapter music without params",
           [](gc::RootObject& r) { r.payload->scenario->start->back().media->params.reset(); },
           {1, 1, 0},
           {"ParseBackgroundMusic"}},
          {"a condition without params",
           [](gc::RootObject& r) {
             // Replaces the condition by one that has a type and no params, so judging the first
             // line's display throws inside the step that builds the bubble.
             r.payload->scenario->sequences->at(0).plans->at(0).dialogs->at(0).display->at(0).condition.emplace().type =
                 "compare";
           },
           {1, 1, 0},
           {"ParseSceneElements"}},
          {"call plan without actors",
           [](gc::RootObject& r) {
             // A call plan looks for its caller among the actors too, so one missing list is
             // reported by two separate steps.
             r.payload->scenario->sequences->at(0).plans->at(0).mode = "call";
             r.payload->assets->actors.reset();
           },
           {1, 1, 0},
           {"ParseCharacters", "ParseSMSorPhoneModes"}},
      };
  for (const auto& [name, spoil, at, places] : cases) {
    SCOPED_TRACE(name);
    const Content content = Load(kGreenhouse);
    Start(content);
    // Applied after the start, as ParseInitial might need what is removed. An empty function tests
    // as false, so cases without a change are passed over.
    if (spoil) spoil(*content);
    GamePlayScreenState out;
    EXPECT_NO_THROW(out = ParseAt(content, at[0], at[1], at[2]));
    EXPECT_EQ(Places(), places);
  }
}

TEST_F(SceneParserTest, AFailedStepKeepsWhatItWroteAndTheReportNamesThePosition) {
  const Content content = Load(kGreenhouse);
  Start(content);
  // The dialog is missing: the characters are in, the music too, the bubble is not.
  const GamePlayScreenState out = ParseAt(content, 1, 1, 99);
  // The characters come from the plan, which exists, and not from the missing dialog. Steps after
  // the failed ones run as well, which is why the music is present.
  EXPECT_EQ(out.characters->size(), 2u);
  EXPECT_EQ(out.loopMusicUrl, "https://cdn.example.test/audio/frost_loop.mp3");
  EXPECT_EQ(out.cameraEffects, nullptr);
  EXPECT_EQ(Line(out, state), "1/1/99 none hidden=[Pip]");
  const Strings reports = Reports();
  ASSERT_EQ(reports.size(), 5u);
  // Checks the beginning of the second report: the step, the exception's text, and then the game
  // and the position as they were when the step failed.
  EXPECT_EQ(reports[1].rfind("Try/Catch error: ParseExtraEvents\nException: content: no dialog at the position\n"
                             "Stacktrace: \nGame ID: 900 Chapter ID: 9001 Chapter Slug: glass-garden\n"
                             "Seq: 1 Plan: 1 Dialog: 99\n",
                             0),
            0u)
      << reports[1];

  // No content at all: every step reports, the last ones throw.
  ClearReports();
  GamePlayScreenState none;
  EXPECT_THROW(parser.Parse(nullptr, state, none), ContentError);
  // One report per step: with no content at all the sequence lookup is not reached, so it adds
  // none of its own.
  EXPECT_EQ(Places().size(), 9u);
}

// ---- files of a sequence ----

TEST_F(SceneParserTest, FilesOfASequence) {
  const Content content = Load(kGreenhouse);
  using Files = std::vector<std::optional<std::string>>;
  const std::string actors = "https://cdn.example.test/actors/";
  // The background comes first, then for each actor line in play order the file for its emotion
  // and its thumbnail, and for a skeletal actor the skeleton files too. Files used twice are
  // listed twice, as Juno's thumbnail shows.
  EXPECT_EQ(parser.FindAssetsForSequence(*content, 1),
            (Files{"https://cdn.example.test/bg/greenhouse/greenhouse_dusk.jpg", actors + "juno/juno_happy.png",
                   actors + "juno/juno_thumb.png",
                   // An animation name is no file: the folder alone, left for the engine to skip.
                   actors + "pip/", actors + "pip/pip_thumb.png", actors + "pip/pip.png", actors + "pip/pip.atlas",
                   actors + "pip/pip.json", actors + "juno/juno.png", actors + "juno/juno_thumb.png"}));
  // Voice lines are no actor lines; an actor without the emotion and without a default: the folder.
  gc::Dialog& tom = DialogOf(content, 2, 1, 1);
  tom.emotion = "cheerful";
  EXPECT_EQ(parser.FindAssetsForSequence(*content, 2),
            (Files{"https://cdn.example.test/bg/shed/shed.jpg", actors + "tom/", actors + "tom/tom_thumb.png",
                   actors + "juno/juno.png", actors + "juno/juno_thumb.png"}));
  // A skeletal actor lists only the skeleton files it has.
  auto& pipFiles = P(content).assets->actors->at(1).asset.files;
  // Takes one of the three skeleton files away. The list shrinks from 10 entries to 9, and no
  // empty entry is left in its place.
  pipFiles.erase(pipFiles.begin() + 1); // atlas_text
  const Files pip = parser.FindAssetsForSequence(*content, 1);
  EXPECT_EQ(std::count(pip.begin(), pip.end(), actors + "pip/pip.atlas"), 0);
  EXPECT_EQ(pip.size(), 9u);

  // No background of that title: null, kept in the list.
  PlanOf(content, 3, 2).dialogs.emplace();
  EXPECT_EQ(parser.FindAssetsForSequence(*content, 3), Files{std::nullopt});
  EXPECT_TRUE(Reports().empty());
  // A sequence that does not exist is reported and then thrown to the caller. Unlike the steps in
  // Parse, this call does not go on without it.
  EXPECT_THROW(parser.FindAssetsForSequence(*content, 7), ContentError);
  EXPECT_EQ(Places(), Strings{"GetSequenceById"});
}

// ---- untrusted content ----

namespace {

// Lets the mutator tell an optional from a record while compiling, and so choose between emptying
// it and walking its fields.
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
// A vector of bool is left out because its elements are proxies and cannot be passed on as
// references to bool.
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::bool_constant<!std::is_same_v<T, bool>> {};

// Matches maps with the standard names, that is clear and an index by text. A vector does not
// qualify, as it cannot be indexed by a string.
template <class T>
concept PlainMap = requires(T& map) {
  map.clear();
  map[std::string()] = std::string();
};
// The same idea for the variable map, which spells its members Clear and Set. The two need
// separate branches below for that reason.
template <class T>
concept StoredOrderMap = requires(T& map) {
  map.Clear();
  map.Set(std::string(), std::string());
};

// Changes one field of a record tree, chosen by its place in a walk over every field (records through their field
// descriptions). Run with no target to count the places.
class Mutator {
public:
  // The generator is shared by reference, so successive mutators continue one random sequence. A
  // target larger than the number of places is not reached, and the walk then just counts.
  Mutator(std::mt19937& random, std::size_t target) : random_(random), target_(target) {}

  std::size_t Seen() const { return seen_; }

  // Called by a record's Fields for each of its members, with the member's name and a reference to
  // it.
  template <class T> void operator()(std::string_view name, T& field) {
    // Parts the parser never reads.
    for (std::string_view skipped : {"user", "screens", "configuration", "message", "chapter_meter", "audios", "tags",
                                     "liked", "parent_id", "season", "pre_available_at", "errors", "callbacks"})
      if (name == skipped) return;
    Visit(field);
  }

  template <class T> void Visit(T& field) {
    // Once the change has been made the rest of the walk returns at once, so one mutator makes one
    // change at most.
    if (done_) return;
    // Numbers the places in walk order, starting at 0. An absent optional counts as one place. A
    // record counts as a place too, but picking it changes nothing: its fields have higher
    // numbers, and the walk ends after them.
    const bool here = seen_++ == target_;
    if constexpr (std::is_same_v<T, bool>) {
      if (here) field = !field;
    } else if constexpr (std::is_same_v<T, int>) {
      // Includes both ends of the int range, so arithmetic on a position or a price near its limit
      // is exercised.
      static constexpr int kInts[] = {0, 1, -1, 2, 3, 999999, INT_MAX, INT_MIN};
      if (here) field = kInts[Pick(std::size(kInts))];
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (here) field = Text();
    } else if constexpr (IsOptional<T>::value) {
      if (here) {
        // A value that is present is removed three times out of four and otherwise replaced by a
        // default one. An absent value is filled with a default, which creates records whose own
        // members are missing.
        if (field && Pick(4) != 0)
          field.reset();
        else
          field.emplace();
      } else if (field) {
        Visit(*field);
      }
    } else if constexpr (IsVector<T>::value) {
      if (here) Reshape(field);
      // A list that was just reshaped is not walked as well. Otherwise each element is visited
      // until the change is made.
      for (std::size_t i = 0; !here && !done_ && i < field.size(); ++i) Visit(field[i]);
    } else if constexpr (PlainMap<T>) {
      // A whole map is one place. The two lambdas hide how this kind of map stores and clears, so
      // Remap serves both kinds.
      if (here) Remap([&](const char* key, const char* value) { field[key] = value; }, [&] { field.clear(); });
    } else if constexpr (StoredOrderMap<T>) {
      if (here) Remap([&](const char* key, const char* value) { field.Set(key, value); }, [&] { field.Clear(); });
    } else if constexpr (requires(T & record, Mutator & visitor) { record.Fields(visitor); }) {
      field.Fields(*this);
    }
    if (here) done_ = true;
  }

private:
  // Gives 0 to n - 1. n must be at least 1, since n - 1 would wrap around for 0.
  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

  std::string Text() {
    // Mostly words the parser compares against, so that a change often turns one valid kind into
    // another. The rest are markers, numbers as text, one number just above the int range and
    // bytes that are not valid UTF-8.
    static const char* const kTexts[] = {"",
                                         "actor",
                                         "me",
                                         "narrative",
                                         "voice",
                                         "music",
                                         "vibrate",
                                         "collection",
                                         "animated",
                                         "choice",
                                         "compare",
                                         "purchase",
                                         "hidden",
                                         "thoughts",
                                         "display",
                                         "surname",
                                         "sms",
                                         "call",
                                         "snow",
                                         "=",
                                         ">=",
                                         "<",
                                         "!=",
                                         "[username]",
                                         "[pet]",
                                         "[welcome][welcome]",
                                         "12",
                                         "-3",
                                         "abc",
                                         "2147483648",
                                         "default",
                                         "thumb",
                                         "username",
                                         "Juno",
                                         "Pip",
                                         "glass-garden",
                                         "lantern-night",
                                         "unknown",
                                         "\xff\xfe"};
    // One pick beyond the table stands for the huge text: 20000 times 16 characters, that is
    // 320000 characters full of markers. It puts load on the filling of variables and on its size
    // bound.
    const std::size_t pick = Pick(std::size(kTexts) + 1);
    if (pick < std::size(kTexts)) return kTexts[pick];
    std::string huge;
    for (int i = 0; i < 20000; ++i) huge += "[pet]x[username]";
    return huge;
  }

  // Empties the list, halves it, repeats its first element, adds a default element or reverses the
  // order. The repeat gives duplicate numbers and names, and reversing puts numbers out of step
  // with places.
  template <class T> void Reshape(std::vector<T>& list) {
    switch (Pick(5)) {
    case 0:
      list.clear();
      break;
    case 1:
      list.resize(list.size() / 2);
      break;
    case 2:
      if (!list.empty()) list.push_back(list.front());
      break;
    case 3:
      list.emplace_back();
      break;
    default:
      std::reverse(list.begin(), list.end());
      break;
    }
  }

  template <class SetEntry, class ClearAll> void Remap(const SetEntry& set, const ClearAll& clear) {
    static const std::pair<const char*, const char*> kEntries[] = {
        {"display", "hidden"}, {"display", "thoughts"},   {"surname", ""},  {"username", "[username]"},
        {"pet", "[welcome]"},  {"welcome", "[pet][pet]"}, {"trust", "abc"}, {"courage", "99"}};
    // Clears the map one time in four and then sets one entry in any case. Some of the entries
    // refer to one another, such as "pet" and "welcome", so chained markers occur.
    if (Pick(4) == 0) clear();
    const auto& [key, value] = kEntries[Pick(std::size(kEntries))];
    set(key, value);
  }

  std::mt19937& random_;
  std::size_t target_;
  std::size_t seen_ = 0;
  bool done_ = false;
};

// The JSON text with one value of a random key replaced by a value of another kind.
std::string SwapOneValue(std::string text, std::mt19937& random) {
  // Collects where values begin: a quote followed by a colon ends a key, and the value starts two
  // characters later. In {"a":7,"b":1} the pair is found at 3, so the first value begins at 5. The
  // text must be well-formed JSON.
  std::vector<std::size_t> keys;
  for (std::size_t at = text.find("\":"); at != std::string::npos; at = text.find("\":", at + 2))
    keys.push_back(at + 2);
  if (keys.empty()) return text;
  const std::size_t begin = keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random)];
  // Scans to the end of the chosen value. For the 7 above it stops at the comma at 6, so a swap
  // for null gives {"a":null,"b":1}.
  std::size_t end = begin;
  int depth = 0;
  bool inString = false;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (inString) {
      // Skips the escaped character, so an escaped quote does not end the string.
      if (c == '\\')
        ++end;
      else if (c == '"')
        inString = false;
      // The value was a plain string and its closing quote has just been read. The quote belongs
      // to the value and is included in the cut.
      if (!inString && depth == 0) {
        ++end;
        break;
      }
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '{' || c == '[')
      ++depth;
    else if (c == '}' || c == ']') {
      // This bracket closes the object or list around the value and must stay in the text. It ends
      // a bare number, true or null that stands last.
      if (depth == 0) break;
      // Here the bracket closes the value itself, so it is cut out together with the rest.
      if (--depth == 0) {
        ++end;
        break;
      }
    } else if (c == ',' && depth == 0)
      break;
  }
  static const char* const kValues[] = {"7", "\"x\"", "[]", "{}", "true", "null", "[1,\"a\",{}]", "-1.5"};
  return text.substr(0, begin) +
         kValues[std::uniform_int_distribution<std::size_t>(0, std::size(kValues) - 1)(random)] + text.substr(end);
}

} // namespace

TEST_F(SceneParserTest, MalformedContentNeverCrashes) {
  // Read once and copied for each round, so mutations do not build up from one round to the next.
  const gc::RootObject bases[] = {Read<gc::RootObject>(FixtureText(kGreenhouse)),
                                  Read<gc::RootObject>(FixtureText(kLanterns))};
  // A fixed seed repeats the same rounds on the same standard library, so the round number in the
  // trace is enough to find a failure again. The distributions may give other numbers on another
  // library.
  std::mt19937 random(20240611);
  engine::LogCapture log;
  int parsed = 0;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    gc::RootObject mutated = bases[round % 2];
    const int changes = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < changes; ++i) {
      // Counts the places first: the largest size_t is not reached as a target, so nothing changes
      // and no random number is used up. The count is repeated for each change because the one
      // before may have added or removed places.
      Mutator counter(random, static_cast<std::size_t>(-1));
      counter.Visit(mutated.payload);
      // The max keeps the remainder from dividing by zero if no place was counted.
      Mutator mutator(random, random() % std::max<std::size_t>(counter.Seen(), 1));
      mutator.Visit(mutated.payload);
    }
    if (random() % 3 == 0) {
      try {
        // If the text no longer parses, the exception leaves before the assignment, so the record
        // keeps its earlier mutations. Other kinds of exception are not caught here and would fail
        // the test.
        mutated = Read<gc::RootObject>(SwapOneValue(engine::json::Write(mutated), random));
      } catch (const engine::json::ParseError&) {
        // The swap broke the text: keep the record as it was.
      }
    }
    const auto content = std::make_shared<gc::RootObject>(std::move(mutated));

    InGameWrapperState s;
    s.isPreviousChapter = random() % 5 == 0;
    try {
      // A start may be refused for damaged content. The steps are tried all the same, with the
      // state as the failed call left it.
      parser.ParseInitial(content, s, random() % 2 == 0);
    } catch (const std::exception&) {
    }
    // Every position of the script, and a few beyond it.
    std::vector<std::array<int, 3>> positions = {{1, 1, 0}, {0, 0, -1}, {INT_MAX, INT_MAX, INT_MAX}};
    std::vector<int> sequences;
    // Any of these records may have been removed by a mutation, so each one is tested before it is
    // followed.
    if (content->payload && content->payload->scenario && content->payload->scenario->sequences) {
      for (const gc::Sequence& sequence : *content->payload->scenario->sequences) {
        sequences.push_back(sequence.num);
        if (!sequence.plans) continue;
        for (const gc::Plan& plan : *sequence.plans) {
          const int count = plan.dialogs ? static_cast<int>(plan.dialogs->size()) : 1;
          // Runs one past the last dialog, to include the first index that does not exist. The cap
          // of 80 positions limits the time spent on a round.
          for (int d = 0; d <= count && positions.size() < 80; ++d) positions.push_back({sequence.num, plan.num, d});
        }
      }
    }
    for (const auto& [sequence, plan, dialog] : positions) {
      s.sequence_no = sequence;
      s.plan_no = plan;
      s.dialog_no = dialog;
      s.endOfChapter = random() % 4 == 0;
      s.displayIngameShopping = random() % 8 == 0;
      if (s.displayIngameShopping && random() % 2 == 0)
        s.displayIngameShoppingCategories = std::make_shared<std::vector<std::string>>(Strings{"hats"});
      GamePlayScreenState out;
      try {
        // Throwing a standard exception is an accepted outcome for damaged content. A crash, or an
        // exception of any other type, is not.
        parser.Parse(content, s, out);
        ++parsed;
      } catch (const std::exception&) {
      }
      // Every list the step hands out is readable.
      EXPECT_FALSE(out.ToJson().empty());
    }
    for (int sequence : sequences) {
      try {
        // The entries are not looked at. Going through the list shows that the call returned
        // something that can be read.
        for (const auto& file : parser.FindAssetsForSequence(*content, sequence)) (void)file;
      } catch (const std::exception&) {
      }
    }
    // Lets pending requests finish before the record of them is cleared. Reports and log text
    // would otherwise pile up over 400 rounds.
    transport->Pump();
    transport->ClearSent();
    log.Clear();
  }
  // Most mutations leave most steps parseable.
  EXPECT_GT(parsed, 1000);
}
