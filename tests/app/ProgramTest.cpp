#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/ImageCodec.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"

using testserver::Reply;

namespace {

struct ProgramRun {
  int status = -1;
  std::string output;
};

// Runs the program with `args`, capturing stdout and stderr.
ProgramRun Fenkaria(const std::string& args) {
  ProgramRun run;
  std::string command = std::string(FK_FENKARIA_BIN) + " " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// The first of `lines` that the transcript does not hold after the ones before it; empty when it holds them all, in
// this order (other lines may come between).
std::string FirstMissingInOrder(const ProgramRun& run, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    const std::size_t found = run.output.find(line, at);
    if (found == std::string::npos) return line;
    at = found + 1;
  }
  return "";
}

} // namespace

TEST(Program, BootsTheRootAndPrintsTheTranscript) {
  test::TempDir dir;
  ProgramRun run = Fenkaria("--frames 3 --data-dir " + dir.Path().string() + " --server http://127.0.0.1:9");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("server http://127.0.0.1:9/fenkaria/native/"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("@@@ screens push: SplashCanvas"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("fenkaria: stopped"), std::string::npos) << run.output;
}

// The boot against the test server to the home page, then its deck swiped by drags and by its buttons: each swipe
// is sent and its reply applied, and the commands riding on the replies are dispatched in order; the sign-in's
// pop-up opens once the game has loaded, and each pop-up closed (by its button or the back key) takes the next
// entry. The last swipe hides the deck and asks for the out-of-profiles pop-up.
TEST(Program, BootsToTheHomePageAndSwipesTheDeck) {
  testserver::TestServer server(FK_TESTSERVER_CONTENT);
  server.Start();
  test::TempDir dir;
  const std::string shot = (dir.Path() / "home.png").string();
  const std::string close = "/Canvas/CallbacksPopupScreen/Panel/CloseButton";
  ProgramRun run = Fenkaria("--fast --seconds 12 --data-dir " + (dir.Path() / "data").string() + " --server " +
                            server.BaseUrl() + " --at 1:click:" + close + " --screenshot 2:" + shot +
                            " --at 3:swipe:left --at 4:swipe:right --at 5:back"
                            " --at 6:click:/Canvas/HomePageCanvas/Panel/LikeButton"
                            " --at 7:click:/Canvas/HomePageCanvas/Panel/DislikeButton --at 8:click:" +
                            close + " --at 9:swipe:right --at 11:swipe:left");
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string api = server.BaseUrl() + "/fenkaria/native/";
  ASSERT_EQ(FirstMissingInOrder(run,
                                {
                                    "@@@ boot: services started\n",
                                    "@@@ boot: social SDK up, asking for the app link\n",
                                    "@@@ boot: app link: none\n",
                                    "@@@ boot: signing in (language 1)\n",
                                    "@@@ signed in as user 48213\n",
                                    "callback: message popup -> message pop-up (hold)\n",
                                    "callback screen: CallbacksPopupScreen waits for the game to load\n",
                                    "@@@ boot: texts loaded\n",
                                    "@@@ boot: loading the home page\n",
                                    "@@@ home: downloading 5 pictures for 5 cards\n",
                                    "@@@ screens replace: HomePageCanvas\n",
                                    "@@@ game loaded completely\n",
                                    "@@@ screens modal: HomePageCanvas+CallbacksPopupScreen\n",
                                    "deck: 5 cards, top 301\n",
                                    "@@@ screens close modal: HomePageCanvas\n",
                                    "screenshot: " + shot + "\n",
                                    "input: swipe left\n",
                                    "swipe: 301 disliked\n",
                                    "deck: 5 cards, top 304\n",
                                    "@@@ PUT " + api + "profile/301/swipe/dislike\n",
                                    "callback: adjust -> analytics events (next)\n",
                                    "callback: notification-delete -> local notification removed (next)\n",
                                    "input: swipe right\n",
                                    "swipe: 304 liked\n",
                                    "@@@ PUT " + api + "profile/304/swipe/like\n",
                                    "player: 40 diamonds\n",
                                    "profile counters: Matches 13 Likes 33\n",
                                    "callback: toonFX -> particle burst (next)\n",
                                    "callback: match -> match pop-up (hold)\n",
                                    "callback screen: CallbacksPopupScreen.ShowPopup(Match) 820\n",
                                    "messages: 3 matches\n",
                                    "input: back\n",
                                    "@@@ screens close modal: HomePageCanvas\n",
                                    "input: click /Canvas/HomePageCanvas/Panel/LikeButton\n",
                                    "swipe: 305 liked\n",
                                    "@@@ PUT " + api + "profile/305/swipe/like\n",
                                    "callback: ad interstitial -> interstitial (next)\n",
                                    "service: MediationManager.ShowInterstitial()\n",
                                    "callback: notification -> local notification scheduled (next)\n",
                                    "input: click /Canvas/HomePageCanvas/Panel/DislikeButton\n",
                                    "swipe: 306 disliked\n",
                                    "@@@ PUT " + api + "profile/306/swipe/dislike\n",
                                    "callback: in-app-rating -> review dialog (next)\n",
                                    "callback: ad rewarded -> rewarded-video pop-up (next)\n",
                                    "input: click " + close + "\n",
                                    "input: swipe right\n",
                                    "swipe: 307 liked\n",
                                    "deck: 5 cards, used up\n",
                                    "@@@ PUT " + api + "profile/307/swipe/like\n",
                                    "@@@ home: the deck is hidden for the out-of-profiles pop-up\n",
                                    "callback: refresh -> payload refresh (next)\n",
                                    "callback: screen homepage -> navigation (next)\n",
                                    "out-of-profiles pop-up: \"New profiles in {countdown}, or refill now.\"\n",
                                    "input: swipe left (no card on screen)\n",
                                    "calls: 7 sent, 7 ended, 0 waiting, 0 ended twice\n",
                                    "callbacks: 0 waiting, free\n",
                                }),
            "")
      << run.output;
  EXPECT_EQ(run.output.find("game loaded completely", run.output.find("game loaded completely") + 1),
            std::string::npos);
  // Every picture of the deck fetched, the preload picture once. (The Messages tab, rebuilt by the match, fetches
  // some card pictures again as its thumbnails, under keys of its own; the home page's single fetch per picture is
  // HomePageTest's.)
  for (const char* picture : {"adrien", "maya", "twins", "iris"})
    EXPECT_GE(server.RequestsTo(std::string("/cdn/cards/") + picture + ".png").size(), 1u) << picture;
  EXPECT_EQ(server.RequestsTo("/cdn/preload/welcome.png").size(), 1u);
  // The home page: the top card's picture (the face of its portrait) and the diamond of the counter.
  std::ifstream in(shot, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<engine::gfx::Texture> picture = engine::gfx::DecodeImage(bytes);
  ASSERT_TRUE(picture) << run.output;
  const auto near = [](std::uint32_t rgba, int r, int g, int b) {
    const auto channel = [&](int shift, int want) {
      return std::abs(static_cast<int>(rgba >> shift & 0xff) - want) < 24;
    };
    return channel(24, r) && channel(16, g) && channel(8, b);
  };
  EXPECT_TRUE(near(picture->At(540, 920), 236, 196, 160)) << std::hex << picture->At(540, 920);
  EXPECT_TRUE(near(picture->At(836, 110), 115, 217, 255)) << std::hex << picture->At(836, 110);
}

// With the consent switch on and nothing stored, the boot asks for the privacy consent before the home page.
TEST(Program, TheBootWaitsForThePrivacyConsentWhenItsSwitchIsOn) {
  testserver::TestServer server(FK_TESTSERVER_CONTENT);
  server.Start();
  test::TempDir dir;
  ProgramRun run =
      Fenkaria("--fast --seconds 3 --data-dir " + dir.Path().string() + " --server " + server.BaseUrl() +
               " --config enableGDPR=true --at 2:click:/Canvas/PrivacyPopupCanvas/Backdrop/Panel/YesButton");
  EXPECT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(FirstMissingInOrder(run, {"fenkaria: setting enableGDPR = true\n", "@@@ boot: texts loaded\n",
                                      "@@@ privacy consent asked\n", "@@@ boot: waiting for the privacy consent\n",
                                      "@@@ privacy consent: yes\n", "@@@ boot: loading the home page\n",
                                      "@@@ screens replace: HomePageCanvas\n", "@@@ game loaded completely\n"}),
            "")
      << run.output;
  EXPECT_NE(run.output.find("input: click /Canvas/PrivacyPopupCanvas/Backdrop/Panel/YesButton\n"), std::string::npos);
  // Nothing of the home page before the answer.
  EXPECT_GT(run.output.find("@@@ boot: loading the home page"), run.output.find("@@@ privacy consent: yes"));
}

// The deck used up: the refill pop-up's video button shows a video once one is ready, and the video watched to its
// end asks for a batch, which refills the deck.
TEST(Program, ARewardedVideoRefillsTheUsedUpDeck) {
  testserver::TestServer server(FK_TESTSERVER_CONTENT);
  server.Start();
  test::TempDir dir;
  const std::string video = "/Canvas/HomePageCanvas/Panel/OutOfCardsPanel/Panel/Buttons/Action2";
  ProgramRun run = Fenkaria("--fast --seconds 12 --data-dir " + dir.Path().string() + " --server " + server.BaseUrl() +
                            " --at 1:click:/Canvas/CallbacksPopupScreen/Panel/CloseButton --at 2:swipe:left"
                            " --at 3:swipe:left --at 4:swipe:left --at 5:swipe:left"
                            " --at 5.8:click:/Canvas/CallbacksPopupScreen/Panel/CloseButton --at 6.5:swipe:left"
                            " --at 8:click:" +
                            video + " --at 8.5:video:ready --at 9:click:" + video + " --at 10:video:watched");
  EXPECT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(FirstMissingInOrder(run, {"deck: 5 cards, used up\n",
                                      "out-of-profiles pop-up: \"New profiles in {countdown}, or refill now.\"\n",
                                      "input: click " + video + "\n", "input: video ready\n",
                                      "service: MediationManager.ShowRewardedVideo()\n", "input: click " + video + "\n",
                                      "input: video watched\n", "@@@ out of profiles: asking for more (REWARDED_X1)\n",
                                      "@@@ out of profiles: 2 new profiles\n", "deck: 2 cards, top 311\n"}),
            "")
      << run.output;
  // The first tap, with no video ready, asked for nothing.
  const auto more = server.RequestsTo("/fenkaria/native/profiles/more");
  ASSERT_EQ(more.size(), 1u);
  EXPECT_EQ(more[0].body, R"({"mode":"REWARDED_X1"})");
}

TEST(Program, RejectsBadOptions) {
  struct Case {
    const char* args;
    int status;
    const char* says;
  } cases[] = {
      {"--help", 0, "usage: fenkaria"},
      {"--bogus 1", 2, "unknown option --bogus"},
      {"--frames", 2, "--frames needs a value"},
      {"--frames -3", 2, "bad value for --frames"},
      {"--seed", 2, "--seed needs a value"},
      {"--seed -1", 2, "bad value for --seed"},
      {"--seed +1", 2, "bad value for --seed"},
      {"--seed 1.5", 2, "bad value for --seed"},
      {"--seed 0x10", 2, "bad value for --seed"},
      {"--seed 18446744073709551616", 2, "bad value for --seed"}, // one past the largest
      {"--seed ''", 2, "bad value for --seed"},
      {"--seconds soon", 2, "bad value for --seconds"},
      {"--server ftp://host", 2, "bad value for --server"},
      {"--at soon:back", 2, "bad value for --at"},
      {"--at 1:jump", 2, "bad value for --at"},
      {"--at 1:click:", 2, "bad value for --at"},
      {"--at 1:pauses", 2, "bad value for --at"},
      {"--at 1:drag:/Canvas", 2, "bad value for --at"},    // no movement
      {"--at 1:drag:/Canvas:10", 2, "bad value for --at"}, // one coordinate
      {"--at 1:drag:/Canvas:1,two", 2, "bad value for --at"},
      {"--at 1:drag:/Canvas:1,2,3", 2, "bad value for --at"},
      {"--at 1:drag:/Canvas:inf,0", 2, "bad value for --at"},
      {"--at 1:drag::1,2", 2, "bad value for --at"},          // no path
      {"--at 1:drag:Canvas:1,2", 2, "bad value for --at"},    // not a scene path
      {"--at 1:type:/Canvas/Field", 2, "bad value for --at"}, // no text
      {"--at 1:type:/Canvas/Field:", 2, "bad value for --at"},
      {"--at 1:type::CODE", 2, "bad value for --at"},
      {"--at 1:open:", 2, "bad value for --at"},
      {"--at 1:open:/Canvas/HomePageCanvas", 2, "bad value for --at"}, // a name, not a path
      {"--at 1:swipe:up", 2, "bad value for --at"},
      {"--at 1:video:skipped", 2, "bad value for --at"},
      {"--config enableGDPR", 2, "bad value for --config"},
      {"--config =true", 2, "bad value for --config"},
      {"--at 1:swipe", 2, "bad value for --at"},
      {"--chapter twelve", 2, "bad value for --chapter"},
      {"--chapter 0", 2, "bad value for --chapter"},
      {"--screenshot shot.png", 2, "bad value for --screenshot"},
      {"--screenshot soon:shot.png", 2, "bad value for --screenshot"},
      {"--screenshot -1:shot.png", 2, "bad value for --screenshot"},
      {"--screenshot 1:", 2, "bad value for --screenshot"},
      {"--screenshots ''", 2, "bad value for --screenshots"},
  };
  for (const auto& c : cases) {
    ProgramRun run = Fenkaria(c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
  }
}

TEST(Program, TakesEverySeedOfSixtyFourBits) {
  test::TempDir dir;
  for (const char* seed : {"0", "18446744073709551615"}) {
    ProgramRun run = Fenkaria(std::string("--seed ") + seed + " --frames 1 --data-dir " + dir.Path().string() +
                              " --server http://127.0.0.1:9");
    EXPECT_EQ(run.status, 0) << seed << "\n" << run.output;
    EXPECT_NE(run.output.find("fenkaria: stopped"), std::string::npos) << seed << "\n" << run.output;
  }
}

TEST(Program, ScriptedInputsReachTheScreensThroughTheHitTest) {
  test::TempDir dir;
  // No server answers here: the boot's sign-in retries, the navigation works regardless.
  ProgramRun run = Fenkaria("--fast --seconds 3 --data-dir " + dir.Path().string() +
                            " --server http://127.0.0.1:9 --at 0.5:back --at 1:click:/Canvas/MessageBox/Panel/NoButton"
                            " --at 1.5:back --at 2:click:/Canvas/MessageBox/Panel/YesButton --at 2.5:click:/Nowhere");
  EXPECT_EQ(run.status, 0) << run.output;
  auto count = [&](const std::string& needle) {
    std::size_t n = 0;
    for (auto at = run.output.find(needle); at != std::string::npos; at = run.output.find(needle, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("@@@ dialog \""), 2u) << run.output;
  EXPECT_EQ(count("@@@ dialog answer 0"), 1u) << run.output;
  EXPECT_EQ(count("@@@ dialog answer 1"), 1u) << run.output;
  EXPECT_NE(run.output.find("fenkaria: quit requested"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("/Nowhere"), std::string::npos) << run.output; // the app had quit before 2.5 s
}

// A screen opened over the splash as its buttons would, then a tab of its bar tapped; the drags, the typing
// (a tap on a button, not a field) and an unknown screen say what they did in the transcript.
TEST(Program, ScriptedOpenDragAndTypeReachTheScreens) {
  test::TempDir dir;
  ProgramRun run = Fenkaria("--fast --seconds 3 --data-dir " + dir.Path().string() +
                            " --server http://127.0.0.1:9 --at 1:open:HomePageCanvas --at 1.2:open:HomePageCanvas"
                            " --at 1.5:open:NoSuchScreen --at 2:click:/Canvas/BottomBarMenu/ProfileButton"
                            " --at 2.3:drag:/Canvas/ProfileScreen:0,-300 --at 2.4:drag:/Nowhere:1,2"
                            " --at 2.6:type:/Canvas/BottomBarMenu/HomeButton:a:b");
  EXPECT_EQ(run.status, 0) << run.output;
  const auto line = [&](const std::string& text) { return run.output.find(text); };
  for (const char* expected : {
           "input: open HomePageCanvas\n",
           "@@@ screens push: SplashCanvas HomePageCanvas",
           "input: open HomePageCanvas (already on top)",
           "input: open NoSuchScreen (no such screen)",
           "input: click /Canvas/BottomBarMenu/ProfileButton\n",
           "@@@ screens push: SplashCanvas HomePageCanvas ProfileScreen",
           "input: drag /Canvas/ProfileScreen by 0,-300\n",
           "input: drag /Nowhere (no such object on screen)",
           "input: type /Canvas/BottomBarMenu/HomeButton \"a:b\" (not a field being edited)",
       })
    EXPECT_NE(line(expected), std::string::npos) << expected << "\n" << run.output;
  EXPECT_LT(line("input: open HomePageCanvas\n"), line("@@@ screens push: SplashCanvas HomePageCanvas"));
  // The typing's tap reached the button, which is no field: the home tab replaced the stack.
  EXPECT_LT(line("input: drag /Nowhere"), line("@@@ screens replace all: HomePageCanvas")) << run.output;
}

// Scripted inputs over the test server: the community tab shows its locked panel with the server's picture; the
// profile tab's promo button, a typed code and OK send the code and close the promo screen.
TEST(Program, TheCommunityTabAndThePromoCodeScreenThroughScriptedInputs) {
  testserver::TestServer server(FK_TESTSERVER_CONTENT);
  server.Start();
  test::TempDir dir;
  const std::string shot = (dir.Path() / "community.png").string();
  ProgramRun run = Fenkaria("--fast --seconds 8 --data-dir " + dir.Path().string() + " --server " + server.BaseUrl() +
                            " --at 1:click:/Canvas/CallbacksPopupScreen/Panel/CloseButton"
                            " --at 3.5:click:/Canvas/BottomBarMenu/CommunityButton"
                            " --screenshot 4.5:" +
                            shot +
                            " --at 5:click:/Canvas/BottomBarMenu/ProfileButton"
                            " --at 6:click:/Canvas/ProfileScreen/Panel/PromoCodeButton"
                            " --at 7:type:/Canvas/PromoCanvas/Panel/PromoInput:SPRING-24"
                            " --at 7.5:click:/Canvas/PromoCanvas/Panel/OKButton");
  EXPECT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(FirstMissingInOrder(run,
                                std::vector<std::string>{
                                    "@@@ screens push: HomePageCanvas CommunityScreen\n",
                                    "screenshot: " + shot + "\n",
                                    "@@@ screens push: HomePageCanvas ProfileScreen PromoCanvas\n",
                                    "input: type /Canvas/PromoCanvas/Panel/PromoInput \"SPRING-24\"\n",
                                    "@@@ POST " + server.BaseUrl() + "/fenkaria/native/rewards/promoteCode\n",
                                    "@@@ screens pop: HomePageCanvas ProfileScreen\n",
                                }),
            "")
      << run.output;
  EXPECT_EQ(server.RequestsTo("/cdn/community/locked.png").size(), 1u);
  const auto promo = server.RequestsTo("/fenkaria/native/rewards/promoteCode");
  ASSERT_EQ(promo.size(), 1u);
  EXPECT_EQ(promo[0].body, R"({"promoteCode":"SPRING-24"})");
  // The locked panel's picture fills the screen above the bottom bar: the padlock's gold at its centre.
  std::ifstream in(shot, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<engine::gfx::Texture> picture = engine::gfx::DecodeImage(bytes);
  ASSERT_TRUE(picture) << run.output;
  const std::uint32_t gold = picture->At(420, 1250); // the padlock, left of its keyhole
  EXPECT_GT(gold >> 24, 180u);
  EXPECT_GT((gold >> 16) & 0xff, 140u);
  EXPECT_LT((gold >> 8) & 0xff, 140u);
}

// The window under SDL's offscreen driver: the run's frames keep the wall clock's pace though --fast asks for
// virtual time, and a scripted back key still reaches the screens. Without a video device the run is an error.
TEST(Program, AWindowRunsItsFramesOnTheWallClock) {
  test::TempDir dir;
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // SDL's own drawing, without the system's GL driver (which keeps memory past exit).
  ::setenv("SDL_RENDER_DRIVER", "software", 1);
  ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  const auto started = std::chrono::steady_clock::now();
  ProgramRun run = Fenkaria("--window --fast --frames 30 --at 0.2:back --data-dir " + dir.Path().string() +
                            " --server http://127.0.0.1:9");
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_GE(took, 0.45) << "30 frames at 60 a second";
  EXPECT_NE(run.output.find("window: frames on the wall clock, not --fast"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("@@@ dialog \""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("fenkaria: stopped"), std::string::npos) << run.output;

  ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  run = Fenkaria("--window --frames 3 --data-dir " + dir.Path().string() + " --server http://127.0.0.1:9");
  for (const char* name : {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"}) ::unsetenv(name);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("error window: no video"), std::string::npos) << run.output;
}

// Pictures of the screen at chosen moments: the exit question over the boot, a file that cannot be written, and
// one asked for after the run's end.
TEST(Program, ScreenshotsShowTheScreenAtTheirTimes) {
  testserver::TestServer server(FK_TESTSERVER_CONTENT);
  server.Start();
  test::TempDir dir;
  const std::filesystem::path exit = dir.Path() / "shots" / "exit.png";
  const std::filesystem::path blocked = dir.Path() / "file";
  std::ofstream(blocked) << "not a folder";
  ProgramRun run = Fenkaria(
      "--fast --seconds 4 --data-dir " + (dir.Path() / "data").string() + " --server " + server.BaseUrl() +
      " --at 1:click:/Canvas/CallbacksPopupScreen/Panel/CloseButton --at 2:back --screenshot 3:" + exit.string() +
      " --screenshot 1:" + (blocked / "x.png").string() + " --screenshot 9:" + (dir.Path() / "late.png").string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("3.000s] screenshot: " + exit.string()), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("error screenshot: cannot write " + (blocked / "x.png").string()), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("late.png not taken: the run ended before its time"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "late.png"));

  std::ifstream in(exit, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::optional<engine::gfx::Texture> picture = engine::gfx::DecodeImage(bytes);
  ASSERT_TRUE(picture) << run.output;
  EXPECT_EQ(picture->width, 1080);
  EXPECT_EQ(picture->height, 1920);
  EXPECT_EQ(picture->At(100, 620), 0x2b2d42ffu);  // the dialog's panel
  EXPECT_EQ(picture->At(600, 1150), 0x3a86ffffu); // its yes button
  EXPECT_EQ(picture->At(540, 100), 0x07060affu);  // the app background around it, dimmed
}

// One picture per state of what is on top, once it has held half a second: the sign-in's pop-up over the home page,
// the home page once the back key has closed it, the exit question over it; the home page between the question's
// close (about 3.2 s) and its reopening at 3.5 s does not settle, nor does the splash before the boot hands over.
TEST(Program, ScreenshotsFollowTheChangesOfTheTopScreen) {
  testserver::TestServer server(FK_TESTSERVER_CONTENT);
  server.Start();
  test::TempDir dir;
  const std::filesystem::path shots = dir.Path() / "shots";
  ProgramRun run =
      Fenkaria("--fast --seconds 4 --data-dir " + (dir.Path() / "data").string() + " --server " + server.BaseUrl() +
               " --at 1.2:back --at 2:back --at 3:click:/Canvas/MessageBox/Panel/NoButton" +
               " --at 3.5:back --screenshots " + shots.string());
  EXPECT_EQ(run.status, 0) << run.output;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(shots)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  // The second question had not settled either when the run ended at 4 s: the end takes it.
  EXPECT_EQ(names, (std::vector<std::string>{"0001-CallbacksPopupScreen.png", "0002-HomePageCanvas.png",
                                             "0003-MessageBox.png", "0004-MessageBox.png"}))
      << run.output;
  // Half a second after the home page took the splash's place and the pop-up opened over it.
  const auto timeOf = [&](const std::string& text) {
    const std::size_t at = run.output.find(text);
    if (at == std::string::npos) return -1.0;
    const std::size_t start = run.output.rfind('[', at);
    return std::stod(run.output.substr(start + 8, 9));
  };
  const double shown = timeOf("] @@@ screens modal: HomePageCanvas+CallbacksPopupScreen\n");
  ASSERT_GT(shown, 0) << run.output;
  EXPECT_NEAR(timeOf("] screenshot: " + (shots / "0001-CallbacksPopupScreen.png").string()), shown + 0.5, 0.02)
      << run.output;
}

TEST(Program, LoadsAChapterFromTheServerAndPrintsItsFirstStep) {
  testserver::TestServer server(FK_TESTSERVER_CONTENT);
  server.Start();
  test::TempDir dir;
  ProgramRun run = Fenkaria("--fast --seconds 2 --data-dir " + dir.Path().string() + " --server " + server.BaseUrl() +
                            " --chapter 12");
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char* line : {
           "story: chapter 120 \"keeper-1\" of \"The Lighthouse Keeper\" (story 12)",
           "story: files 3/3",
           "story: ready, mode \"classic\"",
           "story: step 1/1/0 narrative \"Mara climbs the last steps. The lamp has not been lit in forty years.\"",
           "story: view model {\"isCallMode\":false,",
       })
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  EXPECT_EQ(server.RequestsTo("/fenkaria/native/games/12/play").size(), 1u);
}

// The whole sample story: its first chapter with the paid answer unlocked, the next chapter in place, then the third
// one through the title screen, each end saved; every request of the story as sent.
TEST(Program, PlaysTheWholeSampleStoryThroughBothKindsOfNextChapter) {
  testserver::TestServer server(FK_TESTSERVER_CONTENT);
  server.Start();
  test::TempDir dir;
  ProgramRun run = Fenkaria("--fast --seconds 20 --data-dir " + dir.Path().string() + " --server " + server.BaseUrl() +
                            " --chapter 12 --answers 3,1");
  EXPECT_EQ(run.status, 0) << run.output;
  // In this order, each once.
  std::size_t at = 0;
  for (const char* line : {
           "story: chapter 120 \"keeper-1\" of \"The Lighthouse Keeper\" (story 12)\n",
           "story: step 1/1/0 narrative \"Mara climbs the last steps. The lamp has not been lit in forty years.\"\n",
           "story: step 1/1/1 npc Elias \"You're late, Mara.\"\n",
           "story: step 1/1/2 answers 1:\"The ferry was cancelled.\" 2:\"I walked the cliff path.\" "
           "3:\"Ask about the lamp (10)\" (10)\n",
           "story: answers 3\n",
           "story: the answer is being unlocked\n",
           "story: the answer was unlocked\n",
           "story: step 2/1/0 npc Elias \"The storm reaches the rocks by midnight.\"\n",
           "story: step 2/1/1 me \"Then we light it now.\"\n",
           "story: step 2/1/1 end\n",
           "story: end saved: completed yes, next chapter yes\n",
           "story: next chapter in place, mode \"classic\"\n",
           "story: step 1/1/0 narrative \"The lamp turns. Its beam finds a boat between the waves.\"\n",
           "story: step 1/1/2 answers 1:\"I'll keep the log.\" 2:\"You keep it. I'll watch.\"\n",
           "story: answers 1\n",
           "story: step 1/1/3 end\n",
           "story: end saved: completed yes, next chapter yes\n",
           "story: next chapter through the title screen\n",
           "story: step 1/1/0 narrative \"By morning the sea is flat and grey.\"\n",
           "story: chapter 122 \"keeper-3\" of \"The Lighthouse Keeper\" (story 12)\n",
           "story: step 1/1/2 end\n",
           "story: end saved: completed yes, next chapter no\n",
           "story: the end\n",
       }) {
    const std::size_t found = run.output.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << run.output;
    at = found + 1;
  }

  const std::string api = "/fenkaria/native/";
  std::vector<std::string> sent;
  for (const auto& r : server.Requests())
    if (r.path.starts_with(api + "games/12/") || r.path.starts_with(api + "users/current/games/data/12/"))
      sent.push_back(r.method + " " + r.target.substr(api.size()) + (r.body.empty() ? "" : " " + r.body));
  // The taps the player gave so far travel with the story's variables; a save before an answer holds the answers
  // before it. Chapter 121's end is sent again when its play screen closes for the title screen.
  const auto save = [](const std::string& chapter, const std::string& leave, const std::string& body) {
    return (leave == "0" ? "POST" : "PUT") + std::string(" users/current/games/data/12/chapter/") + chapter +
           "?leave=" + leave + " " + body;
  };
  const std::string end121 =
      R"({"data":{"game_id":12,"inputs":{"username":"Mara","courage":"1","numberOfTaps":"7"},"choices":[{"chapter":"keeper-2","sequence":1,"plan":1,"choice":1}],"liked":0,"chapters":[{"chapter_slug":"keeper-2","chapter_id":121,"sequence_num":1,"plan_num":1,"dialog_num":3,"completed":1,"liked":null,"purchased":0}]}})";
  const std::vector<std::string> expected = {
      "PUT games/12/play",
      R"(PUT games/12/chapters/120/unlock/choice {"chapter":"keeper-1","sequence":1,"plan":1,"choice":3,"price":10})",
      save(
          "120", "0",
          R"({"data":{"game_id":12,"inputs":{"username":"Mara","courage":"1","numberOfTaps":"2"},"choices":[{"chapter":"keeper-1","sequence":1,"plan":1,"choice":3}],"liked":0,"chapters":[{"chapter_slug":"keeper-1","chapter_id":120,"sequence_num":2,"plan_num":1,"dialog_num":0,"completed":0,"liked":null,"purchased":0}]}})"),
      save(
          "120", "1",
          R"({"data":{"game_id":12,"inputs":{"username":"Mara","courage":"1","numberOfTaps":"4"},"choices":[{"chapter":"keeper-1","sequence":1,"plan":1,"choice":3}],"liked":0,"chapters":[{"chapter_slug":"keeper-1","chapter_id":120,"sequence_num":2,"plan_num":1,"dialog_num":1,"completed":1,"liked":null,"purchased":0}]}})"),
      "PUT games/12/play", // the next chapter in place
      save(
          "121", "0",
          R"({"data":{"game_id":12,"inputs":{"username":"Mara","courage":"1","numberOfTaps":"6"},"choices":[],"liked":0,"chapters":[{"chapter_slug":"keeper-2","chapter_id":121,"sequence_num":1,"plan_num":1,"dialog_num":2,"completed":0,"liked":null,"purchased":0}]}})"),
      save("121", "1", end121),
      "PUT games/12/play", // through the title screen
      save("121", "1", end121),
      save(
          "122", "1",
          R"({"data":{"game_id":12,"inputs":{"username":"Mara","courage":"1","numberOfTaps":"3"},"choices":[],"liked":0,"chapters":[{"chapter_slug":"keeper-3","chapter_id":122,"sequence_num":1,"plan_num":1,"dialog_num":2,"completed":1,"liked":null,"purchased":0}]}})"),
  };
  // The title screen's play request and the closing play screen's save go out in the same frame: either may reach
  // the server first.
  if (sent.size() == expected.size() && sent[7] == expected[8] && sent[8] == expected[7]) std::swap(sent[7], sent[8]);
  EXPECT_EQ(sent, expected);
  EXPECT_TRUE(server.RequestsTo(api + "logs/track/critical").empty()) << run.output;
}

// The stage's sample story: after each step's bubbles a stage line says what the stage shows under them, and each
// step's screenshot shows it.
TEST(Program, PlaysTheStageStoryPrintingAStageLinePerStep) {
  testserver::TestServer server(FK_TESTSERVER_CONTENT);
  server.Start();
  test::TempDir dir;
  const std::filesystem::path shots = dir.Path() / "shots";
  ProgramRun run = Fenkaria("--fast --seconds 20 --data-dir " + dir.Path().string() + " --server " + server.BaseUrl() +
                            " --chapter 16 --answers 1 --screenshots " + shots.string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("story: the end\n"), std::string::npos) << run.output;
  // In this order: each line follows its step.
  std::size_t at = 0;
  for (const char* line : {
           "stage: 5s, background garden; filters flashback blur; camera 4 at (0, 0); weather snow\n",
           "stage: 0.5s, background garden; Noel slot 0 at 0 skeleton stay_speak; filters black-and-white blur "
           "thoughts; camera 4 at (0, 0); weather snow\n",
           "; Celeste slot 0 at -0.5 picture celeste, Noel slot 1 at 0.5 skeleton stay; filters drunk;",
           "; filters blood trauma;",
           "s, background ballroom; Celeste slot 0 at 0 picture celeste_smile; filters screen-broken; camera 4.8 at "
           "(0, 0); weather fire\n",
       }) {
    const std::size_t found = run.output.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << run.output;
    at = found + 1;
  }
  std::size_t stageLines = 0, stepLines = 0;
  for (std::size_t i = run.output.find("stage: "); i != std::string::npos; i = run.output.find("stage: ", i + 1))
    ++stageLines;
  for (std::size_t i = run.output.find("story: step "); i != std::string::npos;
       i = run.output.find("story: step ", i + 1))
    ++stepLines;
  EXPECT_EQ(stageLines, stepLines);
  std::size_t pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(shots))
    pictures += entry.path().extension() == ".png" ? 1 : 0;
  EXPECT_GE(pictures, stepLines);
}

// The chat sample through the chat screen: incoming lines typed, then their text; the player's line sent from the
// fake input; the paid answer unlocked; a typed name; the priced picture bought with "buy"; the end save.
TEST(Program, PlaysTheChatStoryThroughTheChatScreen) {
  testserver::TestServer server(FK_TESTSERVER_CONTENT);
  server.Start();
  test::TempDir dir;
  ProgramRun run = Fenkaria("--fast --seconds 30 --data-dir " + dir.Path().string() + " --server " + server.BaseUrl() +
                            " --chapter 18 --answers 2,Nico,buy");
  EXPECT_EQ(run.status, 0) << run.output;
  std::size_t at = 0;
  for (const char* line : {
           "story: ready, mode \"chat\"\n",
           "story: bubble incoming typing (1/1 active)\n",
           "NPC-SMS[Jonah].text=Are you still awake?\n",
           "story: bubble narrative \"A bottle on wet sand, a letter rolled up inside.\" (4/4 active)\n",
           "story: bubble outgoing \"Where did you find it?\" (5/5 active)\n",
           "story: answers 2\n",
           "story: the answer was unlocked\n",
           "story: bubble outgoing \"Read it to me first (10)\" (7/7 active)\n",
           "story: types \"Nico\"\n",
           "story: bubble picture locked 8 (9/9 active)\n",
           "story: buys the newest locked media\n",
           "story: the media was unlocked\n",
           "story: bubble video (11/11 active)\n",
           "story: bubble sound (13/13 active)\n",
           "story: end saved: completed yes, next chapter no\n",
           "story: the end\n",
       }) {
    const std::size_t found = run.output.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << run.output;
    at = found + 1;
  }
  const std::string api = "/fenkaria/native/";
  EXPECT_EQ(server.RequestsTo(api + "games/18/chapters/180/unlock/choice").size(), 1u);
  EXPECT_EQ(server.RequestsTo(api + "games/18/chapters/180/unlock/media").size(), 1u);
  EXPECT_TRUE(server.RequestsTo(api + "logs/track/critical").empty()) << run.output;
}

// A match: its previous chapter replayed at once from the history, then the live chapter through the chat screen,
// its priced postcard bought, to its end; the next chapter follows in place in the same conversation.
TEST(Program, PlaysAMatchWithItsHistoryReplayedFirstThenItsNextChapter) {
  testserver::TestServer server(FK_TESTSERVER_CONTENT);
  server.Start();
  test::TempDir dir;
  ProgramRun run = Fenkaria("--fast --seconds 30 --data-dir " + dir.Path().string() + " --server " + server.BaseUrl() +
                            " --match 20 --answers buy,1");
  EXPECT_EQ(run.status, 0) << run.output;
  std::size_t at = 0;
  for (const char* line : {
           "story: starting match 20\n",
           "story: step 1/2/1 me \"I am more of a mountain person.\" [fast]\n",
           "story: step 1/1/0 npc Ines \"Good morning, mountain person!\"\n",
           "story: bubble incoming \"Hi! We matched, so I am saying hello.\" (6/6 active)\n",
           "story: bubble picture locked 5 (8/8 active)\n",
           "story: buys the newest locked media\n",
           "story: the media was unlocked\n",
           "story: answers 1\n",
           "story: bubble outgoing \"See you tonight.\" (12/12 active)\n",
           "story: end saved: completed yes, next chapter yes\n",
           "story: next chapter in place, mode \"chat\"\n",
           "story: step 1/1/0 npc Ines \"Are you looking at the stars too?\"\n",
           "story: bubble outgoing \"Every single one.\" (14/14 active)\n",
           "story: end saved: completed yes, next chapter no\n",
           "story: the end\n",
       }) {
    const std::size_t found = run.output.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << run.output;
    at = found + 1;
  }
  const std::string api = "/fenkaria/native/games/matches/20/";
  std::vector<std::string> sent;
  for (const auto& r : server.Requests())
    if (r.path.starts_with(api) && r.path.find("/save") == std::string::npos)
      sent.push_back(r.method + " " + r.target.substr(api.size()) + (r.body.empty() ? "" : " " + r.body));
  EXPECT_EQ(sent, (std::vector<std::string>{"PUT play", "GET chapters/202/history",
                                            R"(PUT chapters/202/unlock/media {"token":"ines-postcard"})", "PUT play"}));
  std::vector<std::string> ends;
  for (const auto& r : server.Requests())
    if (r.target.ends_with("/save?leave=1")) ends.push_back(r.target.substr(api.size()));
  EXPECT_EQ(ends, (std::vector<std::string>{"chapters/202/save?leave=1", "chapters/203/save?leave=1"}));
}

// A classic match whose chapter offers the rush: accepted, the rush request goes out with an empty body and the story
// reloads through its title screen into the unlocked chapter; declined, the home page, no rush request, and the
// chapter's close save.
TEST(Program, ARushOfferIsAcceptedOrDeclined) {
  const std::string api = "/fenkaria/native/games/matches/22/";
  for (const char* answer : {"1", "2"}) {
    SCOPED_TRACE(answer);
    testserver::TestServer server(FK_TESTSERVER_CONTENT);
    server.Start();
    test::TempDir dir;
    ProgramRun run = Fenkaria("--fast --seconds 10 --data-dir " + dir.Path().string() + " --server " +
                              server.BaseUrl() + " --match 22 --answers " + answer);
    EXPECT_EQ(run.status, 0) << run.output;
    const bool accept = std::string(answer) == "1";
    std::vector<std::string> lines = {"story: chapter 220 \"elias-m1\" of \"Elias\" (story 22)\n",
                                      "story: ready, mode \"classic\"\n", "story: step 1/1/1 rush 15 for chapter 221\n",
                                      "GamePlay: a rush offer for 15 (chapter 221)\n"};
    if (accept)
      lines.insert(lines.end(),
                   {"story: accepts the rush offer\n", "@@@ PUT " + server.BaseUrl() + api + "chapters/221/rush\n",
                    "@@@ screens replace: HomePageCanvas ChapterTitleCanvas [\"22\", \"\", \"0\", \"\", \"MATCH\"]\n",
                    "story: step 1/1/0 narrative \"The causeway shines wet in the sun.\"\n",
                    "story: end saved: completed yes, next chapter no\n", "story: the end\n"});
    else
      lines.insert(lines.end(), {"story: declines the rush offer\n", "@@@ screens replace all: HomePageCanvas\n",
                                 "story: left for the home page\n"});
    ASSERT_EQ(FirstMissingInOrder(run, lines), "") << run.output;
    std::vector<std::string> sent;
    for (const auto& r : server.Requests())
      if (r.path.starts_with(api)) sent.push_back(r.method + " " + r.target.substr(api.size()) + " [" + r.body + "]");
    ASSERT_FALSE(sent.empty());
    if (accept) {
      // The rush, then the reload; the offered chapter's close save goes out as its screen closes, in the same
      // frame as the reload's play request, so the two may reach the server in either order.
      ASSERT_EQ(sent.size(), 5u) << ::testing::PrintToString(sent);
      EXPECT_EQ(sent[0], "PUT play []");
      EXPECT_EQ(sent[1], "PUT chapters/221/rush []");
      const bool playFirst = sent[2] == "PUT play []";
      EXPECT_EQ(sent[playFirst ? 2 : 3], "PUT play []");
      EXPECT_TRUE(sent[playFirst ? 3 : 2].starts_with("PUT chapters/220/save?leave=1 [{")) << sent[2] << sent[3];
      EXPECT_TRUE(sent[4].starts_with("PUT chapters/221/save?leave=1 [{")) << sent[4];
      const auto rush = server.RequestsTo(api + "chapters/221/rush");
      ASSERT_EQ(rush.size(), 1u);
      EXPECT_NE(rush[0].Header("Authorization"), "");
    } else {
      ASSERT_EQ(sent.size(), 2u) << ::testing::PrintToString(sent);
      EXPECT_EQ(sent[0], "PUT play []");
      EXPECT_TRUE(sent[1].starts_with("PUT chapters/220/save?leave=1 [{")) << sent[1];
    }
  }
}

// The app sent to the background at the first step (before any tap) saves the chapter's progress (leave=0); coming
// back sends nothing.
TEST(Program, TheAppGoingToTheBackgroundSavesTheChapter) {
  testserver::TestServer server(FK_TESTSERVER_CONTENT);
  server.Start();
  test::TempDir dir;
  ProgramRun run = Fenkaria("--fast --seconds 3 --data-dir " + dir.Path().string() + " --server " + server.BaseUrl() +
                            " --chapter 12 --at 1:pause --at 2:resume");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("input: the app goes to the background\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("input: the app comes back\n"), std::string::npos) << run.output;
  std::vector<std::string> saves;
  for (const auto& r : server.RequestsTo("/fenkaria/native/users/current/games/data/12/chapter/120"))
    saves.push_back(r.method + " " + r.target.substr(r.path.size()) + " " + r.body);
  ASSERT_EQ(saves.size(), 1u) << run.output;
  EXPECT_EQ(saves[0], "POST ?leave=0 "
                      R"({"data":{"game_id":12,"inputs":{"username":"Mara","courage":"1"},)"
                      R"("choices":[],"liked":0,"chapters":[{"chapter_slug":"keeper-1","chapter_id":120,)"
                      R"("sequence_num":1,"plan_num":1,"dialog_num":0,"completed":0,"liked":null,"purchased":0}]}})");
}

// The second sample story's paid answer is more than the player has: the offer opens, the back key closes it with
// nothing bought or sent, and the free answer plays on to the end.
TEST(Program, AShortBalanceOpensTheOfferAndTheBackKeyClosesIt) {
  testserver::TestServer server(FK_TESTSERVER_CONTENT);
  server.Start();
  test::TempDir dir;
  ProgramRun run = Fenkaria("--fast --seconds 8 --data-dir " + dir.Path().string() + " --server " + server.BaseUrl() +
                            " --chapter 14 --answers 2,back,1");
  EXPECT_EQ(run.status, 0) << run.output;
  std::size_t at = 0;
  for (const char* line : {
           "story: step 1/2/0 npc Elias \"Mara? It's Elias. Check your messages.\" [call]\n",
           "story: step 1/3/1 answers 1:\"On my way.\" 2:\"Tell me why first (10)\" (10) [sms]\n",
           "story: answers 2\n",
           "story: not enough hard currency for that answer\n",
           "story: the modal StoreModalCanvas opens\n",
           "story: back\n",
           "story: the modal StoreModalCanvas closes\n",
           "story: answers 1\n",
           "story: end saved: completed yes, next chapter no\n",
           "story: the end\n",
       }) {
    const std::size_t found = run.output.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << run.output;
    at = found + 1;
  }
  EXPECT_TRUE(server.RequestsTo("/fenkaria/native/games/14/chapters/140/unlock/choice").empty());
}

// The end save's reply decides what follows; one that says nothing readable is a failed save, and one that says
// "not completed" leaves the end step to the player: either way the end is saved once, not over and over.
TEST(Program, AnEndSaveReplyThatDoesNotCompleteTheChapterSavesOnce) {
  const std::string save = "/fenkaria/native/users/current/games/data/12/chapter/120";
  struct Case {
    const char* name;
    std::string reply;
    const char* says;
    bool localSaveKept;
  } cases[] = {
      {"no payload", R"({"status":"OK","errors":{"messages":[]},"payload":null})", nullptr, true},
      {"a completion that is not a boolean",
       R"({"status":"OK","errors":{"messages":[]},"payload":{"is_completed":"1"}})", nullptr, true},
      {"not completed", R"({"status":"OK","errors":{"messages":[]},"payload":{"is_completed":false}})",
       "story: the server has not completed the chapter: the end step waits for the player", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testserver::TestServer server(FK_TESTSERVER_CONTENT);
    server.Route("PUT", save, {Reply::Json(c.reply)});
    server.Start();
    test::TempDir dir;
    ProgramRun run = Fenkaria("--fast --seconds 6 --data-dir " + dir.Path().string() + " --server " + server.BaseUrl() +
                              " --chapter 12 --answers 1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("story: step 2/1/1 end"), std::string::npos) << run.output;
    std::size_t ends = 0;
    for (const auto& r : server.RequestsTo(save)) ends += r.method == "PUT";
    EXPECT_EQ(ends, 1u) << run.output;
    EXPECT_EQ(run.output.find("end saved: completed yes"), std::string::npos) << run.output;
    if (c.says) {
      EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    EXPECT_EQ(std::filesystem::exists(dir.Path() / "res2" / "localsavegame"), c.localSaveKept) << run.output;
  }
}

// On the wall clock a failing chapter start waits the retry delay between its sends, and the run lasts the seconds
// it was given. (Real time: about 12 s.)
TEST(Program, KeepsTheWallClockRetriesWaitTheirDelayAndTheRunLastsItsSeconds) {
  testserver::TestServer server(FK_TESTSERVER_CONTENT);
  const std::string play = "/fenkaria/native/games/12/play";
  const auto content = [](const std::string& path) {
    std::ifstream in(std::string(FK_TESTSERVER_CONTENT) + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string chapter = content("/fenkaria/native/games/12/play.json");
  // The sample account without its fallback hosts (they are not on this machine): every retry comes here.
  std::string join = content("/fenkaria/native/auth/join.json");
  const std::size_t fallback = join.find("\"fallback\": {\"api\": [");
  ASSERT_NE(fallback, std::string::npos);
  join.replace(fallback, join.find("]}", fallback) + 2 - fallback, "\"fallback\": {\"api\": []}");
  server.Route("POST", "/fenkaria/native/auth/join", {Reply::Json(join)});
  server.Start();
  std::vector<std::chrono::steady_clock::time_point> sends;
  std::mutex lock;
  server.Route("PUT", play, [&](const testserver::RecordedRequest& request) {
    {
      std::lock_guard<std::mutex> guard(lock);
      sends.push_back(std::chrono::steady_clock::now());
    }
    if (request.attempt < 2) return Reply::Status(503);
    std::string text = chapter;
    for (std::size_t at = text.find("{{server}}"); at != std::string::npos; at = text.find("{{server}}", at))
      text.replace(at, 10, server.BaseUrl());
    return Reply::Json(text);
  });
  test::TempDir dir;
  const auto start = std::chrono::steady_clock::now();
  ProgramRun run =
      Fenkaria("--seconds 12 --data-dir " + dir.Path().string() + " --server " + server.BaseUrl() + " --chapter 12");
  const double lasted = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_GE(lasted, 12.0);
  EXPECT_LT(lasted, 16.0);
  std::lock_guard<std::mutex> guard(lock);
  ASSERT_EQ(sends.size(), 3u) << run.output;
  for (std::size_t i = 1; i < sends.size(); ++i) {
    const double apart = std::chrono::duration<double>(sends[i] - sends[i - 1]).count();
    EXPECT_GE(apart, 4.9) << i;
    EXPECT_LT(apart, 6.5) << i;
  }
  EXPECT_NE(run.output.find("story: ready"), std::string::npos) << run.output;
}

// A long chapter, and one that loops through a "goto" for ever, are played step after step through the screens: the
// program's stack does not grow with the steps (it used to, one call deeper a step, until it crashed).
TEST(Program, LongAndLoopingChaptersPlayWithoutGrowingTheStack) {
  std::string linear = "{\"num\":1,\"dialogs\":[";
  constexpr int kSteps = 6000; // the stack gave out at about 5,000 steps (2,000 under the sanitizers)
  for (int i = 0; i < kSteps; ++i)
    linear += "{\"type\":\"narrative\",\"display\":[{\"text\":\"line " + std::to_string(i) + "\"}]},";
  linear +=
      R"({"type":"me","display":[{"text":"The end.","choice":1,"onclick":[{"action":"end","params":{"value":"chapter"}}]}]}]})";
  const std::string loop = R"({"num":1,"dialogs":[{"type":"narrative","display":[{"text":"a"}]},)"
                           R"({"type":"narrative","display":[{"text":"b","onclick":[{"action":"goto",)"
                           R"("params":{"chapter":"keeper-1","sequence":1,"plan":1}}]}]}]})";
  struct Case {
    const char* name;
    std::string plan;
    const char* line; // seen at least `times` times
    std::size_t times;
    long frames; // a step is shown for about half a second
  } cases[] = {
      {"6,000 lines", linear, "narrative \"line 5999\"", 1, 36L * kSteps},
      {"a goto loop", loop, "narrative \"b\"", 1000, 36L * 2000},
  };
  std::ifstream in(std::string(FK_TESTSERVER_CONTENT) + "/fenkaria/native/games/12/play.json", std::ios::binary);
  const std::string demo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t plans = demo.find("\"plans\": [");
  const std::size_t assets = demo.find("\"assets\":");
  ASSERT_NE(plans, std::string::npos);
  ASSERT_NE(assets, std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testserver::TestServer server(FK_TESTSERVER_CONTENT);
    server.Start();
    // The demo chapter with one sequence of this one plan.
    std::string chapter =
        demo.substr(0, assets) + "\"assets\": {\"actors\": [], \"backgrounds\": [], \"audios\": []}, " +
        "\"scenario\": {\"sequences\": [{\"num\": 1, \"title\": \"lighthouse\", \"plans\": [" + c.plan + "]}]}}}";
    server.Route("PUT", "/fenkaria/native/games/12/play", {Reply::Json(chapter)});
    server.Route("PUT", "/fenkaria/native/users/current/games/data/12/chapter/120",
                 {Reply::Json(R"({"status":"OK","errors":{"messages":[]},"payload":{"is_completed":true}})")});
    test::TempDir dir;
    ProgramRun run = Fenkaria("--fast --frames " + std::to_string(c.frames) + " --data-dir " + dir.Path().string() +
                              " --server " + server.BaseUrl() + " --chapter 12");
    EXPECT_EQ(run.status, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    std::size_t seen = 0;
    for (auto at = run.output.find(c.line); at != std::string::npos; at = run.output.find(c.line, at + 1)) ++seen;
    EXPECT_GE(seen, c.times);
    EXPECT_NE(run.output.find("fenkaria: stopped"), std::string::npos);
  }
}

TEST(Program, AnAnswersFileThatCannotBeReadIsAUsageError) {
  test::TempDir dir;
  const std::string missing = (dir.Path() / "no-such-answers.txt").string();
  ProgramRun run = Fenkaria("--answers-file " + missing);
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("fenkaria: bad value for --answers-file: " + missing), std::string::npos) << run.output;
  run = Fenkaria("--answers-file " + dir.Path().string()); // a folder, not a file
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("fenkaria: bad value for --answers-file"), std::string::npos) << run.output;
  run = Fenkaria("--chapter 12 --answers-file");
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("fenkaria: --answers-file needs a value"), std::string::npos) << run.output;
}
