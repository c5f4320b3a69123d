/*
 * Connects abstract requests for screens to the concrete canvases and the back stack, so the code
 * that asks needs no canvas class. InstallScreenServices registers one object per interface, and
 * the requests then look up their screens when they are made. SetTabScreens gives the bottom bar
 * its five screens in the same late way.
 */
#include "app/ScreenServices.h"

#include <utility>

#include "callbacks/CallbackDispatcher.h"
#include "core/GameManager.h"
#include "core/ScreenRequests.h"
#include "economy/StoreModalCanvas.h"
#include "economy/StoreScreen.h"
#include "engine/Log.h"
#include "onboarding/SplashCanvas.h"
#include "player/ChapterTitleCanvas.h"
#include "player/ChapterTitleScreen.h"
#include "player/GamePlayCanvas.h"
#include "social/CommunityScreen.h"
#include "social/EventsPageCanvas.h"
#include "social/HomePageCanvas.h"
#include "social/MessageScreen.h"
#include "social/ProfileScreen.h"
#include "story/StoryScreens.h"
#include "ui/BackStackManager.h"
#include "ui/BottomBarMenu.h"
#include "ui/PlayerNoticesOnScreen.h"

namespace fk {

namespace {

// Keeps no state: each request goes straight to the back stack or the splash screen.
class CoreScreenRequests final : public ScreenRequests {
public:
  void ShowSplash(bool asOnlyScreen) override {
    if (asOnlyScreen)
      BackStackManager::Instance().ReplaceAllScenes(SplashCanvas::Instance(), {});
    else
      BackStackManager::Instance().PushScene(SplashCanvas::Instance(), true, {});
  }
  void CancelBootSteps() override {
    // Does nothing when there is no splash screen, so it may be called at any time.
    if (SplashCanvas* splash = SplashCanvas::Instance()) splash->CancelInvoke();
  }
  void ShowHome() override { BackStackManager::Instance().ReplaceAllScenes(HomePageCanvas::Instance(), {}); }
  void AddCallbackList(const std::vector<Callback>& callbacks) override {
    BackStackManager::Instance().AddCallbackList(&callbacks);
  }
};

// Most requests here check that their screen or the back stack exists and otherwise do nothing; a
// caller gets no sign of it.
class ChapterScreens final : public StoryScreens {
public:
  const AppData::Product* GetClosestProduct(int cost) override {
    const StoreScreen* bank = StoreScreen::Instance();
    // Null means either that there is no store screen or that the store found no product.
    return bank ? bank->GetClosestProduct(cost) : nullptr;
  }
  void OfferProduct(const AppData::Product* product, std::function<void()> onPurchaseSuccess) override {
    if (StoreModalCanvas* modal = StoreModalCanvas::Instance())
      modal->ShowProduct(product, std::move(onPurchaseSuccess), nullptr);
  }
  void OpenBank() override {
    if (BackStackManager::HasInstance() && StoreScreen::Instance())
      BackStackManager::Instance().ReplaceScene(StoreScreen::Instance(), 1, {});
  }
  void ShowChapterTitle(const std::vector<std::string>& parameters) override {
    if (BackStackManager::HasInstance())
      BackStackManager::Instance().ReplaceScene(ChapterTitleCanvas::Instance(), 1, parameters);
  }
  void RefreshMessages() override {
    if (MessageScreen* screen = MessageScreen::Instance()) screen->RefreshScreen();
  }
  void OpenChapter(const ChapterOpening& opening) override {
    ChapterTitleCanvas* title = ChapterTitleCanvas::Instance();
    // Checked before anything else, so afterPreload does not run for a chapter that cannot open.
    if (!title || !BackStackManager::HasInstance()) {
      engine::Log::Warning("@@@ a chapter cannot open: no title screen");
      return;
    }
    if (opening.coverUrl) title->PreloadCoverImage(*opening.coverUrl, opening.id, opening.title, opening.coverText);
    // Runs between the cover request and the push, also when there is no cover.
    if (opening.afterPreload) opening.afterPreload();
    if (opening.thumbnailUrl) {
      if (ChapterTitleScreen* panel = title->titleScreen.Get())
        panel->SetTopBarNpcNameAndThumb(opening.title, *opening.thumbnailUrl);
      // The title screen and the play screen each have their own top bar, so both get the name and
      // thumbnail before the title shows.
      if (GamePlayCanvas* host = GamePlayCanvas::Instance())
        host->SetTopBarNpcNameAndThumb(opening.title, *opening.thumbnailUrl);
    }
    // The title screen gets its parameters by position, so their order matters: id 12 titled
    // "Rain" gives "12", "Rain", "0", "" and the option.
    BackStackManager::Instance().PushScene(title, true,
                                           {std::to_string(opening.id), opening.title, "0", "", opening.option});
  }
};

} // namespace

void InstallScreenServices() {
  // Static because only addresses are handed to Install; a second call installs the same objects
  // again.
  static CoreScreenRequests requests;
  static PlayerNoticesOnScreen notices;
  static ChapterScreens chapterScreens;
  static CallbackDispatcher dispatcher;
  CallbackDispatch::Install(&dispatcher);
  ScreenRequests::Install(&requests);
  PlayerNotices::Install(&notices);
  StoryScreens::Install(&chapterScreens);
}

void SetTabScreens(BottomBarMenu& bar) {
  // Functions instead of pointers: each screen is looked up when the bar asks, so it need not
  // exist yet. The casts give all five the same return type.
  bar.SetTabScreens({
      [] { return static_cast<CustomCanvasSceneObject*>(HomePageCanvas::Instance()); },
      [] { return static_cast<CustomCanvasSceneObject*>(EventsPageCanvas::Instance()); },
      [] { return static_cast<CustomCanvasSceneObject*>(CommunityScreen::Instance()); },
      [] { return static_cast<CustomCanvasSceneObject*>(MessageScreen::Instance()); },
      [] { return static_cast<CustomCanvasSceneObject*>(ProfileScreen::Instance()); },
  });
}

} // namespace fk
