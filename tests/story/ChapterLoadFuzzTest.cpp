// Damaged chapter replies through the whole load (acceptance, start position, downloads, history, first step):
// whatever the server sends, the load ends in one of its outcomes and the process does not crash.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/api/RestApi.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/http/ScriptedTransport.h"
#include "story/GameDataWrapper.h"
#include "support/Mutate.h"
#include "support/Pump.h"
#include "support/StoryScene.h"
#include "support/TempDir.h"
#include "ui/MessageBoxScreen.h"

using namespace fk;
using engine::http::ScriptedTransport;

namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(FK_FIXTURES_DIR) + "/chapters/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(ChapterLoadFuzz, DamagedRepliesEndTheLoadWithoutACrash) {
  test::TempDir dir;
  engine::App app(engine::AppSettings{"fenkaria-test", dir.Path(), FK_PACKAGE_DIR});
  auto owned = std::make_unique<ScriptedTransport>();
  ScriptedTransport& transport = *owned;
  app.SetHttpClient(std::move(owned));
  engine::LogCapture log; // mismatches and soft errors by the hundred
  test::StoryScreensDouble screens;
  engine::Scene scene;
  test::StoryScene composed(scene);

  // Every other request (reports, pictures, history) gets a plain 404.
  transport.ScriptPrefix("", {ScriptedTransport::Reply(404, "{}", {{"Content-Type", "application/json"}})});
  GameDataWrapper story;
  std::mt19937 random(20261226);
  int loaded = 0, failed = 0, silent = 0;
  const char* fixtures[] = {"harbour_ball_classic.json", "match_chat.json", "minimal_free.json", "paid_purchased.json"};
  for (const char* name : fixtures) {
    const std::string original = Fixture(name);
    for (int round = 0; round < 75; ++round) {
      const std::string text = round % 4 == 0 ? test::MutateRaw(original, random) : test::MutateValid(original, random);
      const bool match = round % 2 == 1;
      story.SetGameID(77, match ? "MATCH" : "");
      transport.Script(match ? RestApi::PutAPI_StartMatch(77) : RestApi::PutAPI_StartGame(77, 0),
                       {ScriptedTransport::Reply(200, text, {{"Content-Type", "application/json"}})});
      transport.ScriptMatching(
          [](const engine::http::Request& r) { return r.url.find("/history") != std::string::npos; },
          {ScriptedTransport::Reply(200, test::MutateValid(original, random), {{"Content-Type", "application/json"}})});
      int outcome = 0;
      story.StartChapter(
          0, nullptr, [&] { outcome = 1; }, nullptr, [&](int) { outcome = 2; }, true, false);
      test::RunUntilIdle(scene);
      ++(outcome == 1 ? loaded : outcome == 2 ? failed : silent);
      if (MessageBoxScreen::Instance() && MessageBoxScreen::Instance()->PopupState())
        MessageBoxScreen::Instance()->NoClickEvent();
      // A step can always be asked for again on whatever was accepted.
      if (outcome == 1) story.SwitchToNormalChapter();
    }
  }
  // The damage reaches every outcome: played anyway, refused, and dropped by the pipeline or the error dialog.
  EXPECT_GT(loaded, 50) << failed << " " << silent;
  EXPECT_GT(failed, 20) << loaded << " " << silent;
}
