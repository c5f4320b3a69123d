/*
 * Turns the current frame into a PNG in the data folder and hands that file to the system share
 * sheet. The work is a routine spread over several frames, and a failed capture, encoding or write
 * ends it before the sound and the sheet.
 */
#include "core/ImageShareManager.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "core/AudioManager.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/ShareSheet.h"
#include "engine/fs/Files.h"
#include "engine/gfx/FrameCapture.h"
#include "engine/gfx/FrameSource.h"
#include "engine/gfx/ImageCodec.h"

namespace fk {

void ImageShareManager::OnCreated() {
  SceneSingleton::OnCreated();
  if (Instance() == this) GetObject().DontDestroyOnLoad();
}

std::string ImageShareManager::FileName(const engine::DateTime& when) {
  using namespace std::chrono;
  // The offset is added before the split into day and time, so the date rolls over too: 23:30 UTC
  // at +60 minutes is 00:30 on the next day.
  const auto local = floor<seconds>(when.Instant()) + minutes(when.OffsetMinutes());
  const auto day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss time{local - day};
  char name[64];
  // 5 March 2024, 14:07:09 local time, gives "ss05-03-2024-14-07-09.png".
  std::snprintf(name, sizeof name, "ss%02u-%02u-%04d-%02d-%02d-%02d.png", static_cast<unsigned>(date.day()),
                static_cast<unsigned>(date.month()), static_cast<int>(date.year()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return name;
}

void ImageShareManager::TakeScreenShot(std::string title) { StartRoutine(ShareRoutine(std::move(title))); }

engine::Routine ImageShareManager::ShareRoutine(std::string title) {
  // Named before the first wait, so the file carries the time of the request.
  const std::filesystem::path path = engine::App::Get().DataDir() / FileName(engine::DateTime::Now());
  co_await engine::EndOfFrame();
  const std::optional<engine::gfx::Texture> capture =
      engine::gfx::CaptureFrame(engine::gfx::FrameSource::Get().CurrentFrame());
  // A missing capture leaves png empty as well, so one check below covers both failures.
  const std::optional<std::string> png = capture ? engine::gfx::EncodePng(*capture) : std::nullopt;
  if (!png || !engine::fs::WriteFileAtomic(path, *png)) {
    // Nothing to share without the file.
    engine::Log::Warning("ImageShareManager: the capture could not be written to " + path.string());
    co_return;
  }
  co_await engine::Seconds(1);
  AudioManager::Instance().PlayCaptureSound();
  engine::ShareSheet::Get().Open({.title = std::move(title), .subject = {}, .text = {}, .file = path}, nullptr);
}

} // namespace fk
