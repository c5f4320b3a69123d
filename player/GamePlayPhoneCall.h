#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace engine::gfx {
class Sprite;
}
namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace fk {

// The incoming-call card of a phone-call plan: the caller's face and name, in front of the stage. It appears and
// disappears at once.
class GamePlayPhoneCall : public engine::Component {
public:
  engine::Ref<engine::ui::Image> iconCallerFace;
  engine::Ref<engine::ui::Text> callPersonName;
  bool hidden = true;

  static GamePlayPhoneCall& Create(engine::Scene& scene, engine::Object& parent);
  void CustomInit();
  void ShowPhoneInAnim(bool isRoom);
  void HidePhoneOutAnim();
  void SetCallerFace(const std::string& url);
  void SetCallerName(const std::string& name);
  void CustomDone() {}

protected:
  void OnDestroy() override;

private:
  std::shared_ptr<engine::gfx::Sprite> face_; // the cache's reference, given back when replaced
};

} // namespace fk
