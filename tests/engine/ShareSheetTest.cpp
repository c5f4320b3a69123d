/*
 * Checks a share sheet that logs a request, keeps it and calls the report from a later scene
 * frame, and that a report that throws ends up in the log instead of stopping the frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ShareSheet.h"

namespace engine {
namespace {

TEST(HeadlessShareSheet, WritesATranscriptLineAndReportsBackNextFrame) {
  Scene scene;
  HeadlessShareSheet sheet;
  ShareSheet::Scoped installed(sheet);
  LogCapture log;
  int reported = 0;
  unsigned long long reportedIn = 0;
  scene.Tick(1.0 / 60);
  ShareSheet::Get().Open({.title = "Look", .subject = "Fenkaria", .text = "Come and play", .file = "/data/ss.png"},
                         [&] {
                           ++reported;
                           reportedIn = scene.FrameCount();
                         });
  EXPECT_TRUE(log.Contains("share sheet: \"Look\" \"Fenkaria\" \"Come and play\" /data/ss.png"));
  ASSERT_EQ(sheet.Requests().size(), 1u);
  EXPECT_EQ(sheet.Requests()[0].file, "/data/ss.png");
  EXPECT_EQ(reported, 0);
  // Opened after the first Tick, the request has its report run in frame 2; the two frames after
  // that must not repeat it.
  scene.RunFrames(3);
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(reportedIn, 2u);
}

TEST(HeadlessShareSheet, AThrowingReportIsLoggedAndTheFrameGoesOn) {
  Scene scene;
  HeadlessShareSheet sheet;
  LogCapture log;
  sheet.Open(ShareRequest{}, [] { throw std::runtime_error("broken handler"); });
  scene.RunFrames(2);
  EXPECT_TRUE(log.Contains("broken handler"));
}

} // namespace
} // namespace engine
