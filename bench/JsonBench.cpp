/*
 * Times engine::json::Read and Write over generated replies and Read over a sample sign-in reply,
 * with simdjson's bare parse of the same bytes as the yardstick for reading. MakeReply builds the
 * records, Reply keeps them by item count and ReplyText keeps their JSON, so the benchmarks of one
 * size share one input and its making falls outside the timed loops. Throughput is reported as
 * bytes per second.
 */
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/records/AppData.h"
#include "engine/json/Json.h"

namespace {

using engine::json::Any;

// Fields hands each member to the visitor under its JSON key, and the same function serves Read
// and Write, so a member left out of it would be neither written nor read.
struct BenchChild {
  std::string kind;
  int weight = 0;
  std::vector<std::string> labels;
  template <class V> void Fields(V& v) {
    v("kind", kind);
    v("weight", weight);
    v("labels", labels);
  }
};

// Mixes the kinds of value the mapper must handle: numbers of several widths, text, lists, nested
// records, an optional, a map and free-form JSON in extra.
struct BenchItem {
  int id = 0;
  std::string name;
  std::string description;
  double score = 0;
  float ratio = 0;
  bool active = false;
  long long stamp = 0;
  std::vector<int> tags;
  std::vector<BenchChild> children;
  std::optional<std::string> note;
  std::map<std::string, std::string> attrs;
  Any extra;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("description", description);
    v("score", score);
    v("ratio", ratio);
    v("active", active);
    v("stamp", stamp);
    v("tags", tags);
    v("children", children);
    v("note", note);
    v("attrs", attrs);
    v("extra", extra);
  }
};

struct BenchPayload {
  int total = 0;
  std::vector<BenchItem> items;
  template <class V> void Fields(V& v) {
    v("total", total);
    v("items", items);
  }
};

struct BenchReply {
  std::string status;
  std::string version;
  BenchPayload payload;
  template <class V> void Fields(V& v) {
    v("status", status);
    v("version", version);
    v("payload", payload);
  }
};

// A generated reply: items of mixed fields, nested lists, text with escapes and non-ASCII.
BenchReply MakeReply(int count) {
  BenchReply r;
  r.status = "OK";
  r.version = "3.2.1";
  r.payload.total = count;
  r.payload.items.reserve(count);
  for (int i = 0; i < count; ++i) {
    BenchItem item;
    item.id = i;
    item.name = "Item " + std::to_string(i);
    // Quotes, newline, tab and backslash force escaping on writing and unescaping on reading; the
    // hex escapes spell a two-byte and a four-byte UTF-8 character.
    item.description =
        "Chef by day, \"poet\" by night.\n\tCaf\xC3\xA9 \xF0\x9F\x98\x80 \\ path/to/" + std::to_string(i);
    item.score = i * 1.25 + 0.1;
    // Eighths are exact in a float: i = 99 gives 12.375.
    item.ratio = static_cast<float>(i % 100) / 8.0f;
    item.active = i % 3 == 0;
    // Past the range of a 32-bit integer, hence the long long.
    item.stamp = 1700000000000LL + i;
    item.tags = {i % 7, i % 11, i % 13, 42};
    item.children = {{"gift", i % 5, {"a", "b"}}, {"video", 3, {}}};
    // Even items leave the optional empty, so both of its states are timed.
    if (i % 2) item.note = "note " + std::to_string(i);
    item.attrs = {{"color", "#E91E63"}, {"align", "vertical"}};
    item.extra.text = R"({"daily":[1,2,3],"streak":)" + std::to_string(i % 9) + "}";
    r.payload.items.push_back(std::move(item));
  }
  return r;
}

// 20k items make about 7 MB, above what the reader's parser keeps buffers for; 2k items stay below.
const BenchReply& Reply(int count) {
  // Nodes of a std::map stay put when others are added, so a returned reference survives later
  // calls with other counts.
  static std::map<int, BenchReply> replies;
  auto [at, added] = replies.try_emplace(count);
  if (added) at->second = MakeReply(count);
  return at->second;
}

const std::string& ReplyText(int count) {
  static std::map<int, std::string> texts;
  auto [at, added] = texts.try_emplace(count);
  if (added) at->second = engine::json::Write(Reply(count));
  return at->second;
}

void BM_SimdjsonParse(benchmark::State& state) {
  const std::string& text = ReplyText(static_cast<int>(state.range(0)));
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    // get returns an error code, zero on success, so a true condition is a failure.
    if (parser.parse(text.data(), text.size(), true).get(root)) {
      state.SkipWithError("parse failed");
      break;
    }
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SimdjsonParse)->Arg(20000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ReadReply(benchmark::State& state) {
  const std::string& text = ReplyText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    BenchReply reply = engine::json::Read<BenchReply>(text);
    benchmark::DoNotOptimize(reply.payload.items.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadReply)->Arg(20000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_WriteReply(benchmark::State& state) {
  const BenchReply& reply = Reply(static_cast<int>(state.range(0)));
  // Summed from the texts really produced, one size per iteration, rather than multiplied out
  // afterwards.
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = engine::json::Write(reply);
    bytes += text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteReply)->Arg(20000)->Unit(benchmark::kMillisecond);

// The sample sign-in reply the test server serves, mapped onto the start-up
// payload records, beside simdjson's bare parse of the same bytes.
std::string SignInReply() {
  // Binary mode keeps the bytes as stored. If the file cannot be opened the result is an empty
  // string, which BM_ReadSignInReply turns into a skip.
  std::ifstream in(FK_FIXTURES_DIR "/auth_join_sample.json", std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void BM_ReadSignInReply(benchmark::State& state) {
  const std::string text = SignInReply();
  if (text.empty()) return state.SkipWithError("no sign-in reply in the test server's content");
  for (auto _ : state) {
    auto reply = engine::json::Read<fk::AppData::RootObject>(text);
    benchmark::DoNotOptimize(reply.payload.token.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadSignInReply);

void BM_SimdjsonParseSignInReply(benchmark::State& state) {
  // padded_string already carries the spare bytes simdjson reads past the end, so parse needs no
  // copy of its own here.
  const simdjson::padded_string text(SignInReply());
  simdjson::dom::parser parser;
  for (auto _ : state) {
    auto doc = parser.parse(text);
    benchmark::DoNotOptimize(doc.error());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SimdjsonParseSignInReply);

} // namespace
