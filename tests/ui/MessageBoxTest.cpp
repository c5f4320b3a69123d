/*
 * Drives the yes/no message box and the overlay message in a bare scene, with clicks and back
 * presses sent through the input and time moved on by hand. The static Show calls fill one shared
 * box and start its fade-in; an answer calls the handler at once, while the box stays active until
 * its fade-out ends. The overlay has a fixture of its own, which starts without an overlay.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/LocalizationManager.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"
#include "ui/BackStackManager.h"
#include "ui/MessageBoxScreen.h"
#include "ui/OverlayMessageCanvas.h"

using namespace fk;

namespace {

constexpr double kFrame = 1.0 / 60;

// Looks the expected captions up instead of spelling them out, so the checks hold whatever texts
// are loaded.
std::string Localized(const char* key) { return LocalizationManager::Instance().GetValueForKey(key, false); }

engine::AppSettings Settings(const test::TempDir& dir) {
  engine::AppSettings settings;
  settings.dataDir = dir.Path();
  return settings;
}

// The box and the navigation service (which hands the back key to the box first).
class MessageBoxTest : public ::testing::Test {
protected:
  // The box has to exist before a Show call, which otherwise drops the dialog. Instance() is
  // called only so that the navigation service is there when a test presses the back key.
  MessageBoxTest() : app(Settings(dir)) {
    box = &MessageBoxScreen::Create(scene, nullptr);
    BackStackManager::Instance();
  }

  // What a player can reach: a click on the button's centre, through everything above it.
  bool Click(const engine::Ref<engine::ui::Button>& button) {
    return engine::Input::For(scene).ClickObject(button->GetObject());
  }
  // The tick gives the scene a frame in which to handle the press; it also moves a running fade on
  // by 1/60 s.
  void PressBack() {
    engine::Input::For(scene).PressBack();
    scene.Tick(kFrame);
  }
  // Records each answer.
  std::function<void(int)> Recorder() {
    return [this](int answer) { answers.push_back(answer); };
  }
  bool Shown(const engine::Ref<engine::ui::Button>& button) { return button->GetObject().ActiveSelf(); }
  float Alpha() { return box->canvasGroup->alpha; }
  float Scale() { return box->animatingTransform->localScale.x; }
  void ShowYesNo(const std::string& title = "Title") {
    MessageBoxScreen::ShowDialogYesNo(title, "Message", Recorder(), true, "-", "-");
  }

  // The declaration order counts: app reads the path of dir while it is built, and members are
  // destroyed in reverse, so dir goes last.
  test::TempDir dir;
  engine::App app;
  engine::Scene scene;
  MessageBoxScreen* box = nullptr;
  std::vector<int> answers;
};

} // namespace

// The scale tween moves only the second child, while the alpha sits on the box's own object and so
// covers everything in it. A hidden box refuses the back key, which leaves the press to the
// navigation service.
TEST_F(MessageBoxTest, StartsHiddenAndScalesItsSecondChild) {
  EXPECT_EQ(MessageBoxScreen::Instance(), box);
  EXPECT_FALSE(box->PopupState());
  EXPECT_EQ(&box->animatingTransform->GetObject(), box->GetObject().Child(1));
  EXPECT_EQ(&box->canvasGroup->GetObject(), &box->GetObject());
  EXPECT_FALSE(box->HandleBackKey());
}

// An empty title becomes the localized CONFIRMATION, and a caption of exactly "-" becomes the
// localized NO or YES. Other strings are shown as given, even "", "--" and " -". Both dialogs
// share one signature, so function pointers can run them through the same table.
TEST_F(MessageBoxTest, TitleAndCaptions) {
  using Show = void (*)(const std::string&, const std::string&, std::function<void(int)>, bool, const std::string&,
                        const std::string&);
  struct Case {
    const char* label;
    Show show;
    std::string title, no, yes;
    std::string expectedTitle, expectedNo, expectedYes;
  } cases[] = {
      {"dashes", &MessageBoxScreen::ShowDialogYesNo, "", "-", "-", Localized("CONFIRMATION"), Localized("NO"),
       Localized("YES")},
      {"own captions", &MessageBoxScreen::ShowDialogYesNo, "Leave?", "Stay", "Go", "Leave?", "Stay", "Go"},
      {"only an exact dash", &MessageBoxScreen::ShowDialogYesNo, "T", "--", " -", "T", "--", " -"},
      {"empty captions", &MessageBoxScreen::ShowDialogYesNo, "T", "", "", "T", "", ""},
      {"remove account", &MessageBoxScreen::ShowRemoveAccountDialog, "", "-", "Delete", Localized("CONFIRMATION"),
       Localized("NO"), "Delete"},
  };
  for (const Case& c : cases) {
    c.show(c.title, "the message", nullptr, true, c.no, c.yes);
    EXPECT_TRUE(box->PopupState()) << c.label;
    EXPECT_EQ(box->txtTitle, c.expectedTitle) << c.label;
    EXPECT_EQ(box->txtMessage, "the message") << c.label;
    EXPECT_EQ(box->txtNo, c.expectedNo) << c.label;
    EXPECT_EQ(box->txtYes, c.expectedYes) << c.label;
  }
}

TEST_F(MessageBoxTest, NoButtonOnlyWhenAsked) {
  MessageBoxScreen::ShowDialogYesNo("T", "M", Recorder(), false, "-", "-");
  scene.RunFor(MessageBoxScreen::FADE_TIME);
  EXPECT_FALSE(Shown(box->btnNo));
  EXPECT_TRUE(Shown(box->btnYes));
  EXPECT_FALSE(Click(box->btnNo)); // out of the player's reach
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(box->PopupState());

  // The same box is used again, so the No button that the first dialog switched off has to come
  // back.
  ShowYesNo();
  EXPECT_TRUE(Shown(box->btnNo));
  EXPECT_TRUE(Shown(box->btnYes));
}

TEST_F(MessageBoxTest, ButtonsAnswerOnceWhileTheBoxFadesOut) {
  struct Case {
    const char* button;
    int answer;
  } cases[] = {{"yes", MessageBoxScreen::DIALOG_YES}, {"no", MessageBoxScreen::DIALOG_NO}};
  for (const Case& c : cases) {
    answers.clear();
    bool activeWhenAnswered = false;
    MessageBoxScreen::ShowDialogYesNo(
        "T", "M",
        [&](int answer) {
          answers.push_back(answer);
          activeWhenAnswered = box->PopupState();
        },
        true, "-", "-");
    scene.RunFor(MessageBoxScreen::FADE_TIME);
    auto& button = c.answer == 1 ? box->btnYes : box->btnNo;
    EXPECT_TRUE(Click(button)) << c.button;
    EXPECT_EQ(answers, std::vector<int>{c.answer}) << c.button;
    EXPECT_TRUE(activeWhenAnswered) << c.button;
    scene.Tick(kFrame);
    EXPECT_TRUE(Click(button)) << c.button; // still there while it fades: a second click answers nothing
    // The fading box still reports the back key as handled, so the press does not reach the
    // screens below, and the list of answers stays at one entry.
    EXPECT_TRUE(box->HandleBackKey()) << c.button;
    EXPECT_EQ(answers, std::vector<int>{c.answer}) << c.button;
    scene.RunFor(MessageBoxScreen::FADE_TIME);
    EXPECT_FALSE(box->PopupState()) << c.button;
  }
}

// The fade takes 0.2 s either way: alpha runs between 0 and 1, scale between 0.01 and 1. Half way
// through, both must lie strictly in between, which rules out a jump.
TEST_F(MessageBoxTest, ShowAndHideTweensTakeFadeTime) {
  ShowYesNo();
  EXPECT_TRUE(box->PopupState());
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FLOAT_EQ(Scale(), 0.01f);
  scene.RunFor(0.1);
  EXPECT_GT(Alpha(), 0.1f);
  EXPECT_LT(Alpha(), 0.99f);
  EXPECT_GT(Scale(), 0.1f);
  EXPECT_LT(Scale(), 0.99f);
  scene.RunFor(0.1);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_FLOAT_EQ(Scale(), 1);

  box->YesClickEvent();
  scene.RunFor(0.1);
  EXPECT_TRUE(box->PopupState());
  EXPECT_GT(Alpha(), 0.01f);
  EXPECT_LT(Alpha(), 0.9f);
  // 0.1 s and then 0.1 s less one frame leave the hide one frame short of 0.2 s, so the box must
  // still be active; the next tick ends it.
  scene.RunFor(0.1 - kFrame);
  EXPECT_TRUE(box->PopupState());
  scene.Tick(kFrame);
  EXPECT_FALSE(box->PopupState());
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FLOAT_EQ(Scale(), 0.01f);
}

TEST_F(MessageBoxTest, ALaterDialogReplacesTextsAndHandler) {
  std::vector<std::string> calls;
  MessageBoxScreen::ShowDialogYesNo(
      "First", "one", [&](int a) { calls.push_back("first " + std::to_string(a)); }, true, "-", "-");
  // Stops half way through the fade-in, so that the second dialog arrives while the first is still
  // appearing.
  scene.RunFor(0.1);
  MessageBoxScreen::ShowDialogYesNo(
      "Second", "two", [&](int a) { calls.push_back("second " + std::to_string(a)); }, false, "-", "Fine");
  EXPECT_EQ(box->txtTitle, "Second");
  EXPECT_EQ(box->txtMessage, "two");
  EXPECT_EQ(box->txtYes, "Fine");
  EXPECT_FALSE(Shown(box->btnNo));
  scene.RunFor(MessageBoxScreen::FADE_TIME);
  EXPECT_TRUE(Click(box->btnYes));
  EXPECT_EQ(calls, std::vector<std::string>{"second 1"});
}

// The handler runs inside the click on No and reuses the box for an OK dialog, so the hide due
// after the first answer must give way to it. The answers are 0 from No, then 1 from OK.
TEST_F(MessageBoxTest, AHandlerThatOpensTheNextDialogKeepsItOpen) {
  MessageBoxScreen::ShowDialogYesNo(
      "Retry?", "M",
      [&](int answer) {
        answers.push_back(answer);
        MessageBoxScreen::ShowDialogOK("Still failing", "M", Recorder());
      },
      true, "-", "-");
  scene.RunFor(MessageBoxScreen::FADE_TIME);
  ASSERT_TRUE(Click(box->btnNo));
  scene.RunFor(1);
  EXPECT_TRUE(box->PopupState()); // the first dialog's hide must not close the second
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_EQ(box->txtTitle, "Still failing");
  EXPECT_TRUE(Click(box->btnYes));
  EXPECT_EQ(answers, (std::vector<int>{0, 1}));
}

TEST_F(MessageBoxTest, NoHandlerClosesQuietlyAndAThrowingOneStaysInside) {
  MessageBoxScreen::ShowDialogYesNo("T", "M", nullptr, true, "-", "-");
  scene.RunFor(MessageBoxScreen::FADE_TIME);
  EXPECT_TRUE(Click(box->btnYes));
  scene.RunFor(MessageBoxScreen::FADE_TIME);
  EXPECT_FALSE(box->PopupState());

  MessageBoxScreen::ShowDialogYesNo(
      "T", "M", [](int) { throw std::runtime_error("handler failed"); }, true, "-", "-");
  engine::LogCapture log;
  // The exception is caught within the click and its text is logged, so it does not reach the
  // caller.
  EXPECT_NO_THROW(box->YesClickEvent());
  EXPECT_TRUE(log.Contains("handler failed"));
}

// The OK dialog is the yes/no box with its Yes button captioned OK and the No button hidden. The
// back key still answers 0, so a handler can tell it from a click on OK, which answers 1.
TEST_F(MessageBoxTest, OkDialogAnswersOneToOkAndZeroToTheBackKey) {
  MessageBoxScreen::ShowDialogOK("Done", "Saved", Recorder());
  EXPECT_EQ(box->txtYes, Localized("OK"));
  EXPECT_EQ(box->txtNo, "");
  EXPECT_FALSE(Shown(box->btnNo));
  scene.RunFor(MessageBoxScreen::FADE_TIME);
  EXPECT_TRUE(Click(box->btnYes));
  scene.RunFor(MessageBoxScreen::FADE_TIME);

  MessageBoxScreen::ShowDialogOK("Done", "Saved", Recorder());
  scene.RunFor(MessageBoxScreen::FADE_TIME);
  PressBack();
  EXPECT_EQ(answers, (std::vector<int>{1, 0}));
}

// A screen at the root of the stack, under the one the back key closes.
class RootScreen : public Screen<RootScreen> {};
class TopScreen : public Screen<TopScreen> {};

TEST_F(MessageBoxTest, TheBoxTakesTheBackKeyWhileShownAndOnlyThen) {
  engine::Object& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::ui::Canvas>();
  auto& home = scene.CreateObject("RootScreen", &canvas).AddComponent<RootScreen>();
  auto& events = scene.CreateObject("TopScreen", &canvas).AddComponent<TopScreen>();
  BackStackManager& nav = BackStackManager::Instance();
  nav.ReplaceAllScenes(&home, {});
  nav.PushScene(&events, true, {});
  scene.RunFor(1);

  ShowYesNo();
  // There is no wait before this press: the box takes the key from the start of its fade-in.
  PressBack();
  EXPECT_EQ(answers, std::vector<int>{0});
  EXPECT_EQ(nav.Count(), 2u); // the navigation service left this press alone
  // During the fade the box still takes the press, and answers nothing.
  PressBack();
  EXPECT_EQ(answers, std::vector<int>{0});
  EXPECT_EQ(nav.Count(), 2u);
  scene.RunFor(MessageBoxScreen::FADE_TIME);
  ASSERT_FALSE(box->PopupState());
  EXPECT_FALSE(box->HandleBackKey());
  PressBack();
  EXPECT_EQ(nav.Count(), 1u); // hidden: the press is the navigation service's
  EXPECT_EQ(answers, std::vector<int>{0});
}

// Destroying the object also unregisters the box. The Show call then logs an error and returns
// without calling the handler, so code that waits for an answer gets none.
TEST_F(MessageBoxTest, WithoutABoxDialogsAreDroppedWithAnError) {
  scene.Destroy(box->GetObject());
  engine::LogCapture log;
  EXPECT_NO_THROW(MessageBoxScreen::ShowDialogOK("Lost", "M", Recorder()));
  EXPECT_TRUE(log.Contains("message box missing"));
  EXPECT_TRUE(answers.empty());
}

// ---- the overlay message ----

class OverlayMessageTest : public ::testing::Test {
protected:
  OverlayMessageTest() : app(Settings(dir)) {}

  test::TempDir dir;
  engine::App app;
  engine::Scene scene;
};

TEST_F(OverlayMessageTest, ShowAndHideSetTheTextAndTheVisibility) {
  // Without an overlay the static calls do nothing and report it as not visible.
  EXPECT_NO_THROW(OverlayMessageCanvas::ShowMessage("nobody sees this"));
  EXPECT_FALSE(OverlayMessageCanvas::IsVisible());

  OverlayMessageCanvas& overlay = OverlayMessageCanvas::Create(scene, nullptr);
  EXPECT_FALSE(OverlayMessageCanvas::IsVisible());
  OverlayMessageCanvas::ShowMessage("Connecting...");
  EXPECT_TRUE(OverlayMessageCanvas::IsVisible());
  EXPECT_TRUE(overlay.GetObject().ActiveSelf());
  EXPECT_EQ(overlay.txtMessage->text, "Connecting...");
  OverlayMessageCanvas::ShowMessage("Still connecting...");
  EXPECT_EQ(overlay.txtMessage->text, "Still connecting...");
  OverlayMessageCanvas::HideMessage();
  EXPECT_FALSE(OverlayMessageCanvas::IsVisible());
  EXPECT_EQ(overlay.txtMessage->text, "");
}
