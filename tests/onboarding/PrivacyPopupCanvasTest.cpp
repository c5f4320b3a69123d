// The privacy-consent pop-up: whether it asks (the stored answer, forced), what each button stores and runs, the
// refuse button by its switch, the dialog's growth, and the latest pop-up taking the calls.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/Config.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "onboarding/PrivacyPopupCanvas.h"
#include "support/TempDir.h"

using namespace fk;

namespace {

// The tests write and read the stored answer under this key directly, so it has to be the one the
// pop-up uses. 1 stands for yes and 0 for no.
constexpr const char* kConsent = "_gdpr_eu_consent";

class PrivacyPopupCanvasTest : public ::testing::Test {
protected:
  PrivacyPopupCanvas& AddPopup() {
    return scene->CreateObject("PrivacyPopupCanvas").AddComponent<PrivacyPopupCanvas>();
  }
  engine::Prefs& Prefs() { return app.GetPrefs(); }

  // The order of these members matters: the app takes its data directory from dir, and the scene
  // goes away before the app does. The scene is optional so that a test can replace it between
  // cases.
  test::TempDir dir;
  engine::App app{{.dataDir = dir.Path(), .packageDir = {}}};
  std::optional<engine::Scene> scene{std::in_place};
};

} // namespace

TEST_F(PrivacyPopupCanvasTest, AsksUnlessAnsweredBeforeAndStoresTheAnswerOfEachButton) {
  // The dialog is shown when nothing is stored or when it is forced. With 0 stored and forced, yes
  // turns the answer into 1; unforced, the 0 stays and the tap finds nothing.
  const struct {
    std::optional<int> stored;
    bool isForced;
    bool yes; // the button pressed
    bool shown;
    int storedAfter;
  } cases[] = {
      {std::nullopt, false, true, true, 1},
      {std::nullopt, false, false, true, 0},
      {1, false, true, false, 1},
      {0, false, true, false, 0},
      {0, true, true, true, 1},
      {1, true, false, true, 0},
  };
  // Without this switch the refuse button is inactive, and the cases that press no could not tap
  // it.
  Config::ScopedOverride refusable("GDPR-enableRefuse", "true");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << (c.stored ? *c.stored : -1) << ", forced " << c.isForced
                                    << (c.yes ? ", yes" : ", no"));
    scene.reset();
    scene.emplace();
    // The preferences belong to the app, which lives on when the scene is replaced, so the answer
    // of the case before has to be removed by hand.
    Prefs().DeleteKey(kConsent);
    if (c.stored) Prefs().SetInt(kConsent, *c.stored);
    PrivacyPopupCanvas& popup = AddPopup();
    EXPECT_FALSE(popup.GetObject().ActiveSelf());
    int closes = 0;
    EXPECT_EQ(PrivacyPopupCanvas::ShowDialog(c.isForced, [&] { ++closes; }), c.shown);
    EXPECT_EQ(popup.GetObject().ActiveSelf(), c.shown);
    // Lets the dialog finish growing before the tap, as it starts at scale 0.
    scene->RunFor(0.2);
    // The player's tap, through the hit-test.
    engine::Object* button = popup.dialogPanel->Find(c.yes ? "YesButton" : "NoButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(engine::Input::For(*scene).ClickObject(*button), c.shown);
    scene->RunFor(0.1);
    EXPECT_EQ(closes, c.shown ? 1 : 0);
    EXPECT_FALSE(popup.GetObject().ActiveSelf());
    EXPECT_EQ(Prefs().GetInt(kConsent, -1), c.storedAfter);
    popup.OnYesClickEvent(); // hidden by now: the close runs once
    EXPECT_EQ(closes, c.shown ? 1 : 0);
  }
}

TEST_F(PrivacyPopupCanvasTest, TheRefuseButtonFollowsItsSwitchAndTheDialogGrowsIn) {
  for (const char* refusable : {"false", "true"}) {
    SCOPED_TRACE(refusable);
    Config::ScopedOverride setting("GDPR-enableRefuse", refusable);
    scene.reset();
    scene.emplace();
    PrivacyPopupCanvas& popup = AddPopup();
    EXPECT_EQ(popup.btnRefuse->ActiveSelf(), std::string(refusable) == "true");
  }
  // The pop-up of the loop's last round, still alive in the current scene. No answer was stored in
  // this test, so it shows without being forced.
  PrivacyPopupCanvas& popup = *PrivacyPopupCanvas::Instance();
  ASSERT_TRUE(PrivacyPopupCanvas::ShowDialog(false, nullptr));
  const auto& rect = engine::ui::RectTransform::Of(*popup.dialogPanel.Get());
  EXPECT_EQ(rect.localScale.x, 0);
  // Half the scale after 0.075 seconds puts the full growth at about 0.15, so the further 0.1
  // below runs past the end and the scale must be exactly 1.
  scene->RunFor(0.075);
  EXPECT_NEAR(rect.localScale.x, 0.5f, 0.06f); // linear
  scene->RunFor(0.1);
  EXPECT_EQ(rect.localScale.x, 1);
}

TEST_F(PrivacyPopupCanvasTest, WithoutAPopupTheAnswerIsFalseAndTheLatestPopupTakesTheCalls) {
  // The callbacks add 1, 10 and 100, so the final 100 proves that the last one ran once and the
  // other two did not run.
  int closes = 0;
  EXPECT_FALSE(PrivacyPopupCanvas::ShowDialog(true, [&] { ++closes; }));
  PrivacyPopupCanvas& first = AddPopup();
  PrivacyPopupCanvas& latest = AddPopup();
  EXPECT_EQ(PrivacyPopupCanvas::Instance(), &latest);
  // A second dialog replaces the close of the first.
  EXPECT_TRUE(PrivacyPopupCanvas::ShowDialog(false, [&] { closes += 10; }));
  EXPECT_TRUE(PrivacyPopupCanvas::ShowDialog(false, [&] { closes += 100; }));
  EXPECT_FALSE(first.GetObject().ActiveSelf());
  latest.OnYesClickEvent();
  EXPECT_EQ(closes, 100);
}
