#include "player/EndOfChapter.h"

#include <string>
#include <utility>

#include "core/GameManager.h"
#include "engine/BindToOwner.h"
#include "engine/Object.h"
#include "social/EventsPageCanvas.h"
#include "story/GameDataWrapper.h"
#include "story/records/ProgressReplies.h"

namespace fk {

void EndOfChapter::OnCreated() { GetObject().SetActive(false); }

void EndOfChapter::EnableDisable(bool value) { GetObject().SetActive(value); }

void EndOfChapter::SaveGame(SavedCallback onSaved, bool) {
  GameDataWrapper::Instance().SaveCurrentStateOnServer(
      true,
      engine::BindToOwner(
          *this,
          [onSaved = std::move(onSaved)](const SaveGameStateResponse::Payload& payload, const std::string& gameType) {
            if (onSaved) onSaved(payload);
            if (gameType != "EVENT" || payload.screens.stories.categories.empty()) return;
            GameManager* root = GameManager::Instance();
            if (!root || !root->gameData || !root->gameData->appData) return;
            root->gameData->appData->screens.stories.categories = payload.screens.stories.categories;
            if (EventsPageCanvas* events = EventsPageCanvas::Instance()) events->RefreshStories();
          }),
      nullptr);
}

} // namespace fk
