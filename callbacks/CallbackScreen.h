#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "ui/CustomCanvasSceneObject.h"

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

namespace fk {

// The base of the pop-ups that server callbacks open, each a copy of its template made for one entry. Once filled,
// a pop-up pushes itself as a modal of the top screen, or, while a start-up screen is on top, once the game has
// loaded. An entry that holds the queue gives its pop-up the hold; the pop-up gives it back exactly once however it
// closes: as a callback (its close button: the queue's rule, one entry taken), or by the back key, a replaced stack
// or its object destroyed (the hold released and one entry taken in the next frame). A closed pop-up destroys its
// object.
class CallbackScreen : public CustomCanvasSceneObject {
public:
  // The start-up screens that hold back a pop-up's push.
  enum class DeferWhile { SplashOrFirstRun, SplashOnly };

  // The queue hold this pop-up's entry set; 0: none.
  int hold = 0;
  engine::Ref<engine::ui::Text> text;
  engine::Ref<engine::ui::Button> closeButton;

  // Pushes the pop-up now, or once the game has loaded when a start-up screen is on top.
  void PushWhenReady();
  // The close button: closes the top modal as a callback.
  void CloseAsCallback();
  void OnScreenClose() override;
  bool Pushed() const { return pushed_; }

  // The pop-up's layout on a template object: a panel with the entry's text and a close button.
  static void BuildLayout(engine::Scene& scene, CallbackScreen& screen);

protected:
  virtual DeferWhile Deferral() const { return DeferWhile::SplashOrFirstRun; }
  // A copy's close button is wired to the copy (listeners are not copied with a template).
  void Awake() override;
  void OnDestroy() override;
  void RemapRefs(const engine::RefRemap& remap) override;
  // Records the call and shows the entry's text.
  void Fill(const char* call, const std::string& entry, const std::string& shownText);

private:
  bool StartUpScreenOnTop() const;
  void TryPush();
  void StopWaiting();
  void GiveBackHold();

  engine::ListenerId loadedListener_ = 0;
  bool pushed_ = false;
};

} // namespace fk
