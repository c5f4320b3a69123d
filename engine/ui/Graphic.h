#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine::ui {

class RectTransform;

// How a graphic's colours are drawn: as they are, or as gray levels.
enum class Material { None, GrayScale };

// Something drawn on a canvas and, when raycastTarget is set, hit by clicks
// inside its rectangle. Graphics outside every canvas are neither drawn nor hit.
class Graphic : public Component {
public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  Material material = Material::None;

  // The object's RectTransform; every graphic's object carries one.
  RectTransform* GetRectTransform() const;
  // color.a times the alpha of the canvas groups above.
  float EffectiveAlpha() const;
  // Whether a click at this screen point lands on the graphic; raycastTarget
  // and canvas groups are the hit-test's business, not this one's.
  virtual bool Contains(Vec2 screenPoint) const;

protected:
  void OnCreated() override;
};

} // namespace engine::ui
