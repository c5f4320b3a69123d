// fenkaria-testserver [--port N] [--content DIR] [--chaos SEED [--chaos-rate R]]
// Serves the content folder on 127.0.0.1 until SIGINT or SIGTERM; with --chaos,
// random faults on every request, counted on stderr at the end.
#include <pthread.h>
#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "testserver/TestServer.h"

namespace {

// Gives exit code 2 for a bad command line, as opposed to 1 for a failure while running.
int Usage() {
  std::fprintf(stderr, "usage: fenkaria-testserver [--port N] [--content DIR] [--chaos SEED [--chaos-rate R]]\n"
                       "  --chaos SEED     answer requests with random faults, drawn from this seed\n"
                       "  --chaos-rate R   the share of requests that get one, 0 to 1 (default 0.3)\n");
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  int port = 0;
  std::filesystem::path content;
  std::optional<std::uint64_t> chaosSeed;
  double chaosRate = 0.3;
  // Each option needs a value after it; one that comes last without a value fails its `i + 1 <
  // argc` test and ends in Usage.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || value < 0 || value > 65535) return Usage();
      port = static_cast<int>(value);
    } else if (arg == "--chaos" && i + 1 < argc) {
      char* end = nullptr;
      chaosSeed = std::strtoull(argv[++i], &end, 10);
      // strtoull accepts a minus sign and wraps the number, so "-1" would become the largest seed;
      // a leading '-' is therefore refused.
      if (*end != '\0' || *argv[i] == '\0' || *argv[i] == '-') return Usage();
    } else if (arg == "--chaos-rate" && i + 1 < argc) {
      char* end = nullptr;
      chaosRate = std::strtod(argv[++i], &end);
      // Written as a negated range so that "nan" is refused too, since its comparisons are false.
      if (*end != '\0' || end == argv[i] || !(chaosRate >= 0 && chaosRate <= 1)) return Usage();
    } else if (arg == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else {
      return Usage();
    }
  }

  // Block the signals before any thread starts so that only sigwait sees them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  try {
    testserver::TestServer server(content);
    // Set before Start so that the very first request can already get a fault.
    if (chaosSeed) server.SetChaos(*chaosSeed, chaosRate);
    server.Start(port);
    std::printf("%s\n", server.BaseUrl().c_str());
    // Output to a pipe is buffered, so without the flush a program waiting for the address would
    // not see it while the server runs.
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    server.Stop();
    if (chaosSeed) {
      // Read after Stop, when no worker can change the counts any more.
      const testserver::ChaosCounts chaos = server.Chaos();
      std::fprintf(stderr, "chaos: %ld requests, %ld faults", chaos.requests, chaos.Faults());
      for (const auto& [kind, count] : chaos.faults) std::fprintf(stderr, ", %s %ld", kind.c_str(), count);
      std::fprintf(stderr, "\n");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fenkaria-testserver: %s\n", e.what());
    return 1;
  }
  return 0;
}
