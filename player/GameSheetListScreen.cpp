/*
 * Offers one event story on a modal sheet and starts it from there. Load pushes the screen on the
 * modal stack and hands the story to the sheet, which keeps its own copy for the Play button. Both
 * buttons pop the modal again; Play then opens the chapter through StoryScreens.
 */
#include "player/GameSheetListScreen.h"

#include <string>

#include "core/AudioManager.h"
#include "engine/ui/Text.h"
#include "story/StoryScreens.h"
#include "ui/BackStackManager.h"
#include "ui/PopupLayout.h"

namespace fk {

void GameSheet::LoadInit(const AppData::StoriesItem& item) {
  story = item;
  if (titleTxt) titleTxt->text = item.title;
  if (descriptionTxt) descriptionTxt->text = item.description;
}

void GameSheet::OnPlayClickEvent() {
  BackStackManager& navigation = BackStackManager::Instance();
  // The pop comes before the story check, so Play closes the sheet even when no story was loaded;
  // in that case neither the click sound nor a chapter follows.
  navigation.PopModal(false);
  if (!story) return;
  AudioManager::Instance().PlayButtonClickedSound();
  StoryScreens::Get().OpenChapter({.id = story->event_id, .title = story->title, .option = "EVENT"});
}

void GameSheet::OnCloseClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  BackStackManager::Instance().PopModal(false);
}

void GameSheetListScreen::OnCreated() {
  SceneSingleton::OnCreated();
  if (Instance() != this) return; // a second copy: its object is already gone
  engine::Scene& scene = GetScene();
  engine::Object& panel = popup::AddPanel(scene, GetObject(), {940, 1200});
  // The two button handlers below hold this component by reference, so it must live as long as
  // they do; it sits on the same panel they are built under.
  auto& sheet = panel.AddComponent<GameSheet>();
  gameSheet = &sheet;
  engine::Object& title = popup::Place(scene, panel, "Title", {0, 1}, {1, 1}, {-80, 160}, {0, -110});
  sheet.titleTxt = &popup::AddLabel(title, 56);
  sheet.titleTxt->bold = true;
  engine::Object& description = popup::Place(scene, panel, "Description", {0, 0}, {1, 1}, {-100, -500}, {0, 40});
  sheet.descriptionTxt = &popup::AddLabel(description, 40);
  popup::AddCaptionButton(scene, panel, "CloseButton", "Close", {-170, 60}, [&sheet] { sheet.OnCloseClickEvent(); });
  popup::AddCaptionButton(scene, panel, "PlayButton", "Play", {170, 60}, [&sheet] { sheet.OnPlayClickEvent(); });
}

void GameSheetListScreen::Load(const AppData::StoriesItem* story) {
  if (!story) return;
  BackStackManager::Instance().PushModal(this, {});
  if (gameSheet) gameSheet->LoadInit(*story);
}

} // namespace fk
