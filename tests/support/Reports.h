#pragma once

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "support/Pump.h"
#include "testserver/TestServer.h"

namespace test {

// The bodies of the error reports the test server received, once nothing is in flight; the record is cleared.
inline std::vector<std::string> TakeReports(testserver::TestServer& server, engine::Scene& scene) {
  RunUntilIdle(scene);
  std::vector<std::string> bodies;
  for (const auto& report : server.RequestsTo("/fenkaria/native/logs/track/critical")) bodies.push_back(report.body);
  server.ClearRequests();
  return bodies;
}

} // namespace test
