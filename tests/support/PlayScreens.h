#pragma once

// The play screens over the real story engine, the program's own scene and the test server: a chapter opened on its
// title screen, handed to the play host and played through the visual-novel screen with taps, answers and a typed
// input given through the hit-test, as a player gives them. A base fixture of the app tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StartScene.h"
#include "core/ActionEvents.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "player/ChapterTitleCanvas.h"
#include "player/GamePlayCanvas.h"
#include "player/GamePlayScreen.h"
#include "story/GameSceneViewStandIn.h"
#include "support/CallbackPopups.h"
#include "support/Pump.h"
#include "support/SignedInStory.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"
#include "ui/BackStackManager.h"

namespace test {

class PlayScreensTest : public ::testing::Test {
protected:
  static constexpr const char* kApi = "/fenkaria/native/";

  // The stage is the recording stand-in unless the test plays on the real one.
  explicit PlayScreensTest(bool realStage = false)
      : app(engine::AppSettings{"fenkaria-test", dir.Path(), FK_PACKAGE_DIR}), server(FK_TESTSERVER_CONTENT) {
    fk::GamePlayCanvas::makeStage = nullptr;
    if (!realStage)
      fk::GamePlayCanvas::makeStage = [](engine::Scene& s, engine::Object* parent) -> fk::AbsGameSceneView& {
        return fk::GameSceneViewStandIn::Create(s, parent);
      };
    server.Start();
    fk::Config::SetServerUrl(server.BaseUrl());
    fk::GameManager::ExecuteOnMainThread.clear();
    fk::ComposeStartScene(scene);
    EXPECT_TRUE(RunUntil(scene, [] { return fk::GameManager::Instance()->gameData->IsAuthTokenOK(); }));
    RunUntilIdle(scene);
    fk::GameManager::Instance()->gameData->appData->config.fallback.api.clear();
    scene.RunFor(0.5);
    CloseCallbackPopups(scene);
    server.ClearRequests();
  }
  ~PlayScreensTest() override {
    RunUntilIdle(scene);
    fk::GamePlayCanvas::makeStage = nullptr;
    fk::ActionEvents::OnCurrencyAmountUpdated.Clear();
    fk::GameManager::ExecuteOnMainThread.clear();
    fk::Config::SetServerUrl("");
  }

  // The fixture chapter as story 40's play reply, its pictures on this server.
  void RouteFixture(const char* name, const std::string& from = "", const std::string& to = "") {
    RouteFixtureAs(40, name, from, to);
  }
  // The fixture chapter as the play reply of `story`.
  void RouteFixtureAs(int story, const char* name, const std::string& from = "", const std::string& to = "") {
    std::string text = ReadWholeFile(std::string(FK_FIXTURES_DIR) + "/chapters/" + name);
    ReplaceAll(text, "https://cdn.fenkaria.example/", server.BaseUrl() + "/cdn/");
    if (!from.empty()) ReplaceAll(text, from, to);
    server.Route("PUT", std::string(kApi) + "games/" + std::to_string(story) + "/play",
                 {testserver::Reply::Json(text)});
  }
  // The content folder's first play reply at this API path ("games/12/play") for every request: a chapter
  // restarted is the same chapter, where the folder would go on to the story's next one.
  void PinSamplePlay(const std::string& path) {
    std::string text = ReadWholeFile(std::string(FK_TESTSERVER_CONTENT) + "/fenkaria/native/" + path + ".json");
    ReplaceAll(text, "{{server}}", server.BaseUrl());
    server.Route("PUT", std::string(kApi) + path, {testserver::Reply::Json(text)});
  }
  // The picture at this server path is served corrupt.
  void BreakPicture(const std::string& path) {
    testserver::Reply broken = testserver::Reply::Json("\x89PNG\r\n\x1a\n not a picture");
    broken.contentType = "image/png";
    server.Route("GET", path, {broken});
  }
  // The story's current chapter on its title screen; option "MATCH" or "EVENT" for a match or an event.
  void Open(const std::string& storyId, const std::string& option = "") {
    fk::BackStackManager::Instance().PushScene(fk::ChapterTitleCanvas::Instance(), true, {storyId, "", "", "", option});
  }
  // Opens the story and returns the time its first step was taken from the engine by `screen`.
  double OpenAndTimeFirstStep(fk::PlayScreenBase& screen, const std::string& storyId) {
    double at = -1;
    const engine::ListenerId id = screen.StepTaken.Add([&](const fk::GamePlayScreenState&) {
      if (at < 0) at = scene.Time();
    });
    Open(storyId);
    EXPECT_TRUE(RunUntil(
        scene, [&] { return at >= 0; }, 3000));
    screen.StepTaken.Remove(id);
    return at;
  }
  fk::GamePlayScreen& Screen() { return *fk::GamePlayCanvas::Instance()->gamePlayScreen.Get(); }
  fk::GameSceneViewStandIn& Stage() {
    return *dynamic_cast<fk::GameSceneViewStandIn*>(fk::GamePlayCanvas::Instance()->gameSceneView.Get());
  }
  // Runs until the screen shows its next step and takes input.
  bool NextStep() {
    const int before = Screen().stepsShown;
    return RunUntil(
        scene, [&] { return Screen().stepsShown > before; }, 3000);
  }
  void Click(engine::Object* object) {
    ASSERT_NE(object, nullptr);
    engine::Input::For(scene).ClickObject(*object);
    scene.RunFrames(1);
  }
  void Tap() { Click(Screen().GetObject().Find("TapArea")); }
  // A point where a tap reaches `target` alone, clear of every panel and bubble above it.
  engine::Vec2 PointOnlyOn(const engine::Object* target) {
    engine::Input& input = engine::Input::For(scene);
    for (float y = 1800; y > 0; y -= 100)
      for (float x = 20; x < 1080; x += 100)
        if (target && input.HitTest(x, y) == target) return {x, y};
    ADD_FAILURE() << "no point reaches the object alone";
    return {0, 0};
  }
  // The story's first two lines tapped away: its third step is on screen.
  bool OpenAndTapTwice(const std::string& storyId) {
    Open(storyId);
    for (int i = 0; i < 2; ++i) {
      if (!NextStep()) return false;
      Tap();
    }
    return NextStep();
  }
  void Answer(int slot) { Click(Screen().answerSlots[static_cast<std::size_t>(slot)].object.Get()); }
  std::string Shown(const fk::GamePlayScreen::Bubble& bubble) const {
    return bubble.object && bubble.object->ActiveSelf() && bubble.text ? bubble.text->text : "(hidden)";
  }
  std::vector<std::string> Saves(int story, int chapter) {
    std::vector<std::string> lines;
    for (const auto& r : server.RequestsTo(std::string(kApi) + "users/current/games/data/" + std::to_string(story) +
                                           "/chapter/" + std::to_string(chapter)))
      lines.push_back(r.method + " " + r.body);
    return lines;
  }

  TempDir dir;
  engine::App app;
  testserver::TestServer server;
  engine::Scene scene;
};

} // namespace test
