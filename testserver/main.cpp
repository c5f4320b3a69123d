// fenkaria-testserver [--port N] [--content DIR]
// Serves the content folder on 127.0.0.1 until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "testserver/TestServer.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: fenkaria-testserver [--port N] [--content DIR]\n");
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  int port = 0;
  std::filesystem::path content;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || value < 0 || value > 65535) return Usage();
      port = static_cast<int>(value);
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
    server.Start(port);
    std::printf("%s\n", server.BaseUrl().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    server.Stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fenkaria-testserver: %s\n", e.what());
    return 1;
  }
  return 0;
}
