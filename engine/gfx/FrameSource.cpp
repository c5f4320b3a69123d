#include "engine/gfx/FrameSource.h"

#include <algorithm>

#include "engine/App.h"

namespace engine::gfx {

FrameSource& FrameSource::Fallback() {
  static BlackFrameSource source;
  return source;
}

FrameBuffer BlackFrameSource::CurrentFrame() {
  Device& device = App::Get().GetDevice();
  const int width = std::max(0, device.ScreenWidth());
  const int height = std::max(0, device.ScreenHeight());
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xff000000u);
  }
  return {width_, height_, static_cast<std::size_t>(width_) * 4, reinterpret_cast<const std::uint8_t*>(pixels_.data())};
}

} // namespace engine::gfx
