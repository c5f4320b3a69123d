#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Vector.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Object;

namespace ui {
class InputField;
}

// The pointer, the selection, typed text and the back key of one scene. Input
// is injected (by tests, the runner or the window) and delivered in the input
// phase of the next frame, before any Update, in the order it was given.
//
// Screen coordinates are pixels, y-up, from the bottom-left corner of the
// screen (the same space as RectTransform::WorldRect). A press hits the topmost
// graphic under the point (see Canvas::GraphicsInDrawOrder), skipping graphics
// with raycastTarget false and graphics under a canvas group that does not
// block raycasts. The press goes to the nearest object at or above that graphic
// with pointer-down handlers, its release to the same object (see
// ui/PointerHandlers.h).
//
// A press that moves more than kDragThreshold canvas units from where it went
// down becomes a drag: the nearest object at or above the pressed graphic with a
// drag handler (chosen at the press) gets its begin, moves and end. A press
// that became a drag is no click, whether or not anything took the drag.
//
// A press released without becoming a drag is a click at the release point.
// The click first sets the selection: the nearest object at or above the hit
// graphic with a SelectHandler that can be selected (an input field), else
// none. Then it bubbles up from the graphic to the nearest object with an
// active and enabled click handler (Button, Toggle, EventTrigger) and runs
// every such handler of that object, in component order; a graphic with no
// handler above it (an InputBlocker, a plain image) swallows the click.
//
// Typed text goes to the field being edited (the selected object's focused
// InputField), and is dropped when there is none. Backspace deletes in that
// field; with no field being edited it is the back key.
class Input : public Component {
public:
  // Movement past this many canvas units turns a press into a drag.
  static constexpr float kDragThreshold = 10;

  // The scene's input, made on first use as the persistent root object "_Input".
  static Input& For(Scene& scene);
  // The scene's input if it was made and is alive, else null (never makes one).
  static Input* Find(Scene& scene);

  // Queues a tap (a press and its release) at a screen point for the next frame.
  void Click(float x, float y);
  // The pointer's parts, queued for the next frame: a press, a move of the
  // pressed pointer, its release (a move to the release point first). A press
  // while one is down releases that one first; a move or release without a
  // press does nothing.
  void PointerDown(float x, float y);
  void MovePointer(float x, float y);
  void PointerUp(float x, float y);
  // The back key (Escape on the desktop): BackKeyDown() holds during the next frame only.
  void PressBack();
  // True in the frame in which the back key went down.
  bool BackKeyDown() const { return backDown_; }
  // Text typed on a keyboard (UTF-8), for the field being edited, next frame.
  void Type(std::string_view utf8);
  // The Backspace key, next frame: one code point deleted in the field being
  // edited, or the back key when none is.
  void PressBackspace();

  // Clicks the centre of the object's screen rectangle now, through the same
  // hit-test as any click, so whatever covers the object gets the click.
  // Returns whether a click handler acted (a button raised onClick, a toggle
  // flipped, a trigger ran) or the click selected something. False for a
  // destroyed object or one without a RectTransform.
  bool ClickObject(Object& object);
  // Drags from the centre of the object's screen rectangle by (dx, dy) canvas
  // units, over `frames` frames from the next one: the press in the first, a
  // move in each of the following `frames` (evenly spaced), the release after
  // the last move. The points are fixed at the call; a moved object is not
  // followed. False, and nothing done, for an object that cannot be aimed at or
  // while another such drag is under way.
  bool DragObject(Object& object, Vec2 delta, int frames);
  // True from DragObject until its release.
  bool Dragging() const { return gesture_.active; }
  // True while the primary pointer is held: from the frame its press is
  // delivered until the frame its release is (a press still queued does not count).
  bool PointerPressed() const { return press_.down; }

  // The object of the topmost graphic that a click at this point would hit, or null.
  Object* HitTest(float x, float y) const;

  // The scene's selected object, or null (none, or it was destroyed).
  Object* Selected() const { return selected_.Get(); }
  // Selects an object (null: none): the old one's select handlers hear
  // OnDeselect, then the new one's OnSelect. Selecting the selected object does nothing.
  void SetSelected(Object* object);
  // The selected object's input field when it is being edited, else null.
  ui::InputField* FocusedField() const;

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  struct Pending {
    enum class Kind { Down, Move, Up, Text, Backspace } kind;
    Vec2 point{};
    std::string text;
  };
  // The press being held.
  struct Press {
    bool down = false;
    bool moved = false; // past the threshold: no click at the release
    bool dragging = false;
    Vec2 pressPosition{}, position{}, lastDragPosition{};
    float pixelsPerUnit = 1;
    Ref<Object> pressed; // took the pointer-down
    Ref<Object> dragged; // takes the drag
  };
  // A drag given by DragObject.
  struct Gesture {
    bool active = false;
    Vec2 from{}, to{};
    int frames = 1, step = 0;
  };

  void OnInputPhase();
  void StepGesture();
  void Deliver(const Pending& input);
  void Down(Vec2 point);
  void Move(Vec2 point);
  // Returns whether the release clicked something.
  bool Up(Vec2 point);
  // Delivers one click now; returns whether a click handler acted or a field was selected.
  bool ClickAt(Vec2 point);

  std::vector<Pending> pending_, delivering_;
  Press press_;
  Gesture gesture_;
  Ref<Object> selected_;
  bool backPending_ = false;
  bool backDown_ = false;
  HookId hook_ = 0;
};

} // namespace engine
