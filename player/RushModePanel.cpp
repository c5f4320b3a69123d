#include "player/RushModePanel.h"

#include <string>

#include "engine/Log.h"

namespace fk {

RushModePanel& RushModePanel::Create(engine::Scene&, engine::Object& holder) {
  auto& panel = holder.AddComponent<RushModePanel>();
  holder.SetActive(false);
  return panel;
}

void RushModePanel::Show(const GamePlayScreenState& state, int id) {
  state.CopyTo(currState);
  matchId = id;
  GetObject().SetActive(true);
  engine::Log::Info("GamePlay: a rush offer for " + std::to_string(state.rushModePrice) + " (chapter " +
                    std::to_string(state.rushModeChapterId) + "); the offer is not played yet");
}

} // namespace fk
