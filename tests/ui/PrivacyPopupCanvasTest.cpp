/*
 * Drives the privacy popup through its static ShowDialog and compares the returned bool with the
 * object's active state and the calls the popup recorded. The scene sits in an optional so that
 * one test can rebuild it for each case, while the app and its temporary directory stay. Calls go
 * to the popup added last.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/App.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "support/TempDir.h"
#include "ui/PrivacyPopupCanvas.h"

using namespace fk;

namespace {

class PrivacyPopupCanvasTest : public ::testing::Test {
protected:
  PrivacyPopupCanvas& AddPopup() {
    return scene->CreateObject("PrivacyPopupCanvas").AddComponent<PrivacyPopupCanvas>();
  }

  test::TempDir dir;
  engine::App app{{.dataDir = dir.Path(), .packageDir = {}}};
  // Declared last, so it is built after the app and destroyed before it; std::in_place fills it at
  // once, as AddPopup dereferences it unchecked.
  std::optional<engine::Scene> scene{std::in_place};
};

TEST_F(PrivacyPopupCanvasTest, ShowsOnlyWhenForcedOrTheConsentIsMissingAndRunsTheCloseAfterTheAnswer) {
  struct Case {
    bool consentMissing, isForced;
    bool shown;
  };
  const Case cases[] = {
      {false, false, false},
      {false, true, true},
      {true, false, true},
      {true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "missing " << c.consentMissing << ", forced " << c.isForced);
    // A new scene gives a popup with no recorded calls, which is why exactly one entry is expected
    // below.
    scene.reset();
    scene.emplace();
    PrivacyPopupCanvas& popup = AddPopup();
    EXPECT_FALSE(popup.GetObject().ActiveSelf());
    popup.consentMissing = c.consentMissing;
    int closes = 0;
    EXPECT_EQ(PrivacyPopupCanvas::ShowDialog(c.isForced, [&] { ++closes; }), c.shown);
    EXPECT_EQ(popup.GetObject().ActiveSelf(), c.shown);
    // A refused call is recorded too, as in the case with neither flag set.
    EXPECT_EQ(popup.Calls(), std::vector<PrivacyPopupCanvas::Call>{{c.isForced}});
    popup.Answer();
    popup.Answer(); // hidden by now: the close runs once
    EXPECT_EQ(closes, c.shown ? 1 : 0);
    EXPECT_FALSE(popup.GetObject().ActiveSelf());
  }
}

TEST_F(PrivacyPopupCanvasTest, WithoutAPopupTheAnswerIsFalseAndTheLatestPopupTakesTheCalls) {
  int closes = 0;
  EXPECT_FALSE(PrivacyPopupCanvas::ShowDialog(true, [&] { ++closes; }));

  PrivacyPopupCanvas& first = AddPopup();
  PrivacyPopupCanvas& latest = AddPopup();
  EXPECT_EQ(PrivacyPopupCanvas::Instance(), &latest);
  // Refused, since nothing is missing yet on the latest popup, but it still counts among the three
  // calls at the end.
  EXPECT_FALSE(PrivacyPopupCanvas::ShowDialog(false, [&] { ++closes; }));
  // A second dialog replaces the close of the first.
  latest.consentMissing = true;
  EXPECT_TRUE(PrivacyPopupCanvas::ShowDialog(false, [&] { closes += 10; }));
  EXPECT_TRUE(PrivacyPopupCanvas::ShowDialog(false, [&] { closes += 100; }));
  latest.Answer();
  // Every handler adds a different power of ten, so the sum tells which ran: 110 would mean that
  // the replaced close ran as well.
  EXPECT_EQ(closes, 100);
  EXPECT_TRUE(first.Calls().empty());
  EXPECT_EQ(latest.Calls().size(), 3u);
}

} // namespace
