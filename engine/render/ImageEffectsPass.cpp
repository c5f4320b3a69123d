#include "engine/render/ImageEffectsPass.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/gfx/Blur.h"

namespace engine::render {

namespace {

using Curve = world::ImageEffects::ColorCurves::Curve;

std::uint8_t Round(float v) { return static_cast<std::uint8_t>(std::min(v + 0.5f, 255.0f)); }

// The curve at x: straight between the nearest points below and above, flat beyond them. Ties and points that
// are not finite are left out as the header says; no point left is the identity.
float CurveAt(const Curve& curve, float x) {
  const world::ImageEffects::ColorCurves::Point *below = nullptr, *above = nullptr;
  for (const auto& point : curve) {
    if (!std::isfinite(point.input) || !std::isfinite(point.output)) continue;
    if (point.input <= x) {
      if (!below || point.input > below->input) below = &point;
    } else if (!above || point.input < above->input) {
      above = &point;
    }
  }
  float y = x;
  if (below && above)
    y = below->output + (above->output - below->output) * (x - below->input) / (above->input - below->input);
  else if (below || above)
    y = (below ? below : above)->output;
  return std::clamp(y, 0.0f, 1.0f);
}

} // namespace

void ImageEffectsPass::MakeCurveTables(const world::ImageEffects& effects) {
  for (Table& table : curves_)
    for (int v = 0; v < 256; ++v) table[v] = static_cast<std::uint8_t>(v);
  for (const auto& set : effects.colorCurves) {
    if (!set.enabled) continue;
    const Curve* channels[3] = {&set.red, &set.green, &set.blue};
    for (int c = 0; c < 3; ++c) {
      Table step;
      for (int v = 0; v < 256; ++v) step[v] = Round(CurveAt(*channels[c], static_cast<float>(v) / 255) * 255);
      for (std::uint8_t& v : curves_[c]) v = step[v];
    }
  }
}

void ImageEffectsPass::Apply(const world::ImageEffects& effects, std::uint8_t* pixels, int width, int height,
                             std::size_t stride) {
  if (!pixels || width <= 0 || height <= 0) return;
  const bool curves =
      std::any_of(effects.colorCurves.begin(), effects.colorCurves.end(), [](const auto& set) { return set.enabled; });
  if (effects.grayscale || effects.sepiaTone || curves) {
    MakeCurveTables(effects);
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(y) * stride);
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = row[x];
        float r = static_cast<float>(p >> 16 & 0xff), g = static_cast<float>(p >> 8 & 0xff),
              b = static_cast<float>(p & 0xff);
        if (effects.grayscale) r = g = b = 0.299f * r + 0.587f * g + 0.114f * b;
        if (effects.sepiaTone) {
          const float sr = 0.393f * r + 0.769f * g + 0.189f * b;
          const float sg = 0.349f * r + 0.686f * g + 0.168f * b;
          const float sb = 0.272f * r + 0.534f * g + 0.131f * b;
          r = sr, g = sg, b = sb;
        }
        row[x] = (p & 0xff000000u) | std::uint32_t(curves_[0][Round(r)]) << 16 |
                 std::uint32_t(curves_[1][Round(g)]) << 8 | curves_[2][Round(b)];
      }
    }
  }
  if (effects.blur) Blur(effects.blurSize, pixels, width, height, stride);
}

void ImageEffectsPass::Apply(const world::ImageEffects& effects, cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  Apply(effects, cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
        cairo_image_surface_get_height(surface), static_cast<std::size_t>(cairo_image_surface_get_stride(surface)));
  cairo_surface_mark_dirty(surface);
}

void ImageEffectsPass::Blur(float blurSize, std::uint8_t* pixels, int width, int height, std::size_t stride) {
  // The blur takes each channel on its own, so the frame's bytes go in and come out in their own order.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  source_.width = width;
  source_.height = height;
  source_.pixels.resize(rowBytes * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    std::memcpy(source_.pixels.data() + static_cast<std::size_t>(y) * rowBytes,
                pixels + static_cast<std::size_t>(y) * stride, rowBytes);
  gfx::BlurSettings settings;
  settings.downsample = 2; // at half size a 1080 × 1920 frame's blur alone takes most of a 60 Hz frame
  settings.blurSize = std::isfinite(blurSize) && blurSize > 0 ? blurSize : 0;
  const std::optional<gfx::Texture> blurred = gfx::Blur(source_, settings);
  if (!blurred) return; // a frame under the working size stays sharp

  // Back up to the frame: each frame pixel's centre mapped into the blurred copy, its four neighbours weighed.
  // Each blurred row is widened once (two at a time are kept), then each frame row is one blend of two of them.
  const int bw = blurred->width, bh = blurred->height;
  auto mapped = [](int i, int from, int to) {
    const float at = (static_cast<float>(i) + 0.5f) * static_cast<float>(to) / static_cast<float>(from) - 0.5f;
    return std::clamp(at, 0.0f, static_cast<float>(to - 1));
  };
  left_.resize(static_cast<std::size_t>(width));
  right_.resize(left_.size());
  weight_.resize(left_.size());
  for (int x = 0; x < width; ++x) {
    const float at = mapped(x, width, bw);
    left_[x] = static_cast<int>(at);
    right_[x] = std::min(left_[x] + 1, bw - 1);
    weight_[x] = at - static_cast<float>(left_[x]);
  }
  const std::size_t n = rowBytes, blurredRow = static_cast<std::size_t>(bw) * 4;
  line_.resize(2 * n + blurredRow);
  float* wide[2] = {line_.data(), line_.data() + n};
  float* narrow = line_.data() + 2 * n;
  int wideRow[2] = {-1, -1};
  auto widen = [&](int by) -> const float* {
    for (int k = 0; k < 2; ++k)
      if (wideRow[k] == by) return wide[k];
    // The row not needed by the current frame row is the older one: rows only go down.
    const int k = wideRow[0] < wideRow[1] ? 0 : 1;
    const std::uint8_t* in = blurred->pixels.data() + static_cast<std::size_t>(by) * blurredRow;
    for (std::size_t i = 0; i < blurredRow; ++i) narrow[i] = static_cast<float>(in[i]);
    float* __restrict out = wide[k];
    for (int x = 0; x < width; ++x) {
      const float* l = narrow + static_cast<std::size_t>(left_[x]) * 4;
      const float* r = narrow + static_cast<std::size_t>(right_[x]) * 4;
      const float w = weight_[x];
      for (int c = 0; c < 4; ++c) out[x * 4 + c] = l[c] + (r[c] - l[c]) * w;
    }
    wideRow[k] = by;
    return out;
  };
  for (int y = 0; y < height; ++y) {
    const float at = mapped(y, height, bh);
    const int top = static_cast<int>(at), bottom = std::min(top + 1, bh - 1);
    const float down = at - static_cast<float>(top);
    const float* a = widen(top);
    const float* b = widen(bottom);
    std::uint8_t* __restrict out = pixels + static_cast<std::size_t>(y) * stride;
    // Between two bytes, so within [0, 255] before rounding.
    for (std::size_t i = 0; i < n; ++i)
      out[i] = static_cast<std::uint8_t>(static_cast<int>(a[i] + (b[i] - a[i]) * down + 0.5f));
  }
}

} // namespace engine::render
