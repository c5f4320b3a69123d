/*
 * Checks the navigation service with screens that write their lifecycle calls into a shared
 * journal. A test makes its screens, pushes, replaces or pops them through BackStackManager, and
 * compares the journal and the stack with what it expects; the order of the entries is the order
 * of the calls. Screens without animation finish a change within the call, while animated ones
 * need frames to pass, and the UI can stay blocked meanwhile. The last tests cover the callback
 * queue, which the same service holds back while a callback pop-up is open.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/CallbackDispatch.h"
#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "support/TempDir.h"
#include "ui/BackStackManager.h"
#include "ui/CustomCanvasSceneObject.h"
#include "ui/MessageBoxScreen.h"

using namespace fk;

namespace {

using Journal = std::vector<std::string>;

// A screen with settings of its own that writes its lifecycle calls down.
class TestScreen : public CustomCanvasSceneObject {
public:
  TestScreen(std::string name, Journal& journal, int index = 0, AnimationStyle style = AnimationStyle::AutoSlide,
             bool animated = false)
      : name_(std::move(name)), journal_(journal), index_(index), style_(style), animated_(animated) {}

  std::string ScreenName() const override { return name_; }
  int Index() const override { return index_; }
  AnimationStyle AnimateStyle() const override { return style_; }
  // One flag serves both directions; the default false lets a push or a pop complete within the
  // call, without frames.
  bool HasOpenAnim() const override { return animated_; }
  bool HasCloseAnim() const override { return animated_; }

  // The entry is written before the base class runs, so that anything it sets off is journalled
  // after it.
  void OnScreenInit(const std::vector<std::string>& parameters) override {
    std::string text = name_ + ".init";
    for (const auto& p : parameters) text += " " + p;
    journal_.push_back(text);
    CustomCanvasSceneObject::OnScreenInit(parameters);
  }
  void OnScreenPause() override {
    journal_.push_back(name_ + ".pause");
    CustomCanvasSceneObject::OnScreenPause();
  }
  void OnScreenResume() override {
    journal_.push_back(name_ + ".resume");
    CustomCanvasSceneObject::OnScreenResume();
  }
  void OnScreenClose() override {
    journal_.push_back(name_ + ".close");
    CustomCanvasSceneObject::OnScreenClose();
  }

private:
  std::string name_;
  Journal& journal_;
  int index_;
  AnimationStyle style_;
  bool animated_;
};

class NavigationTest : public ::testing::Test {
public: // the operation table's steps reach the fixture through a reference
  NavigationTest() : app(Settings(dir)) {
    // The blocker is made before any navigation, since a push switches it on and off.
    BackStackManager::CreateBlocker(scene);
    scene.CreateObject("MessageBox").AddComponent<MessageBoxScreen>();
    canvas = &scene.CreateObject("Canvas");
  }
  static engine::AppSettings Settings(const test::TempDir& dir) {
    engine::AppSettings s;
    s.dataDir = dir.Path();
    return s;
  }
  TestScreen& Make(const std::string& name, int index = 0, AnimationStyle style = AnimationStyle::AutoSlide,
                   bool animated = false) {
    engine::Object& object = scene.CreateObject(name, canvas);
    // This width is what the slide positions are measured by: 2.85 * 1080 = 3078 for a screen
    // waiting on the right.
    engine::ui::RectTransform::Of(scene.CreateObject("Content", &object)).sizeDelta = {1080, 1920};
    auto& screen = object.AddComponent<TestScreen>(name, journal, index, style, animated);
    screens[name] = &screen;
    return screen;
  }
  BackStackManager& Nav() { return BackStackManager::Instance(); }
  // "home messages+popup": the stack bottom first, each screen's modals after "+".
  std::string Stack() {
    std::string text;
    for (CustomCanvasSceneObject* s : Nav().Screens()) {
      if (!text.empty()) text += " ";
      text += s->ScreenName();
      for (auto& m : s->arrModalScreens)
        if (m) text += "+" + m->ScreenName();
    }
    return text;
  }
  // Only for names that went through Make: for another name operator[] would add a null pointer,
  // which is then dereferenced.
  bool Active(const std::string& name) { return screens[name]->GetObject().ActiveSelf(); }

  test::TempDir dir;
  engine::App app;
  engine::Scene scene;
  engine::Object* canvas = nullptr;
  Journal journal;
  std::map<std::string, TestScreen*> screens;
};

} // namespace

TEST_F(NavigationTest, ScreensStartHidden) {
  Make("home", 1);
  EXPECT_FALSE(Active("home"));
  EXPECT_EQ(Nav().PeekScene(), nullptr);
}

// The new screen is initialised before the covered one is paused, whereas a pop closes the top
// before the screen beneath resumes. Sorting orders mark the direction, not the depth: the
// incoming screen gets 1 and the outgoing one 0, so they swap on the way back. The old and new
// indices follow the same path, 1 to 2 and then 2 to 1.
TEST_F(NavigationTest, PushPauseAndPopWithoutTransitions) {
  auto& home = Make("home", 1);
  auto& events = Make("events", 2);
  Nav().PushScene(&home, true, {});
  EXPECT_FALSE(Nav().IsUIBlocked()); // on and off again within the call
  Nav().PushScene(&events, true, {"a", "b"});
  EXPECT_EQ(journal, (Journal{"home.init", "events.init a b", "home.pause"}));
  EXPECT_EQ(Stack(), "home events");
  EXPECT_FALSE(Active("home"));
  EXPECT_TRUE(Active("events"));
  EXPECT_EQ(home.SortingOrder(), 0);
  EXPECT_EQ(events.SortingOrder(), 1);
  EXPECT_EQ(Nav().oldSceneIndex, 1);
  EXPECT_EQ(Nav().newSceneIndex, 2);
  EXPECT_EQ(Nav().PeekScene_1(), &home);

  journal.clear();
  Nav().PushScene(&events, true, {}); // the top again: nothing
  EXPECT_TRUE(journal.empty());

  Nav().PopScene();
  EXPECT_EQ(journal, (Journal{"events.close", "home.resume"}));
  EXPECT_EQ(Stack(), "home");
  EXPECT_TRUE(Active("home"));
  EXPECT_FALSE(Active("events"));
  EXPECT_EQ(events.SortingOrder(), 0);
  EXPECT_EQ(home.SortingOrder(), 1);
  EXPECT_EQ(Nav().oldSceneIndex, 2);
  EXPECT_EQ(Nav().newSceneIndex, 1);
  EXPECT_FALSE(Nav().IsUIBlocked());
}

TEST_F(NavigationTest, PushWithoutHidingKeepsThePreviousScreenActive) {
  auto& home = Make("home", 1);
  auto& rate = Make("rate");
  Nav().PushScene(&home, true, {});
  Nav().PushScene(&rate, false, {});
  EXPECT_TRUE(Active("home"));
  EXPECT_TRUE(Active("rate"));
}

// Each case starts from a stack holding just home and clears the journal right before the
// operation under test, so that the set-up does not show in the expected entries.
TEST_F(NavigationTest, OperationTable) {
  struct Case {
    const char* name;
    std::function<void(NavigationTest&)> run;
    std::string stack;
    Journal journal; // after the set-up [home]
  } cases[] = {
      {"replace the top",
       [](NavigationTest& t) {
         t.Nav().PushScene(t.screens["events"], true, {});
         t.journal.clear();
         // home was paused by the push and stays so: it gets neither a resume nor a second pause
         // while the top is exchanged.
         t.Nav().ReplaceScene(t.screens["profile"], 1, {"p"});
       },
       "home profile",
       {"events.close", "profile.init p"}},
      {"replace by the screen beneath re-uses it in place",
       [](NavigationTest& t) {
         t.Nav().PushScene(t.screens["events"], true, {});
         t.journal.clear();
         // home is not put on the stack a second time. It is initialised again rather than
         // resumed, so it can take new parameters.
         t.Nav().ReplaceScene(t.screens["home"], 1, {});
       },
       "home",
       {"events.close", "home.init"}},
      {"replace all closes everything and initialises the new root",
       [](NavigationTest& t) {
         t.Nav().PushScene(t.screens["events"], true, {});
         t.Nav().PushModal(t.screens["popup"], {});
         t.journal.clear();
         // Closing runs from the top down, and a modal goes before its screen. home is closed too
         // although it is the new root, and then starts over with an init.
         t.Nav().ReplaceAllScenes(t.screens["home"], {});
       },
       "home",
       {"popup.close", "events.close", "home.close", "home.init"}},
      {"modals stack over the top screen and pop top first",
       [](NavigationTest& t) {
         t.Nav().PushModal(t.screens["popup"], {});
         t.Nav().PushModal(t.screens["sheet"], {});
         t.journal.clear();
         // Resuming goes the other way from closing: the screen first, then the modal left on it.
         t.Nav().PopModal(false);
       },
       "home+popup",
       {"sheet.close", "home.resume", "popup.resume"}},
      {"popping a screen closes its modals first",
       [](NavigationTest& t) {
         t.Nav().PushScene(t.screens["events"], true, {});
         t.Nav().PushModal(t.screens["popup"], {});
         t.journal.clear();
         t.Nav().PopScene();
       },
       "home",
       {"popup.close", "events.close", "home.resume"}},
      {"a push pauses the covered screen's modals too, top first",
       [](NavigationTest& t) {
         t.Nav().PushModal(t.screens["popup"], {});
         t.Nav().PushModal(t.screens["sheet"], {});
         t.journal.clear();
         t.Nav().PushScene(t.screens["events"], true, {});
       },
       "home+popup+sheet events",
       {"events.init", "home.pause", "sheet.pause", "popup.pause"}},
      {"pop modal with none open still resumes the top",
       [](NavigationTest& t) {
         t.journal.clear();
         t.Nav().PopModal(false);
       },
       "home",
       {"home.resume"}},
  };
  for (const auto& c : cases) {
    journal.clear();
    screens.clear();
    for (const char* name : {"home", "events", "profile", "popup", "sheet"}) {
      Make(name, name == std::string("home") ? 1 : name == std::string("events") ? 2 : 5);
    }
    Nav().ReplaceAllScenes(screens["home"], {});
    c.run(*this);
    EXPECT_EQ(Stack(), c.stack) << c.name;
    EXPECT_EQ(journal, c.journal) << c.name;
    for (auto& [name, s] : screens) scene.Destroy(s->GetObject());
    scene.Tick(1.0 / 60);
  }
}

// The first modal gets 21 and the next one 22, which puts both above the screens' 0 and 1.
TEST_F(NavigationTest, ModalSortingOrders) {
  auto& home = Make("home", 1);
  auto& a = Make("a");
  auto& b = Make("b");
  Nav().PushModal(&a, {}); // no screen: nothing opens
  EXPECT_FALSE(Active("a"));
  Nav().PushScene(&home, true, {});
  Nav().PushModal(&a, {});
  Nav().PushModal(&b, {});
  EXPECT_EQ(a.SortingOrder(), 21);
  EXPECT_EQ(b.SortingOrder(), 22);
  EXPECT_TRUE(Nav().HasModalOpen());
  EXPECT_TRUE(Active("home")); // a modal neither pauses nor covers in the stack's sense
}

// At 60 frames a second 0.3 s is 18 frames, so 9 frames land in the middle of the tween. It starts
// from alpha 0 and scale 0.01.
TEST_F(NavigationTest, ModalStyleAnimatesOverThreeTenthsOfASecond) {
  auto& home = Make("home", 1);
  auto& popup = Make("popup", 0, AnimationStyle::ModalStyle, true);
  Nav().PushScene(&home, true, {});
  Nav().PushModal(&popup, {});
  auto* group = popup.canvasGroup.Get();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 0.f);
  EXPECT_FLOAT_EQ(popup.animatingTransform->localScale.x, 0.01f);
  scene.RunFrames(9);
  EXPECT_GT(group->alpha, 0.f);
  EXPECT_LT(group->alpha, 1.f);
  scene.RunFrames(9); // 0.3 s
  EXPECT_FLOAT_EQ(group->alpha, 1.f);
  EXPECT_FLOAT_EQ(popup.animatingTransform->localScale.x, 1.f);

  journal.clear();
  // The screen beneath resumes at once, but the closing modal gets its close call only when its
  // tween ends. Until then the UI stays blocked: still after 17 frames, free at the 18th.
  Nav().PopModal(false);
  EXPECT_TRUE(Nav().IsUIBlocked());
  EXPECT_EQ(journal, (Journal{"home.resume"}));
  scene.RunFrames(17);
  EXPECT_TRUE(Nav().IsUIBlocked());
  scene.RunFrames(1);
  EXPECT_FALSE(Nav().IsUIBlocked());
  EXPECT_EQ(journal, (Journal{"home.resume", "popup.close"}));
  EXPECT_FALSE(Active("popup"));
}

// The direction comes from comparing the indices: from 1 to 2 the new screen enters from x = 3078
// and the old one leaves to the left; going back from 2 to 1 reverses it.
TEST_F(NavigationTest, AutoSlideComesInFromTheRightWhenTheIndexGrows) {
  auto& home = Make("home", 1, AnimationStyle::AutoSlide, true);
  auto& events = Make("events", 2, AnimationStyle::AutoSlide, true);
  Nav().PushScene(&home, true, {});
  scene.RunFor(1);
  Nav().PushScene(&events, true, {});
  EXPECT_TRUE(Nav().IsUIBlocked());
  EXPECT_GT(events.animatingTransform->anchoredPosition.x, 0.f); // from the right
  EXPECT_FLOAT_EQ(events.animatingTransform->anchoredPosition.x, 2.85f * 1080);
  scene.RunFrames(18);
  EXPECT_FLOAT_EQ(events.animatingTransform->anchoredPosition.x, 0.f);
  EXPECT_LT(home.animatingTransform->anchoredPosition.x, 0.f); // out to the left
  EXPECT_FALSE(Nav().IsUIBlocked());
  EXPECT_FALSE(Active("home")); // paused once its hide tween ended

  Nav().PopScene(); // back: both slide rightwards
  scene.RunFrames(1);
  EXPECT_GT(events.animatingTransform->anchoredPosition.x, 0.f);
  scene.RunFrames(18);
  EXPECT_TRUE(Active("home"));
  EXPECT_FALSE(Active("events"));
  EXPECT_FLOAT_EQ(home.animatingTransform->anchoredPosition.x, 0.f);
}

TEST_F(NavigationTest, SlidePositionsAreFixedAtTheFirstInit) {
  auto& home = Make("home", 1);
  Nav().PushScene(&home, true, {});
  EXPECT_FLOAT_EQ(home.rightPos.x, 2.85f * 1080);
  // Measured again, the new width would give 2.85 * 500 = 1425; the second init must keep 3078.
  home.animatingTransform->sizeDelta = {500, 500};
  Nav().ReplaceAllScenes(&home, {});
  EXPECT_FLOAT_EQ(home.rightPos.x, 2.85f * 1080);
}

// The first two presses undo one layer each: the modal, then events. home is the last screen and
// is not popped; the press opens the exit dialog instead. While that is open it takes the key and
// answers no, so leaving needs the Yes button.
TEST_F(NavigationTest, BackKeyClosesTheTopModalThenPopsThenAsksToLeave) {
  auto& home = Make("home", 1);
  auto& events = Make("events", 2);
  auto& popup = Make("popup");
  Nav().PushScene(&home, true, {});
  Nav().PushScene(&events, true, {});
  Nav().PushModal(&popup, {});
  auto back = [&] {
    engine::Input::For(scene).PressBack();
    scene.Tick(1.0 / 60);
  };
  back();
  EXPECT_EQ(Stack(), "home events");
  back();
  EXPECT_EQ(Stack(), "home");
  back();
  EXPECT_EQ(Stack(), "home");
  auto* box = MessageBoxScreen::Instance();
  ASSERT_TRUE(box->PopupState());
  // The title shows as its key, which is what a text without a dictionary entry gives.
  EXPECT_EQ(box->txtTitle, "EXIT_APP_TITLE");
  back(); // the box answers the press itself (no): nothing else happens
  scene.RunFor(0.5);
  EXPECT_FALSE(box->PopupState());
  EXPECT_FALSE(app.QuitRequested());
  EXPECT_EQ(Stack(), "home");
  back();
  ASSERT_TRUE(box->PopupState());
  box->YesClickEvent();
  EXPECT_TRUE(app.QuitRequested());
}

// A dispatcher that records the types it is handed and takes nothing more itself.
struct RecordingDispatch final : CallbackDispatch {
  // The types are strung together, so one string shows both which entries ran and in what order.
  void CheckOneCallback(const Callback& callback) override { types += callback.type; }
  std::string types;
};

TEST_F(NavigationTest, CallbackQueueIsLastInFirstOutAndWaitsForABlockingPopup) {
  scene.CreateObject("GameManager").AddComponent<GameManager>();
  RecordingDispatch dispatcher;
  CallbackDispatch::Scoped installed(dispatcher);
  std::vector<Callback> reply(3);
  reply[0].type = "a";
  reply[1].type = "b";
  reply[2].type = "c";
  // Adding a list also takes one entry at once, from the back: c runs while a and b wait. The next
  // call takes b.
  Nav().AddCallbackList(&reply);
  EXPECT_EQ(dispatcher.types, "c");
  EXPECT_EQ(Nav().callbacksList.size(), 2u);
  Nav().ConsumeOneCallback();
  EXPECT_EQ(dispatcher.types, "cb");

  Nav().SetAsInsideCallbackPopup();
  std::vector<Callback> more(1);
  more[0].type = "d";
  Nav().AddCallbackList(&more);
  EXPECT_EQ(dispatcher.types, "cb"); // waits behind the open pop-up
  auto& home = Make("home", 1);
  Nav().PushScene(&home, true, {});
  // d was added last and so runs before a, which has waited longer. No modal is open here; the
  // call still ends the hold and frees the queue.
  Nav().PopModal(true); // the pop-up closed as a callback: the next entry runs
  EXPECT_FALSE(Nav()._isInsideCallbackPopup);
  EXPECT_EQ(dispatcher.types, "cbd");
  ASSERT_EQ(Nav().callbacksList.size(), 1u);
  EXPECT_EQ(Nav().callbacksList[0].type, "a");
  Nav().AddCallbackList(nullptr); // a missing list changes nothing
  EXPECT_EQ(Nav().callbacksList.size(), 1u);
  std::vector<Callback> none;
  Nav().AddCallbackList(&none); // an empty list still takes one waiting entry
  EXPECT_TRUE(Nav().callbacksList.empty());
}

// A pop-up that closes other than as a callback gives its hold back in the next frame: only while that hold is still
// the one in place, and only once, taking one entry.
TEST_F(NavigationTest, AHoldIsGivenBackOnlyByItsHolderAndOnlyOnce) {
  scene.CreateObject("GameManager").AddComponent<GameManager>();
  RecordingDispatch dispatcher;
  CallbackDispatch::Scoped installed(dispatcher);
  auto& home = Make("home", 1);
  Nav().PushScene(&home, true, {});
  // The returned number identifies this hold, so that a late release can be told from a current
  // one.
  const int first = Nav().SetAsInsideCallbackPopup();
  std::vector<Callback> waiting(3);
  waiting[0].type = "a";
  waiting[1].type = "b";
  waiting[2].type = "c";
  Nav().AddCallbackList(&waiting);
  EXPECT_EQ(dispatcher.types, "");
  Nav().PopModal(true); // closed as a callback: free, one entry taken
  EXPECT_EQ(dispatcher.types, "c");
  const int second = Nav().SetAsInsideCallbackPopup();
  // The first hold ended with the PopModal above, so releasing it must not free the one taken
  // since. The tick shows that the release was not merely put off to the next frame.
  Nav().ReleaseCallbackHold(first); // an old hold: nothing
  scene.Tick(1.0 / 60);
  EXPECT_TRUE(Nav()._isInsideCallbackPopup);
  EXPECT_EQ(dispatcher.types, "c");
  Nav().ReleaseCallbackHold(second);
  // The repeat must have no effect: a second entry taken would give "cba".
  Nav().ReleaseCallbackHold(second);
  EXPECT_TRUE(Nav()._isInsideCallbackPopup); // not before the next frame
  scene.Tick(1.0 / 60);
  EXPECT_FALSE(Nav()._isInsideCallbackPopup);
  EXPECT_EQ(dispatcher.types, "cb");
}
