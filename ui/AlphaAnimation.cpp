/*
 * Fades an image's alpha back and forth: Awake finds the image, Start sets its first alpha and
 * creates the tween, and OnDisable kills it.
 */
#include "ui/AlphaAnimation.h"

#include <limits>

#include "engine/Object.h"
#include "engine/ui/Image.h"

namespace fk {

void AlphaAnimation::Awake() { _image = GetObject().GetComponent<engine::ui::Image>(); }

void AlphaAnimation::Start() {
  engine::ui::Image* image = _image.Get();
  // Without an image no tween is created.
  if (!image) return;
  image->color.a = fromAlpha;
  tweener =
      engine::Tween::To(
          GetObject(), [image] { return image->color.a; }, [image](float a) { image->color.a = a; }, toAlpha, duration)
          .SetLoops(std::numeric_limits<int>::max(), engine::LoopType::Yoyo);
}

void AlphaAnimation::OnDisable() { tweener.Kill(); }

} // namespace fk
