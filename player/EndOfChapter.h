#pragma once

#include <functional>

#include "engine/Component.h"

namespace fk {

namespace SaveGameStateResponse {
struct Payload;
}

// The chapter's end inside a play screen: the final progress save, whose reply goes back to the screen; an event
// story's end also refreshes the events tab. The end panel with its doubled-bonus offer is never asked for.
class EndOfChapter : public engine::Component {
public:
  using SavedCallback = std::function<void(const SaveGameStateResponse::Payload& payload)>;

  // The end save; onSaved runs only for a reply without errors (a skipped or failed save never calls it).
  void SaveGame(SavedCallback onSaved, bool enablePanel);
  void EnableDisable(bool value);

protected:
  void OnCreated() override;
};

} // namespace fk
