#pragma once

// The chat screen's list of bubbles in a scene of its own with a canvas, over a fresh data folder and the app's
// package, with a story engine in "chat" mode and no screen. For the list's idle-frame test and its benchmarks
// (bench/ includes it too).

#include <string>

#include "engine/App.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "player/ChatPlayPhoneSMS.h"
#include "story/GameDataWrapper.h"
#include "story/GamePlayScreenState.h"
#include "support/TempDir.h"

namespace test {

class ChatModeStory : public fk::GameDataWrapper {
public:
  std::string GetGameMode() const override { return "chat"; }
};

struct ChatListScene {
  ChatListScene() {
    canvas.AddComponent<engine::ui::Canvas>();
    list.CustomInit(&story, nullptr);
  }

  // An incoming line as the chat screen gives it.
  static fk::GamePlayScreenState Line(const std::string& text, bool fastPlayBackMode) {
    fk::GamePlayScreenState state;
    state.sceneHasNPC = true;
    state.npcHeaderText = "Iris";
    state.text = text;
    state.fastPlayBackMode = fastPlayBackMode;
    return state;
  }

  // Bubbles of a replayed conversation, shown at once: incoming, outgoing and narrative lines in turn, of one to
  // three lines of text, each speaker's second line in a row rounded; then the first layout.
  void History(int bubbles) {
    for (int i = 0; i < bubbles; ++i) {
      const std::string text = "Line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 5) * 25, 'x');
      switch (i % 4) {
      case 0:
        list.SetupNPC(Line(text, true), false, nullptr);
        break;
      case 1:
        list.SetupNPC(Line(text, true), true, nullptr);
        break;
      case 2:
        list.SetupMe("Sam", text, false, true);
        break;
      default:
        list.SetupNarrative("", text, true);
        break;
      }
    }
    scene.RunFrames(2);
  }

  TempDir dir;
  engine::App app{{.dataDir = dir.Path(), .packageDir = FK_PACKAGE_DIR}};
  engine::Scene scene;
  ChatModeStory story;
  engine::Object& canvas = scene.CreateObject("ChatCanvas");
  fk::ChatPlayPhoneSMS& list = fk::ChatPlayPhoneSMS::Create(scene, canvas);
};

} // namespace test
