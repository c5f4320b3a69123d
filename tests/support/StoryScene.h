#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "core/PlayerNotices.h"
#include "core/ScreenRequests.h"
#include "core/api/ClientServerManager.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "story/StoryScreens.h"
#include "ui/BackStackManager.h"
#include "ui/CustomCanvasSceneObject.h"
#include "ui/LoadingPanel.h"
#include "ui/MessageBoxScreen.h"
#include "ui/PlayerNoticesOnScreen.h"

namespace test {

// The screen a story is started from in these tests.
class HostScreen : public fk::Screen<HostScreen> {};

// The screens above the story engine, for its tests: every request is recorded
// as one line, the out-of-currency offer is kept open until closed or bought
// from, the bank chooses its product as the real one does, and the server's
// callbacks go to the real callback queue. Installed for the double's lifetime.
class StoryScreensDouble final : public fk::StoryScreens, public fk::ScreenRequests {
public:
  StoryScreensDouble() : story_(*this), core_(*this) {}

  // The cached catalogue's product for the shortfall, as the bank finds it.
  const fk::AppData::Product* GetClosestProduct(int cost) override {
    fk::GameManager* root = fk::GameManager::Instance();
    if (!root || !root->gameData || !root->gameData->appData) return nullptr;
    return root->gameData->appData->screens.offers.GetProductCovering(static_cast<long long>(cost) -
                                                                      root->gameData->HardUserCurrency());
  }
  void OfferProduct(const fk::AppData::Product* product, std::function<void()> onPurchaseSuccess) override {
    calls.push_back(product ? "offer " + std::to_string(product->id) : "offer nothing");
    if (!product) return;
    offered = product;
    onPurchase = std::move(onPurchaseSuccess);
    modalOpen = true;
  }
  void OpenBank() override { calls.push_back("bank"); }
  void ShowChapterTitle(const std::vector<std::string>& parameters) override {
    std::string line = "title";
    for (const std::string& p : parameters) line += " [" + p + "]";
    calls.push_back(line);
  }
  void RefreshMessages() override { ++messageRefreshes; }
  void OpenChapter(const fk::ChapterOpening& opening) override {
    calls.push_back("open " + opening.option + " " + std::to_string(opening.id));
  }

  void ShowSplash(bool asOnlyScreen) override { calls.push_back(asOnlyScreen ? "splash only" : "splash pushed"); }
  void CancelBootSteps() override {}
  void ShowHome() override { calls.push_back("home"); }
  void AddCallbackList(const std::vector<fk::Callback>& callbacks) override {
    fk::BackStackManager::Instance().AddCallbackList(&callbacks);
  }

  // What a purchase in the open offer does; the offer stays as the real modal's actions do.
  void BuyInOffer() {
    if (onPurchase) onPurchase();
  }
  void CloseOffer() { modalOpen = false; }
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

  std::vector<std::string> calls;
  const fk::AppData::Product* offered = nullptr;
  std::function<void()> onPurchase;
  bool modalOpen = false;
  int messageRefreshes = 0;

private:
  fk::StoryScreens::Scoped story_;
  fk::ScreenRequests::Scoped core_;
};

// The screens the story engine works with: the root, the request pipeline, the
// navigation's transition blocker, the loading panel, the shared dialog and a
// host screen on top, with the core's notices on these screens.
struct StoryScene {
  explicit StoryScene(engine::Scene& scene) : notices_(onScreen_) {
    scene.CreateObject("GameManager").AddComponent<fk::GameManager>();
    scene.CreateObject("ClientServerManager").AddComponent<fk::ClientServerManager>();
    fk::BackStackManager::CreateBlocker(scene);
    engine::Object& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    scene.CreateObject("HostScreen", &canvas).AddComponent<HostScreen>();
    fk::LoadingPanel::Create(scene, &canvas);
    fk::MessageBoxScreen::Create(scene, &canvas);
    fk::BackStackManager::Instance().PushScene(HostScreen::Instance(), true, {});
  }

private:
  fk::PlayerNoticesOnScreen onScreen_;
  fk::PlayerNotices::Scoped notices_;
};

} // namespace test
