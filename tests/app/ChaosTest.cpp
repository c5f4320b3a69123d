// The program against the test server in chaos mode: random faults on every request, for a fixed set of seeds.
// Each run must exit in time, end every call it made exactly once, and keep the local save unless the server took it.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/fs/Files.h"
#include "engine/json/Json.h"
#include "support/SampleContent.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"

using testserver::Reply;
namespace stdfs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// About a thousand requests in all (a third of that under the sanitizers, where each run is some ten times slower).
constexpr long kRequestBudget = kSanitized ? 300 : 1000;
constexpr int kSeeds = 400; // seeds 1, 2, ... until the budget is spent
constexpr double kFaultRate = 0.4;
// A run plays 60 s of game time; in real time it takes well under a second unless it hangs.
constexpr double kRunLimitSeconds = kSanitized ? 90 : 30;

const std::string kApi = "/fenkaria/native/";
const std::string kSaveFolder = kApi + "users/current/games/data/12/chapter/"; // the story's chapters' saves
const std::string kSavePath = kSaveFolder + "120";

struct ProgramRun {
  bool finished = false; // exited by itself within the limit
  int status = -1;
  std::string output;
};

// Runs the program with `args`, stdout and stderr captured; killed once it overruns `limitSeconds`.
ProgramRun RunProgram(std::vector<std::string> args, double limitSeconds) {
  ProgramRun run;
  int out[2];
  if (::pipe(out) != 0) return run;
  args.insert(args.begin(), FK_FENKARIA_BIN);
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  bool overran = child < 0;
  for (char buffer[65536];;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      overran = true;
      break;
    }
    pollfd reading{out[0], POLLIN, 0};
    if (::poll(&reading, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  if (child < 0) return run;
  if (overran) ::kill(child, SIGKILL);
  int raw = 0;
  ::waitpid(child, &raw, 0);
  run.finished = !overran && WIFEXITED(raw);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
  return run;
}

// The sample account without its fallback hosts (they are not on this machine): every retry comes to the server.
std::string JoinWithoutFallbacks() {
  std::string join = test::ContentFile(kApi + "auth/join.json");
  const std::size_t from = join.find("\"fallback\": {\"api\": [");
  const std::size_t to = join.find("]}", from);
  if (from == std::string::npos || to == std::string::npos) return join;
  return join.replace(from, to + 2 - from, "\"fallback\": {\"api\": []}");
}

// Empty when the file is one whole progress line of one of the sample story's chapters, else what is wrong with it.
std::string SaveProblem(const std::string& text) {
  if (text.empty() || text.back() != '\n' || text.find('\n') != text.size() - 1) return "not one whole line";
  try {
    engine::json::Read<engine::json::Any>(text.substr(0, text.size() - 1));
  } catch (const engine::json::ParseError& error) {
    return std::string("not JSON: ") + error.what();
  }
  // The story engine writes the body's fields in one order.
  if (!text.starts_with(R"({"data":{"game_id":12,)") || (text.find(R"("chapter_id":120,)") == std::string::npos &&
                                                         text.find(R"("chapter_id":121,)") == std::string::npos &&
                                                         text.find(R"("chapter_id":122,)") == std::string::npos))
    return "not the sample story's progress";
  return {};
}

std::vector<std::string> TempFiles(const stdfs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : stdfs::recursive_directory_iterator(folder))
    if (entry.path().filename().string().find(".tmp-") != std::string::npos) found.push_back(entry.path().string());
  return found;
}

// The position of the last step the run played ("story: step 2/1/1 ..."), as a progress body writes it.
std::optional<std::string> LastStepPosition(const std::string& output) {
  const std::size_t at = output.rfind("story: step ");
  int sequence = 0, plan = 0, dialog = 0;
  if (at == std::string::npos ||
      std::sscanf(output.c_str() + at, "story: step %d/%d/%d", &sequence, &plan, &dialog) != 3)
    return std::nullopt;
  return "\"sequence_num\":" + std::to_string(sequence) + ",\"plan_num\":" + std::to_string(plan) +
         ",\"dialog_num\":" + std::to_string(dialog) + ",";
}

std::optional<std::string> ReadSave(const stdfs::path& path) {
  if (!stdfs::exists(path)) return std::nullopt;
  return engine::fs::ReadFile(path);
}

struct CallLine {
  long sent = -1, ended = -1, waiting = -1, twice = -1;
};

std::optional<CallLine> ParseCalls(const std::string& output) {
  const std::size_t at = output.rfind("] calls: ");
  if (at == std::string::npos) return std::nullopt;
  CallLine calls;
  if (std::sscanf(output.c_str() + at, "] calls: %ld sent, %ld ended, %ld waiting, %ld ended twice", &calls.sent,
                  &calls.ended, &calls.waiting, &calls.twice) != 4)
    return std::nullopt;
  return calls;
}

std::string Tail(const std::string& output) {
  return output.size() > 6000 ? "..." + output.substr(output.size() - 6000) : output;
}

} // namespace

TEST(Chaos, TheProgramEndsEveryCallOnceAndKeepsTheLocalSaveUnderRandomFaults) {
  const auto started = std::chrono::steady_clock::now();
  test::TempDir dir;
  const stdfs::path save = dir.Path() / "res2" / "localsavegame";
  const std::string join = JoinWithoutFallbacks();
  // Most runs play to the end and idle; some stop early, in the middle of transfers and retries, and some give no
  // answer and wait at the answer step.
  auto runAgainst = [&](const testserver::TestServer& server, int seconds, bool answer) {
    std::vector<std::string> args = {"--fast",         "--seconds",         std::to_string(seconds),
                                     "--data-dir",     dir.Path().string(), "--server",
                                     server.BaseUrl(), "--chapter",         "12"};
    if (answer) args.insert(args.end(), {"--answers", "3"});
    return RunProgram(std::move(args), kRunLimitSeconds);
  };

  // A clean play whose saves the server refuses: the data folder holds the player's progress.
  {
    testserver::TestServer server(FK_TESTSERVER_CONTENT);
    const Reply refused = Reply::Json(R"({"status":"KO","errors":{"messages":[{"code":"SAVE","message":"no"}]}})");
    server.Route("POST", kSavePath, {refused});
    server.Route("PUT", kSavePath, {refused});
    server.Start();
    const ProgramRun run = runAgainst(server, 60, true);
    ASSERT_TRUE(run.finished && run.status == 0) << Tail(run.output);
    ASSERT_NE(run.output.find("story: step 2/1/1 end"), std::string::npos) << Tail(run.output);
    const auto text = ReadSave(save);
    ASSERT_TRUE(text) << Tail(run.output);
    ASSERT_EQ(SaveProblem(*text), "") << *text;
  }

  long requests = 0, sent = 0, ended = 0, waiting = 0, twice = 0;
  std::map<std::string, long> faults;
  int runs = 0, pushedAndTaken = 0;
  for (int seed = 1; seed <= kSeeds && requests < kRequestBudget; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testserver::TestServer server(FK_TESTSERVER_CONTENT);
    server.Route("POST", kApi + "auth/join", {Reply::Json(join)});
    server.SetChaos(static_cast<std::uint64_t>(seed), kFaultRate);
    server.Start();
    const std::optional<std::string> before = ReadSave(save);
    const ProgramRun run = runAgainst(server, std::array{60, 2, 7, 20}[seed % 4], seed % 3 != 0);
    server.Stop();
    ++runs;

    const testserver::ChaosCounts chaos = server.Chaos();
    requests += chaos.requests;
    for (const auto& [kind, count] : chaos.faults) faults[kind] += count;

    // Never a crash or a hang.
    ASSERT_TRUE(run.finished) << "killed after " << kRunLimitSeconds << " s\n" << Tail(run.output);
    ASSERT_EQ(run.status, 0) << Tail(run.output);
    // Every call ended once, or is still under way at the stop.
    const std::optional<CallLine> calls = ParseCalls(run.output);
    ASSERT_TRUE(calls) << Tail(run.output);
    EXPECT_EQ(calls->sent, calls->ended + calls->waiting) << Tail(run.output);
    EXPECT_EQ(calls->twice, 0) << Tail(run.output);
    sent += calls->sent;
    ended += calls->ended;
    waiting += calls->waiting;
    twice += calls->twice;

    // The local save (written at every step): still there and whole, or gone after a reply that took it (a clean
    // one, or one the client reads as a reply without errors) to the body it last held: the one of the last step
    // played, or, when the run played none, the one from before the run.
    EXPECT_TRUE(TempFiles(dir.Path()).empty()) << Tail(run.output);
    const std::optional<std::string> after = ReadSave(save);
    const std::optional<std::string> lastStep = LastStepPosition(run.output);
    if (after) {
      EXPECT_EQ(SaveProblem(*after), "") << *after << "\n" << Tail(run.output);
    } else if (before || lastStep) {
      static const std::set<std::string> kTaking = {"", "delay", "huge", "missing-fields", "wrong-types"};
      bool taken = false;
      for (const auto& r : server.Requests())
        if (r.path.starts_with(kSaveFolder) && kTaking.contains(r.chaos))
          taken = taken || (lastStep ? r.body.find(*lastStep) != std::string::npos
                                     : r.body == before->substr(0, before->find('\n')));
      EXPECT_TRUE(taken) << "the local save was removed; last step " << lastStep.value_or("none") << "\n"
                         << Tail(run.output);
      pushedAndTaken += taken && !lastStep;
    }
    if (::testing::Test::HasFailure()) break;
  }

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::string kinds;
  long faultCount = 0;
  for (const auto& [kind, count] : faults) {
    kinds += (kinds.empty() ? "" : ", ") + kind + " " + std::to_string(count);
    faultCount += count;
  }
  std::printf("chaos: %d runs (seeds 1-%d, rate %.2f), %ld requests, %ld faults (%s); calls %ld sent, %ld ended, "
              "%ld waiting, %ld ended twice; %d local saves pushed and taken; %.1f s\n",
              runs, runs, kFaultRate, requests, faultCount, kinds.c_str(), sent, ended, waiting, twice, pushedAndTaken,
              seconds);
  EXPECT_GE(requests, kRequestBudget);
  if (!kSanitized) {
    EXPECT_EQ(faults.size(), 16u) << kinds; // every kind of fault came up
  }
}
