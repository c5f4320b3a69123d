#pragma once

#include <cstdint>
#include <vector>

#include "engine/Installable.h"
#include "engine/gfx/FrameBuffer.h"

namespace engine::gfx {

// Where captures read the frame: the renderer installs itself here. Until one
// is installed (headless, no renderer) the frame is black, opaque, of the
// device's screen size.
class FrameSource : public Installable<FrameSource> {
public:
  virtual ~FrameSource() = default;
  // The frame as it stands now, of the device's screen size; valid until the
  // next call or the next frame's drawing.
  virtual FrameBuffer CurrentFrame() = 0;

  static FrameSource& Fallback();
};

// The fallback: a black frame, reallocated only when the screen size changes.
class BlackFrameSource : public FrameSource {
public:
  FrameBuffer CurrentFrame() override;

private:
  std::vector<std::uint32_t> pixels_;
  int width_ = 0;
  int height_ = 0;
};

} // namespace engine::gfx
