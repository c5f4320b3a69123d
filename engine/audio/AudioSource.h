#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine::audio {

class AudioClip;

// Plays one clip at a time. Headless: nothing is heard, and what plays is read
// back (IsPlaying, Time, clip, volume, loop). Playback follows the scene clock;
// a clip of unknown length (0) plays until it is stopped or replaced.
class AudioSource : public Component {
public:
  float volume = 1;
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;

  // From the start of the clip; without a clip nothing plays.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Seconds into the clip (wrapped while looping); 0 when not playing.
  double Time() const;

protected:
  // Like any sound of an object that leaves the scene's active part, it stops.
  void OnDisable() override { Stop(); }

private:
  friend class AudioSourceExtensions;

  double Elapsed() const;

  bool playing_ = false;
  double startTime_ = 0;
  // The fade-out in progress, if any (AudioSourceExtensions).
  unsigned long long fadeId_ = 0;
  bool fading_ = false;
};

} // namespace engine::audio
