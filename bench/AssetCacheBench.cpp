/*
 * Measures what the asset cache's index costs at 20,000 entries: turning it into text and back,
 * saving and loading it on disk, looking up single keys, and naming a download's file. BigIndex
 * and BigIndexText are built once and shared read-only. The disk and lookup benchmarks also share
 * one Rig, whose cache they change, so each of them puts BigIndex back before its timed loop and
 * doesn't depend on which others ran.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/AssetCache.h"
#include "engine/App.h"
#include "engine/DateTime.h"
#include "engine/Md5.h"
#include "engine/Scene.h"
#include "engine/fs/Files.h"

namespace {

using fk::AssetCache;
using fk::LocalAsset;

// Also the count that the read and load benchmarks check for, so KeyOf has to give a different key
// for each number below it.
constexpr int kEntries = 20000;

// For 12345 the path is stories/45/chapter_3/asset_12345_thumb.jpg: 12345 % 300 is 45, 12345 % 17
// is 3, and a multiple of 5 takes the thumb ending. Folders repeat, but the number in the file
// name keeps every key unique.
std::string KeyOf(int i) {
  return "https://cdn.example.com/stories/" + std::to_string(i % 300) + "/chapter_" + std::to_string(i % 17) +
         "/asset_" + std::to_string(i) + (i % 5 == 0 ? "_thumb.jpg" : ".png");
}

// An index the size of a long-played install: 20,000 downloads of varied age
// and expiry, every 50th a packaged copy, every 7th a tight mesh.
const AssetCache::Index& BigIndex() {
  // Filled on the first call only; callers fetch it outside their timed loops, so building it is
  // not measured.
  static const AssetCache::Index index = [] {
    AssetCache::Index items;
    const auto base = std::chrono::system_clock::time_point(std::chrono::sys_days(std::chrono::year(2024) / 5 / 6));
    for (int i = 0; i < kEntries; ++i) {
      const std::string key = KeyOf(i);
      const bool packaged = i % 50 == 0;
      // Cycles through -1, 1, 3 and 30. Entry 350, for example, is packaged, gets 3 (350 % 4 is 2)
      // and has a tight mesh (350 % 7 is 0).
      const int expiry = i % 4 == 0 ? -1 : (i % 4 == 1 ? 1 : (i % 4 == 2 ? 3 : 30));
      // Entries lie about 20.6 minutes apart, so the last is roughly 286 days old. The LL matters:
      // in 32-bit int the product would overflow from i = 1740.
      items.emplace(
          key, LocalAsset{packaged ? "asset_" + std::to_string(i) + ".png" : engine::Md5Hex(key),
                          engine::DateTime::Local(base - std::chrono::milliseconds(1234567LL * i)), expiry, packaged,
                          i % 7 == 0 ? engine::gfx::SpriteMeshType::Tight : engine::gfx::SpriteMeshType::FullRect});
    }
    return items;
  }();
  return index;
}

const std::string& BigIndexText() {
  static const std::string text = AssetCache::WriteIndex(BigIndex());
  return text;
}

// The cache over its own app data folder, made once for the run.
struct Rig {
  // Must stay declared before app: members are initialised in declaration order, and app's
  // settings read dir.
  std::filesystem::path dir;
  engine::App app;
  engine::Scene scene;
  AssetCache* cache = nullptr;

  static engine::AppSettings Settings(const std::filesystem::path& dataDir) {
    engine::AppSettings settings;
    settings.dataDir = dataDir;
    return settings;
  }
  explicit Rig(std::filesystem::path folder) : dir(std::move(folder)), app(Settings(dir)) {
    // The clock stands still at BigIndex's base date, so entry ages, and with them the lookup
    // results, don't drift from run to run.
    app.SetWallClock(
        [] { return std::chrono::system_clock::time_point(std::chrono::sys_days(std::chrono::year(2024) / 5 / 6)); });
    cache = &AssetCache::Instance();
    cache->items = BigIndex();
  }
  // The error_code overload reports a failed removal without throwing, which a destructor must not
  // do.
  ~Rig() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

Rig& TheRig() {
  // mkdtemp overwrites the six X's in place, hence the modifiable string. Each run gets a folder
  // of its own, removed when the static rig is destroyed at exit.
  static Rig rig([] {
    std::string pattern = (std::filesystem::temp_directory_path() / "fk-bench-XXXXXX").string();
    return std::filesystem::path(::mkdtemp(pattern.data()));
  }());
  return rig;
}

void BM_IndexWrite(benchmark::State& state) {
  const auto& index = BigIndex();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = AssetCache::WriteIndex(index);
    bytes += text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["entries"] = kEntries;
  state.counters["file_bytes"] = static_cast<double>(BigIndexText().size());
}
BENCHMARK(BM_IndexWrite)->Unit(benchmark::kMillisecond);

void BM_IndexRead(benchmark::State& state) {
  const std::string& text = BigIndexText();
  for (auto _ : state) {
    AssetCache::Index index = AssetCache::ReadIndex(text);
    // A wrong count ends the benchmark with an error instead of reporting a time for an incomplete
    // read. The parsed index is destroyed inside the loop, so freeing it is part of the time.
    if (index.size() != static_cast<std::size_t>(kEntries)) return state.SkipWithError("index lost entries");
    benchmark::DoNotOptimize(index);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_IndexRead)->Unit(benchmark::kMillisecond);

// What every stored download costs: the whole index rewritten, synced and renamed into place.
void BM_SaveDB(benchmark::State& state) {
  Rig& rig = TheRig();
  rig.cache->items = BigIndex();
  for (auto _ : state) rig.cache->SaveDB();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BigIndexText().size()));
}
BENCHMARK(BM_SaveDB)->Unit(benchmark::kMillisecond);

// The start of the app: the index file read and mapped.
void BM_LoadDB(benchmark::State& state) {
  Rig& rig = TheRig();
  rig.cache->items = BigIndex();
  // Writes the file that the loop reads, so this works even when BM_SaveDB is filtered out.
  rig.cache->SaveDB();
  for (auto _ : state) {
    rig.cache->LoadDB();
    if (rig.cache->items.size() != static_cast<std::size_t>(kEntries)) return state.SkipWithError("index lost entries");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BigIndexText().size()));
}
BENCHMARK(BM_LoadDB)->Unit(benchmark::kMillisecond);

// The per-key test of a batch: the entry looked up and its age compared; one key in ten is unknown.
void BM_HasUpdatedValue(benchmark::State& state) {
  Rig& rig = TheRig();
  rig.cache->items = BigIndex();
  std::vector<std::string> keys;
  // The fixed seed gives the same key sequence in every run, so timings compare.
  std::mt19937 random(11);
  for (int i = 0; i < 4096; ++i) {
    const int n = static_cast<int>(random() % kEntries);
    // No key from KeyOf ends in this suffix, so these 410 of the 4096 lookups must miss.
    keys.push_back(i % 10 == 0 ? KeyOf(n) + "?missing" : KeyOf(n));
  }
  std::size_t next = 0;
  int fresh = 0;
  for (auto _ : state) {
    fresh += rig.cache->HasUpdatedValue(keys[next]) ? 1 : 0;
    // The mask wraps 4095 back to 0 without a division; it relies on the key count being 4096, a
    // power of two, so change both together.
    next = (next + 1) & 4095;
  }
  benchmark::DoNotOptimize(fresh);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HasUpdatedValue);

// The name of a download's file: MD5 of its URL.
void BM_GetLocalFileName(benchmark::State& state) {
  // Built once outside the loop, so only the naming is timed, on the same input each time.
  const std::string url = KeyOf(12345);
  for (auto _ : state) benchmark::DoNotOptimize(AssetCache::GetLocalFileName(url, "M"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetLocalFileName);

} // namespace
