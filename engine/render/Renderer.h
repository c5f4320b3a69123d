#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Device.h"
#include "engine/Vector.h"
#include "engine/gfx/FrameBuffer.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/render/ImageEffectsPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/world/DrawOrder.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoLayout PangoLayout;

namespace engine {
class Scene;
}

namespace engine::skeleton {
class SkeletonAnimation;
}

namespace engine::render {

// Draws a scene into a frame of the device's screen: a cairo ARGB32 surface.
// With a camera (the first active, enabled world::Camera in tree order) the
// frame is filled with its clear colour and the world rectangle it sees maps
// onto the frame: the world's sprites and skeletons, in RenderersInDrawOrder's
// order, each sprite at its object's world position and scale, around its
// pivot, tinted by its colour, and each skeleton's slots as textured, tinted
// triangles, then the camera's image effects over that world. Without one the
// frame is cleared black. The canvases come on top:
// the graphics bottom first, each in its screen
// rectangle (texts scaled with it) at its effective alpha. Images show their
// loaded sprite, else the package picture their sprite names, else a flat
// rectangle of their colour; raw images their whole texture; texts are laid out by pango.
// A graphic under a RectMask is clipped to the masks' rectangles. A graphic
// whose rectangle or any rectangle above it has a rotation is drawn turned
// about each of those pivots' screen points, its own turn first; the masks'
// clips stay upright.
//
// Render compares what would be drawn (the camera's view and effects, the
// sprites, the skeletons' triangles, rectangles, turns, clips, colours, pictures and
// their versions, texts)
// with the last frame and draws only when anything differs, so an unchanged
// frame draws nothing and allocates nothing. Pictures and text layouts are kept
// from frame to frame.
class Renderer : public Component {
public:
  Renderer(int width, int height);
  ~Renderer() override;

  // The scene's renderer, made on first use for the current device's screen.
  static Renderer& For(Scene& scene);

  // Draws the frame when anything drawn changed; true when it drew.
  bool Render();

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Frames drawn so far, and the pixels of the last one drawn.
  unsigned long long RedrawCount() const { return redraws_; }
  unsigned long long PixelsDrawn() const { return pixelsDrawn_; }

  // The last frame drawn, straight-alpha RGBA.
  gfx::Texture Frame() const;
  // The frame as it stands now (drawn first if anything changed), in its own
  // premultiplied layout: where captures read it. Valid until the next draw.
  gfx::FrameBuffer CurrentFrame();
  // The last frame as a PNG file (replaced atomically); false with `error` set when it cannot be written.
  bool WritePng(const std::filesystem::path& path, std::string* error = nullptr) const;

private:
  gfx::FrameBuffer Pixels() const;

  enum class Kind { Flat, Image, Text };
  // One graphic as drawn: everything that changes its pixels.
  struct DrawItem {
    const ui::Graphic* graphic = nullptr;
    Kind kind = Kind::Flat;
    engine::Rect world;
    // The rotations above and at it, as one map of frame pixels (cairo's xx, yx, xy, yy, x0, y0), when any.
    bool rotated = false;
    std::array<double, 6> turn{};
    // The masks' overlap it is drawn inside (RectMask), when any.
    bool clipped = false;
    engine::Rect clip;
    float localWidth = 0, localHeight = 0; // unscaled, for text
    Color color;
    float alpha = 1;
    ui::Material material = ui::Material::None;
    const gfx::Sprite* sprite = nullptr;
    const gfx::Texture* texture = nullptr;
    std::uint64_t textureVersion = 0;
    // The texture's holder (the sprite's or the raw image's), read in this frame's draw only.
    const std::shared_ptr<const gfx::Texture>* holder = nullptr;
    gfx::PixelRect spriteRect;
    bool preserveAspect = false;
    float fillAmount = 1;
    std::string text;
    int fontSize = 0;
    bool bold = false, italic = false, rich = false, wrap = false, bestFit = false;
    ui::TextAnchor alignment{};
    ui::VerticalWrapMode verticalOverflow{};
    int minSize = 0, maxSize = 0;

    bool SameAs(const DrawItem& other) const;
  };
  // What the camera shows: its world rectangle, clear colour and image effects
  // (kept, storage and all, while there is no camera: they draw nothing then).
  struct View {
    bool camera = false;
    engine::Rect seen;
    Color clear;
    world::ImageEffects effects;
    bool operator==(const View&) const = default;
  };
  // One world sprite, or one slot of a skeleton, as drawn.
  struct SpriteItem {
    const gfx::Sprite* sprite = nullptr;
    const gfx::Texture* texture = nullptr;
    gfx::PixelRect rect;
    Vec2 pivot;
    float pixelsPerUnit = 0;
    Vec3 position, scale;
    Color color;
    int sortingOrder = 0;
    // A skeleton's slot: its triangles in meshes_, and its page texture's holder (read in this frame's draw only).
    bool mesh = false;
    std::size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    const std::shared_ptr<const gfx::Texture>* page = nullptr;
    bool operator==(const SpriteItem&) const = default;
  };
  // The skeletons' triangles of one frame, world positions and page uvs; only the first counts are in use.
  struct Meshes {
    std::vector<Vec2> positions, uvs;
    std::vector<std::uint16_t> indices;
    std::size_t vertexCount = 0, indexCount = 0;
  };
  struct NamedSprite {
    std::string name;
    std::shared_ptr<gfx::Sprite> sprite;
    bool used = true; // looked up since the last frame drawn
  };
  struct Picture {
    std::weak_ptr<const gfx::Texture> texture;
    std::uint64_t version = 0; // the texture's, when its pixels were read
    cairo_surface_t* surface = nullptr;
    // One variant with a tint or in gray levels: the last one asked for.
    cairo_surface_t* variant = nullptr;
    Color variantTint;
    ui::Material variantMaterial = ui::Material::None;
    bool used = false;
  };
  struct Layout {
    DrawItem key; // the text fields it was made for
    PangoLayout* layout = nullptr;
    bool used = false;
  };

  void Collect();
  void CollectWorld();
  void Describe(const ui::Graphic& graphic, DrawItem& item);
  void Draw(const DrawItem& item);
  void DrawImage(const DrawItem& item);
  void DrawText(const DrawItem& item);
  void DrawSprite(const SpriteItem& item);
  void CollectSkeleton(skeleton::SkeletonAnimation& animation);
  void DrawMesh(const SpriteItem& item);
  bool SameWorld() const;
  void KeepWorld();
  cairo_surface_t* SurfaceFor(const gfx::Sprite& sprite, Color tint, ui::Material material);
  cairo_surface_t* SurfaceFor(const std::shared_ptr<const gfx::Texture>& texture, Color tint, ui::Material material);
  PangoLayout* LayoutFor(const DrawItem& item);
  void DropUnused();

  int width_, height_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  ui::Canvas::DrawOrderBuffer order_;
  // This frame's items and the last frame's; only the first `count` of each are in use.
  std::vector<DrawItem> items_, lastItems_;
  std::size_t count_ = 0, lastCount_ = 0;
  bool drawnOnce_ = false;
  world::DrawOrderBuffer worldOrder_;
  View view_, lastView_;
  ImageEffectsPass effects_;
  // This frame's world sprites and the last frame's, kept as the items are.
  std::vector<SpriteItem> sprites_, lastSprites_;
  std::size_t spriteCount_ = 0, lastSpriteCount_ = 0;
  Meshes meshes_, lastMeshes_;
  std::unordered_map<const ui::Graphic*, NamedSprite> named_;
  std::unordered_map<const gfx::Texture*, Picture> pictures_;
  std::unordered_map<const ui::Text*, Layout> layouts_;
  unsigned long long redraws_ = 0;
  unsigned long long pixelsDrawn_ = 0;
};

} // namespace engine::render
