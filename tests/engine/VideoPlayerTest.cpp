/*
 * Checks when a VideoPlayer becomes prepared, which urls it takes and which calls reach its
 * backend. Each case builds a fresh Video, sets the url, calls Prepare or Play and then steps the
 * scene, because preparation finishes only as frames run. The results are read from the player's
 * state, the frame numbers in preparedAt and the backend's ordered list of calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/media/VideoPlayer.h"

namespace engine::media {
namespace {

using Call = HeadlessVideoBackend::Call;

// A player on an object of a scene, with a headless backend installed for the test.
struct Video {
  Video() {
    player.prepared.Add([this](VideoPlayer& p) { preparedAt.push_back(p.GetScene().FrameCount()); });
  }

  App app;
  Scene scene;
  HeadlessVideoBackend backend;
  // Members are built in declaration order, so the backend is installed before the player
  // component is added.
  VideoBackend::Scoped installed{backend};
  VideoPlayer& player = scene.CreateObject("Video").AddComponent<VideoPlayer>();
  std::vector<unsigned long long> preparedAt; // frames where `prepared` was raised
};

TEST(VideoPlayer, PreparesAfterTheBackendsFramesAtItsSize) {
  struct Case {
    int frames, width, height;
    int targetWidth, targetHeight;
  };
  // clang-format off
  const Case cases[] = {
      {3, 640, 360, 640, 360}, // the headless default
      {0, 32,  16,  32,  16},  // in the next frame
      {5, 0,   360, 1,   1},   // no picture: the target stays 1 x 1
      {1, 640, -4,  1,   1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames, " + std::to_string(c.width) + " x " + std::to_string(c.height));
    Video v;
    v.backend.framesToPrepare = c.frames;
    v.backend.width = c.width;
    v.backend.height = c.height;
    v.player.url = "https://cdn.example.com/clip.mp4";
    v.player.Prepare();
    EXPECT_FALSE(v.player.IsPrepared());
    EXPECT_EQ(v.player.Width(), 0);
    // Preparation never ends inside Prepare itself: a count of 0 is reported in frame 1, a count
    // of 3 in frame 3.
    const auto expected = static_cast<unsigned long long>(std::max(c.frames, 1));
    // Six frames outlast the slowest case, 5, so a second report in the frame after it would also
    // show up.
    v.scene.RunFrames(6);
    EXPECT_EQ(v.preparedAt, (std::vector<unsigned long long>{expected}));
    EXPECT_TRUE(v.player.IsPrepared());
    // A negative size reads as 0, while the target texture keeps at least one pixel.
    EXPECT_EQ(v.player.Width(), std::max(c.width, 0));
    EXPECT_EQ(v.player.Height(), std::max(c.height, 0));
    EXPECT_EQ(v.player.targetTexture->Width(), c.targetWidth);
    EXPECT_EQ(v.player.targetTexture->Height(), c.targetHeight);
    // Four bytes a pixel: 640 x 360 takes 921600, the 1 x 1 target 4.
    EXPECT_EQ(v.player.targetTexture->GetTexture()->ByteSize(), std::size_t(c.targetWidth) * c.targetHeight * 4);
  }
}

TEST(VideoPlayer, OnlyHttpAndHttpsUrlsArePrepared) {
  struct Case {
    const char* url;
    bool accepted;
  };
  const Case cases[] = {{"http://host/a.mp4", true},    {"HTTPS://host/a.mp4", true}, {"file:///sdcard/a.mp4", false},
                        {"javascript:alert(1)", false}, {"https://", false},          {"", false},
                        {"ftp://host/a", false},        {" https://host/a", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Video v;
    LogCapture log;
    v.player.url = c.url;
    v.player.Prepare();
    // One frame more than the default 3, so a player still unprepared was refused, not just slow.
    v.scene.RunFrames(4);
    EXPECT_EQ(v.player.IsPrepared(), c.accepted);
    EXPECT_EQ(v.backend.Calls().size(), c.accepted ? 1u : 0u);
    EXPECT_EQ(log.Contains("VideoPlayer: refused"), !c.accepted);
    if (!c.accepted && *c.url) {
      EXPECT_FALSE(log.Contains(c.url)) << "the url stays out of the log";
    }
  }
}

TEST(VideoPlayer, PlaysOncePreparedAndRecordsTheCalls) {
  Video v;
  const std::string url = "https://cdn.example.com/clip.mp4";
  v.player.url = url;
  v.player.Play(); // prepares first
  EXPECT_FALSE(v.player.IsPlaying());
  v.scene.RunFrames(3);
  EXPECT_TRUE(v.player.IsPlaying());
  v.player.Pause();
  EXPECT_FALSE(v.player.IsPlaying());
  v.player.Pause(); // already paused: not asked again
  v.player.Play();
  EXPECT_TRUE(v.player.IsPlaying());
  v.scene.Destroy(v.player.GetObject());
  // The list is compared with no frame run after Destroy, so the release has to come from Destroy
  // itself.
  EXPECT_EQ(v.backend.Calls(),
            (std::vector<Call>{{"prepare", url}, {"play", url}, {"pause", url}, {"play", url}, {"release", url}}));
}

// A player destroyed while preparing hears nothing more.
TEST(VideoPlayer, APlayerDestroyedWhilePreparingIsNotReportedTo) {
  Video v;
  v.player.url = "https://cdn.example.com/clip.mp4";
  v.player.Prepare();
  // One of the default 3 frames, so the destroy falls in the middle of preparing.
  v.scene.RunFrames(1);
  v.scene.Destroy(v.player.GetObject());
  v.scene.RunFrames(5);
  EXPECT_TRUE(v.preparedAt.empty());
  EXPECT_EQ(v.backend.Calls().back().what, "release");
}

} // namespace
} // namespace engine::media
