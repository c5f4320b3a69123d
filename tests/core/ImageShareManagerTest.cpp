/*
 * Tests the capture-and-share path of ImageShareManager without a screen or a real share sheet.
 * The fixture installs a one-colour frame source and a headless sheet, and fixes the wall clock so
 * that the file name can be predicted. A test asks for a capture, then ticks the scene: the file
 * is read back after the frame's end, and the share request is looked for once a further second of
 * scene time has passed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ImageShareManager.h"
#include "engine/App.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ShareSheet.h"
#include "engine/fs/Files.h"
#include "engine/gfx/FrameSource.h"
#include "engine/gfx/ImageCodec.h"
#include "support/TempDir.h"

using namespace fk;

namespace {

using namespace std::chrono;

// The offset is added before the name is formed, so it can move the date either way: 00:15 on 5
// March at -120 minutes gives 22:15 on the 4th.
TEST(ImageShareManager, FileNamesCarryTheLocalDateAndTime) {
  const sys_days day = year{2024} / March / 5;
  struct Case {
    sys_seconds utc;
    int offsetMinutes;
    const char* name;
  } cases[] = {
      {day + 14h + 7min + 9s, 0, "ss05-03-2024-14-07-09.png"},
      {day + 23h + 30min, 60, "ss06-03-2024-00-30-00.png"}, // local time is past midnight
      {day + 0h + 15min, -120, "ss04-03-2024-22-15-00.png"},
      {sys_days{year{2023} / December / 31} + 23h + 59min + 59s, 0, "ss31-12-2023-23-59-59.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(ImageShareManager::FileName(engine::DateTime(c.utc, c.offsetMinutes)), c.name);
}

// A frame of one colour that the test sets.
class OneColourFrame : public engine::gfx::FrameSource {
public:
  std::uint32_t argb = 0xff000000u;
  engine::gfx::FrameBuffer CurrentFrame() override {
    // Refilled on every call, so a colour set after the capture is asked for still counts. The
    // returned pointer refers to pixels_ and must not outlive this object.
    pixels_.assign(8 * 6, argb);
    return {8, 6, 32, reinterpret_cast<const std::uint8_t*>(pixels_.data())};
  }

private:
  std::vector<std::uint32_t> pixels_;
};

class ImageShareManagerTest : public ::testing::Test {
protected:
  ImageShareManagerTest() : app(Settings(dir.Path())) {
    // With the time standing still, Expected() gives the same name however often it is computed.
    app.SetWallClock([] { return system_clock::time_point(sys_days{year{2024} / May / 1} + 10h); });
  }
  static engine::AppSettings Settings(const std::filesystem::path& dataDir) {
    engine::AppSettings settings;
    settings.dataDir = dataDir;
    return settings;
  }
  std::filesystem::path Expected() const { return dir.Path() / ImageShareManager::FileName(engine::DateTime::Now()); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Tick(1.0 / 60);
  }

  // Members are built in this order: the app needs the folder's path, and each Scoped needs the
  // object it installs.
  test::TempDir dir;
  engine::App app;
  engine::Scene scene;
  OneColourFrame frame;
  engine::gfx::FrameSource::Scoped installedFrame{frame};
  engine::HeadlessShareSheet sheet;
  engine::ShareSheet::Scoped installedSheet{sheet};
  ImageShareManager& manager = scene.CreateObject("ImageShareManager").AddComponent<ImageShareManager>();
};

TEST_F(ImageShareManagerTest, TheCaptureIsWrittenAtTheFrameEndAndSharedASecondLater) {
  manager.TakeScreenShot("My story");
  frame.argb = 0xff2040c0u; // drawn later in the frame: the capture shows it
  Frames(1);
  const std::optional<std::string> file = engine::fs::ReadFile(Expected());
  ASSERT_TRUE(file);
  const std::optional<engine::gfx::Texture> picture = engine::gfx::DecodeImage(*file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 8);
  // The frame holds ARGB and the decoded picture RGBA, so 0xff2040c0 comes back as 0x2040c0ff.
  EXPECT_EQ(picture->At(3, 3), 0x2040c0ffu);
  EXPECT_TRUE(sheet.Requests().empty());

  // With the first frame this makes about 0.92 s, still short of the delay; the next 0.2 s passes
  // it.
  scene.RunFor(0.9);
  EXPECT_TRUE(sheet.Requests().empty());
  scene.RunFor(0.2);
  ASSERT_EQ(sheet.Requests().size(), 1u);
  EXPECT_EQ(sheet.Requests()[0].title, "My story");
  EXPECT_EQ(sheet.Requests()[0].file, Expected());
}

TEST_F(ImageShareManagerTest, TwoCapturesInOneSecondShareOneFileTheSecondWins) {
  manager.TakeScreenShot("first");
  Frames(1);
  // White differs from the frame's initial black, so the pixel read below tells which capture the
  // file holds.
  frame.argb = 0xffffffffu;
  manager.TakeScreenShot("second");
  scene.RunFor(1.5);
  ASSERT_EQ(sheet.Requests().size(), 2u);
  EXPECT_EQ(sheet.Requests()[0].file, sheet.Requests()[1].file);
  const std::optional<engine::gfx::Texture> picture = engine::gfx::DecodeImage(*engine::fs::ReadFile(Expected()));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->At(0, 0), 0xffffffffu);
}

TEST_F(ImageShareManagerTest, ACaptureThatCannotBeWrittenIsLoggedAndNotShared) {
  // The data folder's place is taken by a file, so nothing can be written under it.
  const std::filesystem::path blocked = dir.Path() / "blocked";
  ASSERT_TRUE(engine::fs::WriteFileAtomic(blocked, "x"));
  engine::App blockedApp(Settings(blocked));
  engine::LogCapture log;
  manager.TakeScreenShot("lost");
  // Well past the one-second delay, so a share that was merely pending would have shown up.
  scene.RunFor(2);
  EXPECT_TRUE(log.Contains("ImageShareManager: the capture could not be written"));
  EXPECT_TRUE(sheet.Requests().empty());
}

TEST_F(ImageShareManagerTest, TheFirstKeepsTheInstanceAndSurvivesSceneLoads) {
  engine::Object& second = scene.CreateObject("ImageShareManager (2)");
  second.AddComponent<ImageShareManager>();
  EXPECT_EQ(ImageShareManager::Instance(), &manager);
  scene.UnloadScene();
  Frames(1);
  EXPECT_EQ(ImageShareManager::Instance(), &manager);
}

} // namespace
