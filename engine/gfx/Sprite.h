#pragma once

#include <memory>

#include "engine/Vector.h"
#include "engine/gfx/Texture.h"

namespace engine::gfx {

// How a sprite's mesh covers its picture.
enum class SpriteMeshType {
  FullRect = 0, // the whole rectangle
  Tight = 1,    // an outline around the opaque pixels
};

// The part of a texture in pixels, from the texture's top-left corner.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// A drawable part of a texture. Every holder of the sprite shares the texture,
// so a picture stays valid for as long as anything still shows it.
struct Sprite {
  std::shared_ptr<const Texture> texture;
  PixelRect rect;
  Vec2 pivot{0.5f, 0.5f}; // in fractions of the rectangle
  float pixelsPerUnit = 100;
  unsigned extrude = 0; // pixels the mesh reaches beyond the outline
  SpriteMeshType meshType = SpriteMeshType::FullRect;

  // A sprite over the whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture> texture, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100, unsigned extrude = 0,
                                        SpriteMeshType meshType = SpriteMeshType::FullRect);
};

inline std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture> texture, Vec2 pivot, float pixelsPerUnit,
                                              unsigned extrude, SpriteMeshType meshType) {
  auto sprite = std::make_shared<Sprite>();
  if (texture) sprite->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  sprite->texture = std::move(texture);
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = pixelsPerUnit;
  sprite->extrude = extrude;
  sprite->meshType = meshType;
  return sprite;
}

} // namespace engine::gfx
