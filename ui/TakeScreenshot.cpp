/*
 * Turns the finished frame into JPEG and then Base64 text inside one coroutine that Capture
 * starts. The stages run in a fixed order, and a failed capture or encoding logs a warning and
 * ends the routine before UploadAndShare is reached.
 */
#include "ui/TakeScreenshot.h"

#include <string>

#include "engine/Base64.h"
#include "engine/Log.h"
#include "engine/gfx/FrameCapture.h"
#include "engine/gfx/FrameSource.h"
#include "engine/gfx/ImageCodec.h"

namespace fk {

void TakeScreenshot::Capture() { StartRoutine(CaptureAtEndOfFrame()); }

engine::Routine TakeScreenshot::CaptureAtEndOfFrame() {
  co_await engine::EndOfFrame();
  screenshot = engine::gfx::CaptureFrame(engine::gfx::FrameSource::Get().CurrentFrame());
  // A failed capture has already overwritten the previous picture, so `screenshot` is empty after
  // this return.
  if (!screenshot) {
    engine::Log::Warning("TakeScreenshot: no frame to capture");
    co_return;
  }
  // The picture is RGB: what was drawn, without its alpha.
  for (std::size_t i = 3; i < screenshot->pixels.size(); i += 4) screenshot->pixels[i] = 255;
  // If encoding fails, `screenshot` still holds the capture.
  const std::optional<std::string> jpeg = engine::gfx::EncodeJpeg(*screenshot);
  if (!jpeg) {
    engine::Log::Warning("TakeScreenshot: the capture could not be encoded");
    co_return;
  }
  UploadAndShare(engine::Base64Encode(*jpeg));
}

void TakeScreenshot::UploadAndShare(std::string_view base64) {
  engine::Log::Info("TakeScreenshot: " + std::to_string(base64.size()) + " characters of Base64");
}

} // namespace fk
