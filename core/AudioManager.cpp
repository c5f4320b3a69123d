/*
 * Routes downloaded sounds to one extra audio source and keeps the player's sound and vibration
 * switches in the preferences. A request by key goes to the asset cache, and the resulting clip
 * enters through PlayExtraSoundClip, which checks the music switch, fades the music source and
 * starts a routine on this manager. The routine takes over the extra source from whatever used it
 * before. Init has to create the sources first; without them playing and stopping do nothing.
 */
#include "core/AudioManager.h"

#include <utility>

#include "core/AssetCache.h"
#include "engine/App.h"
#include "engine/Prefs.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSourceExtensions.h"

namespace fk {

namespace {

using engine::audio::AudioSource;
using engine::audio::AudioSourceExtensions;

// Only 1 reads as on, so a stored 2 would count as off.
bool IsSwitchOn(const char* key) { return engine::App::Get().GetPrefs().GetInt(key, 1) == 1; }

// Stores the switch only when it changes.
void StoreSwitch(const char* key, bool enabled) {
  engine::Prefs& prefs = engine::App::Get().GetPrefs();
  const int value = enabled ? 1 : 0;
  // The default must match the one in IsSwitchOn: switching on a key that was never stored
  // compares 1 with 1 and writes nothing, while switching it off writes 0.
  if (prefs.GetInt(key, 1) != value) prefs.SetInt(key, value);
}

AudioSource& AddSourceObject(engine::Object& parent, const char* name) {
  return parent.GetScene().CreateObject(name, &parent).AddComponent<AudioSource>();
}

} // namespace

void AudioManager::Init() {
  // One existing source is enough to stop, so a second call adds no duplicate child objects.
  if (musicSource || musicExtraSource || sfxSource) return;
  engine::Object& self = GetObject();
  if (!self.GetComponent<engine::audio::AudioListener>()) self.AddComponent<engine::audio::AudioListener>();
  musicSource = &AddSourceObject(self, "bg music src");
  musicExtraSource = &AddSourceObject(self, "bg music extra src");
  sfxSource = &AddSourceObject(self, "sfx src");
}

void AudioManager::PlayAssetCacheSound(const std::string& key, bool repeat) {
  AssetCache::Instance().PlayAudio(key, false, repeat);
}

void AudioManager::PlayExtraSoundClip(Clip clip, bool repeat) {
  // The music switch decides here, not the sound effects switch.
  if (!IsMusicEnabled()) return;
  if (musicSource && musicSource->volume > 0) AudioSourceExtensions::FadeOut(*musicSource.Get(), *this, kFadeTime);
  StartRoutine(PlayOnExtraSource(this, std::move(clip), repeat));
}

// The clip is taken by value so that the coroutine frame keeps it alive across the wait; a
// reference could dangle once the caller returns.
engine::Routine AudioManager::PlayOnExtraSource(AudioManager* self, Clip clip, bool repeat) {
  AudioSource* extra = self->musicExtraSource.Get();
  if (!extra) co_return;
  // A new sound is not faded and stopped by the fade-out of the one it replaces.
  AudioSourceExtensions::CancelFade(*extra);
  // An earlier fade-out may have left the volume below 1. Setting it before the fade is cancelled
  // would let that fade lower it again.
  extra->volume = 1;
  extra->clip = clip;
  extra->loop = repeat;
  extra->Play();
  if (!repeat) co_return;
  // A null clip has no length to ask for and counts as 0 seconds.
  co_await engine::Seconds(clip ? clip->Length() : 0);
  self->ResumeCurrentMusic();
}

void AudioManager::StopAssetCacheSound() {
  if (musicExtraSource) AudioSourceExtensions::FadeOut(*musicExtraSource.Get(), *this, kFadeTime);
  ResumeCurrentMusic();
}

bool AudioManager::IsMusicEnabled() const { return IsSwitchOn(kMusicPref); }
bool AudioManager::IsSfxEnabled() const { return IsSwitchOn(kSfxPref); }
bool AudioManager::IsVibrationEnabled() const { return IsSwitchOn(kVibrationPref); }

// The switch is read when a clip is about to start, so turning it off holds back later clips and
// leaves one already on the extra source playing.
void AudioManager::SetMusicSetting(bool enabled) {
  StoreSwitch(kMusicPref, enabled);
  if (enabled)
    ResumeCurrentMusic();
  else
    PauseBackGroundMusic();
}

void AudioManager::SetSfxSetting(bool enabled) { StoreSwitch(kSfxPref, enabled); }
void AudioManager::SetVibrationSetting(bool enabled) { StoreSwitch(kVibrationPref, enabled); }
void AudioManager::ToggleMusicSettings() { SetMusicSetting(!IsMusicEnabled()); }
void AudioManager::ToggleSfxSettings() { SetSfxSetting(!IsSfxEnabled()); }
void AudioManager::ToggleVibrationSettings() { SetVibrationSetting(!IsVibrationEnabled()); }

void AudioManager::PlayButtonClickedSound(Clip) {}
void AudioManager::PlayTapSound(bool) {}
void AudioManager::PlayCaptureSound() {}
void AudioManager::PlayBackgroundMusic(float, Clip) {}
void AudioManager::PlayGamePlayMusic(float, Clip) {}
void AudioManager::PauseBackGroundMusic() {}
void AudioManager::ResumeCurrentMusic() {}
void AudioManager::StopBackGroundMusic() {}

} // namespace fk
