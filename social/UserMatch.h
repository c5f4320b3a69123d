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

// A new match in the Messages tab's top row: the character's thumbnail, online dot, name and the countdown to the
// match's expiry. It holds a copy of the match; the time left goes back into the cached match of the same id when
// the item is hidden, and a countdown that runs out hides the item and marks the cached match expired.
class UserMatch : public engine::Component {
public:
  engine::Ref<engine::ui::Image> profilePicture;
  engine::Ref<engine::ui::Image> onlineStatus;
  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::ui::Text> txtTimer;
  engine::Ref<engine::ui::Button> button;
  double timerStartsAt = 0;
  AppData::Match item;

  void Initialize(const AppData::Match& match);
  void Uninitialize();
  // Opens the chat-now pop-up for the match.
  void OnClick();

  // The item's layout on a template object.
  static UserMatch& Build(engine::Scene& scene, engine::Object& object);

protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  std::unique_ptr<engine::Component> Clone() const override { return CloneAs(*this); }
  void RemapRefs(const engine::RefRemap& remap) override;

private:
  AppData::Match* Cached() const;
  AssetCache::SpritePtr picture_;
};

} // namespace fk
