/*
 * Builds a full-size panel with a picture, a heading and a description, and fills it on request.
 * Build makes the parts and stores references to them; a copy of the panel gets its own through
 * RemapRefs, after which Init sets the texts and starts the picture's download. The sprite loaded
 * for the picture is given back when the panel is destroyed.
 */
#include "social/LockedScreen.h"

#include "core/Asset.h"
#include "core/AssetCache.h"
#include "engine/RefRemap.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PopupLayout.h"

namespace fk {

LockedScreen& LockedScreen::Build(engine::Scene& scene, engine::Object& object) {
  engine::ui::RectTransform& rect = engine::ui::RectTransform::Of(object);
  // Anchors at opposite corners with a zero sizeDelta make the panel exactly as large as its
  // parent, whatever that size is.
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  auto& panel = object.AddComponent<LockedScreen>();
  auto& picture = popup::Fill(scene, object, "Background").AddComponent<engine::ui::Image>();
  // A dark fill that stands in until a picture has been downloaded.
  picture.color = {0.15f, 0.12f, 0.2f, 1};
  picture.preserveAspect = true;
  picture.raycastTarget = false;
  panel.background = &picture;
  panel.heading =
      &popup::AddLabel(popup::Place(scene, object, "Heading", {0, 0.5f}, {1, 0.5f}, {-120, 140}, {0, 180}), 64);
  panel.heading->bold = true;
  panel.description =
      &popup::AddLabel(popup::Place(scene, object, "Description", {0, 0.5f}, {1, 0.5f}, {-160, 300}, {0, -60}), 40);
  return panel;
}

// Without this a copied panel would write its texts and picture into the template it was copied
// from.
void LockedScreen::RemapRefs(const engine::RefRemap& remap) {
  background = remap(background);
  heading = remap(heading);
  description = remap(description);
}

void LockedScreen::OnDestroy() {
  // Balances the sprite taken for the background, so the cache can let go of it when the panel
  // goes.
  if (engine::ui::Image* picture = background.Get()) AssetCache::GiveBack(picture->loadedSprite);
}

void LockedScreen::Init(const std::string& bg, const std::string& headingText, const std::string& descriptionText) {
  if (engine::ui::Text* text = heading.Get()) text->text = headingText;
  if (engine::ui::Text* text = description.Get()) text->text = descriptionText;
  // The texts are already set by now, so a panel without a picture address still shows its message
  // on the dark fill.
  if (bg.empty()) return;
  if (engine::ui::Image* picture = background.Get())
    AssetCache::Instance().ShowDownloadedPicture(*this, *picture, bg, [](engine::ui::Image& shown) {
      // Changed only once the picture is shown: white replaces the dark fill colour, which would
      // otherwise tint the picture.
      shown.color = {1, 1, 1, 1};
    });
}

} // namespace fk
