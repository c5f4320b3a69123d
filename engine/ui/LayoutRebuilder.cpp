#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {

namespace {

constexpr const char* kObjectName = "_LayoutRebuilder";

// The scene's active, enabled controllers, asked once a frame in the Layout phase.
class LayoutPass final : public Component {
public:
  static LayoutPass* Find(Scene& scene) { return scene.FindService<LayoutPass>(kObjectName); }
  static LayoutPass& Get(Scene& scene) {
    if (auto* pass = Find(scene)) return *pass;
    return scene.CreateServiceObject(kObjectName).AddComponent<LayoutPass>();
  }

  void Join(LayoutController& controller) { controllers_.emplace_back(&controller); }
  void Leave(const LayoutController& controller) {
    std::erase_if(controllers_, [&](const Ref<LayoutController>& c) { return !c || c.Get() == &controller; });
  }

protected:
  void Awake() override {
    hook_ = GetScene().AddFrameHook(FramePhase::Layout, [ref = Ref<LayoutPass>(this)] {
      if (auto* pass = ref.Get()) pass->Run();
    });
  }
  void OnDestroy() override {
    if (hook_) GetScene().RemoveFrameHook(hook_);
    hook_ = 0;
  }

private:
  // The outermost enabled group the object is laid out by, or the object itself.
  static Object& Outermost(Object& object) {
    Object* top = &object;
    for (Object* parent = object.Parent(); parent; parent = parent->Parent()) {
      auto* group = parent->GetComponent<VerticalLayoutGroup>();
      if (!group || !group->IsActiveAndEnabled()) break;
      top = parent;
    }
    return *top;
  }

  void Run() {
    // By index: a layout neither enables nor disables anything, but the list is not trusted to stay put.
    for (std::size_t i = 0; i < controllers_.size(); ++i) {
      LayoutController* controller = controllers_[i].Get();
      if (!controller || !controller->IsActiveAndEnabled() || !controller->LayoutChanged()) continue;
      Guarded("layout", [&] { LayoutRebuilder::ForceRebuild(RectTransform::Of(Outermost(controller->GetObject()))); });
    }
  }

  std::vector<Ref<LayoutController>> controllers_;
  HookId hook_ = 0;
};

} // namespace

void LayoutRebuilder::ForceRebuild(RectTransform& rect) { LayOut(rect.GetObject()); }

void LayoutRebuilder::LayOut(Object& object) {
  auto* group = object.GetComponent<VerticalLayoutGroup>();
  if (group && !group->Enabled()) group = nullptr;
  if (group) {
    group->LayOutChildren();
  } else {
    // Nothing places the children: their own controllers size them where they are.
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
      if (Object* child = object.Child(i); child->IsAlive() && child->ActiveSelf()) LayOut(*child);
  }
  // One place decides the object's height: its fitter when it has one, else its group's controlHeight.
  if (auto* fitter = object.GetComponent<ContentSizeFitter>()) {
    if (fitter->Enabled()) fitter->Fit();
  } else if (group && group->controlHeight) {
    RectTransform& own = RectTransform::Of(object);
    own.sizeDelta.y += group->PreferredHeight() - own.Height();
  }
}

void LayoutRebuilder::Join(LayoutController& controller) { LayoutPass::Get(controller.GetScene()).Join(controller); }

void LayoutRebuilder::Leave(const LayoutController& controller) {
  if (LayoutPass* pass = LayoutPass::Find(controller.GetScene())) pass->Leave(controller);
}

void LayoutController::OnCreated() { RectTransform::Of(GetObject()); }

void LayoutController::OnEnable() { LayoutRebuilder::Join(*this); }

void LayoutController::OnDisable() { LayoutRebuilder::Leave(*this); }

} // namespace engine::ui
