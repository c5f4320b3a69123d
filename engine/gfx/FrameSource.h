#pragma once

#include <cstdint>
#include <vector>

#include "engine/Installable.h"
#include "engine/gfx/FrameBuffer.h"

namespace engine::gfx {

// Where captures read the frame. Unless another source is installed (tests
// install their own), it is the current scene's renderer, made on first use;
// with no scene the frame is black, opaque, of the device's screen size.
class FrameSource : public Installable<FrameSource> {
public:
  virtual ~FrameSource() = default;
  // The frame as it stands now, of the device's screen size; valid until the
  // next call or the next frame's drawing.
  virtual FrameBuffer CurrentFrame() = 0;

  static FrameSource& Fallback();
};

// A black frame, reallocated only when the screen size changes.
class BlackFrameSource : public FrameSource {
public:
  FrameBuffer CurrentFrame() override;

private:
  std::vector<std::uint32_t> pixels_;
  int width_ = 0;
  int height_ = 0;
};

} // namespace engine::gfx
