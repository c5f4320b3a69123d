#pragma once

#include <memory>

#include "engine/gfx/Texture.h"

namespace engine::gfx {

// A texture drawn into (a video's frames): width x height colour pixels, no
// depth. Its pixels are one shared Texture that a ui::RawImage shows; every
// change in place bumps the texture's version, so the renderer draws it again.
class RenderTexture {
public:
  // Sizes below 1 count as 1.
  RenderTexture(int width, int height);

  int Width() const { return texture_->width; }
  int Height() const { return texture_->height; }
  // The pixels, the same texture for the render texture's whole life.
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }

  // New transparent pixels of another size, in the same texture.
  void Resize(int width, int height);
  // After writing into GetTexture()'s pixels.
  void MarkChanged() { ++texture_->version; }

private:
  std::shared_ptr<Texture> texture_;
};

} // namespace engine::gfx
