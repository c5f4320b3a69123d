#include "app/StartScene.h"

#include "core/GameManager.h"
#include "core/api/ClientServerManager.h"
#include "engine/Scene.h"
#include "onboarding/DebugConsoleCanvas.h"
#include "onboarding/SettingScreen.h"
#include "onboarding/SplashCanvas.h"
#include "onboarding/StartupScreen.h"
#include "social/EventsPageCanvas.h"
#include "social/HomePageCanvas.h"
#include "social/MessageScreen.h"
#include "social/ProfileScreen.h"
#include "ui/LoadingPanel.h"
#include "ui/MessageBoxScreen.h"

namespace fk {

namespace {
template <class T> void AddScreen(engine::Scene& scene, engine::Object& canvas, const char* name) {
  scene.CreateObject(name, &canvas).AddComponent<T>();
}
} // namespace

void ComposeStartScene(engine::Scene& scene) {
  scene.CreateObject("GameManager").AddComponent<GameManager>();
  scene.CreateObject("ClientServerManager").AddComponent<ClientServerManager>();

  engine::Object& canvas = scene.CreateObject("Canvas");
  AddScreen<SplashCanvas>(scene, canvas, "SplashCanvas");
  AddScreen<StartupScreen>(scene, canvas, "StartupScreen");
  AddScreen<HomePageCanvas>(scene, canvas, "HomePageCanvas");
  AddScreen<EventsPageCanvas>(scene, canvas, "EventsPageCanvas");
  AddScreen<MessageScreen>(scene, canvas, "MessageScreen");
  AddScreen<ProfileScreen>(scene, canvas, "ProfileScreen");
  AddScreen<SettingScreen>(scene, canvas, "SettingScreen");
  AddScreen<DebugConsoleCanvas>(scene, canvas, "DebugConsoleCanvas");
  scene.CreateObject("LoadingPanel", &canvas).AddComponent<LoadingPanel>();
  scene.CreateObject("MessageBox", &canvas).AddComponent<MessageBoxScreen>();
}

} // namespace fk
