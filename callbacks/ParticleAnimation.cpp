/*
 * Keeps each burst's picture on the component and adds it to the shared call list.
 */
#include "callbacks/ParticleAnimation.h"

#include "callbacks/CallbackScreenCalls.h"

namespace fk {

void ParticleAnimation::Init(const std::string& imageUrl) {
  bursts_.push_back(imageUrl);
  CallbackScreenCalls::Instance().Record("ParticleAnimation", "Init", imageUrl);
}

} // namespace fk
