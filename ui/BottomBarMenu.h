#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Singleton.h"

namespace engine::ui {
class Image;
}

namespace fk {

class CustomCanvasSceneObject;

// The tab bar at the bottom of the screen: five tabs and the badge dot. It
// lives outside the screen stack; the screen base shows or hides it by the
// top screen's settings. The first bar keeps the instance; it starts hidden.
class BottomBarMenu : public engine::SceneSingleton<BottomBarMenu> {
public:
  enum class Screen : int { Home = 0, Events = 1, Community = 2, Messages = 3, Profile = 4 };
  static constexpr int kTabCount = 5;
  // Above the screens, below the modals.
  static constexpr int kSortingOrder = 10;

  // The bar's object "BottomBarMenu" with its tabs and badge, under `parent` (null: a root).
  static BottomBarMenu& Create(engine::Scene& scene, engine::Object* parent);

  // The screen each tab opens, by Screen, Home first: set when the scene is
  // composed, since the tab screens live above the screen framework. An unset
  // tab counts as a missing screen.
  using TabScreen = std::function<CustomCanvasSceneObject*()>;
  void SetTabScreens(std::array<TabScreen, kTabCount> screens) { tabScreens_ = std::move(screens); }

  void EnableDisableObject(bool value);
  // Highlights the tab of the top screen (a non-tab screen keeps the highlight), then refreshes the badge.
  void UpdateBottomBar();
  // The badge shows exactly while an offer holds an active gift or video reward.
  void UpdateBadge();
  void SetColor(Screen index);

  void HomeButtonClickEvent();
  void EventsButtonClickEvent();
  void CommunityClickEvent();
  void MessageButtonClickEvent();
  void ProfileClickEvent();

  // Indexed by Screen.
  std::vector<engine::Ref<engine::ui::Image>> buttonImages;
  engine::Ref<engine::Object> badge;
  std::vector<std::string> defaultSprites;
  std::vector<std::string> selectedSprites;

protected:
  void OnCreated() override;
  void Start() override;

private:
  void Build();
  // From the home page a tab stacks over it; from any other screen it takes that screen's place.
  void OpenTab(Screen tab);
  CustomCanvasSceneObject* TabScreenOf(Screen tab) const;

  std::array<TabScreen, kTabCount> tabScreens_;
};

} // namespace fk
