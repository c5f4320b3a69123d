// Chapter loading against the project's test server over real HTTP: the start endpoints, acceptance and refusal,
// the first sequence's downloads with their retries, the history of a match chat chapter, and superseded starts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/ActionEvents.h"
#include "core/AssetCache.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "engine/Scene.h"
#include "story/GameDataWrapper.h"
#include "story/StepTranscript.h"
#include "support/Pump.h"
#include "support/Reports.h"
#include "support/SignedInStory.h"
#include "testserver/TestServer.h"
#include "ui/BackStackManager.h"
#include "ui/MessageBoxScreen.h"

using namespace fk;
using testserver::Reply;

namespace {

// Prefix of the request paths, put in front of a relative path both when a route is set up and
// when the received requests are looked up, so the two spellings agree.
constexpr const char* kApi = "/fenkaria/native/";

// What one chapter start reported to its caller.
struct Outcome {
  std::vector<std::string> init; // "gameId chapterId slug title price"
  // A count and not a flag, so that a load finishing twice fails the expectations of 1.
  int loaded = 0;
  // Codes in the order they came; comparing the whole vector with {0} checks the code and that it
  // came once.
  std::vector<int> errors;
  int progress = 0;
};

// Fixture for the loads. Tests start a chapter through Start, let the scene run out with Settle,
// and only then look at the Outcome, the story state and what the server received.
class ChapterLoadTest : public test::SignedInStoryTest {
protected:
  // The demo chapter of the content folder, its pictures named on this server.
  std::string DemoChapter() const {
    // The content file holds a {{server}} placeholder where its picture addresses begin. It is
    // filled with the base URL of the server under test, otherwise a reply routed by hand would
    // point the downloads nowhere.
    std::string text = test::ReadWholeFile(std::string(FK_TESTSERVER_CONTENT) + "/fenkaria/native/games/12/play.json");
    test::ReplaceAll(text, "{{server}}", server.BaseUrl());
    return text;
  }
  // Sets up one reply per status, served in order: {503, 503, 200} fails twice and then delivers
  // the picture. With a single status the same reply goes on serving, which is how {404} stands
  // for a picture that never comes.
  void RoutePng(const std::string& path, std::vector<int> statuses = {200}) {
    const std::string png = test::ReadWholeFile(std::string(FK_FIXTURES_DIR) + "/assets/tiny.png");
    std::vector<Reply> replies;
    for (int status : statuses) {
      // Only a 200 carries the PNG bytes, and its content type is then changed from JSON to
      // image/png; failing statuses answer with an empty JSON object.
      Reply reply = Reply::Json(status == 200 ? png : "{}", status);
      if (status == 200) reply.contentType = "image/png";
      replies.push_back(reply);
    }
    server.Route("GET", path, replies);
  }

  // Sets the id and option first, because StartChapter picks its endpoint from them. The callbacks
  // keep a reference to the Outcome and run after this call returns, so the Outcome has to live
  // until the load has settled.
  void Start(const std::string& option, int id, Outcome& out, bool readHistory = false, bool ignoreSame = false,
             int chapterId = 0) {
    story.SetGameID(id, option);
    story.StartChapter(
        chapterId,
        [&out](const ChapterInitInfo& info, int price) {
          out.init.push_back(std::to_string(info.gameId) + " " + std::to_string(info.chapterId) + " " +
                             info.chapterSlug + " " + info.gameTitle + " " + std::to_string(price));
        },
        [&out] { ++out.loaded; }, [&out](const std::string&, int, int) { ++out.progress; },
        [&out](int code) { out.errors.push_back(code); }, readHistory, ignoreSame);
  }
  // Runs the scene until nothing is left to do. Replies and downloads reach the callbacks during
  // this, so expectations on an Outcome belong after it.
  void Settle() { test::RunUntilIdle(scene); }
  // The first step as one line of text, computed from the current state, so that position, kind
  // and wording are compared together.
  std::string FirstStep() { return DescribeStep(story.inGameState, story.GetInitialGamePlayScreenState()); }
};

} // namespace

// Follows one undisturbed load from the request to the stored files, then the file loading of the
// second sequence on the same story object.
TEST_F(ChapterLoadTest, APlainStartIsAcceptedDownloadsTheFirstSequenceAndComputesTheFirstStep) {
  int listenerCalls = 0;
  BaseGameWrapper::OnGameStateChangedListener = [&] { ++listenerCalls; };
  int currencyEvents = 0;
  ActionEvents::OnCurrencyAmountUpdated.Add([&] { ++currencyEvents; });
  Outcome out;
  Start("", 12, out);
  Settle();

  EXPECT_EQ(out.init, std::vector<std::string>{"12 120 keeper-1 The Lighthouse Keeper 0"});
  EXPECT_EQ(out.loaded, 1);
  EXPECT_TRUE(out.errors.empty());
  EXPECT_GT(out.progress, 0);
  EXPECT_EQ(listenerCalls, 1);
  // At least one event is required; how many times the amount is announced during a load is left
  // open.
  EXPECT_GE(currencyEvents, 1);
  EXPECT_EQ(GameManager::Instance()->gameData->HardUserCurrency(), 25); // the reply's user record
  EXPECT_EQ(FirstStep(), "1/1/0 narrative \"Mara climbs the last steps. The lamp has not been lit in forty years.\"");
  EXPECT_EQ(story.GetGameMode(), "classic");
  EXPECT_EQ(story.GetGameType(), "");
  // No download failed, so the retry allowance is still whole.
  EXPECT_EQ(story.assetImagesLoaderRetryCount, GameDataWrapper::kAssetRetries);

  // One PUT with the bearer header, then the first sequence's three pictures; the storm variant is not needed yet.
  const auto starts = server.RequestsTo(std::string(kApi) + "games/12/play");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].method, "PUT");
  EXPECT_TRUE(starts[0].body.empty());
  // A result of 0 from rfind with start position 0 means the header begins with "Bearer "; the
  // token itself is not compared.
  EXPECT_EQ(starts[0].Header("Authorization").rfind("Bearer ", 0), 0u);
  std::vector<std::string> keys;
  // The keys are full addresses. Cutting the server's base URL off leaves paths that can be
  // written down here, whatever address the server got. The comparison also fixes the order in
  // which the list is walked.
  for (const auto& [key, asset] : story.chapterAssetsList) keys.push_back(key.substr(server.BaseUrl().size()));
  EXPECT_EQ(keys, (std::vector<std::string>{"/cdn/actors/elias/elias.png", "/cdn/actors/elias/elias_thumb.png",
                                            "/cdn/backgrounds/lighthouse/lighthouse.png"}));
  for (const auto& [key, asset] : story.chapterAssetsList) EXPECT_TRUE(AssetCache::Instance().HasFile(key)) << key;
  EXPECT_TRUE(Reports().empty());
  // The store of downloaded sizes records the story's files.
  const auto& stories = GameManager::Instance()->gameData->gameDataLocal.data.gameResourcesInfo;
  ASSERT_EQ(stories.size(), 1u);
  EXPECT_EQ(stories[0].game_id, 12);
  EXPECT_EQ(stories[0].title, "title..");
  ASSERT_EQ(stories[0].gameRes.size(), 3u);
  EXPECT_GT(stories[0].gameRes[0].fileSize, 0);

  // The next sequence's files on request of the play screen; its callback runs once.
  story.inGameState.sequence_no = 2;
  int sequenceLoaded = 0;
  story.LoadAssetsForSequence([&] { ++sequenceLoaded; });
  Settle();
  EXPECT_EQ(sequenceLoaded, 1);
  EXPECT_EQ(story.chapterAssetsList.size(), 5u); // worried picture and the storm background added
  // Everything is there now: the callback still comes later, never from inside the call (a play screen showing the
  // next step from it would otherwise go one call deeper per step).
  story.LoadAssetsForSequence([&] { ++sequenceLoaded; });
  // Still 1 from the first request: the second call has returned without running its callback, and
  // the single tick that follows delivers it.
  EXPECT_EQ(sequenceLoaded, 1);
  scene.Tick(1.0 / 60);
  EXPECT_EQ(sequenceLoaded, 2);
}

// The same chapter is served from every start path, so what differs between the cases is only the
// request made and the game type kept afterwards.
TEST_F(ChapterLoadTest, EachOptionUsesItsStartEndpointAndGameType) {
  struct Case {
    std::string option;
    std::string path;
    std::string gameType;
  } cases[] = {
      {"", "games/12/play", ""},
      {"MATCH", "games/matches/12/play", "MATCH"},
      {"EVENT", "games/events/12/play", "EVENT"},
      {"RC", "games/12/chapters/120/restart", ""},
      {"RG", "games/12/restart", ""},
  };
  for (const Case& c : cases) {
    server.Route("PUT", kApi + c.path, {Reply::Json(DemoChapter())});
    // Drops the requests of the previous case, so the count of one below belongs to this option
    // alone.
    server.ClearRequests();
    Outcome out;
    // Chapter 120 is passed for every option but shows only in the path of "RC", which restarts
    // one chapter.
    Start(c.option, 12, out, false, false, 120);
    Settle();
    EXPECT_EQ(out.loaded, 1) << c.option;
    ASSERT_EQ(server.RequestsTo(kApi + c.path).size(), 1u) << c.option;
    EXPECT_EQ(server.RequestsTo(kApi + c.path)[0].method, "PUT");
    if (c.option == "RC" || c.option == "RG") {
      // Restarts carry a query. The lookup by path finds the request without it, and target holds
      // the path together with the query.
      EXPECT_EQ(server.RequestsTo(kApi + c.path)[0].target, kApi + c.path + "?animated=actors");
    }
    // Only "MATCH" and "EVENT" remain as a game type; the two restart options leave it empty, like
    // a plain start.
    EXPECT_EQ(story.GetGameType(), c.gameType) << c.option;
  }

  // A room story after a match start is a plain story: no match type, no history.
  server.Route("PUT", std::string(kApi) + "users/current/home/rooms/4/story", {Reply::Json(DemoChapter())});
  // Started with history reading on, so that both the match type and the history flag are set and
  // the room story has something to clear.
  Outcome match;
  Start("MATCH", 12, match, true);
  Settle();
  EXPECT_EQ(story.GetGameType(), "MATCH");
  int roomLoaded = 0;
  story.StartRoomStory(
      4, nullptr, [&] { ++roomLoaded; }, nullptr);
  Settle();
  EXPECT_EQ(roomLoaded, 1);
  EXPECT_EQ(story.GetGameType(), "");
  EXPECT_FALSE(story.readHistory);
}

// Walks through the replies that do not lead to a chapter. They part into a load error for the
// caller, an error dialog, or the bank, and only content that cannot be used as a chapter is also
// reported.
TEST_F(ChapterLoadTest, RefusedStartsEndTheLoadTheWayEachRefusalAsks) {
  const std::string play = std::string(kApi) + "games/12/play";
  struct Case {
    const char* name;
    std::string body;
    // The caller's error callback is expected once with code 0. Where this is false the player is
    // led on by a screen instead, and the caller's error list stays empty.
    bool loadError;
    bool errorDialog;
    bool bank;
    bool report;
  } cases[] = {
      {"status FAILED", Fixture("status_failed.json"), true, false, false, false},
      {"match not found", R"({"status":"OK","payload":{"message":{"code":"CHAPTERS_MATCH_NOT_FOUND"}}})", true, false,
       false, false},
      {"purchase failed", Fixture("purchase_failed.json"), false, false, true, false},
      {"other error", R"({"status":"OK","errors":{"messages":[{"code":"CHAPTER_LOCKED"}]}})", false, true, false,
       false},
      {"no chapter", R"({"status":"OK","payload":{"infos":{"id":12,"userData":{"choices":[],"chapters":[]}}}})", true,
       false, false, true},
      {"no saved progress", R"({"status":"OK","payload":{"chapter":{"id":5},"infos":{"id":12}}})", true, false, false,
       true},
      {"array", "[1,2]", true, false, false, true},
  };
  for (const Case& c : cases) {
    server.Route("PUT", play, {Reply::Json(c.body)});
    server.ClearRequests();
    Outcome out;
    Start("", 12, out);
    Settle();
    EXPECT_EQ(out.loaded, 0) << c.name;
    EXPECT_EQ(out.errors, c.loadError ? std::vector<int>{0} : std::vector<int>{}) << c.name;
    // Refusal comes before the init callback, so a caller never sees chapter details for a start
    // that failed.
    EXPECT_TRUE(out.init.empty()) << c.name;
    auto* box = MessageBoxScreen::Instance();
    EXPECT_EQ(box->PopupState(), c.errorDialog) << c.name;
    if (c.errorDialog) {
      EXPECT_EQ(box->txtMessage, "CHAPTER_LOCKED");
      // Closes the dialog, which leads home. It has to be gone before the next case, whose
      // PopupState would otherwise still be true.
      box->NoClickEvent();
      Settle();
    }
    // A failed purchase opens the bank; the error dialog goes home on either button.
    const std::vector<std::string> shown = c.bank          ? std::vector<std::string>{"bank"}
                                           : c.errorDialog ? std::vector<std::string>{"home"}
                                                           : std::vector<std::string>{};
    EXPECT_EQ(screens.Take(), shown) << c.name;
    const auto reports = Reports();
    EXPECT_EQ(reports.size(), c.report ? 1u : 0u) << c.name;
    if (c.report && !reports.empty()) {
      EXPECT_NE(reports[0].find("Sacrebleu! => "), std::string::npos) << c.name;
      EXPECT_NE(reports[0].find("Error parsing GameContent JSON: "), std::string::npos) << c.name;
    }
  }
}

// The price told to the caller depends on the saved entry of the chapter: with purchased at 1 it
// is 0, and with purchased at 0 the same chapter costs its 50.
TEST_F(ChapterLoadTest, APurchasedChapterIsFree) {
  const std::string play = std::string(kApi) + "games/12/play";
  server.Route("PUT", play, {Reply::Json(Fixture("paid_purchased.json"))});
  Outcome out;
  Start("", 12, out);
  Settle();
  EXPECT_EQ(out.init, std::vector<std::string>{"12 121 keeper-2 The Lighthouse Keeper 0"});

  std::string unpaid = Fixture("paid_purchased.json");
  // The replacement depends on the exact spacing in the fixture. If the text no longer matched,
  // nothing would change and the price of 50 expected below would fail to appear.
  test::ReplaceAll(unpaid, "\"purchased\": 1", "\"purchased\": 0");
  server.Route("PUT", play, {Reply::Json(unpaid)});
  Outcome again;
  Start("", 12, again);
  Settle();
  EXPECT_EQ(again.init, std::vector<std::string>{"12 121 keeper-2 The Lighthouse Keeper 50"});
}

// Checks both ends of the retry rule with the same chapter: a picture that arrives on the third
// request, and one that fails until the retries are used up.
TEST_F(ChapterLoadTest, FailingDownloadsAreRetriedFiveTimesThenThePlayStartsAnyway) {
  const std::string play = std::string(kApi) + "games/12/play";
  server.Route("PUT", play, {Reply::Json((Fixture("minimal_free.json")))});
  RoutePng("/cdn/actors/elias/elias.png");
  RoutePng("/cdn/actors/elias/elias_thumb.png");
  RoutePng("/cdn/backgrounds/lighthouse/lighthouse.jpg", {503, 503, 200});
  Outcome out;
  Start("", 12, out);
  Settle();
  EXPECT_EQ(out.loaded, 1);
  // Two failing passes took two of the five retries, so 3 are left, and the picture was requested
  // three times: twice for 503 and once for 200.
  EXPECT_EQ(story.assetImagesLoaderRetryCount, 3);
  EXPECT_EQ(server.RequestsTo("/cdn/backgrounds/lighthouse/lighthouse.jpg").size(), 3u);
  EXPECT_EQ(server.RequestsTo("/cdn/actors/elias/elias.png").size(), 1u); // stored files are not fetched again

  // A picture that never comes: one first pass and five retries, then the first step all the same.
  RoutePng("/cdn/backgrounds/lighthouse/lighthouse.jpg", {404});
  // The first half of the test stored this picture. Unless it is deleted, the second start would
  // find it in the cache and make no request for it.
  AssetCache::Instance().DeleteAsset(server.BaseUrl() + "/cdn/backgrounds/lighthouse/lighthouse.jpg", true);
  server.ClearRequests();
  Outcome broken;
  Start("", 12, broken);
  Settle();
  EXPECT_EQ(broken.loaded, 1);
  EXPECT_EQ(story.assetImagesLoaderRetryCount, 0);
  // One first pass plus five retries makes 6 requests, which uses the allowance down to 0.
  EXPECT_EQ(server.RequestsTo("/cdn/backgrounds/lighthouse/lighthouse.jpg").size(), 6u);
  EXPECT_EQ(FirstStep(), "1/1/0 narrative \"The lamp has not been lit in forty years.\"");
}

// With history reading on, the chapter that was started is held aside while the one before it
// plays; SwitchToNormalChapter then brings it back. The test follows the state through both
// phases.
TEST_F(ChapterLoadTest, AMatchChatChapterReplaysThePreviousChapterFirst) {
  const std::string play = std::string(kApi) + "games/matches/77/play";
  const std::string history = std::string(kApi) + "games/matches/77/chapters/7002/history";
  server.Route("PUT", play, {Reply::Json(Fixture("match_chat.json"))});
  // The previous chapter: the same chat story one chapter earlier.
  std::string previous = Fixture("match_chat.json");
  // Only the id and the slug are changed, so the two chapters have the same scenario and are told
  // apart by id: 7001 is the earlier one, 7002 the one started.
  test::ReplaceAll(previous, "\"id\": 7002", "\"id\": 7001");
  test::ReplaceAll(previous, "\"slug\": \"late-shift\"", "\"slug\": \"first-text\"");
  // The history address names the chapter just started, 7002, and the reply to it carries the
  // chapter before.
  server.Route("GET", history, {Reply::Json(previous)});

  Outcome out;
  Start("MATCH", 77, out, true);
  Settle();
  ASSERT_EQ(out.loaded, 1);
  ASSERT_EQ(server.RequestsTo(history).size(), 1u);
  EXPECT_EQ(server.RequestsTo(history)[0].method, "GET");
  // While this is set, chapter 7002 waits in it and gameplayObj holds 7001.
  ASSERT_NE(story.fastPlayBackNextChapter, nullptr);
  EXPECT_EQ(story.gameplayObj->payload->chapter->id, 7001);
  EXPECT_TRUE(story.inGameState.isPreviousChapter);
  // A destination past every position means the earlier chapter is played back to its end and
  // never stops at a saved place.
  EXPECT_EQ(story.inGameState.dest_sequence_no, FictionAppSceneParser::kBeyondEveryPosition);
  EXPECT_TRUE(story.GetInitialGamePlayScreenState().fastPlayBackMode);

  // The chapter held aside, started again with ignoreIfSameChapter: nothing is called, nothing changes.
  Outcome ignored;
  // The reply brings 7002 again. It is compared with the chapter held aside, not with 7001, which
  // is playing; otherwise this start would count as a new chapter and cut the replay short.
  Start("MATCH", 77, ignored, true, true);
  Settle();
  EXPECT_TRUE(ignored.init.empty());
  EXPECT_EQ(ignored.loaded, 0);
  EXPECT_TRUE(ignored.errors.empty());
  EXPECT_EQ(story.gameplayObj->payload->chapter->id, 7001);
  ASSERT_NE(story.fastPlayBackNextChapter, nullptr);

  // The replay ends: the held chapter becomes current, replayed from its beginning up to the saved 2/1/1.
  story.SwitchToNormalChapter();
  EXPECT_EQ(story.fastPlayBackNextChapter, nullptr);
  EXPECT_EQ(story.gameplayObj->payload->chapter->id, 7002);
  EXPECT_FALSE(story.inGameState.isPreviousChapter);
  // Replay begins at 1/1, and the saved place 2/1/1 becomes the destination, so the player sees
  // the chat up to where it was left.
  EXPECT_EQ(story.inGameState.sequence_no, 1);
  EXPECT_EQ(story.inGameState.plan_no, 1);
  EXPECT_EQ(story.inGameState.dest_sequence_no, 2);
  EXPECT_EQ(story.inGameState.dest_plan_no, 1);
  EXPECT_EQ(story.inGameState.dest_dialog_no, 1);
  EXPECT_TRUE(story.GetInitialGamePlayScreenState().fastPlayBackMode);
  story.SwitchToNormalChapter(); // nothing held: nothing changes
  EXPECT_EQ(story.gameplayObj->payload->chapter->id, 7002);
}

// Four kinds of unhelpful history reply, all with the same result: the started chapter plays at
// once, nothing is held aside, and the caller gets no error for the missing history.
TEST_F(ChapterLoadTest, WithoutAUsableHistoryTheChapterStartsNormally) {
  const std::string play = std::string(kApi) + "games/matches/77/play";
  const std::string history = std::string(kApi) + "games/matches/77/chapters/7002/history";
  server.Route("PUT", play, {Reply::Json(Fixture("match_chat.json"))});
  struct Case {
    const char* name;
    std::vector<Reply> replies;
  } cases[] = {
      {"no more history", {Reply::Json(Fixture("history_none.json"))}},
      {"a classic chapter", {Reply::Json(Fixture("minimal_free.json"))}},
      {"unreadable", {Reply::Json(R"({"status":"OK","payload":{"chapter":{"mode":"chat"}}})")}},
      {"server gives up", {Reply::Status(503)}},
  };
  for (const Case& c : cases) {
    server.Route("GET", history, c.replies);
    Outcome out;
    // The same story object is started again for each case, so a replay state left over from the
    // case before would show here.
    Start("MATCH", 77, out, true);
    Settle();
    EXPECT_EQ(out.loaded, 1) << c.name;
    EXPECT_EQ(story.fastPlayBackNextChapter, nullptr) << c.name;
    EXPECT_FALSE(story.inGameState.isPreviousChapter) << c.name;
    EXPECT_EQ(story.gameplayObj->payload->chapter->id, 7002) << c.name;
    // Without history the chat chapter still replays its own beginning up to the saved position.
    EXPECT_EQ(story.inGameState.dest_sequence_no, 2) << c.name;
    EXPECT_EQ(story.inGameState.sequence_no, 1) << c.name;
  }
}

// The first start is answered 300 ms late, after the second has taken its place. Its reply must
// not reach its caller or replace the chapter being played; it leaves only a report that names it
// as superseded.
TEST_F(ChapterLoadTest, OnlyTheLastStartIsPlayed) {
  const std::string slow = std::string(kApi) + "games/31/play";
  Reply late = Reply::Json((Fixture("paid_purchased.json")));
  late.delayMs = 300;
  server.Route("PUT", slow, {late});
  Outcome first, second;
  Start("", 31, first);
  Start("", 12, second);
  Settle();
  EXPECT_TRUE(first.init.empty());
  EXPECT_EQ(first.loaded, 0);
  EXPECT_EQ(second.loaded, 1);
  EXPECT_EQ(story.gameplayObj->payload->chapter->id, 120);
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("superseded"), std::string::npos);
}

// Offline: the pipeline gives up on the start, and the caller hears of it as of a refused start (the title screen
// shows its offline message) instead of waiting for good.
TEST_F(ChapterLoadTest, AStartThePipelineGivesUpOnEndsWithTheLoadError) {
  // Two different statuses, one expected end: no load, and error code 0 once.
  for (int status : {503, 401}) {
    server.Route("PUT", std::string(kApi) + "games/12/play", {Reply::Status(status)});
    Outcome out;
    Start("", 12, out);
    Settle();
    EXPECT_EQ(out.loaded, 0) << status;
    EXPECT_EQ(out.errors, std::vector<int>{0}) << status;
  }
  Reports();
}

// An engine destroyed while its start or its downloads are under way: the replies come and call nobody back.
TEST_F(ChapterLoadTest, AnEngineGoneBeforeItsRepliesCallsNobodyBack) {
  const std::string play = std::string(kApi) + "games/12/play";
  const std::string picture = "/cdn/backgrounds/lighthouse/lighthouse.jpg";
  struct Case {
    const char* name;
    // The delay sits on the stage during which the engine is destroyed, which keeps that reply
    // outstanding for 100 ms; the other stage answers without delay.
    int startDelayMs, pictureDelayMs;
    std::string destroyOnceRequested;
  } cases[] = {{"during the start", 100, 0, play}, {"during the downloads", 0, 100, picture}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A picture stored by an earlier case would not be requested again, and the wait for its
    // request would never be met.
    AssetCache::Instance().DeleteAsset(server.BaseUrl() + picture, true);
    Reply start = Reply::Json(Fixture("minimal_free.json"));
    start.delayMs = c.startDelayMs;
    server.Route("PUT", play, {start});
    Reply png = Reply::Json(test::ReadWholeFile(std::string(FK_FIXTURES_DIR) + "/assets/tiny.png"));
    png.contentType = "image/png";
    png.delayMs = c.pictureDelayMs;
    server.Route("GET", picture, {png});
    server.ClearRequests();
    Outcome out;
    // An engine of its own instead of the fixture's story, because it has to be destroyed in the
    // middle of the load.
    auto engine = std::make_unique<GameDataWrapper>();
    engine->SetGameID(12, "");
    engine->StartChapter(
        0, [&out](const ChapterInitInfo&, int) { out.init.push_back("init"); }, [&out] { ++out.loaded; },
        [](const std::string&, int, int) {}, [&out](int code) { out.errors.push_back(code); }, false, false);
    // Waits until the server has seen the request. Destroying the engine earlier could mean that
    // no reply was under way, and the test would prove nothing.
    ASSERT_TRUE(test::RunUntil(scene, [&] { return !server.RequestsTo(c.destroyOnceRequested).empty(); }));
    engine.reset();
    Settle();
    // Destroyed during the start, the engine has not yet called init. During the downloads it has,
    // because init runs as soon as the chapter is accepted and before its pictures arrive.
    EXPECT_EQ(out.init.size(), c.startDelayMs ? 0u : 1u);
    EXPECT_EQ(out.loaded, 0);
    EXPECT_TRUE(out.errors.empty());
  }
}

// A chapter reply holding more than a chapter can (here empty dialogs past the last line) is refused, not mapped.
TEST_F(ChapterLoadTest, AChapterHoldingTooManyRecordsIsRefused) {
  const std::string play = std::string(kApi) + "games/12/play";
  // The end of the fixture's last dialog. Text inserted right after it lands inside the dialogs
  // array, so the added ",{}" pieces become further empty dialogs and the JSON stays well formed.
  const std::string lastLine = R"("The ferry was cancelled.", "choice": 1 }] })";
  // A thousand extra records still load. Adding as many as the limit goes over it, because the
  // chapter's own records count as well.
  for (std::size_t extra : {std::size_t{1000}, GameContent::kMaxChapterElements}) {
    SCOPED_TRACE(extra);
    std::string text = Fixture("minimal_free.json");
    const std::size_t at = text.find(lastLine);
    ASSERT_NE(at, std::string::npos);
    std::string empties;
    for (std::size_t i = 0; i < extra; ++i) empties += ",{}";
    text.insert(at + lastLine.size(), empties);
    server.Route("PUT", play, {Reply::Json(text)});
    Outcome out;
    Start("", 12, out);
    Settle();
    const bool refused = extra == GameContent::kMaxChapterElements;
    EXPECT_EQ(out.loaded, refused ? 0 : 1);
    EXPECT_EQ(out.errors, refused ? std::vector<int>{0} : std::vector<int>{});
    const auto reports = Reports();
    EXPECT_EQ(reports.size(), refused ? 1u : 0u);
    if (refused && !reports.empty()) {
      // Ties the wording of the report to the limit; a change of kMaxChapterElements has to change
      // this number too.
      EXPECT_NE(reports[0].find("more than 200000"), std::string::npos);
    }
  }
}

// The files listed are the current chapter's: a story started after another neither checks nor claims the other's.
TEST_F(ChapterLoadTest, TheFilesListedAreTheCurrentChaptersOnly) {
  server.Route("PUT", std::string(kApi) + "games/311/play", {Reply::Json(Fixture("harbour_ball_classic.json"))});
  Outcome first, second;
  Start("", 12, first);
  Settle();
  ASSERT_EQ(first.loaded, 1);
  ASSERT_FALSE(story.chapterAssetsList.empty());
  Start("", 311, second);
  Settle();
  ASSERT_EQ(second.loaded, 1);
  // The elias folder is used by the first story only, so a key containing it shows that a file was
  // carried over.
  const auto isFirstStorys = [](const std::string& key) { return key.find("/cdn/actors/elias/") != std::string::npos; };
  for (const auto& [key, asset] : story.chapterAssetsList) EXPECT_FALSE(isFirstStorys(key)) << key;
  for (const auto& info : Data().gameDataLocal.data.gameResourcesInfo) {
    // The store may still hold the first story's own record, where these files belong; only the
    // record of game 311 is checked.
    if (info.game_id != 311) continue;
    EXPECT_FALSE(info.gameRes.empty());
    for (const auto& res : info.gameRes) EXPECT_FALSE(isFirstStorys(res.fileName)) << res.fileName;
  }
  Reports();
}

TEST_F(ChapterLoadTest, AChapterReplyRefreshesTheCachedMessageListsThatItCarries) {
  const std::string play = std::string(kApi) + "games/matches/77/play";
  std::string chat = Fixture("match_chat.json");
  server.Route("PUT", play, {Reply::Json(chat)});
  auto& cached = GameManager::Instance()->gameData->appData->screens.messages.items;
  // Matches are emptied and topics get two blank entries, so a refreshed list can be told from an
  // untouched one by its size.
  cached.matches.clear();
  cached.topics.assign(2, AppData::Topic{});
  // The expected sizes are read from the same reply text, so the fixture can gain or lose matches
  // without a change here.
  const auto reply = engine::json::Read<GameContent::RootObject>(chat);
  ASSERT_TRUE(reply.payload->screens && reply.payload->screens->messages->items->matches);
  const bool hasTopics = reply.payload->screens->messages->items->topics.has_value();

  Outcome out;
  Start("MATCH", 77, out);
  Settle();
  EXPECT_EQ(cached.matches.size(), reply.payload->screens->messages->items->matches->size());
  // A list that the reply does not carry must leave the cached one alone, in which case the two
  // blank topics are still there.
  EXPECT_EQ(cached.topics.size(), hasTopics ? reply.payload->screens->messages->items->topics->size() : 2u);
  EXPECT_EQ(screens.messageRefreshes, 1); // the messages list is told
}
