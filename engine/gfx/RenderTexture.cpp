/*
 * Replaces pixels inside one shared Texture, so pointers to it stay valid.
 */
#include "engine/gfx/RenderTexture.h"

#include <algorithm>

namespace engine::gfx {

RenderTexture::RenderTexture(int width, int height)
    : texture_(std::make_shared<Texture>(std::max(width, 1), std::max(height, 1))) {}

void RenderTexture::Resize(int width, int height) {
  // Saved because the assignment below resets version to 0; 7 must become 8.
  const std::uint64_t version = texture_->version;
  *texture_ = Texture(std::max(width, 1), std::max(height, 1));
  texture_->version = version + 1;
}

} // namespace engine::gfx
