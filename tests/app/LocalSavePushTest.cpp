// The local story save pushed by the boot's sign-in, against the project's test server: the start scene as the
// program composes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/StartScene.h"
#include "core/ActionEvents.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/LocalSaveGame.h"
#include "core/api/ClientServerManager.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/fs/Files.h"
#include "support/LocalSave.h"
#include "support/Pump.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"

using namespace fk;
using testserver::Reply;
namespace stdfs = std::filesystem;

namespace {

std::optional<std::string> ReadBytes(const stdfs::path& path) { return engine::fs::ReadFile(path); }

using test::kSaveLine;
using test::SwitchedOffSave;

constexpr const char* kPushPath = "/fenkaria/native/users/current/games/data/12/chapter/34";
constexpr const char* kSampleBearer = "Bearer eyJhbGciOiJIUzI1NiJ9.test-token.signature";
const std::string kTaken = R"({"status":"OK","errors":{"messages":[]},"payload":{"is_completed":false}})";
const std::string kRefused = R"({"status":"KO","errors":{"messages":[{"code":"SAVE_FAILED","message":"no"}]}})";

// The start scene against the test server's sample account, up to the sign-in and beyond.
struct SignInEnv {
  SignInEnv() : server(FK_TESTSERVER_CONTENT) {
    server.Start();
    Config::SetServerUrl(server.BaseUrl());
    GameManager::ExecuteOnMainThread.clear();
  }
  ~SignInEnv() {
    ActionEvents::OnCurrencyAmountUpdated.Clear();
    ActionEvents::OnLogoutPlayer.Clear();
    GameManager::ExecuteOnMainThread.clear();
    Config::SetServerUrl("");
  }
  SignInEnv(const SignInEnv&) = delete;
  SignInEnv& operator=(const SignInEnv&) = delete;

  void WriteSave(const std::string& text) { ASSERT_TRUE(engine::fs::WriteFileAtomic(LocalSaveGame::FilePath(), text)); }
  // The file once every operation asked on it is done.
  std::optional<std::string> Save() const {
    LocalSaveGame::Flush();
    return ReadBytes(dir.Path() / "res2" / "localsavegame");
  }
  std::vector<testserver::RecordedRequest> Pushes() const { return server.RequestsTo(kPushPath); }

  // Runs the boot until the sign-in reply has been handled.
  void SignIn(std::unique_ptr<LocalSaveGame> store = nullptr) {
    ComposeStartScene(scene);
    if (store) GameManager::Instance()->localSaveGame = std::move(store);
    ASSERT_TRUE(test::RunUntil(scene, [] { return GameManager::Instance()->gameData->IsAuthTokenOK(); }));
    // Fallback hosts of the sample account are not on this machine: retries stay on the test server.
    GameManager::Instance()->gameData->appData->config.fallback.api.clear();
  }
  void Settle() { test::RunUntilIdle(scene); }

  test::TempDir dir;
  engine::App app{engine::AppSettings{"fenkaria-test", dir.Path(), FK_PACKAGE_DIR}};
  testserver::TestServer server;
  engine::Scene scene;
};

} // namespace

TEST(LocalSavePush, SignInPostsTheSavedLineAndRemovesTheFileOnceTheServerTakesIt) {
  SignInEnv env;
  env.server.Route("POST", kPushPath, {Reply::Json(kTaken)});
  env.WriteSave(kSaveLine + "\nanything after the first line\n");
  engine::LogCapture log;
  env.SignIn();
  env.Settle();

  const auto pushes = env.Pushes();
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].method, "POST");
  EXPECT_EQ(pushes[0].target, std::string(kPushPath) + "?leave=0");
  EXPECT_EQ(pushes[0].body, kSaveLine);
  EXPECT_EQ(pushes[0].Header("Authorization"), kSampleBearer);
  EXPECT_EQ(env.Save(), std::nullopt);
  // The log tells the body's size, not the player's variables.
  EXPECT_TRUE(log.Contains("data=<" + std::to_string(kSaveLine.size()) + " bytes>"));
  EXPECT_FALSE(log.Contains("\"username\":\"Ana\""));
}

// The save goes only when the server's reply says it has no errors; otherwise it waits for the next sign-in.
TEST(LocalSavePush, TheFileStaysUnlessTheReplyHasNoErrors) {
  Reply notJson = Reply::WithFault(Reply::Fault::InvalidJson);
  struct Case {
    const char* name;
    std::vector<Reply> replies;
    bool removed;
    std::size_t attempts;
  } cases[] = {
      {"200 without errors", {Reply::Json(kTaken)}, true, 1},
      {"400 without errors", {Reply::Json(kTaken, 400)}, true, 1},
      {"200 with an error message", {Reply::Json(kRefused)}, false, 1},
      {"400 with an error message", {Reply::Json(kRefused, 400)}, false, 1},
      {"a reply that is not JSON", {notJson}, false, 1},
      {"a reply of the wrong JSON kind", {Reply::Json("[1,2]")}, false, 1},
      {"the pipeline gives up", {Reply::Status(500)}, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignInEnv env;
    env.server.Route("POST", kPushPath, c.replies);
    env.WriteSave(kSaveLine + "\n");
    env.SignIn();
    env.Settle();
    EXPECT_EQ(env.Pushes().size(), c.attempts);
    EXPECT_EQ(env.Save(), c.removed ? std::nullopt : std::optional<std::string>(kSaveLine + "\n"));
  }
}

// What the file holds decides before anything is sent.
TEST(LocalSavePush, SavesThatAreNotSentAreKeptOrRemovedByWhatTheyHold) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    bool switchedOff;
    bool kept;
  } cases[] = {
      {"switched off: removed", kSaveLine + "\n", true, false},
      {"an empty chapters list: kept",
       R"({"data":{"game_id":12,"inputs":{},"choices":[],"liked":0,"chapters":[]}})"
       "\n",
       false, true},
      {"no chapters at all: kept", "{\"data\":{\"game_id\":12}}\n", false, true},
      {"not JSON: removed", "{\"data\":\n", false, false},
      {"JSON of the wrong kind: removed", "[1,2]\n", false, false},
      {"bytes that are not text: removed", std::string("\xFF\xFE\x00\x01", 4), false, false},
      {"an empty file: removed", "", false, false},
      {"no file", std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignInEnv env;
    env.server.Route("POST", kPushPath, {Reply::Json(kTaken)});
    if (c.file) env.WriteSave(*c.file);
    env.SignIn(c.switchedOff ? std::make_unique<SwitchedOffSave>() : nullptr);
    env.Settle();
    EXPECT_TRUE(env.server.RequestsTo(kPushPath).empty());
    EXPECT_TRUE(env.server.Requests().size() > 0); // the boot itself did run
    EXPECT_EQ(env.Save(), c.kept ? c.file : std::nullopt);
  }
}

// A save written while the push is under way is newer than what the server took: it stays.
TEST(LocalSavePush, ASaveWrittenDuringThePushIsKept) {
  SignInEnv env;
  env.server.Route("POST", kPushPath, {Reply::Json(kTaken)});
  env.WriteSave(kSaveLine + "\n");
  env.SignIn();
  GameManager::Instance()->localSaveGame->SaveLocalSaveGame(
      [] { return std::string(R"({"data":{"game_id":12,"chapters":[{"chapter_id":34,"sequence_num":9}]}})"); });
  const auto newer = env.Save();
  ASSERT_NE(newer, kSaveLine + "\n");
  env.Settle();
  ASSERT_EQ(env.Pushes().size(), 1u);
  EXPECT_EQ(env.Pushes()[0].body, kSaveLine);
  EXPECT_EQ(env.Save(), newer);
}

// The push reads the file once the writes asked before it are done: the save just asked is the one sent.
TEST(LocalSavePush, ThePushSendsTheSaveAskedJustBeforeIt) {
  SignInEnv env;
  env.server.Route("POST", kPushPath, {Reply::Json(kTaken)});
  env.SignIn();
  env.Settle();
  ASSERT_TRUE(env.Pushes().empty());
  LocalSaveGame& store = *GameManager::Instance()->localSaveGame;
  store.SaveLocalSaveGame([] { return kSaveLine; });
  store.ReadLocalSaveGameAndPushToServer();
  env.Settle();
  ASSERT_EQ(env.Pushes().size(), 1u);
  EXPECT_EQ(env.Pushes()[0].body, kSaveLine);
  EXPECT_EQ(env.Save(), std::nullopt);
}

// Without a signed-in player the push would restart the login: the save waits and nothing is sent.
TEST(LocalSavePush, WithoutASignedInPlayerNothingIsSent) {
  SignInEnv env;
  env.scene.CreateObject("GameManager").AddComponent<GameManager>();
  env.scene.CreateObject("ClientServerManager").AddComponent<ClientServerManager>();
  env.WriteSave(kSaveLine + "\n");
  int logouts = 0;
  ActionEvents::OnLogoutPlayer.Add([&] { ++logouts; });
  GameManager::Instance()->localSaveGame->ReadLocalSaveGameAndPushToServer();
  env.Settle();
  EXPECT_TRUE(env.server.Requests().empty());
  EXPECT_EQ(logouts, 0);
  EXPECT_EQ(env.Save(), kSaveLine + "\n");
}
