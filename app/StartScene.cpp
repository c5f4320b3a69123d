/*
 * Builds the start scene in one pass, from the services up to the callback pop-ups.
 * ComposeStartScene creates the root and manager objects, a background canvas, and a main canvas
 * that is the parent of the screens, panels and overlays. No reference to a screen is kept here,
 * so the one that needs wiring is fetched through its static instance. Later steps use what
 * earlier ones made: the title screen is handed the background, and the callback templates take
 * both the main canvas and the root, so the order of the calls matters.
 */
#include "app/StartScene.h"

#include "app/ScreenServices.h"
#include "callbacks/CallbackDispatcher.h"
#include "core/GameManager.h"
#include "core/ImageShareManager.h"
#include "core/api/ClientServerManager.h"
#include "economy/DressUpScreen.h"
#include "economy/OffersModalCanvas.h"
#include "economy/StoreModalCanvas.h"
#include "economy/StoreScreen.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "onboarding/DebugConsoleCanvas.h"
#include "onboarding/PrivacyPopupCanvas.h"
#include "onboarding/SettingScreen.h"
#include "onboarding/SplashCanvas.h"
#include "onboarding/StartupScreen.h"
#include "player/ChapterTitleCanvas.h"
#include "player/ChapterTitleScreen.h"
#include "player/GamePlayCanvas.h"
#include "player/GameSheetListScreen.h"
#include "services/MediationManager.h"
#include "services/ShareElement.h"
#include "social/ChatNowPopup.h"
#include "social/CommunityScreen.h"
#include "social/EventsPageCanvas.h"
#include "social/HomePageCanvas.h"
#include "social/MessageScreen.h"
#include "social/NewsfeedCanvas.h"
#include "social/ProfileScreen.h"
#include "social/ProfileVisitCanvas.h"
#include "social/PromoCanvas.h"
#include "story/StopWatch.h"
#include "ui/BackStackManager.h"
#include "ui/BottomBarMenu.h"
#include "ui/InappMessageCanvas.h"
#include "ui/InfoPanel.h"
#include "ui/LoaderLabel.h"
#include "ui/LoadingPanel.h"
#include "ui/MessageBoxScreen.h"
#include "ui/OverlayMessageCanvas.h"
#include "ui/RewardPopup.h"
#include "ui/SceneWidgets.h"
#include "ui/SelectionPopupScreen.h"

namespace fk {

namespace {
// T can't be deduced from the arguments, so each call names the screen type. The component
// reference is dropped: code that needs the screen afterwards has to find it another way, as the
// ChapterTitleScreen step does.
template <class T> void AddScreen(engine::Scene& scene, engine::Object& canvas, const char* name) {
  scene.CreateObject(name, &canvas).AddComponent<T>();
}

// Below every screen: what shows where a screen leaves the picture open.
constexpr int kAppBackgroundSortingOrder = -100;

// Returns the canvas object, not the coloured child, so whoever holds the result controls the
// canvas and its fill together.
engine::Object& CreateAppBackground(engine::Scene& scene) {
  engine::Object& background = scene.CreateObject("AppBackgroundCanvas");
  background.AddComponent<engine::ui::Canvas>().sortingOrder = kAppBackgroundSortingOrder;
  engine::Object& fill = scene.CreateObject("Background", &background);
  // Anchors at opposite corners with a zero sizeDelta make the fill exactly as large as its
  // parent: on a 1080-wide canvas the width is 1080 * (1 - 0) + 0 = 1080. It therefore follows a
  // change of screen size without a CanvasScaler, which this canvas doesn't have.
  auto& rect = engine::ui::RectTransform::Of(fill);
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  auto& image = fill.AddComponent<engine::ui::Image>();
  image.color = engine::Color::FromBytes(18, 16, 26);
  // Purely a picture: it must not be what a hit-test finds where the screens leave a gap.
  image.raycastTarget = false;
  return background;
}
} // namespace

void ComposeStartScene(engine::Scene& scene) {
  // Runs before any object exists, so a component that makes a request while it is being added
  // already finds the handlers in place.
  InstallScreenServices();
  // The reference is kept because the callback templates at the end are created against this same
  // root.
  GameManager& root = scene.CreateObject("GameManager").AddComponent<GameManager>();
  scene.CreateObject("ClientServerManager").AddComponent<ClientServerManager>();
  scene.CreateObject("ImageShareManager").AddComponent<ImageShareManager>();
  scene.CreateObject("StopWatch").AddComponent<StopWatch>();
  scene.CreateObject("ShareElement").AddComponent<ShareElement>();
  MediationManager::Instance(); // the rewarded-video service, on its own persistent object

  // The navigation service's transition blocker: above every screen, off until a transition runs.
  BackStackManager::CreateBlocker(scene);

  // Made ahead of the screens because the chapter title screen is given a pointer to it further
  // down.
  engine::Object& background = CreateAppBackground(scene);
  engine::Object& canvas = scene.CreateObject("Canvas");
  // In the next statement the right side of the assignment is evaluated first (a C++17 rule), so
  // the CanvasScaler is on the object before ScreenSizeResize is added and pointed at it.
  canvas.AddComponent<engine::ui::Canvas>();
  // Laid out for 1080 x 1920 and scaled to the screen; the match follows the orientation.
  canvas.AddComponent<ScreenSizeResize>().canvasScaler = &canvas.AddComponent<engine::ui::CanvasScaler>();
  AddScreen<SplashCanvas>(scene, canvas, "SplashCanvas");
  AddScreen<StartupScreen>(scene, canvas, "StartupScreen");
  AddScreen<HomePageCanvas>(scene, canvas, "HomePageCanvas");
  AddScreen<EventsPageCanvas>(scene, canvas, "EventsPageCanvas");
  AddScreen<MessageScreen>(scene, canvas, "MessageScreen");
  AddScreen<ProfileScreen>(scene, canvas, "ProfileScreen");
  AddScreen<ProfileVisitCanvas>(scene, canvas, "ProfileVisitCanvas");
  AddScreen<ChatNowPopup>(scene, canvas, "ChatNowPopup");
  AddScreen<SettingScreen>(scene, canvas, "SettingScreen");
  AddScreen<DebugConsoleCanvas>(scene, canvas, "DebugConsoleCanvas");
  AddScreen<CommunityScreen>(scene, canvas, "CommunityScreen");
  AddScreen<NewsfeedCanvas>(scene, canvas, "NewsfeedCanvas");
  AddScreen<PromoCanvas>(scene, canvas, "PromoCanvas");
  AddScreen<StoreScreen>(scene, canvas, "StoreScreen");
  AddScreen<StoreModalCanvas>(scene, canvas, "StoreModalCanvas");
  AddScreen<OffersModalCanvas>(scene, canvas, "OffersModalCanvas");
  AddScreen<DressUpScreen>(scene, canvas, "DressUpScreen");
  AddScreen<ChapterTitleCanvas>(scene, canvas, "ChapterTitleCanvas");
  // Has to follow the ChapterTitleCanvas line and the creation of the background. Without an
  // instance at this point the assignment is skipped and composition goes on, leaving the title
  // screen without this background.
  if (ChapterTitleScreen* title = ChapterTitleScreen::Instance()) title->backgroundCanvas = &background;
  AddScreen<GamePlayCanvas>(scene, canvas, "GamePlayCanvas");
  AddScreen<SelectionPopupScreen>(scene, canvas, "SelectionPopupScreen");
  AddScreen<RewardPopup>(scene, canvas, "RewardPopup");
  AddScreen<GameSheetListScreen>(scene, canvas, "GameSheetListScreen");
  AddScreen<InappMessageCanvas>(scene, canvas, "InappMessageCanvas");
  // Outside the stack, each on a canvas of its own order: the tab bar over the
  // screens, the loading panel, the message box and the overlays over all.
  SetTabScreens(BottomBarMenu::Create(scene, &canvas));
  // These Create calls take the canvas as a pointer and their results are not used here, unlike
  // the tab bar's, which is passed straight on to SetTabScreens.
  LoadingPanel::Create(scene, &canvas);
  MessageBoxScreen::Create(scene, &canvas);
  OverlayMessageCanvas::Create(scene, &canvas);
  LoaderLabel::Create(scene, &canvas);
  InfoPanel::Create(scene, &canvas);
  // The same two steps as AddScreen, but placed after the panels and overlays, apart from the run
  // of screens above.
  scene.CreateObject("PrivacyPopupCanvas", &canvas).AddComponent<PrivacyPopupCanvas>();
  // The server callbacks' pop-ups, one copy of its template per entry, and the particle burst.
  CallbackDispatcher::CreateTemplates(scene, canvas, root);
}

} // namespace fk
