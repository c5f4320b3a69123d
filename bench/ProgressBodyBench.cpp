// The progress body of one save, as an answer late in a long chapter builds it: 200 answers of this chapter among
// 400 stored, a few story variables, two saved entries.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "story/GameUpdateData.h"
#include "story/InGameWrapperState.h"

namespace {

namespace gc = fk::GameContent;

// The position and the stored choices have to agree: sequence_no 20 and plan_no 10 match the last
// choice pushed for this slug, so change them together.
fk::InGameWrapperState LateInAChapter() {
  fk::InGameWrapperState state;
  state.game_id = 311;
  state.chapter_id = 4102;
  state.chapter_slug = "the-harbour-ball";
  state.sequence_no = 20;
  state.plan_no = 10;
  state.dialog_no = 3;
  state.keyInputValues.Set("username", "Ava");
  state.keyInputValues.Set("love", "412");
  state.keyInputValues.Set("pet", "Biscuit");
  auto choices = std::make_shared<std::vector<gc::Choice>>();
  for (int i = 0; i < 200; ++i) choices->push_back({"arrival", i / 10, i % 10, i % 3});
  // Counts from one, unlike the loop above: i = 199 gives 20, 10 and 199 % 3 + 1 = 2, while the
  // first loop ends at 19, 9 and 1.
  for (int i = 0; i < 200; ++i) choices->push_back({"the-harbour-ball", i / 10 + 1, i % 10 + 1, i % 3 + 1});
  state.store_choices = choices;
  state.store_chapters = std::make_shared<std::vector<gc::Chapter2>>(std::vector<gc::Chapter2>{
      {"arrival", 4101, 5, 2, 3, 1, 1, 0}, {"the-harbour-ball", 4102, 1, 1, 0, 0, std::nullopt, std::nullopt}});
  return state;
}

void BM_ProgressBody(benchmark::State& state) {
  // Built once outside the timed loop, so an iteration measures BuildV2 and ToJson but not the
  // filling of the vectors.
  fk::InGameWrapperState position = LateInAChapter();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string body = fk::GameUpdateData::ToJson(fk::GameUpdateData::BuildV2(position));
    // Overwritten on each pass, not summed, so the counter shows the size of one body.
    bytes = body.size();
    benchmark::DoNotOptimize(body.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ProgressBody)->Unit(benchmark::kMicrosecond);

} // namespace
