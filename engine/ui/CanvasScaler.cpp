/*
 * Turns a screen size into the scale factor of a canvas, falling back to 1 wherever no usable
 * factor results.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void CanvasScaler::OnCreated() { RectTransform::Of(GetObject()); }

float CanvasScaler::ScaleFactorFor(float width, float height) const {
  // Written as !(x > 0) so that NaN also ends here.
  if (!(width > 0) || !(height > 0) || !(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1;
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logWidth = std::log2(width / referenceResolution.x);
  const float logHeight = std::log2(height / referenceResolution.y);
  // At twice the reference width, the same height and m = 0.5, the logs are 1 and 0, giving 2^0.5,
  // about 1.41.
  const float factor = std::exp2((1 - m) * logWidth + m * logHeight);
  return std::isfinite(factor) && factor > 0 ? factor : 1;
}

float CanvasScaler::FactorOf(const Object& canvas, Vec2 screen) {
  float factor = 1;
  bool found = false;
  canvas.ForEachComponent([&](Component& c) {
    // The first enabled scaler wins.
    if (auto* scaler = dynamic_cast<CanvasScaler*>(&c); !found && scaler && scaler->Enabled()) {
      factor = scaler->ScaleFactorFor(screen.x, screen.y);
      found = true;
    }
  });
  return factor;
}

} // namespace engine::ui
