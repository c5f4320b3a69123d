#pragma once

#include <optional>

#include "core/records/AppData.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/CustomCanvasSceneObject.h"

namespace engine::ui {
class Text;
} // namespace engine::ui

namespace fk {

// The story sheet's content: an event story's title and description, with
// Play (opens the story's chapter title screen) and Close.
class GameSheet : public engine::Component {
public:
  // Keeps a copy of the story until the next one and shows its texts.
  void LoadInit(const AppData::StoriesItem& story);
  // Closes the sheet, then (with a story) opens the chapter title screen for the event story.
  void OnPlayClickEvent();
  void OnCloseClickEvent();

  engine::Ref<engine::ui::Text> titleTxt;
  engine::Ref<engine::ui::Text> descriptionTxt;
  std::optional<AppData::StoriesItem> story;
};

// The modal story sheet that offers to play an event story.
class GameSheetListScreen : public Screen<GameSheetListScreen> {
public:
  // Opens over the top screen with the story on its sheet; without a story it opens nothing.
  void Load(const AppData::StoriesItem* story);

  engine::Ref<GameSheet> gameSheet;

protected:
  void OnCreated() override;
};

} // namespace fk
