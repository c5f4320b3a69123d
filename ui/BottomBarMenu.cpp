/*
 * Builds the tab bar in code and turns tab clicks into navigation calls. Build makes the tab
 * objects from one table and fills the image and sprite lists in the same order, so a single index
 * selects the button, its pictures and its screen. A click plays the sound, asks BackStackManager
 * to change the stack and then sets the highlight itself; UpdateBottomBar derives the highlight
 * from the stack instead. SetTabScreens has to run before clicks can reach a screen.
 */
#include "ui/BottomBarMenu.h"

#include <utility>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/BackStackManager.h"

namespace fk {

namespace {

using engine::ui::RectTransform;

constexpr float kBarHeight = 160;

struct Tab {
  const char* object;
  const char* sprite;
  void (BottomBarMenu::*handler)();
};

// In BottomBarMenu::Screen order.
constexpr Tab kTabs[BottomBarMenu::kTabCount] = {
    {"HomeButton", "tab_home", &BottomBarMenu::HomeButtonClickEvent},
    {"EventsButton", "tab_events", &BottomBarMenu::EventsButtonClickEvent},
    {"CommunityButton", "tab_community", &BottomBarMenu::CommunityClickEvent},
    {"MessagesButton", "tab_messages", &BottomBarMenu::MessageButtonClickEvent},
    {"ProfileButton", "tab_profile", &BottomBarMenu::ProfileClickEvent},
};

void Stretch(RectTransform& rect) {
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
}

} // namespace

BottomBarMenu& BottomBarMenu::Create(engine::Scene& scene, engine::Object* parent) {
  return scene.CreateObject("BottomBarMenu", parent).AddComponent<BottomBarMenu>();
}

void BottomBarMenu::OnCreated() {
  SceneSingleton::OnCreated();
  if (Instance() != this) return; // a second bar: its object is already gone
  Build();
  GetObject().SetActive(false);
}

void BottomBarMenu::Build() {
  engine::Object& bar = GetObject();
  engine::Scene& scene = GetScene();
  RectTransform& rect = RectTransform::Of(bar);
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 0};
  rect.pivot = {0.5f, 0};
  rect.sizeDelta = {0, kBarHeight};
  auto& canvas = bar.AddComponent<engine::ui::Canvas>();
  // Own sorting lets order 10 place the bar over the screens, which use 0 and 1, and under the
  // modals, which start at 21.
  canvas.overrideSorting = true;
  canvas.sortingOrder = kSortingOrder;

  engine::Object& background = scene.CreateObject("Background", &bar);
  background.AddComponent<engine::ui::Image>().sprite = "bottom_bar_background";
  Stretch(RectTransform::Of(background));

  for (int i = 0; i < kTabCount; ++i) {
    const Tab& tab = kTabs[i];
    engine::Object& object = scene.CreateObject(tab.object, &bar);
    RectTransform& tabRect = RectTransform::Of(object);
    // Five equal columns: tab 1 spans 0.2 to 0.4 of the width. The cast matters, as integer
    // division would give 0.
    tabRect.anchorMin = {static_cast<float>(i) / kTabCount, 0};
    tabRect.anchorMax = {static_cast<float>(i + 1) / kTabCount, 1};
    tabRect.sizeDelta = {0, 0};
    auto& image = object.AddComponent<engine::ui::Image>();
    image.sprite = tab.sprite;
    buttonImages.emplace_back(&image);
    defaultSprites.emplace_back(tab.sprite);
    selectedSprites.emplace_back(std::string(tab.sprite) + "_selected");
    auto handler = tab.handler;
    object.AddComponent<engine::ui::Button>().onClick.Add(*this, [this, handler] { (this->*handler)(); });
  }

  // The dot sits on the profile tab's corner and lets clicks through to the tab.
  engine::Object& dot = scene.CreateObject("Badge", &bar);
  RectTransform& dotRect = RectTransform::Of(dot);
  // Both anchors meet in one point, so sizeDelta is the dot's real size; 0.97 lies in the profile
  // tab, which spans 0.8 to 1.
  dotRect.anchorMin = dotRect.anchorMax = {0.97f, 0.85f};
  dotRect.sizeDelta = {36, 36};
  auto& dotImage = dot.AddComponent<engine::ui::Image>();
  dotImage.sprite = "badge_dot";
  dotImage.raycastTarget = false;
  dot.SetActive(false);
  badge = &dot;
}

void BottomBarMenu::Start() { UpdateBottomBar(); }

void BottomBarMenu::EnableDisableObject(bool value) { GetObject().SetActive(value); }

void BottomBarMenu::UpdateBottomBar() {
  if (CustomCanvasSceneObject* top = BackStackManager::Instance().PeekScene()) {
    for (int i = 0; i < kTabCount; ++i) {
      // The top screen is not null here, so an unset tab, whose screen is null, cannot match.
      if (TabScreenOf(static_cast<Screen>(i)) == top) {
        SetColor(static_cast<Screen>(i));
        break;
      }
    }
  }
  UpdateBadge();
}

void BottomBarMenu::UpdateBadge() {
  GameManager* root = GameManager::Instance();
  if (engine::Object* dot = badge.Get()) dot->SetActive(root && root->ShouldShowBadge());
}

void BottomBarMenu::SetColor(Screen index) {
  const auto selected = static_cast<std::size_t>(index);
  for (std::size_t i = 0; i < buttonImages.size(); ++i) {
    engine::ui::Image* image = buttonImages[i].Get();
    const std::vector<std::string>& sprites = i == selected ? selectedSprites : defaultSprites;
    // A gap ends the pass: tabs before it are already updated, those after it keep their picture.
    if (!image || i >= sprites.size()) {
      engine::Log::Error("@@@ BottomBarMenu: tab " + std::to_string(i) + " has no image or sprite");
      return;
    }
    image->sprite = sprites[i];
  }
}

void BottomBarMenu::HomeButtonClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  BackStackManager& nav = BackStackManager::Instance();
  CustomCanvasSceneObject* home = TabScreenOf(Screen::Home);
  // Home clears the whole stack, so the back key then meets a single screen. With home already on
  // top nothing reopens.
  if (nav.PeekScene() != home) nav.ReplaceAllScenes(home, {});
  SetColor(Screen::Home);
}

void BottomBarMenu::EventsButtonClickEvent() { OpenTab(Screen::Events); }
void BottomBarMenu::CommunityClickEvent() { OpenTab(Screen::Community); }
void BottomBarMenu::MessageButtonClickEvent() { OpenTab(Screen::Messages); }
void BottomBarMenu::ProfileClickEvent() { OpenTab(Screen::Profile); }

CustomCanvasSceneObject* BottomBarMenu::TabScreenOf(Screen tab) const {
  const TabScreen& screen = tabScreens_[static_cast<std::size_t>(tab)];
  // Asked anew on each use; an empty function gives null, which the stack operations reject with a
  // log entry.
  return screen ? screen() : nullptr;
}

void BottomBarMenu::OpenTab(Screen tab) {
  AudioManager::Instance().PlayButtonClickedSound();
  BackStackManager& nav = BackStackManager::Instance();
  CustomCanvasSceneObject* screen = TabScreenOf(tab);
  // With Home, Events on the stack, Messages replaces Events, and back leads home. From home,
  // Messages is pushed and home is paused. A tab already on top is left alone by ReplaceScene.
  if (nav.PeekScene() != TabScreenOf(Screen::Home))
    nav.ReplaceScene(screen, 1, {});
  else
    nav.PushScene(screen, true, {});
  SetColor(tab);
}

} // namespace fk
