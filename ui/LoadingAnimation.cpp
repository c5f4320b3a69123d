/*
 * Runs one routine that shows the first dot after one delay and the second after another, 0.4 s in
 * all.
 */
#include "ui/LoadingAnimation.h"

#include "engine/Object.h"

namespace fk {

void LoadingAnimation::Start() { StartRoutine(ShowDots(this)); }

// Each reference is looked up after its wait, so a dot that is unset or gone by then is skipped.
engine::Routine LoadingAnimation::ShowDots(LoadingAnimation* self) {
  co_await engine::Seconds(kDotDelay);
  if (engine::Object* dot = self->object01.Get()) dot->SetActive(true);
  co_await engine::Seconds(kDotDelay);
  if (engine::Object* dot = self->object02.Get()) dot->SetActive(true);
}

} // namespace fk
