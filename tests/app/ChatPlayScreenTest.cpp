// The chat play screen over the program's own scene and the test server: the sample chat story and match played
// through the hit-test, the end save that does not complete, the automatic advance under another screen, the answers
// above the slots' count and the menus (support/PlayScreens.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "economy/StoreModalCanvas.h"
#include "economy/StoreScreen.h"
#include "engine/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "onboarding/SettingScreen.h"
#include "onboarding/SplashCanvas.h"
#include "player/ChapterTitleCanvas.h"
#include "player/ChatPlayPhoneSMS.h"
#include "player/ChatPlayScreen.h"
#include "player/ChatSMSView.h"
#include "player/GamePlayCanvas.h"
#include "social/HomePageCanvas.h"
#include "social/MessageScreen.h"
#include "social/ProfileScreen.h"
#include "story/GameDataWrapper.h"
#include "story/StoryScreens.h"
#include "support/PlayScreens.h"
#include "support/Pump.h"
#include "support/RecordedStoryScreens.h"
#include "support/Reports.h"
#include "testserver/TestServer.h"
#include "ui/BackStackManager.h"

using namespace fk;

namespace {

class ChatPlayScreenTest : public test::PlayScreensTest {
protected:
  ChatPlayScreen& Chat() { return *GamePlayCanvas::Instance()->chatPlayScreen.Get(); }
  ChatPlayPhoneSMS& List() { return *Chat().chatPlayPhoneSMS.Get(); }
  // A tap on the screen where no bubble or panel takes it.
  void TapChat() {
    const engine::Vec2 p = PointOnlyOn(Chat().GetObject().Find("TapArea"));
    engine::Input::For(scene).Click(p.x, p.y);
    scene.RunFrames(1);
  }
  bool ChatStep() {
    const int before = Chat().stepsShown;
    return test::RunUntil(
        scene, [&] { return Chat().stepsShown > before; }, 3000);
  }
  // The bubbles from `from` on, as "Template: text".
  std::vector<std::string> BubblesFrom(int from) {
    std::vector<std::string> lines;
    engine::Object& content = List().container->GetObject();
    for (int i = from; i < static_cast<int>(content.ChildCount()); ++i) {
      engine::Object& bubble = *content.Child(static_cast<std::size_t>(i));
      const ChatSMSView* view = bubble.GetComponent<ChatSMSView>();
      std::string text = view && view->text ? view->text->text : "";
      lines.push_back(bubble.Name() + (text.empty() ? "" : ": " + text));
    }
    return lines;
  }
  std::string StoryPath(int story) { return std::string(kApi) + "users/current/games/data/" + std::to_string(story); }
  // Every request of the screen from `from` on, as "VERB path body", the path without the API prefix.
  std::vector<std::string> RequestsFrom(std::size_t from) {
    std::vector<std::string> lines;
    const auto all = server.Requests();
    for (std::size_t i = from; i < all.size(); ++i) {
      std::string path = all[i].path;
      if (path.starts_with(kApi)) path = path.substr(std::string(kApi).size());
      if (path.starts_with("cdn/") || path.starts_with("/cdn/")) continue;
      lines.push_back(all[i].method + " " + path + (all[i].body.empty() ? "" : " " + all[i].body));
    }
    return lines;
  }
};

// Plays story 18 or match 20 to its end, as a player does, writing per step what the screen shows and asks.
class ChatWalk : public ChatPlayScreenTest {
protected:
  std::vector<std::string> Walk(const std::vector<std::string>& answers) {
    std::vector<std::string> out;
    std::size_t next = 0;
    int bubbles = 0;
    std::size_t requests = server.Requests().size();
    for (int step = 0; step < 40; ++step) {
      if (!ChatStep()) {
        out.push_back("(no step)");
        break;
      }
      // Ready: the incoming bubble has typed its text, the answers or the input box are up.
      test::RunUntil(
          scene, [&] { return Chat().nextEnabled || Chat().currState.endOfChapter_Completed; }, 600);
      std::string line = "step";
      for (const std::string& b : BubblesFrom(bubbles)) line += " [" + b + "]";
      bubbles = static_cast<int>(List().container->GetObject().ChildCount());
      line += " active " + std::to_string(List().ActiveBubbleCount());
      line += " answers " + std::to_string(Chat().ShownAnswerCount());
      for (int i = 0; i < Chat().ShownAnswerCount(); ++i) {
        const auto& slot = Chat().answerSlots[static_cast<std::size_t>(i)];
        line += (i ? ", " : " (") + slot.text->text + "|" + slot.price->text + (slot.star->ActiveSelf() ? "*" : "") +
                (i + 1 == Chat().ShownAnswerCount() ? ")" : "");
      }
      line += Chat().nextEnabled ? " next" : " wait";
      if (Chat().IsFakeInputShown()) line += " fake(" + Chat().fakeInputText->text + ")";
      if (Chat().IsInputShown()) line += " input(" + Chat().inputField->text() + ")";
      out.push_back(line);
      for (const std::string& r : RequestsFrom(requests)) out.push_back("  " + r);
      requests = server.Requests().size();
      if (Chat().currState.endOfChapter_Completed) break;
      const std::string token = next < answers.size() ? answers[next] : "";
      if (Chat().IsInputShown()) {
        ++next;
        Chat().inputField->SetText("");
        Chat().inputField->Type(token);
        Click(Chat().GetObject().Find("InputBox/OKButton"));
      } else if (Chat().ShownAnswerCount() > 0) {
        ++next;
        Click(Chat().answerSlots[static_cast<std::size_t>(std::stoi(token) - 1)].object.Get());
      } else if (token == "buy" && List().NewestLock()) {
        // The media bought, the step still waits for its tap.
        ++next;
        Click(List().NewestLock());
        test::RunUntilIdle(scene);
        out.push_back(std::string("bought, lock ") + (List().NewestLock() ? "stays" : "gone"));
        for (const std::string& r : RequestsFrom(requests)) out.push_back("  " + r);
        requests = server.Requests().size();
        TapChat();
      } else if (Chat().IsFakeInputShown()) {
        Click(Chat().fakeInputPanel.Get());
      } else if (!Chat().AdvancesByItself()) {
        TapChat();
      }
    }
    test::RunUntilIdle(scene);
    for (const std::string& r : RequestsFrom(requests)) out.push_back("  " + r);
    return out;
  }
};

TEST_F(ChatWalk, Story18ShowsEachStepAsItsBubblesAndSendsTheUnlocksAndTheEndSave) {
  Open("18");
  // The paid answer, a typed name, the locked letter bought; the video and the sound are free.
  const std::vector<std::string> expected = {
      R"(step [IncomingSMS: Are you still awake?] active 1 answers 0 next)",
      R"(  PUT games/18/play)",
      R"(step [PictureSMS] [IncomingSMS: Look what the tide brought in.] active 3 answers 0 next)",
      R"(step [NarrativeSMS: A bottle on wet sand, a letter rolled up inside.] active 4 answers 0 next)",
      R"(step active 4 answers 0 next fake(Where did you find it?))",
      R"(step [OutgoingSMS: Where did you find it?] [IncomingSMS: Under the old pier. Do you want to see the letter?] active 6 answers 0 next)",
      R"(step active 6 answers 2 (Show me.|, Read it to me first (10)|10*) next)",
      R"(step [OutgoingSMS: Read it to me first (10)] [IncomingSMS: Before I do: what should I call you?] active 8 answers 0 next)",
      R"(  PUT games/18/chapters/180/unlock/choice {"chapter":"tide-1","sequence":1,"plan":3,"choice":2,"price":10})",
      R"(step active 8 answers 0 next input(Mara))",
      R"(step [PictureSMS] [IncomingSMS: Here it is, Ann. It is addressed to you.] active 10 answers 0 next)",
      R"(bought, lock gone)",
      R"(  PUT games/18/chapters/180/unlock/media {"token":"tide-letter"})",
      R"(step [VideoSMS] [IncomingSMS: And the waves, right now.] active 12 answers 0 next)",
      R"(step [SoundSMS] [IncomingSMS: Hear that? The gulls are up already.] active 14 answers 0 next)",
      R"(step active 14 answers 0 next fake(Goodnight, Jonah. Keep the letter safe.))",
      R"(step [OutgoingSMS: Goodnight, Jonah. Keep the letter safe.] active 15 answers 0 wait)",
      R"(  PUT users/current/games/data/18/chapter/180 {"data":{"game_id":18,"inputs":{"username":"Ann","numberOfTaps":"6"},"choices":[{"chapter":"tide-1","sequence":1,"plan":3,"choice":2}],"liked":0,"chapters":[{"chapter_slug":"tide-1","chapter_id":180,"sequence_num":1,"plan_num":6,"dialog_num":1,"completed":1,"liked":null,"purchased":0}]}})",
  };
  EXPECT_EQ(Walk({"2", "Ann", "buy"}), expected);
}

TEST_F(ChatWalk, Match20ReplaysItsHistoryAtOnceThenPlaysTheLiveChapter) {
  // The replay: every step of the history taken in its order, none waiting.
  std::vector<std::string> replayed;
  std::vector<unsigned long long> frames;
  Chat().StepTaken.Add([&](const GamePlayScreenState& step) {
    if (!step.fastPlayBackMode) return;
    replayed.push_back(step.text);
    frames.push_back(scene.FrameCount());
  });
  BackStackManager::Instance().PushScene(ChapterTitleCanvas::Instance(), true, {"20", "", "", "", "MATCH"});
  // Chapter 201's history replayed at once under the first live line; the postcard bought, the free answer.
  const std::vector<std::string> expected = {
      R"(step [IncomingSMS: Hi! We matched, so I am saying hello.] [OutgoingSMS: Hello, Ines.] [IncomingSMS: Do you like the sea?] [OutgoingSMS: I am more of a mountain person.] [IncomingSMS: Talk tomorrow, then.] [OutgoingSMS: Tomorrow.] [IncomingSMS: Good morning, mountain person!] active 7 answers 0 next)",
      R"(  PUT games/matches/20/play)",
      R"(  GET games/matches/20/chapters/202/history)",
      R"(step [PictureSMS] [IncomingSMS: I found a postcard of the sea for you.] active 9 answers 0 next)",
      R"(bought, lock gone)",
      R"(  PUT games/matches/20/chapters/202/unlock/media {"token":"ines-postcard"})",
      R"(step active 9 answers 2 (It is beautiful.|, Send me one every day (10)|10*) next)",
      R"(step [OutgoingSMS: It is beautiful.] [IncomingSMS: Deal. See you tonight.] active 11 answers 0 next)",
      R"(  PUT games/matches/20/chapters/202/save {"data":{"game_id":20,"inputs":{"username":"Mara","numberOfTaps":"1"},"choices":[],"liked":0,"chapters":[{"chapter_slug":"ines-2","chapter_id":202,"sequence_num":1,"plan_num":2,"dialog_num":0,"completed":0,"liked":null,"purchased":0}]}})",
      R"(step active 11 answers 0 next fake(See you tonight.))",
      R"(step [OutgoingSMS: See you tonight.] active 12 answers 0 wait)",
      R"(  PUT games/matches/20/chapters/202/save {"data":{"game_id":20,"inputs":{"username":"Mara","numberOfTaps":"2"},"choices":[{"chapter":"ines-2","sequence":1,"plan":2,"choice":1}],"liked":0,"chapters":[{"chapter_slug":"ines-2","chapter_id":202,"sequence_num":1,"plan_num":3,"dialog_num":1,"completed":1,"liked":null,"purchased":0}]}})",
      R"(  PUT games/matches/20/play)", // its reply says the next chapter follows: it is asked for
  };
  EXPECT_EQ(Walk({"buy", "1"}), expected);
  const std::vector<std::string> history = {"Hi! We matched, so I am saying hello.",
                                            "Hello, Ines.",
                                            "Do you like the sea?",
                                            "I am more of a mountain person.",
                                            "Talk tomorrow, then.",
                                            "Tomorrow.",
                                            "Tomorrow."}; // the replayed chapter's end
  EXPECT_EQ(replayed, history);
  // No step of the replay waits: each follows the one before within a frame (its files come from the cache).
  for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_LE(frames[i] - frames[i - 1], 1u) << i;
  Chat().StepTaken.Clear();
}

// The server did not complete the chapter: the end step is shown again and waits for a tap; each tap saves once.
TEST_F(ChatWalk, AnEndSaveThatDoesNotCompleteWaitsForATapAndSavesOncePerTap) {
  server.Route("PUT", StoryPath(18) + "/chapter/180",
               {testserver::Reply::Json(R"({"status":"OK","errors":{"messages":[]},"callbacks":[],"payload":)"
                                        R"({"is_completed":false,"is_next_chapter":false}})")});
  Open("18");
  Walk({"1", "Ann"});
  // The end saves are PUTs; a save in the middle of the chapter is a POST.
  const auto endSaves = [&] {
    int n = 0;
    for (const std::string& s : Saves(18, 180)) n += s.starts_with("PUT ");
    return n;
  };
  const int first = endSaves();
  ASSERT_EQ(first, 1);
  scene.RunFor(10);
  EXPECT_EQ(endSaves(), first);
  EXPECT_FALSE(Chat().currState.endOfChapter_Completed);
  for (int tap = 1; tap <= 2; ++tap) {
    SCOPED_TRACE(tap);
    TapChat();
    test::RunUntilIdle(scene);
    scene.RunFor(10);
    EXPECT_EQ(endSaves(), first + tap);
  }
}

// Scheduled while the host was on top, the automatic advance finds a modal open or another screen on top when it
// fires: the step waits for a tap.
TEST_F(ChatPlayScreenTest, TheAutomaticAdvanceChecksTheTopScreenAndTheModalWhenItFires) {
  for (int covered = 0; covered < 2; ++covered) {
    SCOPED_TRACE(covered);
    Open("18");
    ASSERT_TRUE(ChatStep());
    ASSERT_TRUE(Chat().IsInvoking("ProcessAutoPlayIfEnabled") ||
                test::RunUntil(
                    scene, [&] { return Chat().IsInvoking("ProcessAutoPlayIfEnabled"); }, 600));
    const int steps = Chat().stepsShown;
    if (covered == 0)
      BackStackManager::Instance().PushModal(StoreModalCanvas::Instance(), {});
    else
      BackStackManager::Instance().PushScene(StoreScreen::Instance(), true, {});
    scene.RunFor(5);
    EXPECT_EQ(Chat().stepsShown, steps);
    EXPECT_FALSE(Chat().IsInvoking("ProcessAutoPlayIfEnabled"));
    if (covered == 0)
      BackStackManager::Instance().PopModal(false);
    else
      BackStackManager::Instance().PopScene();
    scene.RunFor(5);
    EXPECT_EQ(Chat().stepsShown, steps);
    TapChat();
    EXPECT_TRUE(ChatStep());
    BackStackManager::Instance().PopScene();
    test::RunUntilIdle(scene);
  }
}

// Nine answers (the second free): the first eight show with one soft error. A step whose price list is shorter
// shows the answers past it free; one whose value list is shorter does not send the answers past it.
TEST_F(ChatWalk, OverEightAnswersTheFirstEightShowAMissingPriceIsFreeAndAMissingValueIsOutOfRange) {
  RouteFixtureAs(18, "chat_nine_answers.json");
  for (int shortLists = 0; shortLists < 2; ++shortLists) {
    SCOPED_TRACE(shortLists);
    if (shortLists) {
      // The step as the engine might hand it with its lists cut short: prices for 5, values for 6 answers.
      Chat().StepTaken.Add([this](const GamePlayScreenState& step) {
        if (!step.answerTexts || step.answerTexts->size() != 9) return;
        Chat().currState.answerTextsPrices = std::make_shared<std::vector<int>>(std::vector<int>{1, 0, 3, 4, 5});
        Chat().currState.answerTextsValue = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3, 4, 5, 6});
      });
    }
    Open("18");
    ASSERT_TRUE(ChatStep()); // "Pick one."
    ASSERT_TRUE(test::RunUntil(
        scene, [&] { return Chat().ShownAnswerCount() > 0 && Chat().nextEnabled; }, 600));
    ASSERT_EQ(Chat().ShownAnswerCount(), 8);
    std::vector<std::string> slots;
    for (const auto& slot : Chat().answerSlots)
      slots.push_back(slot.text->text + "|" + slot.price->text + (slot.star->ActiveSelf() ? "*" : "") + " " +
                      std::to_string(static_cast<int>(slot.bottomSpacing)));
    const std::vector<std::string> all = {"Answer 1|1* 86", "Answer 2| 20",   "Answer 3|3* 86", "Answer 4|4* 86",
                                          "Answer 5|5* 86", "Answer 6|6* 86", "Answer 7|7* 86", "Answer 8|8* 86"};
    const std::vector<std::string> cut = {"Answer 1|1* 86", "Answer 2| 20", "Answer 3|3* 86", "Answer 4|4* 86",
                                          "Answer 5|5* 86", "Answer 6| 20", "Answer 7| 20",   "Answer 8| 20"};
    EXPECT_EQ(slots, shortLists ? cut : all);
    int overEight = 0;
    for (const std::string& r : test::TakeReports(server, scene)) overEight += r.find("9 answers") != std::string::npos;
    EXPECT_EQ(overEight, 1);
    const int steps = Chat().stepsShown;
    if (shortLists) {
      for (int n : {6, 7}) Click(Chat().answerSlots[static_cast<std::size_t>(n)].object.Get());
      scene.RunFor(3);
      EXPECT_EQ(Chat().stepsShown, steps);
      EXPECT_EQ(Chat().ShownAnswerCount(), 8);
      EXPECT_TRUE(Chat().nextEnabled);
    }
    // The free answer goes on without an unlock.
    Click(Chat().answerSlots[1].object.Get());
    ASSERT_TRUE(ChatStep());
    ASSERT_TRUE(test::RunUntil(
        scene, [&] { return Chat().nextEnabled; }, 600));
    EXPECT_TRUE(server.RequestsTo(std::string(kApi) + "games/18/chapters/180/unlock/choice").empty());
    EXPECT_EQ(BubblesFrom(List().BubbleCount() - 2),
              (std::vector<std::string>{"OutgoingSMS: Answer 2", "IncomingSMS: Noted."}));
    BackStackManager::Instance().PopScene();
    test::RunUntilIdle(scene);
    Chat().StepTaken.Clear();
  }
}

// When each thing first happened, in seconds after the stage was asked for its transition (0.5 s here).
TEST_F(ChatPlayScreenTest, TheTimingsOfALineAndOfTheAnswersOnTheVirtualClock) {
  RouteFixtureAs(18, "chat_timing.json");
  Stage().applySeconds = 0.5f;
  Open("18");
  const auto count = [&](const std::string& call) {
    return std::count(Stage().calls.begin(), Stage().calls.end(), call);
  };
  ASSERT_TRUE(test::RunUntil(
      scene,
      [&] {
        return std::any_of(Stage().calls.begin(), Stage().calls.end(),
                           [](const std::string& c) { return c.starts_with("Anim_ApplyNewSceneView"); });
      },
      3000));
  const double t0 = scene.Time();
  const auto starts = count("StartAdding");
  const auto zooms = count("CameraZoomIn");
  std::map<std::string, double> first;
  const auto mark = [&](const char* what, bool now) {
    if (now && !first.count(what)) first[what] = scene.Time() - t0;
  };
  bool scrollDue = false;
  while (!first.count("send") && scene.Time() - t0 < 10) {
    scene.RunFrames(1);
    const ChatSMSView* bubble =
        List().BubbleCount() > 0 ? List().container->GetObject().Child(0)->GetComponent<ChatSMSView>() : nullptr;
    mark("bubble", bubble);
    mark("text", bubble && !bubble->jumpingDotsPanel->ActiveSelf() && !bubble->text->text.empty());
    // The smooth scroll to the end runs when its delayed call is no longer pending.
    mark("scroll", scrollDue && !List().IsInvoking("RecalcScrollbarSmooth"));
    scrollDue = scrollDue || List().IsInvoking("RecalcScrollbarSmooth");
    mark("auto", first.count("text") && !Chat().nextEnabled);
    mark("send", count("StartAdding") > starts);
    mark("zoom", count("CameraZoomIn") > zooms);
  }
  const struct {
    const char* what;
    double at;
  } expected[] = {{"bubble", 1.0}, {"text", 2.5}, {"scroll", 2.55}, {"auto", 3.25}, {"send", 3.275}, {"zoom", 1.0}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.what);
    ASSERT_TRUE(first.count(e.what)) << ::testing::PrintToString(first);
    EXPECT_NEAR(first[e.what], e.at, 1.5 / 60);
  }

  // The answers: below the edge at once, 0.05 s later just under it by the panel's height, then up to rest over
  // 0.5 s; ready after 0.0025 s.
  ASSERT_TRUE(test::RunUntil(
      scene, [&] { return Chat().ShownAnswerCount() > 0; }, 600));
  const engine::ui::RectTransform& panel = *Chat().answersPanelRect.Get();
  EXPECT_EQ(panel.anchoredPosition.y, -1000);
  const double t1 = scene.Time();
  const float height = Chat().answersContainer->sizeDelta.y;
  std::map<std::string, double> answers;
  while (!answers.count("rest") && scene.Time() - t1 < 2) {
    scene.RunFrames(1);
    const float y = panel.anchoredPosition.y;
    if (!answers.count("ready") && Chat().nextEnabled) answers["ready"] = scene.Time() - t1;
    if (!answers.count("jump") && y > -1000) {
      answers["jump"] = scene.Time() - t1;
      EXPECT_NEAR(y, -height, 1);
    }
    if (!answers.count("rest") && y == Chat().answersPanelRectStartY) answers["rest"] = scene.Time() - t1;
  }
  const std::map<std::string, double> answerTimes = {{"ready", 1.0 / 60}, {"jump", 0.05}, {"rest", 0.56}};
  for (const auto& [what, at] : answerTimes) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(answers.count(what));
    EXPECT_NEAR(answers[what], at, 1.5 / 60);
  }
}

// A corrupt picture restarts the chapter once, with the engine's game id, chapter id and game type: a match restarts
// as a match.
TEST_F(ChatPlayScreenTest, ACorruptPictureRestartsTheMatchAsAMatchOncePerChapter) {
  test::RecordedStoryScreens screens(StoryScreens::Get());
  StoryScreens::Scoped installed(screens);
  BreakPicture("/cdn/backgrounds/phone/phone.png");
  PinSamplePlay("games/matches/20/play");
  BackStackManager::Instance().PushScene(ChapterTitleCanvas::Instance(), true, {"20", "", "", "", "MATCH"});
  ASSERT_TRUE(test::RunUntil(
      scene, [&] { return !screens.titles.empty(); }, 3000));
  // The replayed chapter 201 first, then, its picture broken again and shown blank, the live chapter 202; then
  // neither again.
  const std::vector<std::vector<std::string>> restarts = {{"20", "", "201", "", "MATCH"},
                                                          {"20", "", "202", "", "MATCH"}};
  ASSERT_TRUE(test::RunUntil(
      scene, [&] { return Chat().stepsShown > 0; }, 6000));
  test::RunUntilIdle(scene);
  scene.RunFor(5);
  EXPECT_EQ(screens.titles, restarts);
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), GamePlayCanvas::Instance());
  EXPECT_EQ(server.RequestsTo(std::string(kApi) + "games/matches/20/play").size(), 3u);
  // The chapter plays on: its first live line is in the conversation.
  const std::vector<std::string> bubbles = BubblesFrom(0);
  EXPECT_NE(std::find(bubbles.begin(), bubbles.end(), "IncomingSMS: Good morning, mountain person!"), bubbles.end());
}

// The pop-up menu holds the taps and the automatic advance back; its share action sends the chapter.
TEST_F(ChatPlayScreenTest, ThePopupMenuHoldsTheStoryBackAndItsShareSendsTheChapter) {
  Open("18");
  ASSERT_TRUE(ChatStep());
  Click(Chat().GetObject().Find("PopupMenuButton"));
  ASSERT_TRUE(Chat().IsPopupMenuShown());
  const int steps = Chat().stepsShown;
  scene.RunFor(5); // past the line's automatic advance
  TapChat();
  scene.RunFor(2);
  EXPECT_EQ(Chat().stepsShown, steps);
  server.ClearRequests();
  Click(Chat().GetObject().Find("PopupMenu/ShareButton"));
  EXPECT_FALSE(Chat().IsPopupMenuShown());
  test::RunUntilIdle(scene);
  const auto shares = server.RequestsTo(std::string(kApi) + "share");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].method, "POST");
  EXPECT_EQ(shares[0].body, R"({"match_id":"","profile_id":"","chapter_id":"180","game_id":""})");
  // Closed, the menu lets the tap through.
  TapChat();
  EXPECT_TRUE(ChatStep());
}

// Once the screen has closed, nothing of the chapter goes on: no step, no stage call, no request.
TEST_F(ChatPlayScreenTest, AfterTheScreenClosesTenSecondsPassWithoutAnEngineOrNetworkCall) {
  Open("18");
  ASSERT_TRUE(ChatStep());
  Click(Chat().GetObject().Find("ThreeDotsButton"));
  ASSERT_TRUE(Chat().IsTopRightMenuShown());
  Click(Chat().GetObject().Find("TopRightMenu/HomeButton"));
  test::RunUntilIdle(scene);
  ASSERT_NE(BackStackManager::Instance().PeekScene(), GamePlayCanvas::Instance());
  const std::size_t requests = server.Requests().size();
  const std::size_t calls = Stage().calls.size();
  const int steps = Chat().stepsShown;
  scene.RunFor(10);
  EXPECT_EQ(RequestsFrom(requests), std::vector<std::string>{});
  EXPECT_EQ(Stage().calls.size(), calls);
  EXPECT_EQ(Chat().stepsShown, steps);
  EXPECT_EQ(List().BubbleCount(), 0);
}

// The back arrow by the screen under the play host: the home page gives way to the messages tab; the messages tab,
// or any other screen, comes back.
TEST_F(ChatPlayScreenTest, TheBackArrowShowsTheMessagesTabInPlaceOfTheHomePageElsePops) {
  const struct {
    const char* under;
    CustomCanvasSceneObject* screen; // pushed under the play host
    CustomCanvasSceneObject* top;    // on top after the back arrow; null: the screen under the host
  } cases[] = {
      {"home page", HomePageCanvas::Instance(), MessageScreen::Instance()},
      {"messages tab", MessageScreen::Instance(), nullptr},
      {"another screen", ProfileScreen::Instance(), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.under);
    BackStackManager& navigation = BackStackManager::Instance();
    navigation.PushScene(c.screen, true, {});
    test::RunUntilIdle(scene);
    CustomCanvasSceneObject* under = navigation.PeekScene();
    const std::size_t depth = navigation.Count();
    Open("18");
    ASSERT_TRUE(ChatStep());
    ASSERT_EQ(navigation.PeekScene_1(), under);
    Click(Chat().GetObject().Find("BackButton"));
    test::RunUntilIdle(scene);
    // The messages tab takes the host's place above the home page; otherwise the host is gone.
    EXPECT_EQ(navigation.PeekScene(), c.top ? c.top : under);
    EXPECT_EQ(navigation.Count(), c.top ? depth + 1 : depth);
    EXPECT_FALSE(navigation.ContainsScene(GamePlayCanvas::Instance()));
    while (navigation.Count() > 1) navigation.PopScene();
    test::RunUntilIdle(scene);
  }
}

// Renaming with an empty box stores an empty first name and an empty "username"; the story does not advance.
TEST_F(ChatPlayScreenTest, RenamingWithAnEmptyBoxStoresAnEmptyNameAndDoesNotAdvance) {
  Open("18");
  ASSERT_TRUE(ChatStep());
  const int steps = Chat().stepsShown;
  Click(Chat().GetObject().Find("ThreeDotsButton"));
  Click(Chat().GetObject().Find("TopRightMenu/UpdateUsernameButton"));
  ASSERT_TRUE(Chat().IsInputShown());
  EXPECT_TRUE(Chat().isUsernameUpdating);
  Chat().inputField->SetText("");
  Click(Chat().GetObject().Find("InputBox/OKButton"));
  EXPECT_FALSE(Chat().IsInputShown());
  EXPECT_FALSE(Chat().isUsernameUpdating);
  EXPECT_EQ(GameManager::Instance()->gameData->DataPersistent.DefaultUserFirstname(), "");
  EXPECT_EQ(Chat().wrapper->GetGameWrapperState().GetInputValue("username"), "");
  scene.RunFrames(2);
  EXPECT_EQ(Chat().stepsShown, steps);
}

// Which steps go on by themselves after their reading time.
TEST_F(ChatPlayScreenTest, AStepAdvancesByItselfOnlyAsAnIncomingOrNarrativeLineWithoutMediaOrWithNothingToShow) {
  Open("18");
  ASSERT_TRUE(ChatStep());
  GamePlayScreenState& step = Chat().currState;
  const struct {
    const char* kind;
    std::function<void(GamePlayScreenState&)> set;
    bool advances;
  } cases[] = {
      {"incoming line", [](GamePlayScreenState& s) { s.sceneHasNPC = true; }, true},
      {"narrative", [](GamePlayScreenState& s) { s.sceneHasNarrative = true; }, true},
      {"incoming line with a vibration", [](GamePlayScreenState& s) { s.sceneHasNPC = s.events_hasVibrate = true; },
       true},
      {"incoming line with a picture", [](GamePlayScreenState& s) { s.sceneHasNPC = s.events_hasImage = true; }, false},
      {"narrative with a sound", [](GamePlayScreenState& s) { s.sceneHasNarrative = s.events_hasSound = true; }, false},
      {"incoming line with a video", [](GamePlayScreenState& s) { s.sceneHasNPC = s.events_hasVideo = true; }, false},
      {"incoming line with the rush offer",
       [](GamePlayScreenState& s) { s.sceneHasNPC = s.sceneHasRushModeChoice = true; }, false},
      {"answers", [](GamePlayScreenState& s) { s.sceneHasAnswers = true; }, false},
      {"input box", [](GamePlayScreenState& s) { s.sceneHasInputPanel = true; }, false},
      {"player's line", [](GamePlayScreenState& s) { s.sceneHasMe = true; }, false},
      {"player's thought", [](GamePlayScreenState& s) { s.sceneHasMeThoughts = true; }, false},
      {"a picture alone", [](GamePlayScreenState& s) { s.events_hasImage = true; }, false},
      {"a video alone", [](GamePlayScreenState& s) { s.events_hasVideo = true; }, false},
      {"a vibration alone", [](GamePlayScreenState& s) { s.events_hasVibrate = true; }, true},
      {"nothing", [](GamePlayScreenState&) {}, true},
  };
  for (const auto& c : cases) {
    step.Reset();
    c.set(step);
    EXPECT_EQ(Chat().AdvancesByItself(), c.advances) << c.kind;
  }
}

// The play menu's entries each close it; settings and home leave for their screens, the others stay.
TEST_F(ChatPlayScreenTest, EachEntryOfThePlayMenuClosesItAndOnlySettingsAndHomeLeave) {
  const struct {
    const char* entry;
    bool leaves;
  } cases[] = {{"ResumeButton", false},
               {"CloseButton", false},
               {"UpdateAvatarButton", false},
               {"SettingsButton", true},
               {"HomeButton", true}};
  BackStackManager& navigation = BackStackManager::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    Open("18");
    ASSERT_TRUE(ChatStep());
    const std::size_t depth = navigation.Count();
    Click(Chat().GetObject().Find("ThreeDotsButton"));
    ASSERT_TRUE(Chat().IsTopRightMenuShown());
    Click(Chat().GetObject().Find(std::string("TopRightMenu/") + c.entry));
    test::RunUntilIdle(scene);
    EXPECT_FALSE(Chat().IsTopRightMenuShown());
    EXPECT_EQ(navigation.PeekScene() == GamePlayCanvas::Instance(), !c.leaves);
    EXPECT_FALSE(Chat().IsInputShown());
    if (std::string(c.entry) == "SettingsButton") {
      EXPECT_EQ(navigation.PeekScene(), SettingScreen::Instance());
      EXPECT_EQ(navigation.Count(), depth + 1);
    }
    if (std::string(c.entry) == "HomeButton") {
      EXPECT_EQ(navigation.Count(), depth - 1);
    }
    while (navigation.Count() > 1) navigation.PopScene();
    test::RunUntilIdle(scene);
  }
}

// The title panel of a conversation: the story and chapter names, in over 0.5 s, away 5 s later over 0.6 s.
TEST_F(ChatPlayScreenTest, TheTitlePanelShowsTheNamesAndLeavesFiveSecondsAfterComingIn) {
  const double openedAt = OpenAndTimeFirstStep(Chat(), "18");
  EXPECT_EQ(Chat().topPanelText->text, "Messages from the Tide, tide-1");
  const engine::ui::RectTransform& top = *Chat().topPanel.Get();
  std::vector<float> seen;
  for (double at : {0.5 + 2.0 / 60, 5 - 2.0 / 60, 5.6 + 2.0 / 60}) {
    scene.RunFor(openedAt + at - scene.Time());
    seen.push_back(top.anchoredPosition.y);
  }
  EXPECT_EQ(seen, (std::vector<float>{-120, -120, 100}));
}

} // namespace
