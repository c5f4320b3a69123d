/*
 * Keeps the play state; a repeated Play returns early, leaving playCount_ unchanged.
 */
#include "engine/world/ParticleSystem.h"

namespace engine::world {

void ParticleSystem::Play() {
  if (playing_ || !IsActiveAndEnabled()) return;
  playing_ = true;
  ++playCount_;
}

void ParticleSystem::Stop() { playing_ = false; }

} // namespace engine::world
