#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "engine/Vector.h"

namespace engine::ui {
class Image;
}

namespace fk {

// An endless pulse of its object (a paid answer's button or bubble): the object
// dips to 0.99 of its size and back while the halo image behind it grows to
// ScaleVector and fades out; one cycle lasts 2.5 × duration.
class ScaleAnimation : public engine::Component {
public:
  engine::Ref<engine::ui::Image> shadowImage;
  float duration = 1;
  bool PlayAnimationOnStart = true;
  engine::Vec2 ScaleVector{1, 1};
  engine::Sequence sequence;

  // Starts the pulse; a pulse already running goes on alone.
  void StartAnimation();
  // Stops the pulse where it stands: the halo and the object keep their alpha and scale.
  void StopAnimation();

protected:
  void Start() override;
};

} // namespace fk
