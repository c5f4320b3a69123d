#pragma once

#include "core/AssetCache.h"
#include "core/records/AppDataRecords.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace fk {

// A conversation row of the Messages tab: the character's thumbnail, online dot, name and last message (the
// player's name in place of "[username]"), light grey and bold while unread. The row opens the conversation's
// chapter; its profile button, the character's page. It holds a copy of the topic.
class Message : public engine::Component {
public:
  engine::Ref<engine::ui::Image> profilePicture;
  engine::Ref<engine::ui::Image> onlineStatus;
  engine::Ref<engine::ui::Image> unreadBg;
  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::ui::Text> messageText;
  engine::Ref<engine::ui::Button> rowButton;
  engine::Ref<engine::ui::Button> profileButton;
  AppData::Topic item;

  void Initialize(const AppData::Topic& topic);
  void Uninitialize();
  void OnClick();
  void OnProfileOpen();
  void OnProfileClick();

  static Message& Build(engine::Scene& scene, engine::Object& object);

protected:
  void Awake() override;
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
  void RemapRefs(const engine::RefRemap& remap) override;

private:
  AssetCache::SpritePtr picture_;
};

} // namespace fk
