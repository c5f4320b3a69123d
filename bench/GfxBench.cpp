/*
 * Times two whole-screen image paths: blurring a texture with a BlurTextureGen left at its
 * defaults, and taking a frame buffer through CaptureFrame, EncodeJpeg and Base64Encode. Both
 * inputs are made before the loop, so only the processing is timed.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/Base64.h"
#include "engine/gfx/FrameCapture.h"
#include "engine/gfx/ImageCodec.h"
#include "ui/BlurTextureGen.h"

namespace {

// A 1080 × 1920 screen of colour ramps.
engine::gfx::Texture Screen() {
  engine::gfx::Texture texture(1080, 1920);
  // x lands in the top byte and y in the next, each wrapping at 256: x = 300, y = 10 gives
  // 0x2C0A80FF.
  for (int y = 0; y < texture.height; ++y)
    for (int x = 0; x < texture.width; ++x)
      texture.Set(x, y, static_cast<std::uint32_t>(x % 256) << 24 | static_cast<std::uint32_t>(y % 256) << 16 | 0x80ff);
  return texture;
}

// The stage's default blur of a full screen.
void BM_BlurDefaultScreen(benchmark::State& state) {
  const engine::gfx::Texture source = Screen();
  fk::BlurTextureGen generator;
  for (auto _ : state) benchmark::DoNotOptimize(generator.GenerateBlurredTexture(source));
  state.SetLabel("1080x1920 -> 540x960, 2 cycles");
}
BENCHMARK(BM_BlurDefaultScreen)->Unit(benchmark::kMillisecond);

// The play screen's capture after the frame: straight alpha, JPEG at 75, Base64.
void BM_CaptureJpegBase64Screen(benchmark::State& state) {
  std::vector<std::uint32_t> frame(1080 * 1920, 0xff336699u);
  // The stride is in bytes, 4 to a pixel, and the view points into frame, which must outlive it.
  const engine::gfx::FrameBuffer view{1080, 1920, 1080 * 4, reinterpret_cast<const std::uint8_t*>(frame.data())};
  for (auto _ : state) {
    auto texture = engine::gfx::CaptureFrame(view);
    benchmark::DoNotOptimize(engine::Base64Encode(*engine::gfx::EncodeJpeg(*texture)));
  }
}
BENCHMARK(BM_CaptureJpegBase64Screen)->Unit(benchmark::kMillisecond);

} // namespace
