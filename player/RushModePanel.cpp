/*
 * Offers the player the next chapter at once for a price, as two buttons on a panel that slides
 * over the play screen. The panel keeps its own copy of the step and the match id when the offer
 * is shown, and the accept path reads both, even after the panel is hidden. Accepting either sends
 * the choice to the server and reloads the play, or goes through a purchase that leads back to the
 * same check. Declining leaves for the home tab.
 */
#include "player/RushModePanel.h"

#include <string>

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "economy/StoreModalCanvas.h"
#include "economy/StoreScreen.h"
#include "engine/BindToOwner.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/PlayScreenParts.h"
#include "story/GameDataWrapper.h"
#include "ui/BottomBarMenu.h"
#include "ui/PopupLayout.h"

namespace fk {

using engine::Object;
using engine::Ref;
using engine::ui::RectTransform;
using playscreen::SlideY;

RushModePanel& RushModePanel::Create(engine::Scene& scene, Object& holder) {
  auto& panel = holder.AddComponent<RushModePanel>();
  Object& answers = popup::Place(scene, holder, "AnswersPanel", {0, 0}, {1, 0}, {0, 400}, {0, 2000});
  // With the pivot on the bottom edge, a height of 0 rests the panel on its parent's bottom edge
  // and 2000 parks it far above.
  RectTransform::Of(answers).pivot = {0.5f, 0};
  panel.answersPanelRect = &RectTransform::Of(answers);
  Object& container = popup::Place(scene, answers, "AnswersContainer", {0, 0}, {1, 1}, {0, 0});
  panel.answersContainer = &RectTransform::Of(container);
  // The empty caption makes AddButton skip its own label, leaving room for the two texts below.
  // The caption gets 940 - 240 = 700 units of the button's width, and the price has 160 at the
  // right.
  Object& accept = playscreen::AddButton(scene, container, "Choice1", {0.5f, 1}, {940, 150}, {0, -90}, "", [&panel] {
                     panel.OnChoice1();
                   }).GetObject();
  playscreen::AddText(scene, accept, "Caption", 40, {0, 0}, {1, 1}, {-240, 0}, {-90, 0},
                      engine::ui::TextAnchor::MiddleLeft)
      .text = "Next chapter now";
  panel.choice1Price = &playscreen::AddText(scene, accept, "Price", 44, {1, 0}, {1, 1}, {160, 0}, {-110, 0},
                                            engine::ui::TextAnchor::MiddleRight);
  playscreen::AddButton(scene, container, "Choice2", {0.5f, 1}, {940, 150}, {0, -260}, "Not now",
                        [&panel] { panel.OnChoice2(); });
  holder.SetActive(false);
  return panel;
}

void RushModePanel::Show(const GamePlayScreenState& state, int id) {
  state.CopyTo(currState);
  matchId = id;
  if (choice1Price) choice1Price->text = std::to_string(state.rushModePrice);
  engine::Log::Info("GamePlay: a rush offer for " + std::to_string(state.rushModePrice) + " (chapter " +
                    std::to_string(state.rushModeChapterId) + ")");
  GetObject().SetActive(true);
  RectTransform* rect = answersPanelRect.Get();
  if (!rect) return;
  // A hidden panel's answers were switched off with it: they come back with the offer.
  rect->GetObject().SetActive(true);
  // An earlier offer's slide may still be running; two chains would move the same rectangle
  // against each other.
  engine::Tween::Kill(rect->GetObject());
  Ref<RectTransform> ref(rect);
  Ref<RectTransform> container = answersContainer;
  const float fadeIn = playscreen::FadeTime("chatPlay-answersFadeIn");
  // The moves are chained because each must end before the next starts. The callbacks run later,
  // so they test the reference again before using the rectangle.
  SlideY(*rect, 2000, 0.01f).OnComplete([this, ref, container, fadeIn] {
    if (!ref) return;
    const float below = container ? container->sizeDelta.y : 0.0f;
    SlideY(*ref.Get(), below, 0.01f).OnComplete([this, ref, fadeIn] {
      if (!ref) return;
      GetObject().SetActive(true);
      SlideY(*ref.Get(), 0, fadeIn);
    });
  });
}

void RushModePanel::Hide() {
  if (RectTransform* rect = answersPanelRect.Get()) {
    // A slide left running would move the parked panel, and its last callback would switch the
    // holder on again.
    engine::Tween::Kill(rect->GetObject());
    rect->GetObject().SetActive(false);
    rect->anchoredPosition = {0, 2000};
  }
  GetObject().SetActive(false);
}

// Without game data the balance counts as 0. For a price of 30, a balance of 30 accepts, while 29
// looks for a product to buy.
void RushModePanel::OnChoice1() {
  const int price = currState.rushModePrice;
  GameManager* root = GameManager::Instance();
  const int balance = root && root->gameData ? root->gameData->HardUserCurrency() : 0;
  if (balance >= price) {
    // Hiding first takes the button away, so a second tap cannot send the request twice.
    Hide();
    CSRequestHelper request;
    request.Uri = RestApi::PutAPI_ChooseMatchRush(matchId, currState.rushModeChapterId);
    request.Method = "PUT";
    if (root && root->gameData) request.Headers = root->gameData->BuildAuthDict(false);
    // Whatever the server says, the title screen shows its real state; a request given up on reloads as well, so
    // the player is not left on a step with nothing to answer.
    const auto reload = [] { GameDataWrapper::Instance().RespawnGamePlay(); };
    ClientServerManager::SendServerCall<std::string>(
        *this, std::move(request), [reload](const std::string&, int) { reload(); }, reload);
    return;
  }
  const StoreScreen* store = StoreScreen::Instance();
  const AppData::Product* product = store ? store->GetClosestProduct(price) : nullptr;
  StoreModalCanvas* modal = StoreModalCanvas::Instance();
  if (!product || !modal) {
    engine::Log::Info("GamePlay: no product covers the rush offer's price; the offer stays");
    return;
  }
  // After the purchase the whole check runs again with the new balance, so the choice is sent only
  // once the price is covered.
  modal->ShowProduct(product, engine::BindToOwner(*this, [this] { OnChoice1(); }), nullptr);
}

void RushModePanel::OnChoice2() {
  Hide();
  if (BottomBarMenu* menu = BottomBarMenu::Instance()) menu->HomeButtonClickEvent();
}

} // namespace fk
