#include "engine/gfx/FrameSource.h"

#include <algorithm>

#include "engine/App.h"
#include "engine/Scene.h"
#include "engine/render/Renderer.h"

namespace engine::gfx {

namespace {

// Without an installed source: the current scene's renderer (made on first
// use, like every use of it), or with no scene a black frame.
class SceneFrameSource : public FrameSource {
public:
  FrameBuffer CurrentFrame() override {
    if (Scene* scene = Scene::CurrentOrNull()) return render::Renderer::For(*scene).CurrentFrame();
    return black_.CurrentFrame();
  }

private:
  BlackFrameSource black_;
};

} // namespace

FrameSource& FrameSource::Fallback() {
  static SceneFrameSource source;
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
