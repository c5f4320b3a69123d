#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "story/records/ProgressReplies.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace fk {

// The chapter's end inside a play screen: the final progress save, whose reply goes back to the screen; an event
// story's end also refreshes the events tab. It also carries an end panel with a doubled-bonus offer, which the
// play screens never ask for.
class EndOfChapter : public engine::Component {
public:
  using SavedCallback = std::function<void(const SaveGameStateResponse::Payload& payload)>;

  engine::Ref<engine::Object> btnVideoReward;
  engine::Ref<engine::ui::Text> txtVideoReward;
  engine::Ref<engine::ui::Image> backgroundImg;
  // Set only by passResultOnSave.
  std::optional<SaveGameStateResponse::Payload> saveGameData;
  bool IsChapterEndRewardAvailable = false;
  // Never given values: the doubled bonus they would name is never offered.
  int endOfChapter_currentGameId = 0;
  int endOfChapter_currentChapterId = 0;
  std::string endOfChapter_currentChapterSlug;
  std::string sceneBackgroundUrl;

  // The component with its end panel (background, bonus amount and button, home button) under holder; hidden.
  static EndOfChapter& Create(engine::Scene& scene, engine::Object& holder);

  // The end save; onSaved runs only for a reply without errors (a skipped or failed save never calls it), before
  // an event story's events tab is refreshed; with enablePanel the end panel then shows.
  void SaveGame(SavedCallback onSaved, bool enablePanel);
  void EnableDisable(bool value);
  // Keeps a save reply and whether it offers the end reward (the shape of the save's pass function).
  int passResultOnSave(const SaveGameStateResponse::Payload& payload, bool isChapterEndRewardAvail);
  // The end save that then shows the panel; the panel at once for a reply already saved.
  void OnGamePlayChapterEnded();
  void OnGamePlayChapterEnded_DontSaveAgain(const SaveGameStateResponse::Payload& payload, const std::string& gameType);
  // The panel's background: black while it downloads (cleared for no address), faded in once it is there.
  void SetBackgroundImage(const std::string& imgURL);
  void OnHomeClick();
  void OnDoubleBonusClick() {}

  // The end panel: the reward of the kept save reply when one is available, else the default amount.
  void EnableObj(const SaveGameStateResponse::Payload& payload, const std::string& gameType);

protected:
  void OnCreated() override;
  void OnDestroy() override;

private:
  int backgroundRequest_ = 0;
};

} // namespace fk
