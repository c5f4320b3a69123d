// The callback queue and its dispatcher: a reply of 10,000 commands that each take the next one (an unknown kind, so
// that no effect is timed), dispatched in the handling of the reply; the time per entry and the stack's depth over
// the run, which must not grow with the list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "BenchTimes.h"
#include "callbacks/CallbackDispatcher.h"
#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "support/TempDir.h"
#include "ui/BackStackManager.h"

namespace {

using bench::Clock;
using bench::Micros;

constexpr int kEntries = 10000;
constexpr double kAimUsPerEntry = 2;

// The real dispatcher, with the stack's extent noted at each entry.
class DepthProbe final : public fk::CallbackDispatch {
public:
  void CheckOneCallback(const fk::Callback& callback) override {
    const char here = 0;
    const auto at = reinterpret_cast<std::uintptr_t>(&here);
    lowest = std::min(lowest, at);
    highest = std::max(highest, at);
    dispatcher.CheckOneCallback(callback);
  }
  fk::CallbackDispatcher dispatcher;
  std::uintptr_t lowest = UINTPTR_MAX, highest = 0;
};

void BM_CallbackReplyOfNonBlockingEntries(benchmark::State& state) {
  test::TempDir dir;
  engine::App app(engine::AppSettings{"fenkaria-bench", dir.Path(), {}});
  engine::Scene scene;
  scene.CreateObject("GameManager").AddComponent<fk::GameManager>();
  fk::BackStackManager& queue = fk::BackStackManager::Instance();
  DepthProbe probe;
  fk::CallbackDispatch::Scoped installed(probe);
  // The transcript's lines are built as in the program, and dropped here.
  auto previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  std::vector<fk::Callback> reply(kEntries);
  for (auto& entry : reply) entry.type = "unknown";
  std::vector<double> perEntry;
  for (auto _ : state) {
    const auto start = Clock::now();
    queue.AddCallbackList(&reply);
    perEntry.push_back(Micros(Clock::now() - start) / kEntries);
    if (!queue.callbacksList.empty()) state.SkipWithError("entries left waiting");
  }
  engine::Log::SetSink(std::move(previous));
  bench::Percentiles(state, perEntry);
  state.counters["aim_us"] = kAimUsPerEntry;
  state.counters["entries"] = kEntries;
  state.counters["stack_bytes"] = static_cast<double>(probe.highest - probe.lowest);
}
BENCHMARK(BM_CallbackReplyOfNonBlockingEntries)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
