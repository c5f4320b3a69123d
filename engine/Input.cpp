#include "engine/Input.h"

#include <algorithm>
#include <utility>

#include "engine/Guard.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr const char* kObjectName = "_Input";
}

Input& Input::For(Scene& scene) {
  if (auto* input = scene.FindService<Input>(kObjectName)) return *input;
  return scene.CreateServiceObject(kObjectName).AddComponent<Input>();
}

void Input::Awake() {
  hook_ = GetScene().AddFrameHook(FramePhase::Input, [this] { OnInputPhase(); });
}

void Input::OnDestroy() {
  if (hook_) GetScene().RemoveFrameHook(hook_);
  hook_ = 0;
}

void Input::Click(float x, float y) { pendingClicks_.push_back({x, y}); }

void Input::PressBack() { backPending_ = true; }

void Input::OnInputPhase() {
  backDown_ = std::exchange(backPending_, false);
  // Clicks queued by the handlers of these clicks wait for the next frame.
  std::vector<Vec2> clicks = std::move(pendingClicks_);
  pendingClicks_.clear();
  Ref<Input> self(this);
  for (Vec2 point : clicks) {
    if (!self) return;
    Guarded("input click", [&] { Deliver(point); });
  }
}

Object* Input::HitTest(float x, float y) const {
  const Vec2 point{x, y};
  std::vector<ui::Graphic*> graphics = ui::Canvas::GraphicsInDrawOrder(GetScene());
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    ui::Graphic& graphic = **it;
    if (!graphic.raycastTarget || !ui::CanvasGroup::BlocksRaycastsInHierarchy(graphic.GetObject())) continue;
    if (graphic.Contains(point) && ui::RectMask::IsVisibleAt(graphic.GetObject(), point)) return &graphic.GetObject();
  }
  return nullptr;
}

bool Input::Deliver(Vec2 point) {
  Object* hit = HitTest(point.x, point.y);
  for (Object* o = hit; o; o = o->Parent()) {
    std::vector<Component*> components = o->Components();
    const auto isHandler = [](Component* c) {
      return c->IsActiveAndEnabled() && dynamic_cast<ui::PointerClickHandler*>(c) != nullptr;
    };
    if (std::none_of(components.begin(), components.end(), isHandler)) continue;
    // Each handler checks its own state, so one that an earlier handler
    // disabled or destroyed does nothing (its memory lives until the frame ends).
    bool acted = false;
    for (Component* c : components)
      if (auto* handler = dynamic_cast<ui::PointerClickHandler*>(c)) acted = handler->OnPointerClick() || acted;
    return acted;
  }
  return false;
}

bool Input::ClickObject(Object& object) {
  if (!object.IsAlive()) return false;
  auto* rt = object.GetComponent<ui::RectTransform>();
  if (!rt) return false;
  Rect r = rt->WorldRect();
  bool received = false;
  Guarded("input click", [&] { received = Deliver({r.x + r.width / 2, r.y + r.height / 2}); });
  return received;
}

} // namespace engine
