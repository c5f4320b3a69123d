/*
 * Paints a scene into one cairo image: world sprites and skeleton meshes in draw order, then the
 * camera's image effects over them, then the UI graphics on top. Render first copies what is to be
 * seen into plain item lists, compares these with the lists of the last drawn frame, and returns
 * without painting when nothing differs. Pictures, text layouts and sprites loaded by name are
 * cached between frames, marked as used, and dropped at the end of a drawn frame that did not need
 * them. World and UI positions count y upwards while cairo counts downwards, so drawing code flips
 * them with height_ - y.
 */
#include "engine/render/Renderer.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

#include "engine/App.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/fs/Files.h"
#include "engine/gfx/FrameCapture.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/render/TextLayout.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/Transform.h"

namespace engine::render {

namespace {

// Both the lookup and the creation in For go by this name, which is what keeps a scene to one
// renderer.
constexpr const char* kObjectName = "_Renderer";

// Rec. 601 luma, the usual gray of a gray-scale effect.
float Gray(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Grays the colour itself, for flat rectangles and text. Pictures take another path: MakeSurface
// grays the picture and leaves the tint coloured.
Color Shown(Color c, ui::Material material) {
  if (material == ui::Material::GrayScale) c.r = c.g = c.b = Gray(c);
  return c;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// A premultiplied ARGB32 copy of the texture, its colours multiplied by the
// tint and, for the gray material, turned to gray levels first.
cairo_surface_t* MakeSurface(const gfx::Texture& texture, Color tint, ui::Material material) {
  // The caller owns the returned surface and must destroy it; SurfaceFor keeps it in its cache.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, texture.width, texture.height);
  // Cairo asks for a flush before its pixel memory is touched directly and for a dirty mark
  // afterwards, or it may go on using stale contents.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const bool gray = material == ui::Material::GrayScale;
  for (int y = 0; y < texture.height; ++y) {
    // Rows are found through the stride, since cairo may pad them; the texture's own rows are
    // packed at 4 bytes a pixel.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    const std::uint8_t* in = texture.pixels.data() + static_cast<std::size_t>(y) * texture.width * 4;
    for (int x = 0; x < texture.width; ++x, in += 4) {
      float r = in[0] / 255.0f, g = in[1] / 255.0f, b = in[2] / 255.0f;
      const float a = in[3] / 255.0f;
      if (gray) r = g = b = Gray({r, g, b, 1});
      // Colours are multiplied by the pixel's alpha because ARGB32 is premultiplied. The tint's
      // own alpha is not used here: opacity is applied when the picture is painted, so a fade
      // needs no new surface.
      r *= tint.r * a;
      g *= tint.g * a;
      b *= tint.b * a;
      // One 32-bit word a pixel, alpha in the top byte. With a white tint, the input bytes 255,
      // 128, 0, 128 give alpha 128, red 128, green 64 and blue 0, the word 0x80804000.
      row[x] = std::uint32_t(Byte(a)) << 24 | std::uint32_t(Byte(r)) << 16 | std::uint32_t(Byte(g)) << 8 | Byte(b);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Alpha is left out on purpose, as it plays no part in the surfaces MakeSurface builds.
bool IsWhite(const Color& c) { return c.r == 1 && c.g == 1 && c.b == 1; }

// Horizontal and vertical fractions of an anchor: 0 left or top, 1 right or bottom.
float AnchorX(ui::TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
// The value is read as row * 3 + column, with integer division: 5 is column 2 and row 1, so
// AnchorX gives 1 and AnchorY gives 0.5.
float AnchorY(ui::TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

// The scene's camera: the first enabled one on an active object, in tree order.
// Paints a picture as the source at (x, y) of the current space, padded at its edges: bilinear unless it
// shrinks to under half, then the slower filter that averages what it skips.
void PaintPicture(cairo_t* cr, cairo_surface_t* picture, double x, double y, bool shrinks, double alpha) {
  cairo_set_source_surface(cr, picture, x, y);
  // Padding stops the filter from blending the outer pixels with transparency, but it also repeats
  // them without end, so the paint covers the whole clip. Callers must clip to the picture's
  // rectangle first.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr), shrinks ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
  cairo_paint_with_alpha(cr, alpha);
}

// The rotations of a rectangle and of those above it, each about its pivot's screen point, as one map of frame
// pixels (y down), the innermost turn applied first; false, and no map, when none turns.
bool TurnOf(const ui::RectTransform* rt, int height, std::array<double, 6>& out) {
  out = {};
  bool any = false;
  cairo_matrix_t m;
  cairo_matrix_init_identity(&m);
  for (; rt; rt = rt->ParentRectTransform()) {
    // A turn that is not finite is skipped like a zero one, because it would spoil the whole
    // matrix.
    if (rt->rotation == 0 || !std::isfinite(rt->rotation) || rt->IsRootCanvas()) continue;
    const Vec2 p = rt->WorldPosition();
    const double px = p.x, py = height - static_cast<double>(p.y);
    // Counter-clockwise on the y-up screen is a negative angle in the frame's y-down space.
    cairo_matrix_t turn;
    // Moves the pivot to the origin, turns, and moves it back; cairo applies the call made last
    // first.
    cairo_matrix_init_translate(&turn, px, py);
    cairo_matrix_rotate(&turn, -rt->rotation * std::numbers::pi / 180);
    cairo_matrix_translate(&turn, -px, -py);
    // cairo_matrix_multiply applies its first operand first. The walk goes from child to parent,
    // so the child's turn must stand on the left.
    cairo_matrix_multiply(&m, &m, &turn);
    any = true;
  }
  // The order is that of the fields of cairo_matrix_t, from which Draw builds the matrix again.
  if (any) out = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
  return any;
}

// True when the first `count` items of both lists are the same.
template <class T, class Same>
bool SameList(const std::vector<T>& now, std::size_t count, const std::vector<T>& last, std::size_t lastCount,
              Same same) {
  // The counts are passed apart from the lists because the lists do not shrink: items past the
  // count are leftovers of earlier frames and must not be compared.
  if (count != lastCount) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (!same(now[i], last[i])) return false;
  return true;
}

// Copies this frame's items over the last frame's item by item, so both lists keep their storage (and texts theirs).
template <class T>
void KeepList(const std::vector<T>& now, std::size_t count, std::vector<T>& last, std::size_t& lastCount) {
  // Grows only. After a frame of 10 items, one of 4 overwrites the first four, and lastCount alone
  // says that the rest are dead.
  if (last.size() < count) last.resize(count);
  for (std::size_t i = 0; i < count; ++i) last[i] = now[i];
  lastCount = count;
}

} // namespace

// Decides whether a graphic must be painted again, so a new field that changes the picture has to
// be added here. The texture's version is compared because its pixels can change behind the same
// pointer. Fields that Describe does not reset keep the slot's earlier value in both lists and so
// compare equal.
bool Renderer::DrawItem::SameAs(const DrawItem& o) const {
  return graphic == o.graphic && kind == o.kind && world == o.world && rotated == o.rotated && turn == o.turn &&
         clipped == o.clipped && clip == o.clip && localWidth == o.localWidth && localHeight == o.localHeight &&
         color == o.color && alpha == o.alpha && material == o.material && sprite == o.sprite && texture == o.texture &&
         textureVersion == o.textureVersion && spriteRect == o.spriteRect && preserveAspect == o.preserveAspect &&
         fillAmount == o.fillAmount && text == o.text && fontSize == o.fontSize && bold == o.bold &&
         italic == o.italic && rich == o.rich && wrap == o.wrap && bestFit == o.bestFit && alignment == o.alignment &&
         verticalOverflow == o.verticalOverflow && minSize == o.minSize && maxSize == o.maxSize;
}

// A size below 1 is raised to 1: cairo needs a real image to draw on, and CollectWorld divides by
// the height.
Renderer::Renderer(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cr_ = cairo_create(surface_);
}

// The caches hold bare cairo and Pango references, so they are released by hand. Entries are
// filled in as soon as they are made, hence only the optional variant is tested for null.
Renderer::~Renderer() {
  for (auto& [texture, picture] : pictures_) {
    cairo_surface_destroy(picture.surface);
    if (picture.variant) cairo_surface_destroy(picture.variant);
  }
  for (auto& [text, layout] : layouts_) g_object_unref(layout.layout);
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Finds the scene's renderer or makes one at the device's present screen size; a renderer already
// there keeps the size it was made with.
Renderer& Renderer::For(Scene& scene) {
  if (auto* renderer = scene.FindService<Renderer>(kObjectName)) return *renderer;
  Device& device = App::Get().GetDevice();
  return scene.CreateServiceObject(kObjectName).AddComponent<Renderer>(device.ScreenWidth(), device.ScreenHeight());
}

// Fills a slot that may still hold another graphic from an earlier frame, which is why the shared
// fields are reset before the kind is known. A graphic starts as a flat rectangle and becomes a
// picture or a text further down.
void Renderer::Describe(const ui::Graphic& graphic, DrawItem& item) {
  item.graphic = &graphic;
  item.kind = Kind::Flat;
  const ui::RectTransform* rt = graphic.GetRectTransform();
  item.world = rt ? rt->WorldRect() : engine::Rect{};
  item.rotated = TurnOf(rt, height_, item.turn);
  item.clip = {};
  item.clipped = ui::RectMask::ClipRectOf(graphic.GetObject(), item.clip);
  item.color = graphic.color;
  item.alpha = graphic.EffectiveAlpha();
  item.material = graphic.material;
  item.sprite = nullptr;
  item.texture = nullptr;
  item.textureVersion = 0;
  item.holder = nullptr;
  item.preserveAspect = false;
  item.fillAmount = 1;
  item.text.clear();
  if (auto* image = dynamic_cast<const ui::Image*>(&graphic)) {
    item.kind = Kind::Image;
    const gfx::Sprite* sprite = image->loadedSprite.get();
    // A sprite set directly wins over one given by name. The name is loaded once per graphic and
    // again only when it changes, so Resources::Load is not called each frame.
    if (!sprite && !image->sprite.empty()) {
      auto it = named_.find(&graphic);
      if (it == named_.end() || it->second.name != image->sprite)
        it = named_.insert_or_assign(&graphic, NamedSprite{image->sprite, Resources::Load(image->sprite)}).first;
      it->second.used = true;
      sprite = it->second.sprite.get();
    }
    if (sprite && sprite->texture && !sprite->texture->Empty()) {
      item.sprite = sprite;
      item.texture = sprite->texture.get();
      item.textureVersion = sprite->texture->version;
      // Points at the owner's shared pointer without sharing ownership, so it may be followed only
      // while this frame is drawn. The copies kept in lastItems_ and in the layout keys are not
      // read through it, and SameAs leaves it out.
      item.holder = &sprite->texture;
      item.spriteRect = sprite->rect;
    } else {
      // An image without a usable texture is drawn as a plain rectangle in its colour.
      item.kind = Kind::Flat;
    }
    item.preserveAspect = image->preserveAspect;
    item.fillAmount = std::clamp(image->fillAmount, 0.0f, 1.0f);
  } else if (auto* raw = dynamic_cast<const ui::RawImage*>(&graphic)) {
    // With no usable texture the item keeps the flat kind set at the top.
    if (raw->texture && !raw->texture->Empty()) {
      item.kind = Kind::Image;
      item.texture = raw->texture.get();
      item.textureVersion = raw->texture->version;
      item.holder = &raw->texture;
      item.spriteRect = {0, 0, static_cast<float>(raw->texture->width), static_cast<float>(raw->texture->height)};
    }
  } else if (auto* text = dynamic_cast<const ui::Text*>(&graphic)) {
    item.kind = Kind::Text;
    // The text is laid out in this unscaled size and DrawText stretches the result to the world
    // rectangle, so scaling a text does not break its lines anew.
    item.localWidth = rt ? rt->Width() : 0;
    item.localHeight = rt ? rt->Height() : 0;
    item.text = text->text; // keeps its storage: no allocation for a text no longer than before
    item.fontSize = text->fontSize;
    item.bold = text->bold;
    item.italic = text->italic;
    item.rich = text->rich;
    item.wrap = text->wrap;
    item.bestFit = text->bestFit;
    item.alignment = text->alignment;
    item.verticalOverflow = text->verticalOverflow;
    item.minSize = text->minSize;
    item.maxSize = text->maxSize;
  } else {
    // Other graphics (the input blocker) have no picture of their own.
    item.alpha = 0;
  }
}

// Rebuilds the UI list in place: slots are reused, the vector only grows, and count_ says how many
// are live.
void Renderer::Collect() {
  ui::Canvas::GraphicsInDrawOrder(GetScene(), order_);
  count_ = 0;
  for (const ui::Graphic* graphic : order_.graphics) {
    if (items_.size() <= count_) items_.emplace_back();
    Describe(*graphic, items_[count_++]);
  }
}

// Gathers what the camera sees into sprites_, where sprites and skeleton slots share one list in
// draw order. Without a camera the counts stay at 0, so no world is drawn and Render clears to
// black.
void Renderer::CollectWorld() {
  view_.camera = false;
  view_.seen = {};
  view_.clear = {};
  spriteCount_ = 0;
  meshes_.vertexCount = meshes_.indexCount = 0;
  const world::Camera* camera = world::Camera::Main(GetScene());
  if (!camera) return;
  view_.camera = true;
  view_.seen = camera->VisibleRect(static_cast<float>(width_) / static_cast<float>(height_));
  view_.clear = camera->backgroundColor;
  view_.effects = camera->effects;
  for (const world::WorldDrawn& drawn : world::RenderersInDrawOrder(GetScene(), *camera, worldOrder_)) {
    // The skeleton's slots are appended at this very place in the order, so sprites before and
    // after it stay below and above it.
    if (auto* animation = dynamic_cast<skeleton::SkeletonAnimation*>(drawn.drawable)) CollectSkeleton(*animation);
    if (!drawn.sprite) continue;
    const world::SpriteRenderer* renderer = drawn.sprite;
    if (sprites_.size() <= spriteCount_) sprites_.emplace_back();
    SpriteItem& item = sprites_[spriteCount_++];
    // Cleared as a whole because the slot may have held a mesh in an earlier frame.
    item = SpriteItem{};
    const gfx::Sprite& sprite = *renderer->sprite;
    item.sprite = &sprite;
    // An empty texture is stored as null, which DrawSprite skips.
    item.texture = sprite.texture && !sprite.texture->Empty() ? sprite.texture.get() : nullptr;
    item.rect = sprite.rect;
    item.pivot = sprite.pivot;
    item.pixelsPerUnit = sprite.pixelsPerUnit;
    item.position = world::Transform::WorldPositionOf(renderer->GetObject());
    item.scale = world::Transform::WorldScaleOf(renderer->GetObject());
    item.color = renderer->color;
    item.sortingOrder = renderer->sortingOrder;
  }
}

void Renderer::CollectSkeleton(skeleton::SkeletonAnimation& animation) {
  const auto& pages = animation.Asset()->pageTextures;
  for (const skeleton::SlotTriangles& slot : animation.WorldTriangles()) {
    // The slot names its texture by bare pointer, but SurfaceFor needs the shared pointer that
    // owns it, so the owner is looked up among the asset's pages. A slot whose texture is not
    // among them is left out.
    const auto page = std::find_if(pages.begin(), pages.end(), [&](auto& p) { return p.get() == slot.texture; });
    if (!slot.texture || slot.texture->Empty() || page == pages.end()) continue;
    if (sprites_.size() <= spriteCount_) sprites_.emplace_back();
    SpriteItem& item = sprites_[spriteCount_++];
    item = SpriteItem{};
    item.mesh = true;
    item.texture = slot.texture;
    item.page = &*page;
    item.color = slot.color;
    item.sortingOrder = animation.sortingOrder;
    // Appended to the frame's lists, which only grow: a steady pose allocates nothing.
    Meshes& m = meshes_;
    // The slot's indices are copied unchanged and count from its own first vertex, so DrawMesh has
    // to add this offset to the positions and uvs.
    item.firstVertex = m.vertexCount;
    // A vertex needs both a position and a uv, so the shorter list sets the count; DrawMesh
    // refuses triangles that point past it.
    item.vertexCount = std::min(slot.positions.size(), slot.uvs.size());
    item.firstIndex = m.indexCount;
    // Cuts off an incomplete last triangle: 8 indices become 6.
    item.indexCount = slot.indices.size() / 3 * 3;
    m.vertexCount += item.vertexCount;
    m.indexCount += item.indexCount;
    if (m.positions.size() < m.vertexCount) m.positions.resize(m.vertexCount), m.uvs.resize(m.vertexCount);
    if (m.indices.size() < m.indexCount) m.indices.resize(m.indexCount);
    std::copy_n(slot.positions.begin(), item.vertexCount, m.positions.begin() + item.firstVertex);
    std::copy_n(slot.uvs.begin(), item.vertexCount, m.uvs.begin() + item.firstVertex);
    std::copy_n(slot.indices.begin(), item.indexCount, m.indices.begin() + item.firstIndex);
  }
}

// Compares the camera's view, the sprite list and the mesh data. The meshes need their own
// comparison because an item holds only offsets and counts, which stay the same while a skeleton
// moves.
bool Renderer::SameWorld() const {
  const auto same = [](const auto& now, const auto& last, std::size_t count, std::size_t lastCount) {
    // The count test comes first: it makes sure that the last list is long enough to be read up to
    // count.
    return count == lastCount && std::equal(now.begin(), now.begin() + count, last.begin());
  };
  return view_ == lastView_ &&
         SameList(sprites_, spriteCount_, lastSprites_, lastSpriteCount_, std::equal_to<SpriteItem>()) &&
         same(meshes_.positions, lastMeshes_.positions, meshes_.vertexCount, lastMeshes_.vertexCount) &&
         same(meshes_.uvs, lastMeshes_.uvs, meshes_.vertexCount, lastMeshes_.vertexCount) &&
         same(meshes_.indices, lastMeshes_.indices, meshes_.indexCount, lastMeshes_.indexCount);
}

void Renderer::KeepWorld() {
  lastView_ = view_;
  KeepList(sprites_, spriteCount_, lastSprites_, lastSpriteCount_);
  KeepList(meshes_.positions, meshes_.vertexCount, lastMeshes_.positions, lastMeshes_.vertexCount);
  KeepList(meshes_.uvs, meshes_.vertexCount, lastMeshes_.uvs, lastMeshes_.vertexCount);
  KeepList(meshes_.indices, meshes_.indexCount, lastMeshes_.indices, lastMeshes_.indexCount);
}

// Brings the surface up to date and returns true only if it was painted again. The lists must be
// collected before the comparison and kept after the drawing, or the next call would compare
// against a frame that was not drawn.
bool Renderer::Render() {
  Collect();
  CollectWorld();
  if (drawnOnce_ && SameWorld() &&
      SameList(items_, count_, lastItems_, lastCount_, [](auto& a, auto& b) { return a.SameAs(b); }))
    return false;

  // The camera's clear colour is opaque: the screen shows nothing under it.
  const Color clear = view_.camera ? view_.clear : Color{0, 0, 0, 1};
  cairo_save(cr_);
  // The source operator replaces the old frame instead of blending over it; the save and restore
  // keep it from reaching the drawing that follows.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr_, clear.r, clear.g, clear.b, 1);
  cairo_paint(cr_);
  cairo_restore(cr_);
  // Marks are cleared only once it is certain that the frame will be drawn. A skipped frame draws
  // nothing, so clearing them earlier would leave the caches looking unused.
  for (auto& [texture, picture] : pictures_) picture.used = false;
  for (auto& [text, layout] : layouts_) layout.used = false;
  for (std::size_t i = 0; i < spriteCount_; ++i) sprites_[i].mesh ? DrawMesh(sprites_[i]) : DrawSprite(sprites_[i]);
  // Runs between the world and the UI, so the effects change the world and leave the UI as it is.
  if (view_.camera) effects_.Apply(view_.effects, surface_);
  for (std::size_t i = 0; i < count_; ++i) Draw(items_[i]);
  // Pixels hands out the surface's memory directly, so pending drawing has to be finished here.
  cairo_surface_flush(surface_);
  DropUnused();

  KeepWorld();
  KeepList(items_, count_, lastItems_, lastCount_);
  drawnOnce_ = true;
  ++redraws_;
  pixelsDrawn_ = static_cast<unsigned long long>(width_) * height_;
  return true;
}

// Must run after the drawing, when the marks are set, and releases each entry's cairo or Pango
// object before the map forgets it.
void Renderer::DropUnused() {
  std::erase_if(pictures_, [](auto& entry) {
    if (entry.second.used) return false;
    cairo_surface_destroy(entry.second.surface);
    if (entry.second.variant) cairo_surface_destroy(entry.second.variant);
    return true;
  });
  std::erase_if(layouts_, [](auto& entry) {
    if (entry.second.used) return false;
    g_object_unref(entry.second.layout);
    return true;
  });
  // These marks are set in Collect, before Render clears the others, so they are reset here for
  // the next round. Frames that were skipped set them too, so an entry can outlive its graphic by
  // one drawn frame.
  for (auto it = named_.begin(); it != named_.end();)
    it = std::exchange(it->second.used, false) ? std::next(it) : named_.erase(it);
}

void Renderer::Draw(const DrawItem& item) {
  // Also shields the painting below from an empty rectangle, whose scale of 0 would break the
  // cairo context.
  if (item.alpha <= 0 || item.world.width <= 0 || item.world.height <= 0) return;
  if (item.clipped) {
    const engine::Rect& c = item.clip;
    if (c.width <= 0 || c.height <= 0) return;
    cairo_save(cr_);
    // Flips the lower edge into frame rows: on a frame 600 high, a clip at y 100 with height 50
    // starts at row 600 - 100 - 50 = 450. It is set before the turn, so the mask itself does not
    // rotate with the graphic.
    cairo_rectangle(cr_, c.x, height_ - c.y - c.height, c.width, c.height);
    cairo_clip(cr_);
  }
  if (item.rotated) {
    const auto& t = item.turn;
    const cairo_matrix_t m{t[0], t[1], t[2], t[3], t[4], t[5]};
    cairo_save(cr_);
    cairo_transform(cr_, &m);
  }
  switch (item.kind) {
  case Kind::Flat: {
    const Color c = Shown(item.color, item.material);
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, item.alpha);
    // The fill grows from the left edge; the height stays whole.
    cairo_rectangle(cr_, item.world.x, height_ - item.world.y - item.world.height, item.world.width * item.fillAmount,
                    item.world.height);
    cairo_fill(cr_);
    break;
  }
  case Kind::Image:
    DrawImage(item);
    break;
  case Kind::Text:
    DrawText(item);
    break;
  }
  // Restores undo the saves in reverse order, the turn first and then the clip.
  if (item.rotated) cairo_restore(cr_);
  if (item.clipped) cairo_restore(cr_);
}

cairo_surface_t* Renderer::SurfaceFor(const gfx::Sprite& sprite, Color color, ui::Material material) {
  return SurfaceFor(sprite.texture, color, material);
}

// Keeps up to two surfaces per texture: the plain one and one variant for the latest tint and
// material. The result belongs to the cache; a later call for the same texture in another tint may
// replace a variant, so use it before asking again.
cairo_surface_t* Renderer::SurfaceFor(const std::shared_ptr<const gfx::Texture>& holder, Color color,
                                      ui::Material material) {
  const gfx::Texture& texture = *holder;
  Picture& picture = pictures_[&texture];
  // A texture gone (another one may have its address now) or changed in place is read again.
  if (!picture.surface || picture.texture.expired() || picture.version != texture.version) {
    if (picture.surface) cairo_surface_destroy(picture.surface);
    if (picture.variant) cairo_surface_destroy(picture.variant);
    picture = Picture{};
    picture.texture = holder;
    picture.version = texture.version;
    picture.surface = MakeSurface(texture, {1, 1, 1, 1}, ui::Material::None);
  }
  picture.used = true;
  if (IsWhite(color) && material == ui::Material::None) return picture.surface;
  // Alpha is set to 1 so that items differing only in opacity share a variant.
  const Color tint{color.r, color.g, color.b, 1};
  // Only one variant is kept, so a texture drawn in two tints by turns is converted again at each
  // change.
  if (!picture.variant || picture.variantTint != tint || picture.variantMaterial != material) {
    if (picture.variant) cairo_surface_destroy(picture.variant);
    picture.variant = MakeSurface(texture, tint, material);
    picture.variantTint = tint;
    picture.variantMaterial = material;
  }
  return picture.variant;
}

void Renderer::DrawImage(const DrawItem& item) {
  const gfx::PixelRect& src = item.spriteRect;
  if (src.width <= 0 || src.height <= 0) return;
  double x = item.world.x, y = height_ - item.world.y - item.world.height;
  double w = item.world.width, h = item.world.height;
  if (item.preserveAspect) {
    // The largest rectangle of the picture's shape inside the rectangle, centred.
    const double scale = std::min(w / src.width, h / src.height);
    // A 50 by 50 picture in a 200 by 100 rectangle gets scale min(4, 2) = 2, so it is drawn 100 by
    // 100 and moved 50 to the right.
    const double fw = src.width * scale, fh = src.height * scale;
    x += (w - fw) / 2;
    y += (h - fh) / 2;
    w = fw;
    h = fh;
  }
  cairo_save(cr_);
  // A partial fill cuts the picture off at the right instead of squeezing it. The clip also hides
  // the rest of the texture when the sprite is only a region of it.
  cairo_rectangle(cr_, x, y, w * item.fillAmount, h);
  cairo_clip(cr_);
  cairo_translate(cr_, x, y);
  // From here one unit is one texture pixel, so shifting the source by -src.x and -src.y puts the
  // region's corner at the origin.
  cairo_scale(cr_, w / src.width, h / src.height);
  PaintPicture(cr_, SurfaceFor(*item.holder, item.color, item.material), -src.x, -src.y,
               w < src.width / 2 || h < src.height / 2, item.alpha);
  cairo_restore(cr_);
}

// Places the picture by its pivot and draws it mirrored when a scale is negative, which needs no
// case of its own since the sign travels through kx and ky.
void Renderer::DrawSprite(const SpriteItem& item) {
  const gfx::PixelRect& src = item.rect;
  const engine::Rect& seen = view_.seen;
  // Written as !(x > 0) so that a value that is not a number is refused too.
  if (!item.texture || !(item.color.a > 0) || !(src.width > 0) || !(src.height > 0) || !(item.pixelsPerUnit > 0) ||
      !(seen.width > 0) || !(seen.height > 0))
    return;
  // Frame pixels per world unit, and per pixel of the picture on each axis (negative for a mirrored scale).
  const double unitX = width_ / seen.width, unitY = height_ / seen.height;
  // On a frame 800 wide that shows 8 units, unitX is 100; at 50 pixels per unit and scale 1, a
  // picture pixel covers kx = 2 frame pixels.
  const double kx = item.scale.x * unitX / item.pixelsPerUnit, ky = item.scale.y * unitY / item.pixelsPerUnit;
  // The pivot, where the object stands, in frame pixels from the top left.
  const double px = (item.position.x - seen.x) * unitX, py = height_ - (item.position.y - seen.y) * unitY;
  // The picture's corners from the pivot, in its own pixels (y down): the pivot counts from its lower left.
  const double left = -item.pivot.x * src.width, top = -(1 - item.pivot.y) * src.height;
  // A mirrored picture has x0 right of x1, or y0 below y1, so the frame test takes the smaller and
  // the larger of the two.
  const double x0 = px + left * kx, x1 = px + (left + src.width) * kx;
  const double y0 = py + top * ky, y1 = py + (top + src.height) * ky;
  // Nothing to draw for a picture off the frame, or shrunk or grown past what cairo's matrices hold (a scale of 0
  // or beyond numbers would break the context for good).
  const auto drawable = [](double k) { return std::abs(k) >= 1e-4 && std::abs(k) <= 1e5; };
  if (!drawable(kx) || !drawable(ky) || !std::isfinite(px) || !std::isfinite(py) || std::max(x0, x1) <= 0 ||
      std::min(x0, x1) >= width_ || std::max(y0, y1) <= 0 || std::min(y0, y1) >= height_)
    return;
  cairo_save(cr_);
  cairo_translate(cr_, px, py);
  cairo_scale(cr_, kx, ky);
  cairo_rectangle(cr_, left, top, src.width, src.height);
  cairo_clip(cr_);
  // The source is shifted so that texture pixel (src.x, src.y) falls on the corner (left, top) of
  // the clip.
  PaintPicture(cr_, SurfaceFor(*item.sprite, item.color, ui::Material::None), left - src.x, top - src.y,
               std::abs(kx) < 0.5 || std::abs(ky) < 0.5, item.color.a);
  cairo_restore(cr_);
}

// Draws one skeleton slot. Cairo has no textured triangles, so each run of triangles becomes a
// clip path through which the whole texture is painted under an affine map.
void Renderer::DrawMesh(const SpriteItem& item) {
  const engine::Rect& seen = view_.seen;
  if (!item.page || !*item.page || item.texture != item.page->get() || !(item.color.a > 0) || !(seen.width > 0) ||
      !(seen.height > 0))
    return;
  const gfx::Texture& texture = **item.page;
  const double unitX = width_ / seen.width, unitY = height_ / seen.height;
  const Vec2* positions = meshes_.positions.data() + item.firstVertex;
  const Vec2* uvs = meshes_.uvs.data() + item.firstVertex;
  const std::uint16_t* indices = meshes_.indices.data() + item.firstIndex;
  // Frame pixels (y down) and texture pixels of a vertex.
  const auto frame = [&](std::uint16_t i) {
    return std::pair{(positions[i].x - seen.x) * unitX, height_ - (positions[i].y - seen.y) * unitY};
  };
  const auto texel = [&](std::uint16_t i) {
    return std::pair{static_cast<double>(uvs[i].x) * texture.width, static_cast<double>(uvs[i].y) * texture.height};
  };
  // The affine map from the texture onto one triangle; false for a triangle that is flat, off the numbers
  // cairo's matrices hold, or not of this mesh.
  const auto mapping = [&](std::size_t t, cairo_matrix_t& m) {
    const std::uint16_t* v = indices + 3 * t;
    // Checked before frame and texel are called, which read the lists without a bounds test of
    // their own.
    if (v[0] >= item.vertexCount || v[1] >= item.vertexCount || v[2] >= item.vertexCount) return false;
    const auto [x0, y0] = frame(v[0]);
    const auto [x1, y1] = frame(v[1]);
    const auto [x2, y2] = frame(v[2]);
    const auto [u0, w0] = texel(v[0]);
    const auto [u1, w1] = texel(v[1]);
    const auto [u2, w2] = texel(v[2]);
    const double du1 = u1 - u0, dv1 = w1 - w0, du2 = u2 - u0, dv2 = w2 - w0;
    // Twice the signed area of the triangle on the texture. Near 0 its corners lie on one line
    // there and no map can be solved; the negated test also refuses a value that is not a number.
    const double det = du1 * dv2 - du2 * dv1;
    if (!(std::abs(det) > 1e-9)) return false;
    const double dx1 = x1 - x0, dy1 = y1 - y0, dx2 = x2 - x0, dy2 = y2 - y0;
    // Solves the two edge equations by Cramer's rule. Texture corners (0,0), (10,0), (0,10) going
    // to (100,100), (120,100), (100,130) give det 100, xx = 20 * 10 / 100 = 2, yy = 30 * 10 / 100
    // = 3 and zero shear.
    m.xx = (dx1 * dv2 - dx2 * dv1) / det;
    m.xy = (dx2 * du1 - dx1 * du2) / det;
    m.yx = (dy1 * dv2 - dy2 * dv1) / det;
    m.yy = (dy2 * du1 - dy1 * du2) / det;
    // Chosen so that the first corner lands exactly on its frame position.
    m.x0 = x0 - m.xx * u0 - m.xy * w0;
    m.y0 = y0 - m.yx * u0 - m.yy * w0;
    const double scale = std::abs(m.xx * m.yy - m.xy * m.yx);
    return std::isfinite(m.x0) && std::isfinite(m.y0) && std::abs(m.x0) < 1e7 && std::abs(m.y0) < 1e7 && scale > 1e-8 &&
           scale < 1e10;
  };
  // Whether a triangle lies under the same map as the run before it (the two halves of a region do).
  const auto fits = [&](std::size_t t, const cairo_matrix_t& m) {
    // All three indices are checked before the first vertex is read.
    for (int k = 0; k < 3; ++k)
      if (indices[3 * t + k] >= item.vertexCount) return false;
    for (int k = 0; k < 3; ++k) {
      const auto [u, w] = texel(indices[3 * t + k]);
      const auto [x, y] = frame(indices[3 * t + k]);
      // A hundredth of a frame pixel is allowed for rounding; a larger miss starts a new run.
      if (std::abs(m.xx * u + m.xy * w + m.x0 - x) > 0.01 || std::abs(m.yx * u + m.yy * w + m.y0 - y) > 0.01)
        return false;
    }
    return true;
  };

  // The frame area it covers; nothing to draw off the frame.
  double left = width_, top = height_, right = 0, bottom = 0;
  for (std::size_t i = 0; i < item.vertexCount; ++i) {
    const auto [x, y] = frame(static_cast<std::uint16_t>(i));
    // One vertex that is not finite drops the whole slot, since the bounds below could not be
    // trusted.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  }
  if (right <= 0 || left >= width_ || bottom <= 0 || top >= height_) return;
  // Runs of triangles under one map: each is clipped as one path and painted once.
  const std::size_t triangles = item.indexCount / 3;
  // Splits the triangles into runs and hands each to paint as [t, end). It is called twice, to
  // count and then to draw, so both passes agree on the runs. Triangles without a usable map are
  // passed over and end a run.
  const auto forRuns = [&](auto&& paint) {
    cairo_matrix_t m;
    for (std::size_t t = 0; t < triangles;) {
      if (!mapping(t, m)) {
        ++t;
        continue;
      }
      std::size_t end = t + 1;
      while (end < triangles && fits(end, m)) ++end;
      paint(t, end, m);
      t = end;
    }
  };
  std::size_t runs = 0;
  forRuns([&](std::size_t, std::size_t, const cairo_matrix_t&) { ++runs; });
  if (runs == 0) return;

  cairo_surface_t* picture = SurfaceFor(*item.page, item.color, ui::Material::None);
  // Where the maps differ, the runs are added up in a group of their own: the edge pixels two triangles share
  // get their coverage from both, with no seam, and the whole is laid on the frame at the slot's alpha.
  const bool grouped = runs > 1;
  cairo_save(cr_);
  if (grouped) {
    // The clip bounds the group's temporary surface to the mesh instead of the whole frame; whole
    // pixels and a margin of one leave room for softened edges.
    cairo_rectangle(cr_, std::floor(left), std::floor(top), std::ceil(right) - std::floor(left) + 1,
                    std::ceil(bottom) - std::floor(top) + 1);
    cairo_clip(cr_);
    cairo_push_group(cr_);
    // Say two runs cover an edge pixel by 0.4 and 0.6. Normal blending gives 1 - 0.6 * 0.4 = 0.76
    // and the background shines through; adding gives 1.
    cairo_set_operator(cr_, CAIRO_OPERATOR_ADD);
  }
  forRuns([&](std::size_t first, std::size_t end, const cairo_matrix_t& m) {
    cairo_save(cr_);
    cairo_new_path(cr_);
    for (std::size_t t = first; t < end; ++t) {
      for (int k = 0; k < 3; ++k) {
        const auto [x, y] = frame(indices[3 * t + k]);
        k == 0 ? cairo_move_to(cr_, x, y) : cairo_line_to(cr_, x, y);
      }
      cairo_close_path(cr_);
    }
    // Under the winding rule triangles that turn the same way and overlap stay filled, where the
    // even-odd rule would leave a hole.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
    // Follows the clip because the path is in frame pixels; from here on the units are texture
    // pixels.
    cairo_transform(cr_, &m);
    cairo_set_source_surface(cr_, picture, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    // The determinant is a ratio of areas, so 0.25 stands for half the size on both sides.
    const bool shrinks = std::abs(m.xx * m.yy - m.xy * m.yx) < 0.25;
    cairo_pattern_set_filter(cairo_get_source(cr_), shrinks ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
    // In a group the slot's alpha has to wait until the runs are joined; applied here as well it
    // would count twice.
    cairo_paint_with_alpha(cr_, grouped ? 1 : item.color.a);
    cairo_restore(cr_);
  });
  if (grouped) {
    // Popping also brings back the state from before the push, so the group is laid on the frame
    // with normal blending and not added to it.
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, item.color.a);
  }
  cairo_restore(cr_);
}

// Keeps one laid-out text per component and makes it again only when something that shapes it
// changes. Colour, opacity and place are not compared, so a text can move or fade without a new
// layout. The cache owns the result.
PangoLayout* Renderer::LayoutFor(const DrawItem& item) {
  auto* text = static_cast<const ui::Text*>(item.graphic);
  Layout& cached = layouts_[text];
  const DrawItem& key = cached.key;
  const bool same = cached.layout && key.text == item.text && key.fontSize == item.fontSize && key.bold == item.bold &&
                    key.italic == item.italic && key.rich == item.rich && key.wrap == item.wrap &&
                    key.bestFit == item.bestFit && key.minSize == item.minSize && key.maxSize == item.maxSize &&
                    key.alignment == item.alignment && key.localWidth == item.localWidth &&
                    key.localHeight == item.localHeight;
  if (!same) {
    if (cached.layout) g_object_unref(cached.layout);
    // The layout is made from the item's copy of the text's fields, not the component.
    ui::Text fields;
    fields.text = item.text;
    fields.fontSize = item.fontSize;
    fields.bold = item.bold;
    fields.italic = item.italic;
    fields.rich = item.rich;
    fields.wrap = item.wrap;
    fields.bestFit = item.bestFit;
    fields.minSize = item.minSize;
    fields.maxSize = item.maxSize;
    int size = 0;
    cached.layout = MakeTextLayout(fields, item.localWidth, item.localHeight, size);
    const float fx = AnchorX(item.alignment);
    // Comparing floats for equality works here, as AnchorX yields only 0, 0.5 or 1, which are all
    // exact.
    pango_layout_set_alignment(cached.layout, fx == 0   ? PANGO_ALIGN_LEFT
                                              : fx == 1 ? PANGO_ALIGN_RIGHT
                                                        : PANGO_ALIGN_CENTER);
    cached.key = item;
  }
  cached.used = true;
  return cached.layout;
}

// Draws in the text's local units, scaled to its world rectangle. Empty sizes are refused first
// because the scale divides by them.
void Renderer::DrawText(const DrawItem& item) {
  if (item.text.empty() || item.localWidth <= 0 || item.localHeight <= 0) return;
  PangoLayout* layout = LayoutFor(item);
  const double lw = item.localWidth, lh = item.localHeight;

  // Truncation keeps the lines that fit whole.
  double shownHeight = LayoutHeight(layout);
  // With a height of 50 and lines ending at 20, 40 and 60, the third does not fit and shownHeight
  // becomes 40.
  if (item.verticalOverflow == ui::VerticalWrapMode::Truncate && shownHeight > lh) {
    shownHeight = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
      PangoRectangle line;
      pango_layout_iter_get_line_extents(iter, nullptr, &line);
      // Pango measures in units of 1 / PANGO_SCALE.
      const double bottom = static_cast<double>(line.y + line.height) / PANGO_SCALE;
      // The small allowance keeps a last line that misses the height only by rounding.
      if (bottom > lh + 0.01) break;
      shownHeight = bottom;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    if (shownHeight <= 0) return;
  }

  const Color c = Shown(item.color, item.material);
  // A translucent text is drawn opaque into a group and faded as a whole, so parts that overlap do
  // not show through each other.
  const bool grouped = item.alpha < 1;
  cairo_save(cr_);
  cairo_translate(cr_, item.world.x, height_ - item.world.y - item.world.height);
  cairo_scale(cr_, item.world.width / lw, item.world.height / lh);
  // Without wrapping the block is shifted by hand: 80 wide in 200 and centred gives (200 - 80) *
  // 0.5 = 60. A block of 260 gives -30 and sticks out evenly on both sides.
  const double offsetX = item.wrap ? 0 : (lw - LayoutWidth(layout)) * AnchorX(item.alignment);
  const double offsetY = (lh - shownHeight) * AnchorY(item.alignment);
  if (item.verticalOverflow == ui::VerticalWrapMode::Truncate) {
    // Meant to cut only above and below, so it is far wider than a line; text may still run past
    // the sides.
    cairo_rectangle(cr_, -1e6, offsetY, 2e6, shownHeight);
    cairo_clip(cr_);
  }
  if (grouped) cairo_push_group(cr_);
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, 1);
  cairo_move_to(cr_, offsetX, offsetY);
  pango_cairo_show_layout(cr_, layout);
  if (grouped) {
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, item.alpha);
  }
  cairo_restore(cr_);
}

// A view of the surface's own memory, not a copy: the next drawn frame changes it and it ends with
// the renderer.
gfx::FrameBuffer Renderer::Pixels() const {
  return {width_, height_, static_cast<std::size_t>(cairo_image_surface_get_stride(surface_)),
          cairo_image_surface_get_data(surface_)};
}

// Unlike Frame and WritePng, which take the surface as last drawn, this brings it up to date
// first.
gfx::FrameBuffer Renderer::CurrentFrame() {
  Render();
  return Pixels();
}

// A copy that outlives later frames; if the capture fails the texture is empty.
gfx::Texture Renderer::Frame() const { return gfx::CaptureFrame(Pixels()).value_or(gfx::Texture{}); }

// Returns false if either the encoding or the writing fails, and the message tells which; error
// may be null when the caller does not need it.
bool Renderer::WritePng(const std::filesystem::path& path, std::string* error) const {
  std::optional<std::string> png = gfx::EncodePng(Frame());
  int code = 0;
  if (png && fs::WriteFileAtomic(path, *png, code, fs::FileAccess::Shared)) return true;
  if (error) *error = png ? std::error_code(code, std::generic_category()).message() : "the picture did not encode";
  return false;
}

} // namespace engine::render
