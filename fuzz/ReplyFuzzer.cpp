// A server reply through the request pipeline, as the sign-in receives it: the boot screen posts "auth/join" and the
// bytes come back as a JSON reply of status 200. The pipeline reads them onto the sign-in reply (a reply that does not
// read is retried, then given up), the boot screen's handler caches the start-up payload, applies the player record
// and token and asks for the texts, and the envelope's server commands go to the callback queue. A second call then
// fails on the server and is retried on the fallback hosts the cached payload names.
#include <cstdint>

#include "StoryEnv.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "onboarding/SplashCanvas.h"
#include "support/Pump.h"

namespace {

using engine::http::ScriptedTransport;

struct Harness : fuzz::StoryEnv {
  fk::SplashCanvas& splash = scene.CreateObject("SplashCanvas").AddComponent<fk::SplashCanvas>();
  Harness() { fk::Config::InitJsonDict(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness h;
  // Each input signs in afresh: no player, payload or script of an earlier one.
  fk::GameData& session = *fk::GameManager::Instance()->gameData;
  session.User.reset();
  session.appData.reset();
  ScriptedTransport& transport = h.env.NewTransport();
  transport.Script(fk::RestApi::PostAPI_Auth(),
                   {ScriptedTransport::Reply(200, std::string(fuzz::Bytes(data, size)), fuzz::Env::Json())});
  transport.ScriptPrefix(fk::Config::GetString("apiUrlBase") + "fallback",
                         {ScriptedTransport::Reply(503, "{}", fuzz::Env::Json())});
  transport.ScriptPrefix("", {ScriptedTransport::Reply(404, "{}", fuzz::Env::Json())});
  h.splash.AuthUser();
  test::RunUntilIdle(h.scene);

  fk::CSRequestHelper failing;
  failing.Uri = fk::Config::GetString("apiUrlBase") + "fallback/check";
  failing.Method = "GET";
  failing.retryCounter = 2;
  fk::ClientServerManager::SendServerCall<std::string>(std::move(failing), {});
  test::RunUntilIdle(h.scene);

  h.Reset();
  return 0;
}
