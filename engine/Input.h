#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/Vector.h"

namespace engine {

class Object;

// Pointer clicks and the back key of one scene. Input is injected (by tests, the
// runner or a platform layer) and delivered in the input phase of the next
// frame, before any Update.
//
// Screen coordinates are pixels, y-up, from the bottom-left corner of the
// screen (the same space as RectTransform::WorldRect). A click goes to the
// topmost graphic under the point (see Canvas::GraphicsInDrawOrder), skipping
// graphics with raycastTarget false and graphics under a canvas group that does
// not block raycasts. From that graphic it bubbles up to the nearest object
// (the graphic's own or an ancestor) with an active and enabled click handler
// (Button, Toggle, EventTrigger) and runs every such handler of that object, in
// component order; a graphic with no handler above it (an InputBlocker, a plain
// image) swallows the click.
class Input : public Component {
public:
  // The scene's input, made on first use as the persistent root object "_Input".
  static Input& For(Scene& scene);

  // Queues a click at a screen point for the next frame.
  void Click(float x, float y);
  // The back key (Escape on the desktop): BackKeyDown() holds during the next frame only.
  void PressBack();
  // True in the frame in which the back key went down.
  bool BackKeyDown() const { return backDown_; }

  // Clicks the centre of the object's screen rectangle now, through the same
  // hit-test as any click, so whatever covers the object gets the click.
  // Returns whether a click handler acted (a button raised onClick, a toggle
  // flipped, a trigger ran). False for a destroyed object or one without a
  // RectTransform.
  bool ClickObject(Object& object);

  // The object of the topmost graphic that a click at this point would hit, or null.
  Object* HitTest(float x, float y) const;

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  void OnInputPhase();
  // Delivers one click now; returns whether a click handler acted.
  bool Deliver(Vec2 point);

  std::vector<Vec2> pendingClicks_;
  bool backPending_ = false;
  bool backDown_ = false;
  HookId hook_ = 0;
};

} // namespace engine
