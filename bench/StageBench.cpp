// The stage behind the play screens: one step's calls as the screens make them, and one frame of a busy stage (ten
// characters, their fades and slides, a pan and the drunk sway). The stage's pictures are blank textures put in
// the asset cache; its skeletal character is the test server's sample, read from the cache folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchTimes.h"
#include "core/AssetCache.h"
#include "engine/Scene.h"
#include "story/GameSceneView.h"
#include "support/SampleStage.h"

namespace {

namespace gc = fk::GameContent;
using bench::Clock;
using bench::Micros;
using bench::Percentiles;
using Effects = fk::GamePlayScreenState::ContentList<gc::CameraEffect>;

gc::CameraEffect Effect(std::string action, std::string direction, std::string speed) {
  gc::CameraEffect e;
  e.action = std::move(action);
  e.params = gc::CameraEffectParams{std::move(direction), std::move(speed), "", "100%"};
  return e;
}

Effects List(std::vector<gc::CameraEffect> effects) {
  return std::make_shared<const std::vector<gc::CameraEffect>>(std::move(effects));
}

struct Cast {
  std::string name;
  std::string picture; // cache key; "" for the skeletal character
};

struct View {
  std::string background;
  std::vector<Cast> cast;
  std::string speaker;
  std::vector<std::string> filters;
  std::string face;
  Effects camera, actor;
};

// The stage with the skeleton's files in the cache.
struct Stage : test::StageScene {
  std::shared_ptr<const gc::Asset1> skeleton = test::CacheSampleSkeleton();

  // Pictures and backgrounds of the given keys in the cache, held there by one reference of the bench's own. The
  // backgrounds are small: their blurred copies are made between the timed calls.
  void Pictures(const std::vector<std::string>& characters, const std::vector<std::string>& backgrounds) {
    for (const std::string& key : characters) test::CachedPicture(key, 300, 1500);
    for (const std::string& key : backgrounds) test::CachedPicture(key, 270, 480);
  }

  // The step's calls up to the closing of the old view; the seconds the screens wait before the rest.
  float Open(const View& v) {
    fk::AssetCache& cache = fk::AssetCache::Instance();
    view.StartAdding();
    view.SetCameraAnimEffects(v.camera);
    view.SetActorAnimEffects(v.actor);
    view.SetBackgroundParallaxType(0);
    if (!v.background.empty()) view.SetBackground(cache.LoadSprite(v.background));
    view.SetNumberOfCharacters(0);
    for (std::size_t i = 0; i < v.cast.size(); ++i) {
      const Cast& c = v.cast[i];
      if (c.picture.empty())
        view.AddCharacter(c.name, static_cast<int>(i), nullptr, true, "stay", skeleton);
      else
        view.AddCharacter(c.name, static_cast<int>(i), cache.LoadSprite(c.picture), false, "", nullptr);
    }
    view.SetFocusOn(v.speaker);
    const float close = view.HasBackgroundTransition() ? view.Anim_ClosePrevCharactersOnBackgroundChange()
                                                       : view.Anim_ClosePrevCharacters();
    view.FinishedAddingCharacters();
    return close;
  }

  // The rest of the step once the old view has closed; the transition's seconds.
  float Apply(const View& v) {
    for (const std::string& f : v.filters) {
      if (f == "flashback") view.SetFilter_Flashback(true);
      if (f == "blur") view.SetFilter_Blur(true);
      if (f == "black-and-white") view.SetFilter_Grayscale(true);
      if (f == "drunk") view.SetFilter_Drunk(true);
    }
    const float seconds = view.Anim_ApplyNewSceneView();
    view.SetFace(v.face);
    return seconds;
  }

  // A whole step, its transition played out.
  void Play(const View& v) {
    scene.RunFor(Open(v));
    scene.RunFor(Apply(v) + 1.5);
  }
};

// One step's stage calls, timed without the waits between them: the screens wait for the closing of the old view
// before the filters and the transition, and the transition plays out (its delayed calls, the new background's
// blurred copy and the skeleton's rebuilding from its files among them) before the next step. Three views in turn:
// a new background, the same one with a changed cast and expression, and another background with a camera pan.
void BM_StageStep(benchmark::State& state) {
  Stage s;
  s.Pictures({"anna", "anna_smile", "ben", "cara"}, {"B1", "B2"});
  const View views[] = {
      {"B1", {{"Anna", "anna"}, {"Noel", ""}, {"Ben", "ben"}}, "Anna", {"flashback"}, "stay", nullptr, nullptr},
      {"B1",
       {{"Anna", "anna_smile"}, {"Noel", ""}, {"Cara", "cara"}},
       "Noel",
       {"blur", "black-and-white"},
       "love",
       nullptr,
       List({Effect("move", "to_center", "fast")})},
      {"B2",
       {{"Ben", "ben"}, {"Noel", ""}, {"Anna", "anna"}},
       "Ben",
       {},
       "",
       List({Effect("move", "left_to_right", "slow")}),
       nullptr},
  };
  s.Play(views[2]);

  std::vector<double> times, byView[std::size(views)];
  times.reserve(static_cast<std::size_t>(state.max_iterations));
  std::size_t next = 0;
  for (auto _ : state) {
    const std::size_t at = next;
    const View& v = views[at];
    next = (next + 1) % std::size(views);
    const auto start = Clock::now();
    const float close = s.Open(v);
    const auto opened = Clock::now();
    s.scene.RunFor(close);
    const auto resumed = Clock::now();
    const float seconds = s.Apply(v);
    const auto applied = Clock::now();
    const double us = Micros(opened - start) + Micros(applied - resumed);
    state.SetIterationTime(us / 1e6);
    times.push_back(us);
    byView[at].push_back(us);
    s.scene.RunFor(seconds + 1.5);
  }
  Percentiles(state, times);
  // Each view's own median: the overall one is that of whichever view lies in the middle.
  for (std::size_t i = 0; i < std::size(views); ++i) {
    std::sort(byView[i].begin(), byView[i].end());
    if (!byView[i].empty()) state.counters["view" + std::to_string(i + 1) + "_us"] = byView[i][byView[i].size() / 2];
  }
}
BENCHMARK(BM_StageStep)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMicrosecond);

// One frame of a busy stage: ten characters (one skeletal, playing) in the drunk sway, every second faded in again
// and slid to the other side of the layout while the background pans; the tweens running are counted each frame.
void BM_StageBusyFrame(benchmark::State& state) {
  Stage s;
  std::vector<std::string> keys;
  View busy{"B1", {}, "", {"drunk"}, "stay", nullptr, nullptr};
  for (int i = 0; i < fk::GameSceneView::MAX_CHARACTERS; ++i) {
    if (i == 4) {
      busy.cast.push_back({"Noel", ""});
      continue;
    }
    keys.push_back("p" + std::to_string(i));
    busy.cast.push_back({"P" + std::to_string(i), keys.back()});
  }
  s.Pictures(keys, {"B1"});
  s.Play(busy);
  const Effects pans[] = {List({Effect("move", "left_to_right", "")}), List({Effect("move", "right_to_left", "")})};

  int frame = 0, round = 0;
  long long tweens = 0;
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    if (frame++ % 60 == 0) {
      const float side = round % 2 ? 1.0f : -1.0f;
      for (int k = 0; k < static_cast<int>(s.view.npcArr.size()); ++k) {
        fk::GameSceneNPC& npc = *s.view.npcArr[static_cast<std::size_t>(k)];
        npc.StartFadeInAnim();
        npc.Init(side * (static_cast<float>(k) - 4.5f) * 0.5f, "default");
      }
      s.view.currState.cameraEffects = pans[round % 2];
      s.view.StartRoutine(s.view.Anim_StartCameraAnimEffects(0));
      ++round;
    }
    const auto start = Clock::now();
    s.scene.Tick(1.0 / 60);
    const double us = Micros(Clock::now() - start);
    state.SetIterationTime(us / 1e6);
    times.push_back(us);
    tweens += test::TweensUnder(s.root);
  }
  Percentiles(state, times);
  state.counters["tweens"] = static_cast<double>(tweens) / static_cast<double>(times.size());
  state.counters["characters"] = static_cast<double>(s.view.npcArr.size());
}
BENCHMARK(BM_StageBusyFrame)->UseManualTime()->Iterations(6000)->Unit(benchmark::kMicrosecond);

} // namespace
