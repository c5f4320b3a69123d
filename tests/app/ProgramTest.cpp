#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/TempDir.h"
#include "testserver/TestServer.h"

namespace {

struct ProgramRun {
  int status = -1;
  std::string output;
};

// Runs the program with `args`, capturing stdout and stderr.
ProgramRun Fenkaria(const std::string& args) {
  ProgramRun run;
  std::string command = std::string(FK_FENKARIA_BIN) + " " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

} // namespace

TEST(Program, BootsTheRootAndPrintsTheTranscript) {
  test::TempDir dir;
  ProgramRun run = Fenkaria("--frames 3 --data-dir " + dir.Path().string() + " --server http://127.0.0.1:9");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("server http://127.0.0.1:9/fenkaria/native/"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("@@@ screens push: SplashCanvas"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("fenkaria: stopped"), std::string::npos) << run.output;
}

TEST(Program, RejectsBadOptions) {
  struct Case {
    const char* args;
    int status;
    const char* says;
  } cases[] = {
      {"--help", 0, "usage: fenkaria"},
      {"--bogus 1", 2, "unknown option --bogus"},
      {"--frames", 2, "--frames needs a value"},
      {"--frames -3", 2, "bad value for --frames"},
      {"--seconds soon", 2, "bad value for --seconds"},
      {"--server ftp://host", 2, "bad value for --server"},
      {"--at soon:back", 2, "bad value for --at"},
      {"--at 1:jump", 2, "bad value for --at"},
      {"--at 1:click:", 2, "bad value for --at"},
      {"--chapter twelve", 2, "bad value for --chapter"},
      {"--chapter 0", 2, "bad value for --chapter"},
  };
  for (const auto& c : cases) {
    ProgramRun run = Fenkaria(c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
  }
}

TEST(Program, ScriptedInputsReachTheScreensThroughTheHitTest) {
  test::TempDir dir;
  // No server answers here: the boot's sign-in retries, the navigation works regardless.
  ProgramRun run = Fenkaria("--seconds 3 --data-dir " + dir.Path().string() +
                            " --server http://127.0.0.1:9 --at 0.5:back --at 1:click:/Canvas/MessageBox/Panel/NoButton"
                            " --at 1.5:back --at 2:click:/Canvas/MessageBox/Panel/YesButton --at 2.5:click:/Nowhere");
  EXPECT_EQ(run.status, 0) << run.output;
  auto count = [&](const std::string& needle) {
    std::size_t n = 0;
    for (auto at = run.output.find(needle); at != std::string::npos; at = run.output.find(needle, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("@@@ dialog \""), 2u) << run.output;
  EXPECT_EQ(count("@@@ dialog answer 0"), 1u) << run.output;
  EXPECT_EQ(count("@@@ dialog answer 1"), 1u) << run.output;
  EXPECT_NE(run.output.find("fenkaria: quit requested"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("/Nowhere"), std::string::npos) << run.output; // the app had quit before 2.5 s
}

TEST(Program, LoadsAChapterFromTheServerAndPrintsItsFirstStep) {
  testserver::TestServer server(FK_TESTSERVER_CONTENT);
  server.Start();
  test::TempDir dir;
  ProgramRun run = Fenkaria("--seconds 2 --data-dir " + dir.Path().string() + " --server " + server.BaseUrl() +
                            " --chapter 12");
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char* line : {
           "story: chapter 120 \"keeper-1\" of \"The Lighthouse Keeper\" (story 12), price 0",
           "story: files 3/3",
           "story: ready, mode \"classic\"",
           "story: step 1/1/0 narrative \"Mara climbs the last steps. The lamp has not been lit in forty years.\"",
           "story: view model {\"isCallMode\":false,",
       })
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  EXPECT_EQ(server.RequestsTo("/fenkaria/native/games/12/play").size(), 1u);
}
