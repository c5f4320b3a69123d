#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"

namespace engine::audio {

namespace {
// The scene clock's tolerance: a clip ends in the frame its length is reached.
constexpr double kTimeEpsilon = 1e-7;
} // namespace

void AudioSource::Play() {
  playing_ = clip != nullptr;
  startTime_ = GetScene().Time();
}

void AudioSource::Stop() { playing_ = false; }

double AudioSource::Elapsed() const { return GetScene().Time() - startTime_; }

bool AudioSource::IsPlaying() const {
  if (!playing_ || !clip) return false;
  const double length = clip->Length();
  return loop || length <= 0 || Elapsed() + kTimeEpsilon < length;
}

double AudioSource::Time() const {
  if (!IsPlaying()) return 0;
  const double length = clip->Length();
  return length > 0 ? std::fmod(Elapsed(), length) : Elapsed();
}

} // namespace engine::audio
