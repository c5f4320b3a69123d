/*
 * Checks how sound clips get their length and how the audio manager plays, fades and mutes them.
 * WAVE bytes are built in memory by small helpers, so each clip's length follows from its byte
 * count. The fixture starts an app on a temporary directory, and its tests reach the sources
 * through the manager singleton. Time moves only when a test ticks the scene, so fades, clip ends
 * and routines can be checked at exact moments without waiting. Most checks look at the extra
 * music source, which plays cached sounds and clips handed over directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/AssetCache.h"
#include "core/AudioManager.h"
#include "engine/App.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSourceExtensions.h"
#include "engine/fs/Files.h"
#include "support/TempDir.h"

using namespace fk;
using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::audio::AudioSourceExtensions;

namespace {

// Thirty of these frames make the half second that a fade-out lasts.
constexpr double kFrame = 1.0 / 60;

void PutU32(std::string& out, std::uint32_t v) {
  // Lowest byte first, as RIFF wants: 1000 (0x3E8) becomes E8 03 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
void PutU16(std::string& out, std::uint16_t v) {
  for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
// The size field is separate from the body so that a test can write a header that disagrees with
// the data.
std::string Chunk(const std::string& id, const std::string& body, std::uint32_t claimedSize) {
  std::string out = id;
  PutU32(out, claimedSize);
  out += body;
  // RIFF chunks start on even offsets. The pad byte is not counted in the size field, so a 7-byte
  // body claims 7 but takes up 8.
  if (body.size() % 2) out.push_back('\0');
  return out;
}
std::string Chunk(const std::string& id, const std::string& body) {
  return Chunk(id, body, static_cast<std::uint32_t>(body.size()));
}
// The byte rate is passed in, not derived, so that a header can leave it at 0. The block size is
// derived: 2 channels of 16 bits give 4 bytes.
std::string Fmt(std::uint32_t sampleRate, std::uint16_t channels, std::uint16_t bits, std::uint32_t byteRate) {
  std::string fmt;
  PutU16(fmt, 1);
  PutU16(fmt, channels);
  PutU32(fmt, sampleRate);
  PutU32(fmt, byteRate);
  PutU16(fmt, static_cast<std::uint16_t>(channels * bits / 8));
  PutU16(fmt, bits);
  return Chunk("fmt ", fmt);
}
std::string Riff(const std::string& chunks) {
  std::string out = "RIFF";
  // The size covers "WAVE" and the chunks, but not the 8 bytes of "RIFF" and the size field
  // itself.
  PutU32(out, static_cast<std::uint32_t>(4 + chunks.size()));
  return out + "WAVE" + chunks;
}
// A mono 8-bit WAVE file of 1000 samples a second.
std::string Wav(double seconds) {
  // One byte lasts a millisecond, so Wav(1.5) holds 1500 data bytes. Unsigned 8-bit samples have
  // their midpoint at 0x80, which makes this silence.
  return Riff(Fmt(1000, 1, 8, 1000) + Chunk("data", std::string(static_cast<std::size_t>(seconds * 1000), '\x80')));
}

class AudioTest : public ::testing::Test {
protected:
  // Reads dir while app is being built, so dir has to be declared before app.
  AudioTest() : app(Settings(dir)) {}
  static engine::AppSettings Settings(const test::TempDir& dir) {
    engine::AppSettings settings;
    settings.dataDir = dir.Path();
    return settings;
  }

  AudioManager& Audio() { return AudioManager::Instance(); }
  AudioSource& Extra() { return *Audio().musicExtraSource.Get(); }
  static std::shared_ptr<const AudioClip> Clip(const std::string& name, double seconds) {
    return std::make_shared<AudioClip>(name, Wav(seconds));
  }
  // A downloaded sound, as the cache holds it.
  void Cache(const std::string& key, const std::string& bytes) {
    AssetCache& cache = AssetCache::Instance();
    // A failed ASSERT returns from this helper only. The calling test runs on, without the cache
    // entry.
    ASSERT_TRUE(engine::fs::WriteFileAtomic(dir.Path() / "res2" / (key + ".wav"), bytes));
    LocalAsset entry;
    entry.fileName = key + ".wav";
    entry.expirationDays = -1;
    cache.items[key] = entry;
  }
  // The clip is read only while the source plays, so an idle source is never asked for a clip it
  // may not have.
  std::string Playing() { return Extra().IsPlaying() ? Extra().clip->Name() : std::string("(nothing)"); }
  // Ticks an exact number of frames, for checks where a single frame matters.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Tick(kFrame);
  }

  // Members are built in this order and destroyed in reverse, so the directory outlives the app
  // that keeps its data there.
  test::TempDir dir;
  engine::App app;
  engine::Scene scene;
};

} // namespace

TEST(AudioClipTest, WavLengthFromTheHeader) {
  // The length is the data bytes present divided by the byte rate: 88200 / 176400 gives 0.5. With
  // a byte rate of 0 the divisor becomes 1000 samples times 4 bytes, so 4000 bytes last 1 second.
  // A data chunk that claims 0xFFFFFFFF bytes but holds 300 counts as 300, hence 0.3.
  struct Case {
    const char* name;
    std::string bytes;
    // Zero stands for a length that cannot be worked out, for instance without a format or data
    // chunk.
    double seconds;
  } cases[] = {
      {"mono 8-bit", Wav(2), 2},
      {"stereo 16-bit at 44.1 kHz", Riff(Fmt(44100, 2, 16, 176400) + Chunk("data", std::string(176400 / 2, '\0'))),
       0.5},
      {"other chunks first, one of odd size",
       Riff(Chunk("LIST", std::string(7, 'x')) + Fmt(1000, 1, 8, 1000) + Chunk("data", std::string(250, '\0'))), 0.25},
      {"no byte rate: sample rate times block size", Riff(Fmt(1000, 2, 16, 0) + Chunk("data", std::string(4000, '\0'))),
       1},
      {"a data chunk claiming more than the file holds",
       Riff(Fmt(1000, 1, 8, 1000) + Chunk("data", std::string(300, '\0'), 0xFFFFFFFF)), 0.3},
      {"no format chunk", Riff(Chunk("data", std::string(300, '\0'))), 0},
      {"no data chunk", Riff(Fmt(1000, 1, 8, 1000)), 0},
      {"a truncated format chunk", Riff(Chunk("fmt ", std::string(6, '\1'), 16)), 0},
      {"MPEG audio", std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10) + std::string(500, '\xFF'), 0},
      {"RIFF but not WAVE", "RIFF\x04\x00\x00\x00AVI ", 0},
      {"empty", "", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(AudioClip::WavLength(c.bytes), c.seconds) << c.name;
}

TEST(AudioClipTest, LoadKeepsTheBytesAndNamesTheClipAfterTheFile) {
  test::TempDir dir;
  ASSERT_TRUE(engine::fs::WriteFileAtomic(dir.Path() / "ring.wav", Wav(1.5)));
  auto clip = AudioClip::Load(dir.Path() / "ring.wav");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "ring.wav");
  EXPECT_DOUBLE_EQ(clip->Length(), 1.5);
  EXPECT_EQ(clip->Bytes(), Wav(1.5));
  EXPECT_FALSE(AudioClip::Load(dir.Path() / "missing.wav"));
  // A directory is refused just like a missing file: the result is empty.
  EXPECT_FALSE(AudioClip::Load(dir.Path()));
}

TEST_F(AudioTest, InstanceBuildsTheManagerWithItsListenerAndThreeSources) {
  AudioManager& audio = Audio();
  engine::Object& object = audio.GetObject();
  EXPECT_EQ(object.Path(), "/_AudioManager");
  EXPECT_TRUE(object.Persistent());
  EXPECT_TRUE(object.GetComponent<engine::audio::AudioListener>());
  ASSERT_EQ(object.ChildCount(), 3u);
  // Same order as the sources below, since child i is checked against both arrays.
  const char* names[] = {"bg music src", "bg music extra src", "sfx src"};
  AudioSource* sources[] = {audio.musicSource.Get(), audio.musicExtraSource.Get(), audio.sfxSource.Get()};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(object.Child(i)->Name(), names[i]);
    EXPECT_EQ(object.Child(i)->GetComponent<AudioSource>(), sources[i]);
  }
  EXPECT_TRUE(audio.allAudioGoToHell);
  // Compares addresses: a second call must return the same manager, not build another.
  EXPECT_EQ(&AudioManager::Instance(), &audio);
}

TEST_F(AudioTest, AssetCacheSoundPlaysOnTheExtraSourceUntilItsEnd) {
  Cache("cdn_sounds_door", Wav(2));
  Audio().PlayAssetCacheSound("cdn_sounds_door", false);
  // The clip carries the file's name, extension included, not the cache key.
  EXPECT_EQ(Playing(), "cdn_sounds_door.wav");
  EXPECT_FLOAT_EQ(Extra().volume, 1);
  EXPECT_FALSE(Extra().loop);
  scene.RunFor(1.9);
  EXPECT_EQ(Playing(), "cdn_sounds_door.wav");
  // Now at 2.1 seconds, just past the end of the 2-second clip.
  scene.RunFor(0.2);
  EXPECT_EQ(Playing(), "(nothing)");
  // Keys the cache does not hold play nothing.
  Audio().PlayAssetCacheSound("cdn_sounds_unknown", false);
  Audio().PlayAssetCacheSound("", false);
  EXPECT_EQ(Playing(), "(nothing)");
}

TEST_F(AudioTest, WithTheMusicSwitchOffNothingPlays) {
  app.GetPrefs().SetInt(AudioManager::kMusicPref, 0);
  Cache("ringtone", Wav(2));
  Audio().PlayAssetCacheSound("ringtone", true);
  Audio().PlayExtraSoundClip(Clip("story", 1), false);
  EXPECT_EQ(Playing(), "(nothing)");
  EXPECT_FALSE(Audio().musicSource->IsPlaying());
}

TEST_F(AudioTest, ASecondSoundReplacesTheFirstAtFullVolume) {
  Audio().PlayExtraSoundClip(Clip("first", 3), false);
  // Lowered so that the check for 1 below proves that starting a sound resets the volume.
  Extra().volume = 0.3f;
  scene.RunFor(1);
  Audio().PlayExtraSoundClip(Clip("second", 3), false);
  EXPECT_EQ(Playing(), "second");
  EXPECT_FLOAT_EQ(Extra().volume, 1);
  EXPECT_NEAR(Extra().Time(), 0, 1e-9);
}

TEST_F(AudioTest, StopFadesTheSoundOutLinearlyOverHalfASecond) {
  // Looped, because a single pass of this 1-second clip would end at the very moment the fade does
  // and hide which of the two stopped it.
  Audio().PlayExtraSoundClip(Clip("loop", 1), true);
  scene.RunFor(0.5);
  Audio().StopAssetCacheSound();
  EXPECT_TRUE(AudioSourceExtensions::IsFading(Extra()));
  EXPECT_FLOAT_EQ(Extra().volume, 1); // no time has passed yet
  Frames(15);
  EXPECT_NEAR(Extra().volume, 0.5, 1e-4);
  EXPECT_EQ(Playing(), "loop");
  // 29 of 30 frames are done, so 1/30 of the volume is left and the sound must still be playing.
  Frames(14);
  EXPECT_NEAR(Extra().volume, 1.0 / 30, 1e-4);
  EXPECT_EQ(Playing(), "loop");
  Frames(1); // 0.5 s
  EXPECT_EQ(Playing(), "(nothing)");
  EXPECT_FLOAT_EQ(Extra().volume, 1); // put back for the next sound
  EXPECT_FALSE(AudioSourceExtensions::IsFading(Extra()));
}

TEST_F(AudioTest, AFadeAskedForDuringAFrameAlsoTakesHalfASecond) {
  Audio().PlayExtraSoundClip(Clip("loop", 1), true);
  // The stop request comes from inside a tick here, not between ticks as in the test above.
  Audio().Invoke("stop", 0.2, [this] { Audio().StopAssetCacheSound(); });
  double stoppedAt = -1, askedAt = -1;
  // Gives up after 120 frames, or 2 seconds, so a fade that never ends fails the test instead of
  // hanging it.
  for (int i = 0; i < 120 && stoppedAt < 0; ++i) {
    scene.Tick(kFrame);
    if (askedAt < 0 && AudioSourceExtensions::IsFading(Extra())) askedAt = scene.Time();
    if (!Extra().IsPlaying()) stoppedAt = scene.Time();
  }
  ASSERT_GT(askedAt, 0);
  // One frame too many or too few would be off by about 0.017, far outside the tolerance.
  EXPECT_NEAR(stoppedAt - askedAt, 0.5, 1e-6);
}

TEST_F(AudioTest, ASourceAlreadySilentStopsAtOnceAndStaysSilent) {
  Audio().PlayExtraSoundClip(Clip("quiet", 2), false);
  Extra().volume = 0;
  AudioSourceExtensions::FadeOut(Extra(), Audio(), 0.5f);
  EXPECT_FALSE(Extra().IsPlaying());
  // The volume stays at the 0 it had before the fade; it is not raised to 1.
  EXPECT_FLOAT_EQ(Extra().volume, 0);
  EXPECT_FALSE(AudioSourceExtensions::IsFading(Extra()));
}

TEST_F(AudioTest, ASoundStartedDuringAFadeOutIsNotCutByIt) {
  Audio().PlayExtraSoundClip(Clip("step one", 5), false);
  Audio().StopAssetCacheSound();
  scene.RunFor(0.25);
  Audio().PlayExtraSoundClip(Clip("step three", 5), false);
  EXPECT_FALSE(AudioSourceExtensions::IsFading(Extra()));
  // Runs well past the 0.25 seconds the old fade had left, so a leftover fade would have stopped
  // the new sound by now.
  scene.RunFor(1);
  EXPECT_EQ(Playing(), "step three");
  EXPECT_FLOAT_EQ(Extra().volume, 1);
}

TEST_F(AudioTest, SoundsInQuickSuccessionFadeTheMusicSourceOnceAndKeepItsVolume) {
  AudioSource& music = *Audio().musicSource.Get();
  Audio().PlayExtraSoundClip(Clip("a", 1), false);
  EXPECT_TRUE(AudioSourceExtensions::IsFading(music));
  scene.RunFor(0.25);
  // Comes while the music source is halfway through its fade. If a second fade took the lowered
  // volume as the one to put back, the source would end near 0.5 instead of 1.
  Audio().PlayExtraSoundClip(Clip("b", 1), false);
  scene.RunFor(1);
  EXPECT_FALSE(AudioSourceExtensions::IsFading(music));
  EXPECT_FLOAT_EQ(music.volume, 1);
  EXPECT_FALSE(music.IsPlaying());
}

TEST_F(AudioTest, ARepeatedSoundLoopsAndItsRoutineWaitsOneClipLength) {
  // Baseline taken before playing, so the counts below show only what the sounds add.
  const std::size_t before = scene.RoutineCount();
  Audio().PlayExtraSoundClip(Clip("ringtone", 2), true);
  EXPECT_TRUE(Extra().loop);
  // Once the music source has faded, only the wait for the clip's length runs.
  scene.RunFor(1);
  EXPECT_EQ(scene.RoutineCount(), before + 1);
  scene.RunFor(1);
  EXPECT_EQ(scene.RoutineCount(), before);
  scene.RunFor(5);
  EXPECT_EQ(Playing(), "ringtone");
  // 7 seconds have passed in a 2-second loop: three full rounds and 1 second into the fourth.
  EXPECT_NEAR(Extra().Time(), 1, 1e-6);
  // Without repeat the routine ends at once.
  Audio().PlayExtraSoundClip(Clip("door", 2), false);
  // Long enough for the music fade to finish but shorter than the clip, so a routine waiting for
  // the clip's length would still be counted.
  scene.RunFor(1);
  EXPECT_EQ(scene.RoutineCount(), before);
}

TEST_F(AudioTest, AClipOfUnknownLengthPlaysUntilStopped) {
  // These bytes are no WAVE file, so there is no length from which to tell an end. The sound must
  // not be taken as finished at once.
  Audio().PlayExtraSoundClip(std::make_shared<AudioClip>("voice.mp3", std::string(400, '\xFF')), false);
  scene.RunFor(30);
  EXPECT_EQ(Playing(), "voice.mp3");
  Extra().Stop();
  EXPECT_EQ(Playing(), "(nothing)");
}

TEST_F(AudioTest, TheMutedOperationsPlayNothing) {
  auto clip = Clip("click", 1);
  AudioManager& audio = Audio();
  audio.PlayButtonClickedSound();
  audio.PlayButtonClickedSound(clip);
  audio.PlayTapSound(true);
  audio.PlayCaptureSound();
  audio.PlayBackgroundMusic(1, clip);
  audio.PlayGamePlayMusic(1, clip);
  audio.ResumeCurrentMusic();
  audio.PauseBackGroundMusic();
  audio.StopBackGroundMusic();
  // Lets some frames pass, so that a sound started with a short delay would show up too.
  scene.RunFor(0.1);
  for (AudioSource* source : {audio.musicSource.Get(), audio.musicExtraSource.Get(), audio.sfxSource.Get()})
    EXPECT_FALSE(source->IsPlaying()) << source->GetObject().Name();
}

TEST_F(AudioTest, SwitchesReadAndStoreTheirPreferences) {
  // Pointers to members let one loop put all three switches through the same steps.
  struct Switch {
    const char* key;
    bool (AudioManager::*is)() const;
    void (AudioManager::*set)(bool);
    void (AudioManager::*toggle)();
  } switches[] = {
      {"_isAudioEnabled", &AudioManager::IsMusicEnabled, &AudioManager::SetMusicSetting,
       &AudioManager::ToggleMusicSettings},
      {"_isSfxEnabled", &AudioManager::IsSfxEnabled, &AudioManager::SetSfxSetting, &AudioManager::ToggleSfxSettings},
      {"_isVibrationEnabled", &AudioManager::IsVibrationEnabled, &AudioManager::SetVibrationSetting,
       &AudioManager::ToggleVibrationSettings},
  };
  AudioManager& audio = Audio();
  engine::Prefs& prefs = app.GetPrefs();
  for (const auto& s : switches) {
    EXPECT_TRUE((audio.*s.is)()) << s.key << ": on when never stored";
    (audio.*s.set)(true);
    EXPECT_FALSE(prefs.HasKey(s.key)) << s.key << ": unchanged, not stored";
    (audio.*s.set)(false);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs.GetInt(s.key, -1), 0) << s.key;
    EXPECT_FALSE((audio.*s.is)()) << s.key;
    (audio.*s.toggle)();
    EXPECT_EQ(prefs.GetInt(s.key, -1), 1) << s.key;
    // Since 5 reads as off, the toggle below has to store 1.
    prefs.SetInt(s.key, 5); // only 1 is on
    EXPECT_FALSE((audio.*s.is)()) << s.key;
    (audio.*s.toggle)();
    EXPECT_EQ(prefs.GetInt(s.key, -1), 1) << s.key;
  }
  // The switches live in the preferences file: a new run reads them back.
  audio.SetSfxSetting(false);
  prefs.Flush(); // the frame's end
  // A second object on the same file sees only what was written to disk, hence the flush before
  // it.
  engine::Prefs reread(prefs.File());
  EXPECT_EQ(reread.GetInt("_isSfxEnabled", -1), 0);
  // Still 1 from the last toggle in the loop; switching the effects off left it alone.
  EXPECT_EQ(reread.GetInt("_isVibrationEnabled", -1), 1);
}
