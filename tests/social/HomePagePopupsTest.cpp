/*
 * Drives the out-of-profiles pop-up and the profile visit page in a bare scene, with no server or
 * signed-in user behind them. The pop-up is called directly with locked states and close
 * callbacks, to show which calls replace what it holds and which leave it alone. The visit page
 * runs through the shared BackStackManager: a visit queues a screen change, the scene is ticked
 * until it is through, and then the stack and the page's records are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records/AppData.h"
#include "engine/App.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "social/HomePageCanvas.h"
#include "social/OutOfProfilesView.h"
#include "social/ProfileVisitCanvas.h"
#include "support/TempDir.h"
#include "ui/BackStackManager.h"

using namespace fk;

namespace {

class HomePagePopupsTest : public ::testing::Test {
protected:
  HomePagePopupsTest() { canvas.AddComponent<engine::ui::Canvas>(); }

  // The "Content" child is in place and sized before the screen component is added, so the
  // component finds it from its first moment on the object.
  template <class T> T& AddScreen(const char* name) {
    engine::Object& object = scene.CreateObject(name, &canvas);
    engine::ui::RectTransform::Of(scene.CreateObject("Content", &object)).sizeDelta = {1080, 1920};
    return object.AddComponent<T>();
  }
  // Sixty ticks of 1/60 s: one second of scene time for a screen change to finish before the stack
  // is read.
  void Settle() {
    for (int i = 0; i < 60; ++i) scene.Tick(1.0 / 60);
  }

  test::TempDir dir;
  engine::App app{{.dataDir = dir.Path(), .packageDir = {}}};
  engine::Scene scene;
  engine::Object& canvas = scene.CreateObject("Canvas");
};

AppData::Locked LockedWith(std::string message) {
  AppData::Locked locked;
  locked.title = "No more profiles";
  locked.message = std::move(message);
  locked.countdown = 3725;
  return locked;
}

TEST_F(HomePagePopupsTest, OutOfProfilesDeclinesANoLockedStateAndKeepsTheShownOne) {
  engine::Object& panel = scene.CreateObject("OutOfProfilesView", &canvas);
  panel.SetActive(false);
  OutOfProfilesView& view = panel.AddComponent<OutOfProfilesView>();
  int closes = 0;

  // Three kinds of blank: empty, ASCII whitespace, and a no-break space, which in UTF-8 is two
  // bytes that a plain ASCII whitespace check does not match.
  const AppData::Locked blanks[] = {LockedWith(""), LockedWith(" \t\n"), LockedWith("\u00a0")};
  view.ShowPopup(nullptr, [&] { ++closes; });
  for (const AppData::Locked& blank : blanks) view.ShowPopup(&blank, [&] { ++closes; });
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_FALSE(view.data.has_value());
  EXPECT_TRUE(view.ShownMessages().empty());
  EXPECT_FALSE(view.OnClose);

  const AppData::Locked first = LockedWith("Back in {countdown}");
  const AppData::Locked second = LockedWith("Come back in {countdown}");
  view.ShowPopup(&first, [&] { ++closes; });
  // The callbacks add 1, 10 and 100, so the final count names the one that was kept: 10 means the
  // second showing replaced the first callback and the declined third did not replace the second.
  view.ShowPopup(&second, [&] { closes += 10; });
  view.ShowPopup(&blanks[0], [&] { closes += 100; }); // declined: the shown state stays
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_EQ(view.ShownMessages(), (std::vector<std::string>{"Back in {countdown}", "Come back in {countdown}"}));
  ASSERT_TRUE(view.data.has_value());
  EXPECT_EQ(view.data->message, "Come back in {countdown}");
  EXPECT_EQ(view.data->countdown, 3725);
  ASSERT_TRUE(view.OnClose);
  view.OnClose();
  EXPECT_EQ(closes, 10);
}

TEST_F(HomePagePopupsTest, VisitingACardPushesThePageOverTheHomePageWithThatCard) {
  HomePageCanvas& home = AddScreen<HomePageCanvas>("HomePageCanvas");
  ProfileVisitCanvas& page = AddScreen<ProfileVisitCanvas>("ProfileVisitCanvas");
  BackStackManager::Instance().ReplaceAllScenes(&home, {});
  Settle();

  AppData::HomepageItem card;
  card.profile_id = 17;
  card.title = "Ayla";
  page.VisitProfile(card);
  Settle();
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), &page);
  EXPECT_EQ(page.visitFrom, ProfileVisitCanvas::VisitFrom::Card);
  EXPECT_EQ(page.card.profile_id, 17);
  EXPECT_FALSE(home.GetObject().ActiveSelf());

  // A second visit while the page is on top changes the record, not the stack.
  AppData::Topic topic;
  // The topic visit fills its own record and leaves the card's alone, so after the card visit both
  // 18 and 19 are still there and visitFrom tells which came last.
  topic.profile_id = 18;
  page.VisitProfile(topic);
  card.profile_id = 19;
  page.VisitProfile(card);
  Settle();
  EXPECT_EQ(page.visitFrom, ProfileVisitCanvas::VisitFrom::Card);
  EXPECT_EQ(page.card.profile_id, 19);
  EXPECT_EQ(page.topic.profile_id, 18);
  // A single pop leads back to the home page, which proves that the three visits put the page on
  // the stack once.
  BackStackManager::Instance().PopScene();
  Settle();
  EXPECT_EQ(BackStackManager::Instance().PeekScene(), &home);
}

} // namespace
