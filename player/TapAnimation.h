#pragma once

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "engine/Tween.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace fk {

// The tap-to-continue hint: a hand picture that pulses in and out and a line
// of text, shown while the game waits for a tap. It starts hidden; the latest
// hint created holds the instance the screens reach it through.
class TapAnimation : public engine::SceneSingleton<TapAnimation, engine::SingletonRule::LatestWins> {
public:
  static constexpr engine::Color STARTING_INVISIBLE{1, 1, 1, 0};
  // One loop of the pulse, in seconds.
  static constexpr float kFadeInTime = 0.7f;
  static constexpr float kPauseTime = 0.2f;
  static constexpr float kFadeOutTime = 0.7f;

  // The one made last; null once it is destroyed.
  static TapAnimation* instance() { return Instance(); }

  engine::Ref<engine::ui::Image> handMe;
  engine::Ref<engine::ui::Text> handText;
  engine::Ref<engine::ui::RectTransform> rectHand1; // the hand's rectangle, taken at each start
  engine::Sequence mySequence;                      // the running pulse

  // Shows (and starts the pulse) or hides the hand and the text.
  void EnableDisableObject(bool value);
  // Restarts the pulse of the hand's alpha from transparent: one pulse at a time.
  void StartAnim();
  // The hand object is active.
  bool IsShown() const;

  // Builds the hint's objects (a hand Image and a Text under `parent`) and returns the component: layouts are in code.
  static TapAnimation& Create(engine::Scene& scene, engine::Object& parent);

protected:
  void OnCreated() override;
};

} // namespace fk
