#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Installable.h"
#include "engine/gfx/RenderTexture.h"

namespace engine::media {

class VideoPlayer;

// The platform's video playback, one stream per player: it prepares the
// player's url and reports through VideoPlayer::ReportPrepared, and draws the
// frames into the player's target texture. Until a platform installs its own,
// the headless one answers.
class VideoBackend : public Installable<VideoBackend> {
public:
  virtual ~VideoBackend() = default;
  virtual void Prepare(VideoPlayer& player) = 0;
  virtual void Play(VideoPlayer& player) = 0;
  virtual void Pause(VideoPlayer& player) = 0;
  // The player is being destroyed: nothing more is reported to it.
  virtual void Release(VideoPlayer& player) = 0;

  static VideoBackend& Fallback();
};

// The headless backend: no decoding. A prepare is reported after
// framesToPrepare frames of the player's scene at width x height (what a test
// sets); every call is kept for a test to read, with the url it was for.
class HeadlessVideoBackend : public VideoBackend {
public:
  struct Call {
    std::string what; // "prepare", "play", "pause", "release"
    std::string url;
    bool operator==(const Call&) const = default;
  };

  int framesToPrepare = 3;
  int width = 640, height = 360;

  void Prepare(VideoPlayer& player) override;
  void Play(VideoPlayer& player) override;
  void Pause(VideoPlayer& player) override;
  void Release(VideoPlayer& player) override;

  const std::vector<Call>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }

private:
  std::vector<Call> calls_;
};

// A video shown through its target texture (a ui::RawImage shares
// targetTexture->GetTexture()). Prepare reads the url's size; once prepared,
// the target takes the video's size and `prepared` is raised.
class VideoPlayer : public Component {
public:
  // http or https only; anything else is refused when preparing, with a log line.
  std::string url;
  // 1 x 1 until a video is prepared at a size; one prepared at width or height 0 keeps it.
  std::shared_ptr<gfx::RenderTexture> targetTexture = std::make_shared<gfx::RenderTexture>(1, 1);
  // After each prepare that the backend reports.
  Event<VideoPlayer&> prepared;

  void Prepare();
  bool IsPrepared() const { return prepared_; }
  // The video's size; 0 until prepared.
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Plays once prepared; before that it prepares first and plays when ready.
  void Play();
  void Pause();
  bool IsPlaying() const { return playing_; }

  // The backend's report of a prepare: the video's size (negative counts as 0).
  void ReportPrepared(int width, int height);

  // Whether a url is one the player accepts: http:// or https:// and something after it.
  static bool IsPlayableUrl(const std::string& url);

protected:
  std::unique_ptr<Component> Clone() const override;
  void OnDestroy() override;

private:
  bool preparing_ = false;
  bool prepared_ = false;
  bool playWhenPrepared_ = false;
  bool playing_ = false;
  int width_ = 0, height_ = 0;
};

} // namespace engine::media
