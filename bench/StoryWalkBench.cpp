// A whole chapter walked through the story engine, answer after answer, with the progress saves going to a scripted
// transport: the cost of one step from the answer to the next view model (the saves' bodies are built, their
// transport and the local save file are left out).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "GeneratedChapter.h"
#include "core/GameManager.h"
#include "core/api/ClientServerManager.h"
#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/json/Json.h"
#include "story/GameDataWrapper.h"

namespace {

namespace gc = fk::GameContent;
using Clock = std::chrono::steady_clock;

void BM_WalkChapter(benchmark::State& state) {
  engine::App app(engine::AppSettings{"fenkaria-bench", std::filesystem::temp_directory_path() / "fenkaria-bench", {}});
  auto owned = std::make_unique<engine::http::ScriptedTransport>();
  engine::http::ScriptedTransport& transport = *owned;
  app.SetHttpClient(std::move(owned));
  transport.ScriptPrefix("", {engine::http::ScriptedTransport::Reply(200, R"({"status":"OK","payload":{}})",
                                                                     {{"Content-Type", "application/json"}})});
  engine::Scene scene;
  fk::GameManager& root = scene.CreateObject("GameManager").AddComponent<fk::GameManager>();
  scene.CreateObject("ClientServerManager").AddComponent<fk::ClientServerManager>();
  root.gameData->User.emplace().AuthToken = "bench-token";
  root.gameData->User->HardCurrency = 1000000;
  root.localSaveGame.reset(); // the local save file is disk time, not step time

  fk::GameDataWrapper story;
  auto content = std::make_shared<gc::RootObject>(engine::json::Read<gc::RootObject>(bench::ChapterText()));
  content->payload->rush_mode.reset();
  story.gameplayObj = content;
  story.sceneParser.ParseInitial(content, story.inGameState, false);
  fk::GamePlayScreenState step;
  story.sceneParser.Parse(content, story.inGameState, step);

  std::vector<double> times;
  times.reserve(1 << 20);
  long steps = 0, saves = 0;
  auto take = [&](const fk::GamePlayScreenState& next) { step = next; };
  fk::InGameWrapperState& at = story.inGameState;
  for (auto _ : state) {
    const int before[] = {at.sequence_no, at.plan_no, at.dialog_no};
    const auto start = Clock::now();
    if (step.endOfChapter_Completed) { // once more from the top: the walk goes on
      at.endOfChapter = false;
      at.sequence_no = 1;
      at.plan_no = 1;
      at.dialog_no = 0;
      story.sceneParser.Parse(content, at, step);
    } else if (step.sceneHasInputPanel) {
      story.SendInputString("Biscuit", take);
    } else if (step.sceneHasAnswers && step.answerTextsValue && !step.answerTextsValue->empty()) {
      const fk::AppData::Product* product = nullptr;
      const int n = static_cast<int>(steps % step.answerTextsValue->size());
      // A paid answer would wait for its unlock: the walk takes the free ones.
      const int value = (*step.answerTextsPrices)[static_cast<std::size_t>(n)] > 0 ? (*step.answerTextsValue)[0]
                                                                                   : (*step.answerTextsValue)[n];
      if (story.CanSendAnswer(n, value, product) == 1) ++saves;
      story.SendAnswer(value, take);
    } else {
      const int value = step.answerTextsValue && step.answerTextsValue->size() == 1 ? step.answerTextsValue->front() : 1;
      story.SendAnswer(value, take);
    }
    if (times.size() < times.capacity()) times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    ++steps;
    state.PauseTiming();
    if (steps % 64 == 0) {
      scene.Tick(1.0 / 60); // the saves' replies arrive between frames
      // A real transport keeps no copy of what it sent: kept, the bodies would grow the heap inside the timed steps.
      transport.ClearSent();
    }
    // The generated script has no end action: past its last line, start again from the top.
    if (before[0] == at.sequence_no && before[1] == at.plan_no && before[2] == at.dialog_no &&
        !step.sceneHasInputPanel) {
      at.sequence_no = 1;
      at.plan_no = 1;
      at.dialog_no = 0;
      story.sceneParser.Parse(content, at, step);
    }
    state.ResumeTiming();
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  std::sort(times.begin(), times.end());
  if (!times.empty()) {
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["p99_us"] = times[times.size() * 99 / 100];
    state.counters["worst_us"] = times.back();
  }
  state.counters["answer_saves"] = static_cast<double>(saves);
}
BENCHMARK(BM_WalkChapter)->Unit(benchmark::kMicrosecond);

} // namespace
