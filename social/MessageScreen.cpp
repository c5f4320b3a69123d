/*
 * Builds the Messages tab and fills its two lists by cloning hidden templates, one clone per
 * cached match or topic. OnCreated lays out the panel once; opening the tab calls LoadScreen,
 * which fills the lists only if both are empty, while RefreshScreen forces a rebuild. Closing the
 * tab empties the lists, so the next opening reads the cache again. Items are removed through
 * RemoveItems, which lets each one release what it holds before its object goes.
 */
#include "social/MessageScreen.h"

#include "core/GameManager.h"
#include "core/Utils.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "social/Message.h"
#include "social/UserMatch.h"
#include "ui/BottomBarMenu.h"
#include "ui/PopupLayout.h"

namespace fk {

void MessageScreen::OnCreated() {
  SceneSingleton::OnCreated();
  if (Instance() != this) return; // a second copy: its object is already gone
  engine::Scene& scene = GetScene();
  engine::Object& root = popup::AddScreenPanel(scene, GetObject(), {0.07f, 0.06f, 0.1f, 1});
  headingText = &popup::AddLabel(popup::Place(scene, root, "Heading", {0, 1}, {1, 1}, {0, 120}, {0, -110}), 60);
  headingText->text = "Messages";
  // The new matches: a row of items under the heading.
  engine::Object& matches = popup::Place(scene, root, "MatchUserContainer", {0, 1}, {1, 1}, {0, 300}, {0, -340});
  MatchUserContainer = &matches;
  MatchUserParent = &popup::Fill(scene, matches, "MatchUserParent");
  noMatchText = &popup::AddLabel(popup::Place(scene, root, "NoMatchText", {0, 1}, {1, 1}, {0, 80}, {0, -300}), 36);
  noMatchText->text = "No new matches yet";
  // The conversations, below the row; the list area grows when there is no row.
  engine::Object& list = popup::Place(scene, root, "MessageContainer", {0, 0}, {1, 0}, {0, 1050}, {0, 160});
  // With the pivot on the bottom edge, a change of height in LoadScreen moves only the top edge;
  // the bottom stays 160 above the panel's.
  engine::ui::RectTransform::Of(list).pivot = {0.5f, 0};
  MessageContainer = &engine::ui::RectTransform::Of(list);
  engine::Object& topics = popup::Fill(scene, list, "MessageParent");
  auto& listLayout = topics.AddComponent<engine::ui::VerticalLayoutGroup>();
  listLayout.spacing = 6;
  // Rows keep the template's height of 160, so three rows take 3 * 160 + 2 * 6 = 492.
  listLayout.controlHeight = false;
  MessageParent = &topics;
  noTopicText = &popup::AddLabel(popup::Place(scene, list, "NoTopicText", {0, 1}, {1, 1}, {0, 80}, {0, -60}), 36);
  noTopicText->text = "No conversations yet";
  // The templates, hidden.
  engine::Object& matchTemplate = popup::Place(scene, root, "MatchUserTemplate", {0, 0.5f}, {0, 0.5f}, {200, 260});
  // Both templates sit under the root panel, outside the two list parents, so RemoveItems never
  // deletes them.
  UserMatch::Build(scene, matchTemplate);
  matchTemplate.SetActive(false);
  matchUser = &matchTemplate;
  engine::Object& rowTemplate = popup::Place(scene, root, "MessageTemplate", {0, 1}, {1, 1}, {0, 160});
  Message::Build(scene, rowTemplate);
  rowTemplate.SetActive(false);
  messageTemplate = &rowTemplate;
}

void MessageScreen::OnScreenInit(const std::vector<std::string>& parameters) {
  CustomCanvasSceneObject::OnScreenInit(parameters);
  if (BottomBarMenu* bar = BottomBarMenu::Instance()) bar->UpdateBottomBar();
  LoadScreen(false);
}

// Coming back to the tab keeps the lists as they were; only the bottom bar is brought up to date.
void MessageScreen::OnScreenResume() {
  CustomCanvasSceneObject::OnScreenResume();
  if (BottomBarMenu* bar = BottomBarMenu::Instance()) bar->UpdateBottomBar();
}

void MessageScreen::OnScreenClose() {
  RemoveItems();
  CustomCanvasSceneObject::OnScreenClose();
}

void MessageScreen::RefreshScreen() {
  engine::Log::Info("MessageScreen: the screen is refreshed");
  RemoveItems();
  LoadScreen(true);
}

// Empties both lists. Uninitialize comes before the removal because a Message gives its sprite
// back to the cache there. Calling this on empty lists does nothing harmful, so LoadScreen can run
// it each time it builds.
void MessageScreen::RemoveItems() {
  for (const engine::Ref<engine::Object>& parentRef : {MatchUserParent, MessageParent}) {
    engine::Object* parent = parentRef.Get();
    if (!parent) continue;
    // Counts down without wrapping the unsigned index: three children are visited as 2, 1, 0.
    for (std::size_t i = parent->ChildCount(); i-- > 0;) {
      engine::Object* child = parent->Child(i);
      if (auto* match = child->GetComponent<UserMatch>()) match->Uninitialize();
      if (auto* row = child->GetComponent<Message>()) row->Uninitialize();
    }
    Utils::RemoveAllChildren(*parent);
  }
}

void MessageScreen::LoadScreen(bool forcedReload) {
  engine::Object* matchParent = MatchUserParent.Get();
  engine::Object* topicParent = MessageParent.Get();
  if (!matchParent || !topicParent) return;
  // One filled list is enough to skip the build; a tab with nothing to show is therefore evaluated
  // again on each opening.
  if (!forcedReload && (matchParent->ChildCount() > 0 || topicParent->ChildCount() > 0)) return;
  RemoveItems();
  const GameManager* root = GameManager::Instance();
  // Points into the cached payload, so it is used only within this call. When it is null, both
  // lists stay empty and both "none yet" texts show.
  const AppData::MessagesScreen* section =
      root && root->gameData && root->gameData->appData ? &root->gameData->appData->screens.messages : nullptr;
  int shownMatches = 0;
  if (section && matchUser)
    for (const AppData::Match& match : section->items.matches) {
      if (match.expired) continue; // ran out on screen: not shown again from this list
      engine::Object& item = GetScene().Instantiate(*matchUser.Get(), matchParent);
      // The counter grows only for matches that are shown, so an expired one leaves no gap. Items
      // are 200 wide and placed 220 apart: the first three are at x = 130, 350 and 570.
      item.SetName("Match" + std::to_string(++shownMatches));
      // Side by side from the left.
      engine::ui::RectTransform::Of(item).anchoredPosition = {130.0f + 220.0f * static_cast<float>(shownMatches - 1),
                                                              0};
      item.SetActive(true);
      if (auto* view = item.GetComponent<UserMatch>()) view->Initialize(match);
    }
  const bool anyMatch = shownMatches > 0;
  if (engine::Object* container = MatchUserContainer.Get()) container->SetActive(anyMatch);
  if (engine::ui::Text* none = noMatchText.Get()) none->GetObject().SetActive(!anyMatch);
  // Without the row of matches the list takes over its space and is 410 taller.
  if (engine::ui::RectTransform* list = MessageContainer.Get()) list->sizeDelta = {0, anyMatch ? 1050.0f : 1460.0f};
  const bool anyTopic = section && !section->items.topics.empty();
  if (engine::ui::Text* none = noTopicText.Get()) none->GetObject().SetActive(!anyTopic);
  if (!anyTopic || !messageTemplate) return;
  int rows = 0;
  for (const AppData::Topic& topic : section->items.topics) {
    engine::Object& row = GetScene().Instantiate(*messageTemplate.Get(), topicParent);
    row.SetName("Topic" + std::to_string(++rows));
    row.SetActive(true);
    if (auto* view = row.GetComponent<Message>()) view->Initialize(topic);
  }
}

} // namespace fk
