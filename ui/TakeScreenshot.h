#pragma once

#include <optional>
#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/gfx/Texture.h"

namespace fk {

// The play screen's capture: at the end of the frame the drawn frame becomes an
// RGB picture (`screenshot`), encoded as JPEG and then Base64 for UploadAndShare.
class TakeScreenshot : public engine::Component {
public:
  // Several in one frame each capture that frame's end.
  void Capture();
  // Only logs how long the text is: nothing is uploaded.
  virtual void UploadAndShare(std::string_view base64);

  std::optional<engine::gfx::Texture> screenshot; // the last capture, alpha opaque

private:
  engine::Routine CaptureAtEndOfFrame();
};

} // namespace fk
