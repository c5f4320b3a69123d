/*
 * Turns queued pointer and key input into calls on UI handlers once per frame. The public calls
 * append to a pending list; the frame hook first advances a running scripted drag, then delivers
 * the list through Down, Move and Up. These share one press record, which fixes its targets at the
 * press and decides at the release between the end of a drag and a click. Handlers may destroy
 * objects, change the selection or inject more input at any point, so targets are held as Refs and
 * state is updated before handlers run.
 */
#include "engine/Input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Guard.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr const char* kObjectName = "_Input";

// The nearest object at or above `from` with an active and enabled component of kind H.
template <class H> Object* NearestWith(Object* from) {
  for (Object* o = from; o; o = o->Parent())
    for (Component* c : o->Components())
      if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return o;
  return nullptr;
}

// Runs `fn` on every active and enabled handler of kind H on the object, in
// component order. A handler may disable or destroy the others (their memory
// lives until the frame ends): each is checked when its turn comes.
template <class H, class F> void RunHandlers(Object* object, const char* what, F&& fn) {
  if (!object || !object->IsAlive()) return;
  for (Component* c : object->Components())
    if (auto* handler = dynamic_cast<H*>(c); handler && c->IsActiveAndEnabled()) Guarded(what, [&] { fn(*handler); });
}

// Screen pixels per unit of the root canvas that the object is drawn on: the
// unit of the drag threshold and of DragObject's distances.
float PixelsPerCanvasUnit(Object* object) {
  // The walk goes on to the top, so the outermost canvas wins over nested ones. A root 1080 units
  // wide shown on 540 pixels gives 0.5; a null object, no canvas or an empty width gives 1, which
  // keeps the result fit to divide by.
  const ui::RectTransform* root = nullptr;
  for (Object* o = object; o; o = o->Parent())
    if (o->GetComponent<ui::Canvas>())
      if (auto* rt = o->GetComponent<ui::RectTransform>()) root = rt;
  if (!root) return 1;
  const float units = root->Rect().width, pixels = root->WorldRect().width;
  return units > 0 && pixels > 0 ? pixels / units : 1;
}

} // namespace

Input& Input::For(Scene& scene) {
  if (auto* input = scene.FindService<Input>(kObjectName)) return *input;
  return scene.CreateServiceObject(kObjectName).AddComponent<Input>();
}

Input* Input::Find(Scene& scene) { return scene.FindService<Input>(kObjectName); }

void Input::Awake() {
  hook_ = GetScene().AddFrameHook(FramePhase::Input, [this] { OnInputPhase(); });
}

void Input::OnDestroy() {
  // The hook's lambda holds a bare this, so it must not outlive the component.
  if (hook_) GetScene().RemoveFrameHook(hook_);
  hook_ = 0;
}

void Input::Click(float x, float y) {
  PointerDown(x, y);
  PointerUp(x, y);
}

// No target is looked up when input is queued: the hit test runs at delivery, against the screen
// as it is then.
void Input::PointerDown(float x, float y) { pending_.push_back({Pending::Kind::Down, {x, y}, {}}); }
void Input::MovePointer(float x, float y) { pending_.push_back({Pending::Kind::Move, {x, y}, {}}); }
void Input::PointerUp(float x, float y) { pending_.push_back({Pending::Kind::Up, {x, y}, {}}); }
void Input::PressBack() { backPending_ = true; }
void Input::Type(std::string_view utf8) {
  if (!utf8.empty()) pending_.push_back({Pending::Kind::Text, {}, std::string(utf8)});
}
void Input::PressBackspace() { pending_.push_back({Pending::Kind::Backspace, {}, {}}); }

void Input::OnInputPhase() {
  // Must come before the delivery below, where a Backspace may set backDown_ for this same frame.
  // Taking the pending flag also ends the previous frame's key press.
  backDown_ = std::exchange(backPending_, false);
  // A handler may destroy this component, so self is tested again after each step that can run
  // one.
  Ref<Input> self(this);
  if (gesture_.active) StepGesture();
  if (!self || pending_.empty()) return;
  // Input queued by the handlers of this input waits for the next frame. Two
  // lists that swap keep their storage: a frame allocates nothing for it.
  std::swap(pending_, delivering_);
  for (const Pending& input : delivering_) {
    if (!self) return;
    Guarded("input", [&] { Deliver(input); });
  }
  if (self) delivering_.clear();
}

// With frames = 4, step 0 presses, steps 1 to 4 move to 1/4, 2/4, 3/4 and 4/4 of the way, and step
// 4 also releases: five input phases in all.
void Input::StepGesture() {
  Gesture& g = gesture_;
  if (g.step == 0) {
    Guarded("input drag", [&] { Down(g.from); });
  } else {
    const Vec2 at = g.from + (g.to - g.from) * (static_cast<float>(g.step) / g.frames);
    Guarded("input drag", [&] { Move(at); });
    if (g.step == g.frames) {
      // Cleared before the release so that a handler of it may start another drag; the return then
      // leaves that new drag's step at 0.
      g.active = false;
      Guarded("input drag", [&] { Up(at); });
      return;
    }
  }
  ++g.step;
}

void Input::Deliver(const Pending& input) {
  switch (input.kind) {
  case Pending::Kind::Down:
    Down(input.point);
    break;
  case Pending::Kind::Move:
    Move(input.point);
    break;
  case Pending::Kind::Up:
    Up(input.point);
    break;
  case Pending::Kind::Text:
    // Looked up for each item, so a click earlier in the same list can choose the field that
    // receives this text.
    if (ui::InputField* field = FocusedField()) field->Type(input.text);
    break;
  case Pending::Kind::Backspace:
    if (ui::InputField* field = FocusedField())
      field->Backspace();
    else
      backDown_ = true;
    break;
  }
}

Object* Input::HitTest(float x, float y) const {
  const Vec2 point{x, y};
  std::vector<ui::Graphic*> graphics = ui::Canvas::GraphicsInDrawOrder(GetScene());
  // Drawn last means on top, so the search runs backwards and the first match wins.
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    ui::Graphic& graphic = **it;
    if (!graphic.raycastTarget || !ui::CanvasGroup::BlocksRaycastsInHierarchy(graphic.GetObject())) continue;
    if (graphic.Contains(point) && ui::RectMask::IsVisibleAt(graphic.GetObject(), point)) return &graphic.GetObject();
  }
  return nullptr;
}

void Input::Down(Vec2 point) {
  // The hit test comes after this release, whose handlers may have changed what lies under the new
  // point.
  if (press_.down) Up(press_.position);
  Object* hit = HitTest(point.x, point.y);
  press_ = Press{};
  press_.down = true;
  press_.pressPosition = press_.position = press_.lastDragPosition = point;
  press_.pixelsPerUnit = PixelsPerCanvasUnit(hit);
  // Both targets are chosen before any handler runs, so a pointer-down handler that changes the
  // hierarchy does not redirect the drag.
  press_.pressed = NearestWith<ui::PointerDownHandler>(hit);
  press_.dragged = NearestWith<ui::DragHandler>(hit);
  const ui::PointerEventData data{point, point, {}};
  RunHandlers<ui::PointerDownHandler>(press_.pressed.Get(), "input pointer down",
                                      [&](ui::PointerDownHandler& h) { h.OnPointerDown(data); });
}

void Input::Move(Vec2 point) {
  if (!press_.down || point == press_.position) return;
  press_.position = point;
  if (!press_.moved) {
    const Vec2 d = point - press_.pressPosition;
    // The distance is taken straight from the press point, in canvas units: at 2 pixels per unit,
    // 20 pixels is exactly 10 and still a press, 21 starts a drag.
    if (std::hypot(d.x, d.y) / press_.pixelsPerUnit <= kDragThreshold) return;
    press_.moved = true;
    if (press_.dragged) {
      press_.dragging = true;
      const ui::PointerEventData begin{point, press_.pressPosition, {}};
      RunHandlers<ui::BeginDragHandler>(press_.dragged.Get(), "input begin drag",
                                        [&](ui::BeginDragHandler& h) { h.OnBeginDrag(begin); });
    }
  }
  if (!press_.dragging) return;
  // The move that begins a drag also delivers OnDrag, and its delta covers the whole way from the
  // press. Pressed at x = 100 and moved to 130, then 135, the deltas are 30 and 5.
  const ui::PointerEventData data{point, press_.pressPosition, point - press_.lastDragPosition};
  press_.lastDragPosition = point;
  RunHandlers<ui::DragHandler>(press_.dragged.Get(), "input drag", [&](ui::DragHandler& h) { h.OnDrag(data); });
}

bool Input::Up(Vec2 point) {
  if (!press_.down) return false;
  // A release far from the press thus counts as movement, and becomes a drag even if no move was
  // sent before it.
  Move(point);
  // The press is over before its handlers run: one that injects a click now starts a fresh press
  // and cannot release this one twice.
  Press press = std::exchange(press_, Press{});
  const ui::PointerEventData data{point, press.pressPosition, {}};
  RunHandlers<ui::PointerUpHandler>(press.pressed.Get(), "input pointer up",
                                    [&](ui::PointerUpHandler& h) { h.OnPointerUp(data); });
  if (press.dragging) {
    RunHandlers<ui::EndDragHandler>(press.dragged.Get(), "input end drag",
                                    [&](ui::EndDragHandler& h) { h.OnEndDrag(data); });
    return false;
  }
  return !press.moved && ClickAt(point);
}

bool Input::ClickAt(Vec2 point) {
  // Hit-tested anew, so the click may land on another object than the one that took the
  // pointer-down.
  Ref<Object> hit(HitTest(point.x, point.y));
  Object* selectable = nullptr;
  for (Object* o = hit.Get(); o && !selectable; o = o->Parent())
    for (Component* c : o->Components())
      if (auto* handler = dynamic_cast<ui::SelectHandler*>(c); handler && handler->CanSelect()) {
        selectable = o;
        break;
      }
  SetSelected(selectable);
  // Checked again because a select handler may have moved the selection on. Clicking the object
  // that is already selected counts as well.
  const bool selected = selectable && Selected() == selectable;
  // The selection's handlers may have closed what was hit.
  for (Object* o = hit.Get(); o; o = o->Parent()) {
    std::vector<Component*> components = o->Components();
    const auto isHandler = [](Component* c) {
      return c->IsActiveAndEnabled() && dynamic_cast<ui::PointerClickHandler*>(c) != nullptr;
    };
    if (std::none_of(components.begin(), components.end(), isHandler)) continue;
    // Each handler checks its own state, so one that an earlier handler
    // disabled or destroyed does nothing (its memory lives until the frame ends).
    bool acted = false;
    // The call stands left of the || so that each handler runs even after one has acted.
    for (Component* c : components)
      if (auto* handler = dynamic_cast<ui::PointerClickHandler*>(c)) acted = handler->OnPointerClick() || acted;
    // Bubbling ends at this object even when none of its handlers acted.
    return acted || selected;
  }
  return selected;
}

void Input::SetSelected(Object* object) {
  Object* old = selected_.Get();
  if (old == object) return;
  // Stored before the handlers run, so they see the new selection and a nested SetSelected
  // compares against it.
  selected_ = object;
  Ref<Object> wanted(object);
  // The old one's handlers hear it even when it was disabled meanwhile.
  if (old)
    for (Component* c : old->Components())
      if (auto* handler = dynamic_cast<ui::SelectHandler*>(c); handler && c->IsAlive())
        Guarded("input deselect", [&] { handler->OnDeselect(); });
  // A deselect handler may have selected something else.
  if (!wanted || selected_.Get() != wanted.Get()) return;
  RunHandlers<ui::SelectHandler>(object, "input select", [](ui::SelectHandler& h) { h.OnSelect(); });
}

ui::InputField* Input::FocusedField() const {
  Object* selected = Selected();
  if (!selected) return nullptr;
  auto* field = selected->GetComponent<ui::InputField>();
  return field && field->isFocused() ? field : nullptr;
}

// Bypasses the queue: handlers run before this returns, and a press already held is released first
// by Down.
bool Input::ClickObject(Object& object) {
  if (!object.IsAlive()) return false;
  auto* rt = object.GetComponent<ui::RectTransform>();
  if (!rt) return false;
  Rect r = rt->WorldRect();
  const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  bool received = false;
  Guarded("input click", [&] {
    Down(centre);
    received = Up(centre);
  });
  return received;
}

bool Input::DragObject(Object& object, Vec2 delta, int frames) {
  if (gesture_.active || !object.IsAlive()) return false;
  auto* rt = object.GetComponent<ui::RectTransform>();
  if (!rt) return false;
  const Rect r = rt->WorldRect();
  const float scale = PixelsPerCanvasUnit(&object);
  gesture_.active = true;
  gesture_.from = {r.x + r.width / 2, r.y + r.height / 2};
  // The delta is in canvas units and the path in pixels: 100 units at 0.5 pixels per unit moves 50
  // pixels.
  gesture_.to = gesture_.from + delta * scale;
  // At least one move, as StepGesture divides by this count.
  gesture_.frames = std::max(frames, 1);
  gesture_.step = 0;
  return true;
}

} // namespace engine
