/*
 * Fades a source's volume out in a coroutine that a host component runs. FadeOut raises the
 * source's fadeId_ and hands the new value to Fade, which gives up at its next check once the two
 * differ. CancelFade raises the id as well, so the old coroutine ends without touching the volume
 * again.
 */
#include "engine/audio/AudioSourceExtensions.h"

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"

namespace engine::audio {

namespace {
constexpr double kTimeEpsilon = 1e-7;
} // namespace

Routine AudioSourceExtensions::Fade(Ref<AudioSource> source, unsigned long long id, float duration) {
  // However the routine ends (done, superseded, its host gone), the source stops counting as fading.
  struct Release {
    Ref<AudioSource>& source;
    unsigned long long id;
    ~Release() {
      // The id test keeps a superseded fade from clearing the flag of a newer one.
      if (source && source->fadeId_ == id) source->fading_ = false;
    }
  } release{source, id};

  Scene& scene = source->GetScene();
  const unsigned long long startFrame = scene.FrameCount();
  const float startVolume = source->volume;
  double elapsed = 0;
  for (;;) {
    if (!source || source->fadeId_ != id) co_return;
    // Tested before the first wait, so a duration of 0 stops here and never reaches the division
    // below.
    if (source->volume <= 0 || elapsed + kTimeEpsilon >= duration) {
      source->Stop();
      source->volume = startVolume;
      co_return;
    }
    co_await EndOfFrame();
    // The frame the fade was asked in had already run its time.
    if (scene.FrameCount() == startFrame) continue;
    if (!source || source->fadeId_ != id) co_return;
    elapsed += scene.DeltaTime();
    // From volume 0.8 over 2 s, a 0.5 s frame takes off 0.2.
    source->volume -= static_cast<float>(startVolume * scene.DeltaTime() / duration);
  }
}

RoutineId AudioSourceExtensions::FadeOut(AudioSource& source, Component& host, float duration) {
  if (source.fading_) return 0;
  source.fading_ = true;
  const unsigned long long id = ++source.fadeId_;
  const RoutineId routine = host.StartRoutine(Fade(Ref<AudioSource>(&source, source.GetLifeToken()), id, duration));
  // Not started (an inactive host): nothing fades.
  if (routine == 0 && source.fadeId_ == id) source.fading_ = false;
  return routine;
}

void AudioSourceExtensions::CancelFade(AudioSource& source) {
  if (!source.fading_) return;
  source.fading_ = false;
  ++source.fadeId_;
}

bool AudioSourceExtensions::IsFading(const AudioSource& source) { return source.fading_; }

} // namespace engine::audio
