// The chat screen's conversation: one frame of a busy list (1,000 bubbles of history, the newest 100 active, the
// last ones sliding in, an incoming line typing, a scroll) and one more bubble added to it with the frame it lays
// out in.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchTimes.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "player/ChatPlayPhoneSMS.h"
#include "player/ChatSMSView.h"
#include "support/ChatList.h"
#include "support/SampleStage.h"

namespace {

using bench::Clock;
using bench::Micros;

constexpr int kHistory = 1000;

fk::ChatSMSView& Bubble(test::ChatListScene& s, int index) {
  return *s.list.container->GetObject().Child(static_cast<std::size_t>(index))->GetComponent<fk::ChatSMSView>();
}

// Tweens of the active bubbles and of the scroll view.
int RunningTweens(test::ChatListScene& s) {
  engine::Object& content = s.list.container->GetObject();
  int n = engine::Tween::ActiveCount(s.list.scrollRect->GetObject());
  for (std::size_t i = 0; i < content.ChildCount(); ++i)
    if (content.Child(i)->ActiveSelf()) n += test::TweensUnder(*content.Child(i));
  return n;
}

// One frame of the list while its newest bubbles slide in again, all of them every 0.4 s (each fades and slides
// for that long), the newest one types its line (three looping dots), and the view scrolls up and down at the end.
void BM_ChatBusyFrame(benchmark::State& state) {
  constexpr int kSliding = 30; // the bubbles before the typing one
  constexpr int kSlideFrames = 24;
  test::ChatListScene s;
  s.History(kHistory);
  const std::string typed(200, 'x');
  s.list.SetupNPC(test::ChatListScene::Line(typed, false), false, nullptr);
  fk::ChatSMSView& typing = Bubble(s, s.list.BubbleCount() - 1);
  engine::ui::ScrollRect& scroll = *s.list.scrollRect;
  s.scene.RunFor(1);
  scroll.SetVerticalNormalizedPosition(0);
  engine::Tween::To(
      scroll.GetObject(), [&scroll] { return scroll.verticalNormalizedPosition(); },
      [&scroll](float at) { scroll.SetVerticalNormalizedPosition(at); }, 0.05f, 1.0f)
      .SetLoops(-1, engine::LoopType::Yoyo);

  const int firstSliding = s.list.BubbleCount() - 1 - kSliding;
  int frame = 0;
  long long tweens = 0, counted = 0;
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    if (!typing.IsTyping()) typing.SetAsNPCisTyping(typed, nullptr);
    if (frame % kSlideFrames == 0)
      for (int i = 0; i < kSliding; ++i) Bubble(s, firstSliding + i).FadeInBubble(*s.list.container);
    const auto start = Clock::now();
    s.scene.Tick(1.0 / 60);
    const double us = Micros(Clock::now() - start);
    state.SetIterationTime(us / 1e6);
    times.push_back(us);
    if (frame++ % 10 == 0) tweens += RunningTweens(s), ++counted;
  }
  bench::Percentiles(state, times);
  state.counters["tweens"] = counted ? static_cast<double>(tweens) / static_cast<double>(counted) : 0;
  state.counters["bubbles"] = s.list.BubbleCount();
  state.counters["active"] = s.list.ActiveBubbleCount();
}
BENCHMARK(BM_ChatBusyFrame)->UseManualTime()->Iterations(6000)->Unit(benchmark::kMicrosecond);

// One more bubble at the end of that list, live (an outgoing and a narrative line in turn): the call and the next
// frame, in which the list lays out again. Between the timed parts its slide and the scroll to the end play out and
// the oldest bubble goes, so that every bubble joins a list of 1,000.
void BM_ChatOneMoreBubble(benchmark::State& state) {
  test::ChatListScene s;
  s.History(kHistory);
  engine::Object& content = s.list.container->GetObject();
  std::vector<double> times, calls, frames;
  times.reserve(static_cast<std::size_t>(state.max_iterations));
  int n = 0;
  for (auto _ : state) {
    const std::string text =
        "One more line " + std::to_string(n) + std::string(static_cast<std::size_t>(n % 3) * 30, 'y');
    const auto start = Clock::now();
    if (n++ % 2)
      s.list.SetupNarrative("", text, false);
    else
      s.list.SetupMe("Sam", text, false, false);
    const auto added = Clock::now();
    s.scene.Tick(1.0 / 60);
    const auto end = Clock::now();
    state.SetIterationTime(Micros(end - start) / 1e6);
    times.push_back(Micros(end - start));
    calls.push_back(Micros(added - start));
    frames.push_back(Micros(end - added));
    s.scene.RunFor(0.8);
    s.scene.Destroy(*content.Child(0));
    s.scene.Tick(1.0 / 60);
  }
  bench::Percentiles(state, times);
  state.counters["call_us"] = bench::Median(calls);
  state.counters["frame_us"] = bench::Median(frames);
  state.counters["bubbles"] = s.list.BubbleCount();
}
BENCHMARK(BM_ChatOneMoreBubble)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace
