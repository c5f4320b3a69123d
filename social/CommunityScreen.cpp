/*
 * Builds an empty content area beside a hidden locked panel, and copies that panel into the
 * content when the cached payload says the area is locked. OnScreenInit tries the copy each time
 * the screen is initialised; a resume only refreshes the bottom bar.
 */
#include "social/CommunityScreen.h"

#include "core/GameManager.h"
#include "social/LockedScreen.h"
#include "ui/BottomBarMenu.h"
#include "ui/PopupLayout.h"

namespace fk {

void CommunityScreen::OnCreated() {
  SceneSingleton::OnCreated();
  if (Instance() != this) return; // a second copy: its object is already gone
  engine::Scene& scene = GetScene();
  engine::Object& root = popup::AddScreenPanel(scene, GetObject(), {0.07f, 0.06f, 0.1f, 1});
  engine::Object& content = popup::Fill(scene, root, "Content");
  contentParent = &content;
  engine::Object& panel = popup::Fill(scene, root, "LockedPanelTemplate");
  LockedScreen::Build(scene, panel);
  // The template stays inactive so that only its copies are seen. It is a sibling of the content,
  // not a child, and so does not count in LoadScreen's ChildCount test.
  panel.SetActive(false);
  lockedPanelTemplate = &panel;
}

void CommunityScreen::OnScreenInit(const std::vector<std::string>& parameters) {
  CustomCanvasSceneObject::OnScreenInit(parameters);
  if (BottomBarMenu* bar = BottomBarMenu::Instance()) bar->UpdateBottomBar();
  LoadScreen();
}

void CommunityScreen::OnScreenResume() {
  CustomCanvasSceneObject::OnScreenResume();
  if (BottomBarMenu* bar = BottomBarMenu::Instance()) bar->UpdateBottomBar();
}

void CommunityScreen::LoadScreen() {
  engine::Object* parent = contentParent.Get();
  engine::Object* original = lockedPanelTemplate.Get();
  GameManager* root = GameManager::Instance();
  // A child in the content means the panel was made by an earlier init; without this test every
  // init would add another.
  if (!parent || !original || parent->ChildCount() > 0) return;
  if (!root || !root->gameData || !root->gameData->appData) return; // nothing cached yet: the screen stays empty
  const AppData::Community& community = root->gameData->appData->screens.community;
  if (!community.locked) return;
  engine::Object& panel = GetScene().Instantiate(*original, parent);
  // The copy is taken from an inactive template, so it has to be switched on.
  panel.SetActive(true);
  if (auto* locked = panel.GetComponent<LockedScreen>())
    locked->Init(community.information.image, community.information.title, community.information.message);
}

} // namespace fk
