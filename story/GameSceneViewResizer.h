#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"

namespace fk {

// Beside the stage on its root: a landscape screen gets the stage a little larger and higher, a portrait one as it
// is. Checked when it starts and every frame; only a change of the screen's size moves the stage.
class GameSceneViewResizer : public engine::Component {
public:
  engine::Vec3 landscapeScale{1.06f, 1.06f, 1};
  engine::Vec3 landscapePosition{0, 0.4f, 0};
  engine::Vec3 portraitScale{1, 1, 1};
  engine::Vec3 portraitPosition{0, 0, 0};

protected:
  void Start() override { Check(true); }
  void Update() override { Check(false); }

private:
  void Check(bool force);
  int width_ = -1, height_ = -1; // the screen size last seen
};

} // namespace fk
