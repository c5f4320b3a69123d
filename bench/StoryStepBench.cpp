// One story step: the position turned into its view model by the scene parser, on a large generated chapter.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "GeneratedChapter.h"
#include "engine/App.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/json/Json.h"
#include "story/FictionAppSceneParser.h"

namespace {

namespace gc = fk::GameContent;

// One stop of the walk: `sequence` and `plan` carry the `num` of their records, `dialog` is a
// zero-based index into the plan's dialogs.
struct Position {
  int sequence, plan, dialog;
};

void BM_ParseStep(benchmark::State& state) {
  engine::App app(engine::AppSettings{"fenkaria-bench", std::filesystem::temp_directory_path() / "fenkaria-bench", {}});
  // Nothing leaves the machine: a report the parser sends is answered here.
  auto transport = std::make_unique<engine::http::ScriptedTransport>();
  // Taken before the move, which leaves `transport` null; the end of the run reads the sent
  // requests through it.
  auto* sent = transport.get();
  app.SetHttpClient(std::move(transport));
  auto content = std::make_shared<gc::RootObject>(engine::json::Read<gc::RootObject>(bench::ChapterText()));
  fk::FictionAppSceneParser parser;
  fk::InGameWrapperState position;
  parser.ParseInitial(content, position, false);
  position.SetInputValue("love", "2");
  // The chapter is flattened into a list before the loop, so that the timed part does no searching
  // for its next position.
  std::vector<Position> positions;
  for (const gc::Sequence& sequence : *content->payload->scenario->sequences)
    for (const gc::Plan& plan : *sequence.plans)
      for (std::size_t d = 0; d < plan.dialogs->size(); ++d)
        positions.push_back({sequence.num, plan.num, static_cast<int>(d)});

  std::size_t next = 0;
  for (auto _ : state) {
    const Position& at = positions[next];
    // Wraps without a division: with three positions `next` goes 0, 1, 2, 0.
    next = next + 1 == positions.size() ? 0 : next + 1;
    position.sequence_no = at.sequence;
    position.plan_no = at.plan;
    position.dialog_no = at.dialog;
    // A new view model for each step, so its construction and destruction are part of the measured
    // time.
    fk::GamePlayScreenState step;
    parser.Parse(content, position, step);
    benchmark::DoNotOptimize(step.text.data());
  }
  state.counters["positions"] = static_cast<double>(positions.size());
  // Prints just the first request body, enough to show that the parser reported something during
  // the run.
  if (!sent->Sent().empty()) std::fprintf(stderr, "%s\n", sent->Sent().front().body.c_str());
}
BENCHMARK(BM_ParseStep)->Unit(benchmark::kMicrosecond);

} // namespace
