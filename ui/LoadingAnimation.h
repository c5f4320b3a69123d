#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Object;
}

namespace fk {

// Two dots that appear one after the other, 0.2 s apart, once, from the
// object's first showing. The layout starts them hidden; they stay shown.
class LoadingAnimation : public engine::Component {
public:
  engine::Ref<engine::Object> object01;
  engine::Ref<engine::Object> object02;

  static constexpr double kDotDelay = 0.2;

protected:
  void Start() override;

private:
  static engine::Routine ShowDots(LoadingAnimation* self);
};

} // namespace fk
