#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine::audio {

class AudioSource;

// Timed fades of audio sources, run as routines of a host component.
class AudioSourceExtensions {
public:
  // Lowers the source's volume linearly to 0 over `duration` seconds of the
  // scene clock, stepping at the end of every frame after this one, then stops
  // the source and puts the volume back to what it was. A source at volume 0
  // (or below) stops at once. A source fades once at a time: asked again while
  // it fades, nothing changes, since the running fade already ends it. The
  // fade ends with its host. Returns the routine, 0 when none was started.
  static RoutineId FadeOut(AudioSource& source, Component& host, float duration);
  // Ends a fade in progress where it stands: the source is not stopped and its
  // volume is left as it is (the caller sets the one it wants).
  static void CancelFade(AudioSource& source);
  static bool IsFading(const AudioSource& source);

private:
  static Routine Fade(Ref<AudioSource> source, unsigned long long id, float duration);
};

} // namespace engine::audio
