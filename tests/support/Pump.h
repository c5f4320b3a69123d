#pragma once

#include <chrono>
#include <functional>

#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/http/HttpClient.h"

namespace test {

// Runs frames (virtual time, 60 a second) until `done` holds. While requests
// are in flight it waits for network activity between frames instead of
// spinning; the real-time limit only guards against a hang.
inline bool RunUntil(engine::Scene& scene, const std::function<bool()>& done, int maxFrames = 100000,
                     std::chrono::milliseconds realTimeLimit = std::chrono::seconds(20)) {
  auto start = std::chrono::steady_clock::now();
  auto& http = engine::App::Get().GetHttpClient();
  for (int i = 0; i < maxFrames && !done(); ++i) {
    if (std::chrono::steady_clock::now() - start > realTimeLimit) return false;
    if (http.InFlight() > 0) http.WaitForActivity(5);
    scene.Tick(1.0 / scene.TargetFrameRate());
  }
  return done();
}

// Runs frames until nothing is left to do: no request in flight and no routine
// waiting (a retry waits in one), for a few frames in a row.
inline void RunUntilIdle(engine::Scene& scene) {
  auto& http = engine::App::Get().GetHttpClient();
  int quietFrames = 0;
  RunUntil(scene, [&] {
    quietFrames = http.InFlight() == 0 && scene.RoutineCount() == 0 ? quietFrames + 1 : 0;
    return quietFrames > 10;
  });
}

} // namespace test
