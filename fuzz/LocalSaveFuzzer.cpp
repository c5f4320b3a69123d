// The local save ("res2/localsavegame") as the sign-in reads it: the file's first line taken as a progress body and
// pushed to the server as a save of its first chapter, through the request pipeline to a scripted server that takes
// it. Whatever the file holds, the push is sent or the file removed, and the frames go on.
#include <cstdint>
#include <cstdlib>

#include "FuzzEnv.h"
#include "core/GameManager.h"
#include "core/LocalSaveGame.h"
#include "core/api/ClientServerManager.h"
#include "engine/Scene.h"
#include "support/Pump.h"

namespace {

struct Harness {
  fuzz::Env env;
  engine::Scene scene;
  fk::GameManager& root = scene.CreateObject("GameManager").AddComponent<fk::GameManager>();
  Harness() {
    scene.CreateObject("ClientServerManager").AddComponent<fk::ClientServerManager>();
    root.gameData->User.emplace().AuthToken = "fuzz-token";
    env.Transport().ScriptPrefix(
        "", {engine::http::ScriptedTransport::Reply(200, R"({"status":"OK","payload":{}})", fuzz::Env::Json())});
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness h;
  fk::LocalSaveGame::Flush(); // the last input's removal is done before this one's file is written
  fuzz::Env::WriteFile(fk::LocalSaveGame::FilePath(), fuzz::Bytes(data, size));
  h.root.localSaveGame->ReadLocalSaveGameAndPushToServer();
  test::RunUntilIdle(h.scene);
  h.env.Transport().ClearSent();
  return 0;
}
