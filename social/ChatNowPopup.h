#pragma once

#include "core/AssetCache.h"
#include "core/records/AppDataRecords.h"
#include "engine/Ref.h"
#include "ui/CustomCanvasSceneObject.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace fk {

// The chat-now pop-up of a new match: its name, description and thumbnail, and three ways on: chat now (the
// match's chapter), its profile page, or skip. It holds a copy of the match.
class ChatNowPopup : public Screen<ChatNowPopup> {
public:
  engine::Ref<engine::ui::Text> headingText;
  engine::Ref<engine::ui::Text> messageText;
  engine::Ref<engine::ui::Image> thumbnail;
  AppData::Match item;

  void ShowPopup(const AppData::Match& match);
  void OnClick();
  void OnSkipClickEvent();
  void OnViewProfileButtonClickEvent();

protected:
  void OnCreated() override;
};

} // namespace fk
