/*
 * Exercises the chat list and its bubbles on a simulated clock, with a local test server for
 * pictures, sounds and unlocks and a headless backend for video. A test adds bubbles through the
 * list's Setup calls, moves time on with Frames, RunFor or RunUntilIdle, and then inspects the
 * bubble's parts. ScreenDouble records the calls by which a typed line hands control back to the
 * chat screen, and ModeEngine supplies the game mode that decides the layout. Many checks fall
 * just before and just after a moment in an animation, so the order and length of the time steps
 * are part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/AssetCache.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/Utils.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "player/ChatPlayPhoneSMS.h"
#include "player/ChatSMSView.h"
#include "story/AbsGamePlayScreen.h"
#include "story/GameDataWrapper.h"
#include "story/GamePlayScreenState.h"
#include "support/ChatList.h"
#include "support/SignedInStory.h"

namespace {

using engine::ui::RectTransform;
using fk::ChatPlayPhoneSMS;
using fk::ChatSMSView;
using testserver::RecordedRequest;
using testserver::Reply;

// The 400 here is the same value the tests pass as the last argument of the SetupCollection calls;
// a different one there would send the unlock to another path.
const std::string kUnlockMedia = "/fenkaria/native/games/0/chapters/400/unlock/media";

// The story engine with the game mode a test asks for.
class ModeEngine : public fk::GameDataWrapper {
public:
  std::string GetGameMode() const override { return mode; }
  std::string mode = "chat";
};

// The chat screen as the list sees it: what it is called back with.
class ScreenDouble : public fk::AbsGamePlayScreen {
public:
  // Both callbacks go into one list, so a test can check their order as well as their number.
  void GoWithAutoPlay(const std::string& text) override { calls.push_back("GoWithAutoPlay " + text); }
  void SetAllowClicksTrue() override { calls.push_back("SetAllowClicksTrue"); }
  std::vector<std::string> calls;
};

std::string Chars(std::size_t n) { return std::string(n, 'x'); }

// Writes the lowest byte first, as WAVE files need on any host: 1000, or 0x3E8, becomes E8 03 00
// 00.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Ten seconds of a mono 8-bit WAVE file.
std::string Wav() {
  // The explicit length is needed because the bytes contain zeros, at which a plain literal would
  // be cut off.
  std::string fmt = std::string("\x01\x00\x01\x00", 4);
  // Sample rate and byte rate are equal because a mono 8-bit sample is one byte. With 10000 bytes
  // of data that makes ten seconds.
  PutU32(fmt, 1000);
  PutU32(fmt, 1000);
  fmt += std::string("\x01\x00\x08\x00", 4);
  std::string chunks = "fmt ";
  PutU32(chunks, static_cast<std::uint32_t>(fmt.size()));
  chunks += fmt + "data";
  PutU32(chunks, 10000);
  // In unsigned 8-bit audio 0x80 is the middle level, so the sound is silence.
  chunks += std::string(10000, '\x80');
  std::string out = "RIFF";
  // The RIFF size leaves out its own eight-byte header but counts the "WAVE" tag, hence the 4.
  // Here the chunks take 10032 bytes, so 10036 is written.
  PutU32(out, static_cast<std::uint32_t>(4 + chunks.size()));
  return out + "WAVE" + chunks;
}

class ChatBubblesTest : public test::SignedInStoryTest {
protected:
  ChatBubblesTest() {
    engine::Object& canvas = scene.CreateObject("ChatCanvas");
    canvas.AddComponent<engine::ui::Canvas>().sortingOrder = 10;
    screen = &scene.CreateObject("ChatPlayScreen", &canvas).AddComponent<ScreenDouble>();
    list = &ChatPlayPhoneSMS::Create(scene, canvas);
    list->CustomInit(&chat, screen);
  }

  // Bubbles are the container's children in the order they were added, so index 0 is the oldest.
  // The index must be below BubbleCount().
  ChatSMSView& Bubble(int index) {
    return *list->container->GetObject().Child(static_cast<std::size_t>(index))->GetComponent<ChatSMSView>();
  }
  ChatSMSView& Last() { return Bubble(list->BubbleCount() - 1); }
  // An empty reference counts as not shown, and so does an object that is active itself but sits
  // under an inactive parent.
  static bool Shows(const engine::Ref<engine::Object>& object) { return object && object->ActiveInHierarchy(); }
  static bool Shows(const engine::Ref<engine::media::VideoPlayer>& player) {
    return player && player->GetObject().ActiveInHierarchy();
  }
  // A bubble without a label yields a text no test expects, so the comparison fails with a
  // readable message.
  static std::string Shown(const ChatSMSView& view) { return view.Label() ? view.Label()->text : "(no label)"; }
  static fk::GamePlayScreenState Line(const std::string& text, bool fast = false) {
    return test::ChatListScene::Line(text, fast);
  }
  std::string Picture(const char* name = "elias.png") const { return server.BaseUrl() + "/cdn/actors/elias/" + name; }
  // Steps a fixed sixtieth of a second at a time, for tests where the number of frames matters
  // more than the time passed.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Tick(1.0 / 60);
  }

  // Must be declared before installedVideo, which refers to it. Destruction runs in reverse order,
  // so the backend outlives its installation.
  engine::media::HeadlessVideoBackend videoBackend;
  engine::media::VideoBackend::Scoped installedVideo{videoBackend};
  ModeEngine chat;
  ScreenDouble* screen = nullptr;
  ChatPlayPhoneSMS* list = nullptr;
};

TEST_F(ChatBubblesTest, OnlyTheNewest100BubblesStayActiveAndTheContainerFollowsWhatLeft) {
  // The cases sit on both sides of the limit: 100 bubbles switch nothing off, 101 switch off the
  // oldest one and 150 the oldest 50.
  struct Case {
    int bubbles, inactive;
  } cases[] = {{99, 0}, {100, 0}, {101, 1}, {150, 50}};
  for (const Case& c : cases) {
    list->ClearMessagesContainer();
    // Each case measures its shift from zero, so what an earlier case added must not carry over.
    list->container->anchoredPosition.y = 0;
    for (int i = 0; i < c.bubbles; ++i) list->SetupNarrative("", "line " + std::to_string(i), true);
    // One frame is enough for the list to catch up with everything added since the last one, even
    // 50 bubbles too many.
    Frames(1);
    EXPECT_EQ(list->BubbleCount(), c.bubbles) << c.bubbles;
    EXPECT_EQ(list->ActiveBubbleCount(), c.bubbles - c.inactive) << c.bubbles;
    for (int i = 0; i < c.bubbles; ++i)
      ASSERT_EQ(Bubble(i).GetObject().ActiveSelf(), i >= c.inactive) << c.bubbles << " bubble " << i;
    // Each pass moves the container down by the one bubble it switched off.
    const float oneBubble = RectTransform::Of(Bubble(0).GetObject()).Height();
    EXPECT_NEAR(list->container->anchoredPosition.y, -oneBubble * static_cast<float>(c.inactive), 0.01f) << c.bubbles;
  }
  list->ClearMessagesContainer();
  EXPECT_EQ(list->BubbleCount(), 0);
}

TEST_F(ChatBubblesTest, TypingTimeGrowsWithTheLine) {
  // The time is half a second plus 0.025 s per character, so 80 characters give 2.5 s. The last
  // row has three characters in five bytes and expects 0.575 s; counting bytes would give 0.625 s.
  struct Case {
    std::string text;
    float seconds;
  } cases[] = {{"", 0.5f}, {Chars(20), 1.0f}, {Chars(40), 1.5f}, {Chars(80), 2.5f}, {"\xC3\xA9t\xC3\xA9", 0.575f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ChatSMSView::GetNPCTypingTime(c.text), c.seconds) << c.text;
}

TEST_F(ChatBubblesTest, ALiveIncomingLineTypesThenShowsItsTextAndHandsTheStepBack) {
  engine::LogCapture log;
  const std::string text = Chars(80);
  // The return value is the time the step will take, here the typing time of 80 characters.
  EXPECT_FLOAT_EQ(list->SetupNPC(Line(text), false, nullptr), 2.5f);
  ChatSMSView& bubble = Last();
  EXPECT_TRUE(Shows(bubble.jumpingDotsPanel));
  EXPECT_EQ(Shown(bubble), "   ");
  // Stops 0.05 s before the end of typing; the next step of 0.1 s crosses it. Until then the label
  // holds three spaces and the screen has heard nothing.
  scene.RunFor(2.45);
  EXPECT_TRUE(bubble.IsTyping());
  EXPECT_EQ(Shown(bubble), "   ");
  EXPECT_TRUE(screen->calls.empty());
  scene.RunFor(0.1);
  EXPECT_FALSE(bubble.IsTyping());
  EXPECT_FALSE(Shows(bubble.jumpingDotsPanel));
  EXPECT_EQ(Shown(bubble), text);
  // The screen is told to go on first and to accept clicks second.
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"GoWithAutoPlay " + text, "SetAllowClicksTrue"}));
  EXPECT_TRUE(log.Contains("NPC-SMS[Iris].text=" + text));
  // The dots stopped where their cycle ends.
  for (const auto& dot : bubble.dots) {
    EXPECT_EQ(engine::Tween::ActiveCount(dot->GetObject()), 0);
    EXPECT_FLOAT_EQ(dot->anchoredPosition.y, ChatSMSView::kDotDown);
  }
}

TEST_F(ChatBubblesTest, EachTypingDotCyclesIn1Point1SecondsATenthBehindTheOneBefore) {
  // 200 characters type for 5.5 s, which keeps the dots moving past the last sample at 3.55 s.
  list->SetupNPC(Line(Chars(200)), false, nullptr);
  ChatSMSView& bubble = Last();
  const double start = scene.Time();
  // Heights of dot 0 along its cycle; dot i is at the same height 0.1 s x i later.
  struct Sample {
    // One cycle is 0.4 s up, 0.4 s down and 0.3 s of rest. The samples at 1.5 and 1.9 belong to
    // the second cycle, which starts at 1.1, and the one at 2.6 to the third, which starts at 2.2.
    double at;
    float y;
  } cycle[] = {{0.4, ChatSMSView::kDotUp}, {0.8, ChatSMSView::kDotDown}, {1.1, ChatSMSView::kDotDown},
               {1.5, ChatSMSView::kDotUp}, {1.9, ChatSMSView::kDotDown}, {2.6, ChatSMSView::kDotUp}};
  struct Check {
    double at;
    std::size_t dot;
    float y;
  };
  std::vector<Check> checks;
  for (std::size_t dot = 0; dot < 3; ++dot)
    for (const Sample& s : cycle) checks.push_back({s.at + 0.1 * static_cast<double>(dot), dot, s.y});
  // The scene's clock only runs forward, so the checks of all three dots are merged into one
  // sequence in time. Dot 1's peak at 0.5, for instance, comes before dot 0's return at 0.8.
  std::sort(checks.begin(), checks.end(), [](const Check& a, const Check& b) { return a.at < b.at; });
  for (const Check& c : checks) {
    // Stops a hair before the sampled moment, so that a dot is caught at the end of a movement and
    // not at the start of the next.
    scene.RunFor(start + c.at - scene.Time() - 1e-4);
    EXPECT_NEAR(bubble.dots[c.dot]->anchoredPosition.y, c.y, 1.0f) << "dot " << c.dot << " at " << c.at;
  }
  // On their way up, each dot is below the one before.
  scene.RunFor(start + 3.55 - scene.Time());
  // The fourth cycle starts at 3.3, so dot 0 has been rising for 0.25 s by now and dot 1 for 0.15
  // s.
  EXPECT_GT(bubble.dots[0]->anchoredPosition.y, bubble.dots[1]->anchoredPosition.y + 1);
}

TEST_F(ChatBubblesTest, ANewBubbleIsInvisibleForAThirdOfASecondAndSlidesUpBetween01And04) {
  list->SetupNarrative("", "first", true);
  const double start = scene.Time();
  // The returned 0.4 s is the moment the slide ends, counted from the call and including the 0.1 s
  // before it starts.
  EXPECT_FLOAT_EQ(list->SetupNarrative("Narrator", "Fog rolls over the harbour.", false), 0.4f);
  ChatSMSView& bubble = Last();
  auto* group = bubble.GetObject().GetComponent<engine::ui::CanvasGroup>();
  RectTransform& rect = RectTransform::Of(bubble.GetObject());
  auto* layout = list->container->GetObject().GetComponent<engine::ui::VerticalLayoutGroup>();
  // Runs to a time counted from the bubble's creation, so small overshoots of earlier steps do not
  // add up.
  auto until = [&](double at) { scene.RunFor(start + at - scene.Time()); };

  until(0.05);
  // Read while the layout still places the bubble, before the slide moves it away; later checks
  // compare with this resting height.
  const float home = rect.anchoredPosition.y;
  EXPECT_EQ(group->alpha, 0);
  EXPECT_TRUE(layout->Enabled());
  until(0.12);
  EXPECT_LT(rect.anchoredPosition.y, home - 500); // just started from 1000 below
  // The layout is off during the slide because it would otherwise put the bubble straight back in
  // its place.
  EXPECT_FALSE(layout->Enabled());
  until(0.28);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_LT(rect.anchoredPosition.y, home);
  EXPECT_GT(rect.anchoredPosition.y, home - 1000);
  until(0.35);
  EXPECT_EQ(group->alpha, 1); // "chatMode-bubbleFadeIn" is not in the table: no fade
  until(0.42);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.y, home);
  EXPECT_TRUE(layout->Enabled());
}

TEST_F(ChatBubblesTest, FastPlaybackShowsEveryBubbleAtOnce) {
  // A fast line reports no duration, and its text is there without a single frame having run.
  EXPECT_EQ(list->SetupNPC(Line("Ticket, please.", true), false, nullptr), 0);
  EXPECT_EQ(Shown(Last()), "Ticket, please.");
  EXPECT_FALSE(Shows(Last().jumpingDotsPanel));
  EXPECT_EQ(list->SetupMe("Me", "Here it is.", true, true), 0);
  EXPECT_EQ(list->SetupNarrative("", "She nods.", true), 0);
  EXPECT_EQ(list->SetupCollectionImageEvent(Picture(), "tok", 0, true, 400), 0);
  for (int i = 0; i < list->BubbleCount(); ++i)
    EXPECT_EQ(Bubble(i).GetObject().GetComponent<engine::ui::CanvasGroup>()->alpha, 1) << i;
  scene.RunFor(3);
  // Three seconds are longer than any of these lines would take to type, so a callback left over
  // from the live path would have shown up.
  EXPECT_TRUE(screen->calls.empty());
}

TEST_F(ChatBubblesTest, PlayerAndNarrativeLinesCarryTheirHeaderAndARepeatedSpeakerGetsTheRoundedBubble) {
  engine::LogCapture log;
  list->SetupMe("Sam", "Here it is.", false, false);
  // The rounded bubble comes from the flag passed in and not from comparing speakers: the last
  // line below also asks for it, although a narrative line stands before it.
  list->SetupMe("Sam", "And a coin.", true, false);
  list->SetupNarrative("Narrator", "She nods.", false);
  list->SetupNPC(Line("Thanks.", true), true, nullptr);
  struct Expect {
    std::string header, text;
    bool rounded;
  } expected[] = {{"Sam", "Here it is.", false},
                  {"Sam", "And a coin.", true},
                  {"Narrator", "She nods.", false},
                  {"", "Thanks.", true}};
  for (int i = 0; i < 4; ++i) {
    ChatSMSView& bubble = Bubble(i);
    EXPECT_EQ(bubble.headerText->text, expected[i].header) << i;
    EXPECT_EQ(Shown(bubble), expected[i].text) << i;
    EXPECT_EQ(bubble.imgBG->sprite == bubble.roundedAll, expected[i].rounded) << i;
  }
  // The header colour key is not in the table: transparent black.
  EXPECT_EQ(Bubble(0).headerText->color.a, 0);
  EXPECT_TRUE(log.Contains("Me-SMS[Sam].text=Here it is."));
  EXPECT_TRUE(log.Contains("Narrative-SMS[Narrator].text=She nods."));
}

TEST_F(ChatBubblesTest, TheFacePanelFollowsTheGameMode) {
  // Carries no texture; the test only asks whether the bubble holds this same sprite.
  auto face = engine::gfx::Sprite::Create(nullptr);
  struct Case {
    std::string mode;
    bool fast;
    bool facePanel;
    bool faceShown;
    bool noLeftMargin;
  } cases[] = {
      {"sms", false, false, false, true},
      {"sms", true, false, false, true},
      {"chat", false, true, false, false}, // a live line ends with an empty face
      {"chat", true, true, true, false},   // a replayed one keeps it
  };
  for (const Case& c : cases) {
    chat.mode = c.mode;
    // The chat screen gives no face in "sms" games.
    list->SetupNPC(Line("Hello.", c.fast), false, c.mode == "chat" ? face : nullptr);
    // "Hello." types for 0.65 s, so a live line has finished by now and its final state can be
    // checked.
    scene.RunFor(1.5);
    ChatSMSView& bubble = Last();
    const std::string what = c.mode + (c.fast ? " replayed" : " live");
    EXPECT_EQ(Shows(bubble.npcFacePanel), c.facePanel) << what;
    EXPECT_EQ(bubble.imgIcon->loadedSprite == face, c.faceShown) << what;
    // Without a face panel the bubble gives up the room kept for it on the left.
    const float left = bubble.GetObject().GetComponent<engine::ui::VerticalLayoutGroup>()->padding.left;
    EXPECT_EQ(left == 0, c.noLeftMargin) << what;
  }
}

TEST_F(ChatBubblesTest, MediaShowsLockedOrUnlockedByKindAndPrice) {
  // The trailing underscore keeps the enumerator apart from the fixture's Picture(), which is
  // called further down.
  enum Kind { Picture_, Video, Sound };
  struct Case {
    Kind kind;
    int price;
    bool locked, unlockedFlag, iconShown, videoShown, playShown;
  } cases[] = {
      {Picture_, 0, false, true, true, false, false}, {Picture_, 7, true, false, true, false, false},
      {Video, 0, false, false, false, true, false},   {Video, 7, true, false, true, false, false},
      {Sound, 0, false, false, false, false, true},   {Sound, 7, true, false, true, false, false},
  };
  const char* names[] = {"picture", "video", "sound"};
  for (const Case& c : cases) {
    const std::string what = std::string(names[c.kind]) + " at " + std::to_string(c.price);
    // The free and the priced picture use different files, so the request count below belongs to
    // one case.
    const std::string file = c.price == 0 ? "elias.png" : "elias_thumb.png";
    const std::string url = c.kind == Picture_ ? Picture(file.c_str()) : server.BaseUrl() + "/cdn/media/m";
    if (c.kind == Picture_) list->SetupCollectionImageEvent(url, "tok", c.price, false, 400);
    if (c.kind == Video) list->SetupCollectionVideoEvent(url, "tok", c.price, false, 400);
    if (c.kind == Sound) list->SetupCollectionSoundEvent(url, "tok", c.price, false, 400);
    ChatSMSView& bubble = Last();
    // A free media's loader waits for the root's next step.
    EXPECT_EQ(fk::GameManager::ExecuteOnMainThread.size(), c.price == 0 ? 1u : 0u) << what;
    // Video and play button stay hidden right after setup, even for free media; they come on once
    // the queued loader has run.
    EXPECT_FALSE(Shows(bubble.video)) << what;
    EXPECT_FALSE(Shows(bubble.playButton)) << what;
    test::RunUntilIdle(scene);
    EXPECT_EQ(Shows(bubble.unlockMessage), c.locked) << what;
    if (c.locked) {
      EXPECT_EQ(bubble.txtUnlock->text, "7") << what;
    }
    EXPECT_EQ(bubble.isImageUnlocked, c.unlockedFlag) << what;
    EXPECT_EQ(bubble.imgIcon->GetObject().ActiveSelf(), c.iconShown) << what;
    EXPECT_EQ(Shows(bubble.video), c.videoShown) << what;
    EXPECT_EQ(Shows(bubble.playButton), c.playShown) << what;
    if (c.kind != Picture_ && c.locked) {
      EXPECT_EQ(bubble.imgIcon->sprite, bubble.pixelizedImage) << what;
    }
    if (c.kind == Picture_) {
      // Locked or not, the picture shows, at its own aspect.
      ASSERT_TRUE(bubble.imgIcon->loadedSprite) << what;
      EXPECT_GT(bubble.imgIcon->loadedSprite->texture->width, 1);
      EXPECT_EQ(server.RequestsTo("/cdn/actors/elias/" + file).size(), 1u) << what;
    }
  }
  // No bubble was tapped, so nothing may have been bought, not even at a price of 0.
  EXPECT_TRUE(server.RequestsTo(kUnlockMedia).empty());
}

TEST_F(ChatBubblesTest, ABoughtPictureShowsTheFileOfTheReplyAndASecondTapSendsNothing) {
  const std::string bought = Picture("elias_worried.png");
  Reply reply = Reply::Json(R"({"status":"OK","errors":{"messages":[]},"payload":{"user":{"hard_currency":43},)"
                            R"("file":")" +
                            bought + "\"}}");
  // The delay keeps the first unlock under way long enough for the second tap to fall into it.
  reply.delayMs = 200;
  server.Route("PUT", kUnlockMedia, {reply});
  Data().User->HardCurrency = 50;
  list->SetupCollectionImageEvent(Picture(), "tok-pier", 7, false, 400);
  ChatSMSView& bubble = Last();
  test::RunUntilIdle(scene);
  // Lets the bubble finish sliding in, so the taps meet the unlock button at its final place.
  scene.RunFor(1);

  engine::Input& input = engine::Input::For(scene);
  EXPECT_TRUE(input.ClickObject(*bubble.unlockMessage));
  EXPECT_TRUE(input.ClickObject(*bubble.unlockMessage)); // the unlock is under way
  ASSERT_TRUE(test::RunUntil(scene, [&] { return bubble.isImageUnlocked; }));
  test::RunUntilIdle(scene);
  const auto sent = server.RequestsTo(kUnlockMedia);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, R"({"token":"tok-pier"})");
  // The reply names a different file from the one the bubble was set up with, and from here on the
  // bubble uses that one.
  EXPECT_EQ(bubble.urlToActivate, bought);
  EXPECT_FALSE(Shows(bubble.unlockMessage));
  EXPECT_EQ(server.RequestsTo("/cdn/actors/elias/elias_worried.png").size(), 1u);
  EXPECT_EQ(bubble.imgIcon->loadedSprite, fk::AssetCache::Instance().LoadSprite(fk::Utils::UrlAsKey(bought)));
  // A bought picture takes no more taps.
  bubble.OnImageClicked();
  test::RunUntilIdle(scene);
  EXPECT_EQ(server.RequestsTo(kUnlockMedia).size(), 1u);
}

TEST_F(ChatBubblesTest, TooLittleCurrencyOffersAProductAndLeavesTheBubbleLocked) {
  Data().User->HardCurrency = 0;
  list->SetupCollectionImageEvent(Picture(), "tok", 7, false, 400);
  ChatSMSView& bubble = Last();
  test::RunUntilIdle(scene);
  bubble.OnImageClicked();
  test::RunUntilIdle(scene);
  EXPECT_TRUE(server.RequestsTo(kUnlockMedia).empty());
  ASSERT_FALSE(screens.calls.empty());
  // Checks only that the recorded call begins with "offer"; which product is offered does not
  // matter here.
  EXPECT_EQ(screens.calls[0].rfind("offer", 0), 0u) << screens.calls[0];
  EXPECT_FALSE(bubble.isImageUnlocked);
  EXPECT_TRUE(Shows(bubble.unlockMessage));
}

TEST_F(ChatBubblesTest, AFreeSoundPlaysFromTheCacheWhenItsButtonIsTapped) {
  Reply wav;
  wav.body = Wav();
  wav.contentType = "audio/wav";
  server.Route("GET", "/cdn/media/ping.wav", {wav});
  // The file is fetched while the bubble loads and again asked for on the tap; the single request
  // counted below shows that the tap was served from the cache.
  list->SetupCollectionSoundEvent(server.BaseUrl() + "/cdn/media/ping.wav", "tok", 0, false, 400);
  ChatSMSView& bubble = Last();
  test::RunUntilIdle(scene);
  ASSERT_TRUE(Shows(bubble.playButton));
  EXPECT_TRUE(engine::Input::For(scene).ClickObject(*bubble.playButton));
  test::RunUntilIdle(scene);
  EXPECT_EQ(server.RequestsTo("/cdn/media/ping.wav").size(), 1u);
  // Bubble sounds go through the extra music source and play once, hence the check that it does
  // not loop.
  engine::audio::AudioSource* extra = fk::AudioManager::Instance().musicExtraSource.Get();
  ASSERT_TRUE(extra);
  EXPECT_TRUE(extra->IsPlaying());
  EXPECT_FALSE(extra->loop);
}

TEST_F(ChatBubblesTest, AFreeVideoPlaysAtTheNextFrameAtItsOwnAspectAndATapPausesIt) {
  using Call = engine::media::HeadlessVideoBackend::Call;
  const std::string url = server.BaseUrl() + "/cdn/media/harbour.mp4";
  list->SetupCollectionVideoEvent(url, "tok", 0, false, 400);
  ChatSMSView& bubble = Last();
  // Setup only queues the loader, so the backend hears nothing until a frame runs.
  EXPECT_TRUE(videoBackend.Calls().empty());
  Frames(1);
  EXPECT_EQ(videoBackend.Calls(), (std::vector<Call>{{"prepare", url}}));
  ASSERT_TRUE(bubble.renderTexture);
  // The video's size is unknown until it is prepared, so a texture one pixel wide holds the place
  // and is later exchanged for one of 640 by 360.
  EXPECT_EQ(bubble.renderTexture->Width(), 1);
  EXPECT_EQ(bubble.rawImage->texture, bubble.renderTexture->GetTexture());
  Frames(5);
  engine::media::VideoPlayer& player = *bubble.video;
  ASSERT_TRUE(player.IsPrepared());
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(bubble.renderTexture->Width(), 640);
  EXPECT_EQ(bubble.renderTexture->Height(), 360);
  EXPECT_EQ(player.targetTexture, bubble.renderTexture);
  // The image has to be pointed at the new texture as well, or it would go on showing the
  // placeholder.
  EXPECT_EQ(bubble.rawImage->texture, bubble.renderTexture->GetTexture());
  EXPECT_FLOAT_EQ(player.GetObject().GetComponent<engine::ui::AspectRatioFitter>()->AspectRatio(), 640.0f / 360.0f);

  // Waits out the slide so that the taps land on the video; the second tap resumes what the first
  // one paused.
  scene.RunFor(1);
  engine::Input& input = engine::Input::For(scene);
  EXPECT_TRUE(input.ClickObject(player.GetObject()));
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(input.ClickObject(player.GetObject()));
  EXPECT_TRUE(player.IsPlaying());
}

TEST_F(ChatBubblesTest, APricedVideoWaitsUnderItsLockUntilBought) {
  const std::string bought = server.BaseUrl() + "/cdn/media/bought.mp4";
  server.Route("PUT", kUnlockMedia,
               {Reply::Json(R"({"status":"OK","errors":{"messages":[]},"payload":{"file":")" + bought + "\"}}")});
  Data().User->HardCurrency = 50;
  list->SetupCollectionVideoEvent(server.BaseUrl() + "/cdn/media/locked.mp4", "tok", 7, false, 400);
  ChatSMSView& bubble = Last();
  test::RunUntilIdle(scene);
  // A locked video is not even prepared, so nothing of it is requested from the backend before it
  // is paid for.
  EXPECT_TRUE(videoBackend.Calls().empty());
  EXPECT_FALSE(Shows(bubble.video));
  scene.RunFor(1);
  EXPECT_TRUE(engine::Input::For(scene).ClickObject(*bubble.unlockMessage));
  ASSERT_TRUE(test::RunUntil(scene, [&] { return bubble.video->IsPlaying(); }));
  // The first thing the backend ever hears is the address from the reply; the locked one is not
  // used.
  EXPECT_EQ(videoBackend.Calls().front().url, bought);
  EXPECT_FALSE(Shows(bubble.unlockMessage));
  EXPECT_FALSE(bubble.imgIcon->GetObject().ActiveSelf());
  EXPECT_TRUE(bubble.isImageUnlocked); // bought: no more taps buy it
  EXPECT_EQ(server.RequestsTo(kUnlockMedia).size(), 1u);
}

TEST_F(ChatBubblesTest, WhatArrivesForAClearedListDoesNothing) {
  Reply reply = Reply::Json(R"({"status":"OK","errors":{"messages":[]},"payload":{"file":"x"}})");
  reply.delayMs = 200;
  server.Route("PUT", kUnlockMedia, {reply});
  Data().User->HardCurrency = 50;
  // Four things are left under way on purpose: a typing line, a queued loader, an unlock waiting
  // for its reply and a scroll. Clearing the list must disarm them all.
  list->SetupNPC(Line("Typing away."), false, nullptr);
  list->SetupCollectionImageEvent(Picture(), "tok", 0, false, 400); // its loader is queued
  list->SetupCollectionImageEvent(Picture("elias_thumb.png"), "tok2", 7, false, 400);
  Last().OnImageClicked();
  list->ScrollDownAll();
  list->ClearMessagesContainer();
  EXPECT_EQ(list->BubbleCount(), 0);
  test::RunUntilIdle(scene);
  scene.RunFor(3);
  EXPECT_TRUE(screen->calls.empty());
  // The unlock had already been sent before the clearing, so the server sees it once; its reply
  // finds no bubble.
  EXPECT_EQ(server.RequestsTo(kUnlockMedia).size(), 1u);
  // A bubble cleared in its slide leaves the container's layout on.
  list->SetupNarrative("", "Sliding.", false);
  // Lands inside the slide, which runs from 0.1 to 0.4 s, while the layout is switched off.
  // Clearing has to switch it on again, since the bubble that would have done so is gone.
  scene.RunFor(0.2);
  auto* layout = list->container->GetObject().GetComponent<engine::ui::VerticalLayoutGroup>();
  EXPECT_FALSE(layout->Enabled());
  list->ClearMessagesContainer();
  EXPECT_TRUE(layout->Enabled());
  // A list destroyed with its bubbles under way leaves nothing behind either.
  list->SetupNPC(Line("Again."), false, nullptr);
  scene.Destroy(list->GetObject());
  scene.RunFor(3);
  EXPECT_TRUE(screen->calls.empty());
}

TEST_F(ChatBubblesTest, ScrollingGoesToTheEndOfTheConversation) {
  // Forty bubbles stay below the limit of 100, so none is switched off.
  for (int i = 0; i < 40; ++i) list->SetupNarrative("", "line " + std::to_string(i), true);
  engine::ui::ScrollRect& scroll = *list->scrollRect;
  Frames(2);
  // 1 is the top of the conversation and 0 its end.
  scroll.SetVerticalNormalizedPosition(1);
  list->ScrollDownAll();
  // A scroll request takes effect a little later: nothing has moved after 0.05 s, and the end is
  // reached by 0.15 s.
  scene.RunFor(0.05);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
  scene.RunFor(0.1);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0);

  scroll.SetVerticalNormalizedPosition(1);
  const double start = scene.Time();
  list->SetupMe("Sam", "Here it is.", false, false);
  // A new live bubble slides in for 0.4 s first, and the list begins to follow after that. It is
  // still at the top at 0.45 s, under way at 0.6 s and at the end by 0.75 s.
  scene.RunFor(start + 0.45 - scene.Time());
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
  scene.RunFor(start + 0.6 - scene.Time());
  EXPECT_GT(scroll.verticalNormalizedPosition(), 0); // on its way
  EXPECT_LT(scroll.verticalNormalizedPosition(), 1);
  scene.RunFor(start + 0.75 - scene.Time());
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0);
}

} // namespace
