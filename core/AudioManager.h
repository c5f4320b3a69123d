#pragma once

#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Singleton.h"

namespace engine::audio {
class AudioClip;
class AudioSource;
} // namespace engine::audio

namespace fk {

// The app's one sound service: three sources on child objects and the
// player's sound and vibration switches. Only downloaded sounds play, on the
// extra source; the background music and the interface sounds are muted for
// good (allAudioGoToHell), and their operations stay as entry points that
// return at once.
class AudioManager : public engine::PersistentSingleton<AudioManager> {
public:
  using Clip = std::shared_ptr<const engine::audio::AudioClip>;

  static constexpr float kFadeTime = 0.5f;
  // Preferences: 1 on, 0 off; never stored counts as on.
  static constexpr const char* kMusicPref = "_isAudioEnabled";
  static constexpr const char* kSfxPref = "_isSfxEnabled";
  static constexpr const char* kVibrationPref = "_isVibrationEnabled";

  // The master mute of the music and interface sounds; nothing clears it.
  bool allAudioGoToHell = true;
  engine::Ref<engine::audio::AudioSource> musicSource;      // "bg music src"
  engine::Ref<engine::audio::AudioSource> musicExtraSource; // "bg music extra src": every sound that plays
  engine::Ref<engine::audio::AudioSource> sfxSource;        // "sfx src"
  // The default clips of the muted operations; nothing assigns them.
  Clip buttonClip, tapClip, bgClip, gameplayBGClip;

  // The listener on the manager's object and the three source objects under it (once).
  void Init();

  // Asks the download cache to play its file of `key` (a cache key of a URL)
  // as a sound, which comes back through PlayExtraSoundClip; `repeat` loops it.
  void PlayAssetCacheSound(const std::string& key, bool repeat);
  // Replaces whatever the extra source plays, at volume 1; nothing while the music switch is off.
  void PlayExtraSoundClip(Clip clip, bool repeat);
  // Fades the extra source out over kFadeTime, then stops it.
  void StopAssetCacheSound();

  bool IsMusicEnabled() const;
  bool IsSfxEnabled() const;
  bool IsVibrationEnabled() const;
  void SetMusicSetting(bool enabled);
  void SetSfxSetting(bool enabled);
  void SetVibrationSetting(bool enabled);
  void ToggleMusicSettings();
  void ToggleSfxSettings();
  void ToggleVibrationSettings();

  // Muted: each returns at once.
  void PlayButtonClickedSound(Clip clip = nullptr);
  void PlayTapSound(bool playEvenWhenSfxDiabled);
  void PlayCaptureSound();
  void PlayBackgroundMusic(float volume, Clip clip = nullptr);
  void PlayGamePlayMusic(float volume, Clip clip = nullptr);
  void PauseBackGroundMusic();
  void ResumeCurrentMusic();
  void StopBackGroundMusic();

protected:
  void Awake() override { Init(); }

private:
  // Ends with the manager, which is always the host.
  static engine::Routine PlayOnExtraSource(AudioManager* self, Clip clip, bool repeat);
};

} // namespace fk
