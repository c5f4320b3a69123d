#include "engine/gfx/Blur.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine::gfx {

namespace {

constexpr int kTaps = 7;
constexpr float kWeights[kTaps] = {0.0205f, 0.0855f, 0.232f, 0.324f, 0.232f, 0.0855f, 0.0205f};

// Working pixels: four float channels each, rows from the top.
struct Plane {
  int width = 0, height = 0;
  std::vector<float> values;
  float* Row(int y) { return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4; }
};

void AddRow(std::uint32_t* __restrict sums, const std::uint8_t* __restrict in, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 4)
    for (std::size_t c = 0; c < 4; ++c) sums[i + c] += in[i + c];
}

Plane Downsample(const Texture& source, int shift) {
  Plane plane;
  plane.width = source.width >> shift;
  plane.height = source.height >> shift;
  plane.values.resize(static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(plane.height) * 4);
  const int block = 1 << shift;
  const float scale = 1.0f / static_cast<float>(block * block);
  const std::size_t sourceStride = static_cast<std::size_t>(source.width) * 4;
  // The block's rows summed first (whole rows, which vectorise), then each block's columns.
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(block) * 4);
  for (int y = 0; y < plane.height; ++y) {
    std::fill(rows.begin(), rows.end(), 0u);
    for (int sy = y * block; sy < (y + 1) * block; ++sy) {
      const std::uint8_t* in = source.pixels.data() + static_cast<std::size_t>(sy) * sourceStride;
      AddRow(rows.data(), in, rows.size());
    }
    float* out = plane.Row(y);
    for (int x = 0; x < plane.width; ++x) {
      std::uint32_t sum[4] = {0, 0, 0, 0};
      const std::uint32_t* column = rows.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(block) * 4;
      for (int sx = 0; sx < block; ++sx)
        for (int c = 0; c < 4; ++c) sum[c] += column[sx * 4 + c];
      for (int c = 0; c < 4; ++c) out[x * 4 + c] = static_cast<float>(sum[c]) * scale;
    }
  }
  return plane;
}

// The 7 taps at k × spread, each split bilinearly between the two whole
// pixels it falls between, gathered into weights at whole-pixel offsets.
// Offsets beyond `limit` all land on the clamped edge, so they are cut there.
struct Kernel {
  std::vector<int> offsets;
  std::vector<float> weights;
};

Kernel MakeKernel(float spread, int limit) {
  Kernel kernel;
  auto add = [&](int offset, float weight) {
    if (weight == 0) return;
    for (std::size_t i = 0; i < kernel.offsets.size(); ++i)
      if (kernel.offsets[i] == offset) {
        kernel.weights[i] += weight;
        return;
      }
    kernel.offsets.push_back(offset);
    kernel.weights.push_back(weight);
  };
  for (int k = 0; k < kTaps; ++k) {
    const float at =
        std::clamp(static_cast<float>(k - kTaps / 2) * spread, static_cast<float>(-limit), static_cast<float>(limit));
    const float floor = std::floor(at);
    const float fraction = at - floor;
    add(static_cast<int>(floor), kWeights[k] * (1 - fraction));
    add(static_cast<int>(floor) + 1, kWeights[k] * fraction);
  }
  return kernel;
}

// out[i] += weight * in[i] over n floats, n a multiple of 4: one pixel's four
// channels at a time, which the compiler turns into one vector operation.
void AddScaled(float* __restrict out, const float* __restrict in, float weight, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 4)
    for (std::size_t c = 0; c < 4; ++c) out[i + c] += weight * in[i + c];
}

// The same for the first tap: out[i] = weight * in[i].
void SetScaled(float* __restrict out, const float* __restrict in, float weight, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 4)
    for (std::size_t c = 0; c < 4; ++c) out[i + c] = weight * in[i + c];
}

// The taps of one output line: `source(t)` is the input line of tap t.
template <class Source> void SumTaps(const Kernel& kernel, float* out, std::size_t n, Source source) {
  SetScaled(out, source(0), kernel.weights[0], n);
  for (std::size_t t = 1; t < kernel.offsets.size(); ++t) AddScaled(out, source(t), kernel.weights[t], n);
}

// One cycle, row by row: the vertical pass sums whole input rows (the row
// index clamped) into a line whose edge pixels are then repeated, so that each
// horizontal tap is one shifted, scaled copy of that line. The line stays in
// cache between the two passes.
void BlurCycle(Plane& in, Plane& out, float spread, std::vector<float>& line) {
  const Kernel vertical = MakeKernel(spread, in.height + 1);
  const Kernel horizontal = MakeKernel(spread, in.width + 1);
  int reach = 0;
  for (int offset : horizontal.offsets) reach = std::max(reach, std::abs(offset));
  const std::size_t n = static_cast<std::size_t>(in.width) * 4;
  line.resize(n + static_cast<std::size_t>(reach) * 8);
  float* padded = line.data() + static_cast<std::size_t>(reach) * 4;
  for (int y = 0; y < in.height; ++y) {
    SumTaps(vertical, padded, n,
            [&](std::size_t t) { return in.Row(std::clamp(y + vertical.offsets[t], 0, in.height - 1)); });
    for (int i = 1; i <= reach; ++i) {
      std::copy(padded, padded + 4, padded - i * 4);
      std::copy(padded + n - 4, padded + n, padded + n + (i - 1) * 4);
    }
    SumTaps(horizontal, out.Row(y), n, [&](std::size_t t) { return padded + horizontal.offsets[t] * 4; });
  }
}

} // namespace

std::optional<Texture> Blur(const Texture& source, const BlurSettings& settings) {
  if (source.Empty() || !std::isfinite(settings.blurSize) || settings.downsample < 0 || settings.downsample >= 31)
    return std::nullopt;
  if (source.pixels.size() != static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height) * 4)
    return std::nullopt;
  if ((source.width >> settings.downsample) == 0 || (source.height >> settings.downsample) == 0) return std::nullopt;

  Plane plane = Downsample(source, settings.downsample);
  Plane scratch{plane.width, plane.height, std::vector<float>(plane.values.size())};
  std::vector<float> line;
  const float base = settings.blurSize / static_cast<float>(1 << settings.downsample);
  for (int i = 0; i < settings.blurIterations; ++i) {
    const float spread = base + static_cast<float>(i);
    BlurCycle(plane, scratch, spread, line);
    std::swap(plane, scratch);
  }

  Texture out;
  out.width = plane.width;
  out.height = plane.height;
  out.pixels.resize(plane.values.size());
  for (std::size_t i = 0; i < plane.values.size(); ++i)
    out.pixels[i] =
        static_cast<std::uint8_t>(static_cast<int>(std::min(std::max(plane.values[i] + 0.5f, 0.0f), 255.0f)));
  return out;
}

} // namespace engine::gfx
