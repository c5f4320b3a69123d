// The program's start scene with the visual-novel screen playing the stage's sample story (16, "The Winter Waltz":
// ten steps over two backgrounds, every filter, snow, rain and fire, a picture and a skeletal character), on the
// stage stand-in and on the real stage: the frame ticks while a step comes in (from the tap or answer to its line
// printed whole and its panels' fades ended: the bubbles' fades, the delayed calls, the stage's transition, the
// typewriter) and the ticks once it is shown, with their heap allocations.
//
// The chapter is opened, and left again through the play menu, over the test server. While the steps are timed the
// story's saves (an answer's and a new sequence's, the only requests a step makes) are answered in the process with
// the server's own save reply, so that no tick waits on or reads from a socket; the program's client is still
// pumped every frame, with nothing in flight. The local save file each step asks for is written by its own thread,
// as in the program: the ticks build its body and hand it over.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchTimes.h"
#include "HeapCount.h"
#include "app/StartScene.h"
#include "core/ActionEvents.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/http/CurlHttpClient.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/ui/Text.h"
#include "player/ChapterTitleCanvas.h"
#include "player/GamePlayCanvas.h"
#include "player/GamePlayScreen.h"
#include "story/AbsGameSceneView.h"
#include "story/GameSceneViewStandIn.h"
#include "support/Pump.h"
#include "support/SampleStage.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"
#include "ui/BackStackManager.h"
#include "ui/ScaleAnimation.h"

namespace {

using bench::Clock;
using bench::Micros;
namespace http = engine::http;

constexpr const char* kStory = "16";
constexpr int kStepsShown = 10;       // the chapter's steps up to the one whose tap ends it
constexpr double kSettleSeconds = 10; // past the tap hint's delay and the speaker's animation stop
constexpr int kIdleFrames = 60;       // timed per step once it has settled
constexpr int kMaxStepFrames = 1200;  // a step not shown in 20 s of frames is a fault
constexpr double kStepAimUs = 167;    // 1 % of a 60 fps frame

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program's client, and beside it a scripted one: while `local` is set, the story's saves go to the scripted one,
// which answers each with the server's save reply on the next frame; any other request still goes out, and is
// recorded. Both are pumped every frame.
class LocalSavesClient final : public http::HttpClient {
public:
  explicit LocalSavesClient(std::string saveReply) {
    scripted_.ScriptPrefix(
        "", {http::ScriptedTransport::Reply(200, std::move(saveReply), {{"Content-Type", "application/json"}})});
  }

  bool local = false;
  int savesAnswered = 0;
  std::vector<std::string> sentWhileLocal; // the URLs of requests that went out while `local` was set

  http::RequestId Send(http::Request request, http::Completion completion) override {
    if (local && request.url.find(kSavePath) != std::string::npos) {
      ++savesAnswered;
      return scripted_.Send(std::move(request), std::move(completion)) | kScriptedBit;
    }
    if (local) sentWhileLocal.push_back(request.url);
    return curl_.Send(std::move(request), std::move(completion));
  }
  void Cancel(http::RequestId id) override {
    if (id & kScriptedBit)
      scripted_.Cancel(id & ~kScriptedBit);
    else
      curl_.Cancel(id);
  }
  void Pump() override {
    curl_.Pump();
    scripted_.Pump();
  }
  std::size_t InFlight() const override { return curl_.InFlight() + scripted_.InFlight(); }
  void WaitForActivity(int milliseconds) override { curl_.WaitForActivity(milliseconds); }

private:
  static constexpr const char* kSavePath = "/users/current/games/data/16/chapter/160";
  static constexpr http::RequestId kScriptedBit = http::RequestId{1} << 63;
  http::CurlHttpClient curl_;
  http::ScriptedTransport scripted_;
};

// The start scene signed in to the test server, as the app tests' play-screen fixture builds it, with the
// typewriter on.
class PlayScene {
public:
  explicit PlayScene(bool realStage)
      : app(engine::AppSettings{"fenkaria-bench", dir.Path(), FK_PACKAGE_DIR}), server(FK_TESTSERVER_CONTENT) {
    auto owned = std::make_unique<LocalSavesClient>(ReadWholeFile(
        std::string(FK_TESTSERVER_CONTENT) + "/fenkaria/native/users/current/games/data/16/chapter/160.json"));
    client = owned.get();
    app.SetHttpClient(std::move(owned));
    fk::GamePlayCanvas::makeStage = nullptr;
    if (!realStage)
      fk::GamePlayCanvas::makeStage = [](engine::Scene& s, engine::Object* parent) -> fk::AbsGameSceneView& {
        return fk::GameSceneViewStandIn::Create(s, parent);
      };
    server.Start();
    fk::Config::SetServerUrl(server.BaseUrl());
    fk::GameManager::ExecuteOnMainThread.clear();
    fk::ComposeStartScene(scene);
    signedIn = test::RunUntil(scene, [] { return fk::GameManager::Instance()->gameData->IsAuthTokenOK(); });
    test::RunUntilIdle(scene);
    fk::GameManager::Instance()->gameData->appData->config.fallback.api.clear();
  }
  ~PlayScene() {
    client->local = false;
    test::RunUntilIdle(scene);
    fk::GamePlayCanvas::makeStage = nullptr;
    fk::ActionEvents::OnCurrencyAmountUpdated.Clear();
    fk::GameManager::ExecuteOnMainThread.clear();
    fk::Config::SetServerUrl("");
  }

  fk::GamePlayScreen& Screen() { return *fk::GamePlayCanvas::Instance()->gamePlayScreen.Get(); }

  // Opens the story on its title screen, over the network, until its first step is shown and settled; empty, or
  // what went wrong.
  std::string OpenChapter() {
    client->local = false;
    const int before =
        fk::GamePlayCanvas::Instance() && fk::GamePlayCanvas::Instance()->gamePlayScreen ? Screen().stepsShown : 0;
    fk::BackStackManager::Instance().PushScene(fk::ChapterTitleCanvas::Instance(), true, {kStory, "", "", "", ""});
    if (!test::RunUntil(
            scene,
            [&] {
              fk::GamePlayCanvas* canvas = fk::GamePlayCanvas::Instance();
              return canvas && canvas->gamePlayScreen && Screen().stepsShown > before && FullyShown();
            },
            3000))
      return "the chapter's first step was not shown";
    test::RunUntilIdle(scene);
    const fk::GamePlayScreen::Bubble& narrative = Screen().narrative;
    if (!narrative.text || !narrative.text->text.starts_with("Snow falls"))
      return "the chapter did not start from its beginning";
    scene.RunFor(kSettleSeconds);
    stepsThisOpening = 1;
    client->local = true;
    return {};
  }

  // The chapter played through once over the network, so that every sequence's files are in the download cache
  // before the steps are timed; empty, or what went wrong.
  std::string PlayThrough() {
    if (std::string error = OpenChapter(); !error.empty()) return error;
    client->local = false;
    for (; stepsThisOpening < kStepsShown; ++stepsThisOpening) {
      const int before = Screen().stepsShown;
      GiveInput();
      if (!test::RunUntil(
              scene, [&] { return Screen().stepsShown > before && FullyShown(); }, kMaxStepFrames))
        return "a step of the first play-through was not shown";
    }
    LeaveChapter();
    return {};
  }

  // Leaves the chapter through the play menu, over the network.
  void LeaveChapter() {
    client->local = false;
    Click(Screen().GetObject().Find("ThreeDotsButton"));
    Click(Screen().GetObject().Find("TopRightMenu/HomeButton"));
    test::RunUntilIdle(scene);
  }

  // The tap or answer that takes the story on, given as a player gives it (to be handled in the next tick).
  void GiveInput() {
    fk::GamePlayScreen& screen = Screen();
    engine::Object* target =
        screen.ShownAnswerCount() > 0 ? screen.answerSlots[0].object.Get() : screen.GetObject().Find("TapArea");
    if (target) engine::Input::For(scene).ClickObject(*target);
  }

  // The step's line printed whole and no tween of the screen running but the answers' pulses, which loop for as
  // long as the answers are shown.
  bool FullyShown() {
    fk::GamePlayScreen& screen = Screen();
    if (screen.isTextTyping || screen.IsInvoking("ShowElements") || screen.IsInvoking("ShowBubbles")) return false;
    int pulses = 0;
    for (const fk::PlayScreenBase::AnswerSlot& slot : screen.answerSlots)
      if (slot.pulse && slot.pulse->sequence.IsActive()) ++pulses;
    return test::TweensUnder(screen.GetObject()) == pulses;
  }

  void Click(engine::Object* object) {
    if (!object) return;
    engine::Input::For(scene).ClickObject(*object);
    scene.RunFrames(1);
  }

  test::TempDir dir;
  engine::App app;
  testserver::TestServer server;
  engine::Scene scene;
  LocalSavesClient* client = nullptr;
  bool signedIn = false;
  int stepsThisOpening = 0;
};

// One iteration: the next step of the chapter coming in, timed tick by tick from the frame that takes the tap or
// answer to the one after which the step is fully shown (the iteration's time is its slowest tick); then, once it
// has settled, kIdleFrames ticks of it shown, timed and their allocations counted. Those of a step whose stage runs
// a repeating effect (the drunk sway every 0.33 s, the trauma shake every 0.5 s) are counted apart: its frames are
// not at rest. After the chapter's last step before its end it is left and opened again, untimed.
void BM_PlayScreenStep(benchmark::State& state) {
  fk::Config::ScopedOverride typer("gamePlay-textTyperEnabled", "true");
  PlayScene s(state.range(0) != 0);
  if (!s.signedIn) return state.SkipWithError("not signed in to the test server");
  if (std::string error = s.PlayThrough(); !error.empty()) return state.SkipWithError(error.c_str());
  if (std::string error = s.OpenChapter(); !error.empty()) return state.SkipWithError(error.c_str());

  std::vector<double> stepTicks, slowest, idleTicks;
  stepTicks.reserve(static_cast<std::size_t>(state.max_iterations) * 400);
  idleTicks.reserve(static_cast<std::size_t>(state.max_iterations) * kIdleFrames);
  long long stepAllocations = 0, overAim = 0;
  long long restAllocations = 0, restFrames = 0, effectAllocations = 0, effectFrames = 0;
  std::string error;
  for (auto _ : state) {
    if (s.stepsThisOpening == kStepsShown) {
      s.LeaveChapter();
      if (error = s.OpenChapter(); !error.empty()) break;
    }
    fk::GamePlayScreen& screen = s.Screen();
    bool ended = false;
    const engine::ListenerId id = screen.StepTaken.Add(
        [&](const fk::GamePlayScreenState& step) { ended = ended || step.endOfChapter_Completed; });
    const int before = screen.stepsShown;
    double worst = 0;
    int frames = 0;
    bench::StartCountingAllocations();
    // The input is delivered at once, as the frame's input phase would: the first tick's time includes it.
    auto start = Clock::now();
    s.GiveInput();
    for (;;) {
      s.scene.Tick(1.0 / 60);
      const double us = Micros(Clock::now() - start);
      stepTicks.push_back(us);
      worst = std::max(worst, us);
      if (us > kStepAimUs) ++overAim;
      if ((screen.stepsShown > before && s.FullyShown()) || ++frames == kMaxStepFrames) break;
      start = Clock::now();
    }
    stepAllocations += bench::StopCountingAllocations();
    screen.StepTaken.Remove(id);
    if (ended) error = "a step ended the chapter: the story has changed";
    if (frames == kMaxStepFrames) error = "a step was not fully shown in 20 s";
    if (!error.empty()) break;
    state.SetIterationTime(worst / 1e6);
    slowest.push_back(worst);
    ++s.stepsThisOpening;

    s.scene.RunFor(kSettleSeconds);
    const fk::AbsGameSceneView* stage = fk::GamePlayCanvas::Instance()->gameSceneView.Get();
    const bool effect = stage && (stage->IsInvoking("DrunkEffect") || stage->IsInvoking("TraumaEffect"));
    bench::StartCountingAllocations();
    for (int i = 0; i < kIdleFrames; ++i) {
      const auto tick = Clock::now();
      s.scene.Tick(1.0 / 60);
      idleTicks.push_back(Micros(Clock::now() - tick));
    }
    (effect ? effectAllocations : restAllocations) += bench::StopCountingAllocations();
    (effect ? effectFrames : restFrames) += kIdleFrames;
  }
  if (!error.empty()) return state.SkipWithError(error.c_str());
  if (!s.client->sentWhileLocal.empty())
    return state.SkipWithError(("a step sent a request over the network: " + s.client->sentWhileLocal[0]).c_str());

  const auto steps = static_cast<double>(slowest.size());
  state.counters["steps"] = steps;
  state.counters["saves"] = s.client->savesAnswered;
  state.counters["step_worst_us"] = *std::max_element(slowest.begin(), slowest.end());
  state.counters["step_slowest_median_us"] = bench::Median(slowest);
  state.counters["step_ticks"] = static_cast<double>(stepTicks.size()) / steps;
  state.counters["step_over_aim"] = static_cast<double>(overAim) / steps;
  state.counters["step_tick_median_us"] = bench::Median(stepTicks);
  state.counters["step_p95_us"] = stepTicks[stepTicks.size() * 95 / 100];
  state.counters["step_allocs"] = static_cast<double>(stepAllocations) / steps;
  state.counters["idle_median_us"] = bench::Median(idleTicks);
  state.counters["idle_p99_us"] = idleTicks[idleTicks.size() * 99 / 100];
  if (bench::CountsAllocations()) {
    state.counters["rest_allocs"] = restFrames ? static_cast<double>(restAllocations) / restFrames : 0;
    state.counters["effect_allocs"] = effectFrames ? static_cast<double>(effectAllocations) / effectFrames : 0;
  }
}
BENCHMARK(BM_PlayScreenStep)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("real_stage")
    ->UseManualTime()
    ->Iterations(90)
    ->Unit(benchmark::kMicrosecond);

} // namespace
