#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace engine::ui {
class Image;
}

namespace fk {

// An endless breathing fade of the image on its object, from its first showing
// until the object is disabled (it does not start again).
class AlphaAnimation : public engine::Component {
public:
  float fromAlpha = 0.25f;
  float toAlpha = 1;
  float duration = 1.75f; // each half of a breath
  engine::Ref<engine::ui::Image> _image;
  engine::TweenHandle tweener;

protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
};

} // namespace fk
