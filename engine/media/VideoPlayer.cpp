/*
 * Drives a video player through preparing, prepared and playing, and supplies a backend that only
 * records calls and reports a size after some frames. Play on an unprepared player stores the wish
 * and starts Prepare; the backend later answers through ReportPrepared, which sizes the target,
 * raises the event and then honours the wish. The player's flags change before each backend call,
 * so a backend may report from inside Prepare.
 */
#include "engine/media/VideoPlayer.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace engine::media {

VideoBackend& VideoBackend::Fallback() {
  static HeadlessVideoBackend backend;
  return backend;
}

void HeadlessVideoBackend::Prepare(VideoPlayer& player) {
  calls_.push_back({"prepare", player.url});
  Scene& scene = player.GetScene();
  // The id exists only once AddFrameHook returns, so the callback shares this cell to find and
  // remove its own hook.
  auto hook = std::make_shared<HookId>(0);
  *hook = scene.AddFrameHook(FramePhase::Input, [&scene, hook, ref = Ref<VideoPlayer>(&player),
                                                 frames = framesToPrepare, w = width, h = height]() mutable {
    // With framesToPrepare at 3, two runs return here and the third reports; 1 or less reports on
    // the first run. A player that is gone ends the wait at once.
    if (ref && --frames > 0) return;
    scene.RemoveFrameHook(*hook);
    if (ref) ref->ReportPrepared(w, h);
  });
}

void HeadlessVideoBackend::Play(VideoPlayer& player) { calls_.push_back({"play", player.url}); }

void HeadlessVideoBackend::Pause(VideoPlayer& player) { calls_.push_back({"pause", player.url}); }

void HeadlessVideoBackend::Release(VideoPlayer& player) { calls_.push_back({"release", player.url}); }

bool VideoPlayer::IsPlayableUrl(const std::string& url) {
  const auto hasScheme = [&](std::string_view scheme) {
    return url.size() > scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
             return a == std::tolower(static_cast<unsigned char>(b));
           });
  };
  return hasScheme("http://") || hasScheme("https://");
}

// A copy prepares its own video; its target is its own too.
std::unique_ptr<Component> VideoPlayer::Clone() const {
  auto copy = CloneAs(*this);
  if (!copy) return copy;
  copy->prepared.Clear();
  copy->targetTexture = std::make_shared<gfx::RenderTexture>(1, 1);
  copy->preparing_ = copy->prepared_ = copy->playWhenPrepared_ = copy->playing_ = false;
  copy->width_ = copy->height_ = 0;
  return copy;
}

void VideoPlayer::OnDestroy() {
  if (preparing_ || prepared_) VideoBackend::Get().Release(*this);
}

void VideoPlayer::Prepare() {
  if (!IsPlayableUrl(url)) {
    // Not the url itself: it may carry a signature.
    Log::Warning("VideoPlayer: refused a url that is not http or https on " + GetObject().Path());
    return;
  }
  preparing_ = true;
  prepared_ = false;
  playing_ = false;
  VideoBackend::Get().Prepare(*this);
}

void VideoPlayer::Play() {
  if (!prepared_) {
    playWhenPrepared_ = true;
    if (!preparing_) Prepare();
    return;
  }
  playing_ = true;
  VideoBackend::Get().Play(*this);
}

void VideoPlayer::Pause() {
  // Cleared even when nothing plays, so pausing during a prepare cancels the pending start.
  playWhenPrepared_ = false;
  if (!playing_) return;
  playing_ = false;
  VideoBackend::Get().Pause(*this);
}

void VideoPlayer::ReportPrepared(int width, int height) {
  preparing_ = false;
  prepared_ = true;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (width_ > 0 && height_ > 0 && targetTexture) targetTexture->Resize(width_, height_);
  Ref<VideoPlayer> self(this);
  prepared.Raise(*this);
  // Handlers may destroy the player or call Pause, so both are checked only after the event.
  if (self && std::exchange(playWhenPrepared_, false)) Play();
}

} // namespace engine::media
