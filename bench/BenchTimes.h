#pragma once

// Per-iteration times of a benchmark that times its iterations by hand, and the percentiles it reports of them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The middle of the times, sorted in place.
inline double Median(std::vector<double>& times) {
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// median_us, p99_us and worst_us of the times, sorted in place.
inline void Percentiles(benchmark::State& state, std::vector<double>& times) {
  if (times.empty()) return;
  state.counters["median_us"] = Median(times);
  state.counters["p99_us"] = times[times.size() * 99 / 100];
  state.counters["worst_us"] = times.back();
}

} // namespace bench
