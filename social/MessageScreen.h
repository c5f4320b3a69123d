#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "ui/CustomCanvasSceneObject.h"

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

namespace fk {

// The Messages tab: a row of new matches, each counting down to its expiry, over the list of conversations, both
// from the cached start-up payload. The lists are built once per opening of the tab, and again whenever a reply
// replaces the cached messages section (also while the tab is hidden).
class MessageScreen : public Screen<MessageScreen> {
public:
  engine::Ref<engine::Object> matchUser;       // the new-match item's template
  engine::Ref<engine::Object> messageTemplate; // the conversation row's template
  engine::Ref<engine::Object> MatchUserParent;
  engine::Ref<engine::Object> MessageParent;
  engine::Ref<engine::Object> MatchUserContainer;
  engine::Ref<engine::ui::RectTransform> MessageContainer;
  engine::Ref<engine::ui::Text> noMatchText;
  engine::Ref<engine::ui::Text> noTopicText;
  engine::Ref<engine::ui::Text> headingText;

  void OnScreenInit(const std::vector<std::string>& parameters) override;
  void OnScreenResume() override;
  void OnScreenClose() override;

  // Every item removed, then the lists built again.
  void RefreshScreen();
  // Builds the lists from the cache; without forcedReload, only when they are empty.
  void LoadScreen(bool forcedReload);

protected:
  void OnCreated() override;

private:
  void RemoveItems();
};

} // namespace fk
