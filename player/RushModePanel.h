#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "story/GamePlayScreenState.h"

namespace fk {

// The rush-mode offer of a match chapter (pay to unlock the next chapter at once). Until its panel is built the
// offer is only written to the log, and the step waits there.
class RushModePanel : public engine::Component {
public:
  int matchId = 0;
  GamePlayScreenState currState;

  static RushModePanel& Create(engine::Scene& scene, engine::Object& holder);
  void Show(const GamePlayScreenState& state, int matchId);
  void EnableDisable(bool value) { GetObject().SetActive(value); }
  bool IsShown() const { return GetObject().ActiveSelf(); }
};

} // namespace fk
