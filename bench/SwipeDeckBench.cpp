// The home page's swipe deck: a rebuild from a cached home section of 500 profiles whose pictures are in the asset
// cache's memory, and one step of a drag of the card (between the decision lines, and past one with the banner on
// show), each with its heap allocations.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchTimes.h"
#include "HeapCount.h"
#include "core/AssetCache.h"
#include "engine/App.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "social/SwipeManager.h"
#include "social/Swipeable.h"
#include "support/TempDir.h"

namespace {

using bench::Clock;
using bench::Micros;

constexpr int kCards = 500;
constexpr double kRebuildAimUs = 1000;
constexpr double kDragStepAimUs = 2;

std::string Words(int count, int seed) {
  static const char* const kWords[] = {"quiet", "harbour", "lantern", "violin", "autumn", "letters", "coffee", "rain"};
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i) text += ' ';
    text += kWords[(seed + i * 3) % 8];
  }
  return text;
}

// A home section as the server sends it: each profile with its texts, two album pictures and a collection one.
std::vector<fk::AppData::HomepageItem> HomeSection() {
  std::vector<fk::AppData::HomepageItem> items(kCards);
  for (int i = 0; i < kCards; ++i) {
    fk::AppData::HomepageItem& item = items[static_cast<std::size_t>(i)];
    const std::string base = "https://cdn.fenkaria.example/profiles/" + std::to_string(1000 + i);
    item.profile_id = 1000 + i;
    item.story_id = 40 + i % 12;
    item.picture = base + "/picture.jpg";
    item.thumb = base + "/thumb.jpg";
    item.title = "Profile " + std::to_string(i);
    item.gender = i % 3 ? "female" : "male";
    item.excerpt = Words(12, i);
    item.description = Words(60, i + 1);
    item.zodiac = "Libra";
    item.is_new = i % 2;
    for (int a = 0; a < 2; ++a)
      item.album.images.push_back({base + "/album" + std::to_string(a) + ".jpg", "", false, {}});
    item.collections.images.push_back({base + "/collection.jpg", "", true, {}});
  }
  return items;
}

struct Rig {
  test::TempDir dir;
  engine::App app{engine::AppSettings{"fenkaria-bench", dir.Path(), {}}};
  engine::Scene scene;
  fk::SwipeManager* deck = nullptr;
  fk::Swipeable* view = nullptr;
  std::vector<fk::AppData::HomepageItem> items = HomeSection();

  Rig() {
    engine::Object& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    engine::Object& panel = scene.CreateObject("CardsPanel", &canvas);
    auto& rect = engine::ui::RectTransform::Of(panel);
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    deck = &fk::SwipeManager::Build(scene, panel);
    view = deck->currentCard.Get();
    // Every card's picture in memory, as the home page's preload leaves them.
    fk::AssetCache& cache = fk::AssetCache::Instance();
    for (const auto& item : items)
      cache.sprites[item.picture] = fk::SpriteCacheItem{
          engine::gfx::Sprite::Create(std::make_shared<engine::gfx::Texture>(8, 12, 0x808080FF)), 1};
    scene.Tick(1.0 / 60);
  }
};

Rig& TheRig() {
  static Rig rig;
  return rig;
}

// Arg 0: a rebuild of a deck that held a list before (its storage is reused); 1: of a deck that never did.
void BM_SwipeDeckRebuild(benchmark::State& state) {
  Rig& rig = TheRig();
  const bool fresh = state.range(0) != 0;
  std::vector<double> times;
  long long allocations = 0;
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      rig.deck->serverCardsList = {};
      rig.deck->swipeableCardsCache = {};
      rig.deck->allCards = {};
      state.ResumeTiming();
    }
    const bool count = times.size() % 16 == 0;
    if (count) bench::StartCountingAllocations();
    const auto start = Clock::now();
    rig.deck->UpdateCardsList(rig.items);
    times.push_back(Micros(Clock::now() - start));
    if (count) allocations = bench::StopCountingAllocations();
  }
  if (rig.deck->allCards.size() != static_cast<std::size_t>(kCards)) state.SkipWithError("the deck lost cards");
  state.counters["cards"] = kCards;
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["aim_us"] = kRebuildAimUs;
  bench::Percentiles(state, times);
}
BENCHMARK(BM_SwipeDeckRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Arg 0: between the decision lines; 1: past the right one, the like banner on show.
void BM_SwipeDeckDragStep(benchmark::State& state) {
  Rig& rig = TheRig();
  rig.deck->UpdateCardsList(rig.items);
  const float base = state.range(0) ? 800 : 560;
  engine::ui::PointerEventData data{{540, 960}, {540, 960}, {}};
  rig.view->OnBeginDrag(data);
  // The first step past a line sets the banner up (its localised text); the ones after it find it on show.
  data.position.x = base;
  bench::StartCountingAllocations();
  rig.view->OnDrag(data);
  const long long firstAllocations = bench::StopCountingAllocations();
  std::vector<double> times;
  times.reserve(1 << 22);
  long long allocations = 0;
  int step = 0;
  for (auto _ : state) {
    data.position.x = base + static_cast<float>(++step % 40);
    bench::StartCountingAllocations();
    const auto start = Clock::now();
    rig.view->OnDrag(data);
    const auto end = Clock::now();
    allocations += bench::StopCountingAllocations();
    times.push_back(Micros(end - start));
  }
  rig.view->OnEndDrag(data);
  rig.scene.RunFor(0.5);
  state.counters["allocations"] = static_cast<double>(allocations); // over all the timed steps
  state.counters["first_step_allocations"] = static_cast<double>(firstAllocations);
  state.counters["counts_allocations"] = bench::CountsAllocations() ? 1 : 0;
  state.counters["aim_us"] = kDragStepAimUs;
  bench::Percentiles(state, times);
}
BENCHMARK(BM_SwipeDeckDragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
