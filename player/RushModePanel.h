#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "story/GamePlayScreenState.h"

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

namespace fk {

// The rush-mode offer of a match chapter: pay hard currency to unlock the next chapter at once, or leave for the
// home page. Its two answers slide up from below; accepting sends the rush request and reloads the story through
// the chapter title screen, whatever the reply.
class RushModePanel : public engine::Component {
public:
  engine::Ref<engine::ui::Text> choice1Price;
  engine::Ref<engine::ui::RectTransform> answersContainer;
  engine::Ref<engine::ui::RectTransform> answersPanelRect;
  int matchId = 0;
  GamePlayScreenState currState;

  // The panel's answers under holder (accept with its price, decline); hidden.
  static RushModePanel& Create(engine::Scene& scene, engine::Object& holder);
  // The offer of the step for the match: the price shown and the answers slid in.
  void Show(const GamePlayScreenState& state, int matchId);
  // Accept: with enough hard currency the rush request, then the story reloaded; short of it, the out-of-currency
  // offer of the product that covers the price, after whose purchase the offer is accepted again.
  void OnChoice1();
  // Decline: back to the home page.
  void OnChoice2();
  void EnableDisable(bool value) { GetObject().SetActive(value); }
  bool IsShown() const { return GetObject().ActiveSelf(); }

private:
  void Hide();
};

} // namespace fk
