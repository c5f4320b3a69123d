#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "ui/CustomCanvasSceneObject.h"

namespace fk {

class AbsGameSceneView;
class ChatPlayScreen;
class GamePlayScreen;
class PlayScreenBase;

// The screen that plays a chapter: it holds the stage and both play screens and starts the chat screen for chapters
// of mode "sms" or "chat", the visual-novel screen for any other. The chapter title screen replaces itself with it.
class GamePlayCanvas : public Screen<GamePlayCanvas> {
public:
  engine::Ref<GamePlayScreen> gamePlayScreen;
  engine::Ref<ChatPlayScreen> chatPlayScreen;
  engine::Ref<AbsGameSceneView> gameSceneView;
  engine::Ref<engine::Object> blackBg;
  engine::Ref<engine::Object> backgroundCanvas; // the app's background, shown again when the canvas closes
  bool sms_mode = false;

  // Makes the stage the screens drive (the real one when empty); a test puts a recording stand-in in its place.
  static inline std::function<AbsGameSceneView&(engine::Scene&, engine::Object*)> makeStage;

  // [0] the game id, [1] the game title, [2] the chapter id, [3] the chapter title text.
  void OnScreenInit(const std::vector<std::string>& parameters) override;
  void OnScreenPause() override;
  void OnScreenResume() override;
  void OnScreenClose() override;
  // Forwarded to the chat screen's top bar; chat openers call it before they navigate.
  void SetTopBarNpcNameAndThumb(const std::string& name, const std::string& thumbUrl);
  // The screen showing the chapter: the chat screen for a conversation, else the visual-novel screen.
  PlayScreenBase* ActiveScreen() const;

protected:
  void OnCreated() override;
};

} // namespace fk
