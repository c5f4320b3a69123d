// The benchmarks' main: only the table is printed, the engine's log goes nowhere.
#include <benchmark/benchmark.h>

#include <string_view>

#include "engine/Log.h"
#include "engine/http/CurlHttpClient.h"

int main(int argc, char** argv) {
  engine::http::CurlHttpClient::GlobalInit();
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
