/*
 * Times simdjson's bare parse of the generated chapter text beside the full read of the same text
 * into gc::RootObject, so the gap between the two shows roughly what mapping onto the records
 * adds. Both report bytes per second from the text's size.
 */
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <string>
#include <vector>

#include "GeneratedChapter.h"
#include "engine/json/Json.h"
#include "story/GameContent.h"

namespace {

namespace gc = fk::GameContent;
using bench::ChapterText;

void BM_SimdjsonParseChapter(benchmark::State& state) {
  const std::string& text = ChapterText();
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    // The true lets simdjson copy the text into its own padded buffer, since a std::string does
    // not promise the spare bytes it reads past the end.
    if (parser.parse(text.data(), text.size(), true).get(root)) {
      state.SkipWithError("parse failed");
      break;
    }
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SimdjsonParseChapter)->Unit(benchmark::kMillisecond);

// The whole load of a chapter reply: parse and map onto the content records.
void BM_ReadChapter(benchmark::State& state) {
  const std::string& text = ChapterText();
  for (auto _ : state) {
    gc::RootObject root = engine::json::Read<gc::RootObject>(text);
    benchmark::DoNotOptimize(root.payload->scenario->sequences->data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadChapter)->Unit(benchmark::kMillisecond);

} // namespace
