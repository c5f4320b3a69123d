#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "engine/Vector.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
class RectTransform;
} // namespace engine::ui

namespace fk {

enum class AnimationStyle : int {
  None = 0,
  ModalStyle = 1,
  LeftSlide = 2,
  RightSlide = 3,
  BottomSlide = 4,
  AutoSlide = 5
};

// Base of every screen and modal: the navigation service shows it (init),
// covers it (pause), uncovers it (resume) and closes it, with a show or hide
// tween when the screen's settings ask for one. Screens start hidden. A
// screen's settings come from one table by class name (ScreenSettings.cpp).
class CustomCanvasSceneObject : public engine::Component {
public:
  static constexpr float ANIMATE_TIME = 0.3f;
  static constexpr engine::Vec2 HIDDEN_POS_LEFT{-400, 0};
  static constexpr engine::Vec2 HIDDEN_POS_RIGHT{400, 0};
  static constexpr engine::Vec2 HIDDEN_POS_BOTTOM{0, -600};

  virtual bool HasOpenAnim() const;
  virtual bool HasCloseAnim() const;
  virtual AnimationStyle AnimateStyle() const;
  virtual bool HasBottomBar() const;
  virtual bool DontAffectBars() const;
  virtual int Index() const;
  engine::Ease CurrentEaseType() const { return engine::Ease::InQuad; }

  virtual void EnableDisableObject(bool b);
  virtual void OnScreenInit(const std::vector<std::string>& parameters);
  virtual void OnScreenPause();
  virtual void OnScreenResume();
  virtual void OnScreenClose();
  // While a screen that handles the back key itself is on top, the navigation
  // hands the key to HandleBackKey and does nothing else with it.
  virtual bool HandlesBackKeyItself() const { return false; }
  virtual void HandleBackKey() {}
  // The boot screen: while it is on top the game is still starting, and the home page takes its place when the
  // start-up is done.
  virtual bool IsBootScreen() const { return false; }

  void ResumeWithAnimation();
  void ResumeWithoutAnimation();
  void CloseWithAnimation();
  void CloseWithoutAnimation();

  // The screen class's name, as the settings table and the transcript know it.
  virtual std::string ScreenName() const;

  void SetSortingOrder(int order);
  int SortingOrder() const;

  // Modals open over this screen, top = last; changed only by the navigation service.
  std::vector<engine::Ref<CustomCanvasSceneObject>> arrModalScreens;
  engine::Ref<engine::ui::RectTransform> animatingTransform;
  engine::Vec2 leftPos{};
  engine::Vec2 rightPos{};
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  bool isCSInitialized = false;

protected:
  // Every screen starts hidden, with the canvas, canvas group and rectangle it needs.
  void OnCreated() override;
  // A copy made from a template points at its own canvas group and rectangle, and has no modals.
  void RemapRefs(const engine::RefRemap& remap) override;

private:
  void CustomScreenInit();
  void PlayShowAnimation(std::function<void()> completion);
  void PlayHideAnimation(std::function<void()> completion);
  void OpenAnimationFinished();
  void PauseAnimationFinished();
  void ResumeAnimationFinished();
  void CloseAnimationFinished();
  void ShowBottomBarBySettings();
};

// A screen class with one object in the scene: the first object created
// registers as the class's Instance (a later copy destroys itself).
template <class T, engine::SingletonRule Rule = engine::SingletonRule::FirstWins>
using Screen = engine::SceneSingleton<T, Rule, CustomCanvasSceneObject>;

} // namespace fk
