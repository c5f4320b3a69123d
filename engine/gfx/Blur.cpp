#include "engine/gfx/Blur.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace engine::gfx {

namespace {

constexpr int kTaps = 7;
constexpr float kWeights[kTaps] = {0.0205f, 0.0855f, 0.232f, 0.324f, 0.232f, 0.0855f, 0.0205f};

// Working pixels: four float channels each, rows from the top. Left
// uninitialised when made: the downsampling writes every value.
struct Plane {
  Plane(int width, int height)
      : width(width), height(height), size(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4),
        values(new float[size]) {}
  int width, height;
  std::size_t size;
  std::unique_ptr<float[]> values;
  float* Row(int y) { return values.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4; }
};

void AddRow(std::uint32_t* __restrict sums, const std::uint8_t* __restrict in, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 4)
    for (std::size_t c = 0; c < 4; ++c) sums[i + c] += in[i + c];
}

Plane Downsample(const Texture& source, int shift) {
  Plane plane(source.width >> shift, source.height >> shift);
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

// The taps of one output line: `source(t)` is the input line of tap t. Taps
// at opposite offsets with one weight (the kernel is symmetric unless the edge
// cut it) are added before they are scaled. Each pixel's four channels are
// summed over every tap in registers and stored once.
template <class Source> void SumTaps(const Kernel& kernel, float* __restrict out, std::size_t n, Source source) {
  constexpr std::size_t kMaxTaps = 2 * kTaps;
  const std::size_t taps = kernel.offsets.size();
  const float* first[kMaxTaps];
  const float* second[kMaxTaps];
  float weights[kMaxTaps];
  std::size_t pairs = 0, singles = 0;
  const float* single[kMaxTaps];
  float singleWeights[kMaxTaps];
  bool used[kMaxTaps] = {};
  for (std::size_t t = 0; t < taps; ++t) {
    if (used[t]) continue;
    used[t] = true;
    std::size_t mirror = taps;
    for (std::size_t u = t + 1; u < taps && kernel.offsets[t] != 0; ++u)
      if (!used[u] && kernel.offsets[u] == -kernel.offsets[t] && kernel.weights[u] == kernel.weights[t]) mirror = u;
    if (mirror < taps) {
      used[mirror] = true;
      first[pairs] = source(t);
      second[pairs] = source(mirror);
      weights[pairs++] = kernel.weights[t];
    } else {
      single[singles] = source(t);
      singleWeights[singles++] = kernel.weights[t];
    }
  }
  // Four pixels at a time: four independent sums keep the adder busy where
  // one would wait on its own previous add at every tap.
  auto sumBlock = [&]<std::size_t kBlock>(std::size_t i) {
    float sum[kBlock] = {};
    for (std::size_t t = 0; t < pairs; ++t) {
      const float* a = first[t] + i;
      const float* b = second[t] + i;
      for (std::size_t c = 0; c < kBlock; ++c) sum[c] += weights[t] * (a[c] + b[c]);
    }
    for (std::size_t t = 0; t < singles; ++t) {
      const float* a = single[t] + i;
      for (std::size_t c = 0; c < kBlock; ++c) sum[c] += singleWeights[t] * a[c];
    }
    for (std::size_t c = 0; c < kBlock; ++c) out[i + c] = sum[c];
  };
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) sumBlock.template operator()<16>(i);
  for (; i < n; i += 4) sumBlock.template operator()<4>(i);
}

// One cycle, row by row and in place: the vertical pass sums whole input rows
// (the row index clamped) into a line whose edge pixels are then repeated, so
// that each horizontal tap is one shifted copy of that line, and the result
// replaces the row. The rows above it that later rows still read are kept as
// they were in a ring, so the cycle needs no second plane.
void BlurCycle(Plane& plane, float spread, std::vector<float>& line, std::vector<float>& ring) {
  const Kernel vertical = MakeKernel(spread, plane.height + 1);
  const Kernel horizontal = MakeKernel(spread, plane.width + 1);
  int reach = 0, above = 0;
  for (int offset : horizontal.offsets) reach = std::max(reach, std::abs(offset));
  for (int offset : vertical.offsets) above = std::max(above, -offset);
  const std::size_t n = static_cast<std::size_t>(plane.width) * 4;
  line.resize(n + static_cast<std::size_t>(reach) * 8);
  ring.resize(n * static_cast<std::size_t>(above));
  float* padded = line.data() + static_cast<std::size_t>(reach) * 4;
  // The row as it was before this cycle: rows above y come from the ring.
  auto original = [&](int row, int y) -> const float* {
    if (row >= y) return plane.Row(row);
    return ring.data() + static_cast<std::size_t>(row % above) * n;
  };
  for (int y = 0; y < plane.height; ++y) {
    SumTaps(vertical, padded, n,
            [&](std::size_t t) { return original(std::clamp(y + vertical.offsets[t], 0, plane.height - 1), y); });
    for (int i = 1; i <= reach; ++i) {
      std::copy(padded, padded + 4, padded - i * 4);
      std::copy(padded + n - 4, padded + n, padded + n + (i - 1) * 4);
    }
    if (above > 0) std::copy(plane.Row(y), plane.Row(y) + n, ring.data() + static_cast<std::size_t>(y % above) * n);
    SumTaps(horizontal, plane.Row(y), n, [&](std::size_t t) { return padded + horizontal.offsets[t] * 4; });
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
  std::vector<float> line, ring;
  const float base = settings.blurSize / static_cast<float>(1 << settings.downsample);
  for (int i = 0; i < settings.blurIterations; ++i) {
    const float spread = base + static_cast<float>(i);
    BlurCycle(plane, spread, line, ring);
  }

  Texture out;
  out.width = plane.width;
  out.height = plane.height;
  out.pixels.resize(plane.size);
  for (std::size_t i = 0; i < plane.size; ++i)
    out.pixels[i] =
        static_cast<std::uint8_t>(static_cast<int>(std::min(std::max(plane.values[i] + 0.5f, 0.0f), 255.0f)));
  return out;
}

} // namespace engine::gfx
