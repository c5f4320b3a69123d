#pragma once

#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Device.h"

namespace engine {
class Scene;
}

namespace engine::world {

class Transform;

// The image effects of a camera, as flags and parameters. The renderer draws
// them over the world it sees (not over the canvases on top), in the order of
// the fields: grayscale, sepia tone, the enabled colour-curve sets in list
// order, blur.
struct ImageEffects {
  // A colour-curve set: per channel, a curve through (input, output) points in
  // [0, 1], straight between neighbouring inputs and flat beyond the first and
  // last. The identity by default. Points need not be in order; a point whose
  // input an earlier one has, or with a number that is not finite, is left out;
  // outputs are clamped to [0, 1]; a curve with no point left is the identity.
  struct ColorCurves {
    struct Point {
      float input = 0;
      float output = 0;
      bool operator==(const Point&) const = default;
    };
    using Curve = std::vector<Point>;

    bool enabled = false;
    Curve red{{0, 0}, {1, 1}};
    Curve green{{0, 0}, {1, 1}};
    Curve blue{{0, 0}, {1, 1}};
    bool operator==(const ColorCurves&) const = default;
  };

  bool grayscale = false;
  bool sepiaTone = false;
  std::vector<ColorCurves> colorCurves;
  bool blur = false;
  float blurSize = 3; // spread of the blur; a plain field, so Tween::To drives it through a getter and setter
  bool operator==(const ImageEffects&) const = default;
};

// An orthographic view of the world along +z, centred on its object's world
// position (its Transform, added with the camera). orthographicSize is half
// the visible height in world units.
class Camera : public Component {
public:
  float orthographicSize = 5;
  Color backgroundColor{0, 0, 0, 1}; // the clear colour under everything drawn
  ImageEffects effects;

  Transform& GetTransform() const;
  // The scene's main camera: the first enabled one on an active object, in tree order; null when none.
  static const Camera* Main(const Scene& scene);

  // The world rectangle seen on a screen of `aspect` (width / height), x and y
  // from its lower-left corner. A size or aspect that is negative or not
  // finite sees nothing on that axis (zero extent at the centre).
  engine::Rect VisibleRect(float aspect) const;

protected:
  void OnCreated() override;
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
};

} // namespace engine::world
