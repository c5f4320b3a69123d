#pragma once

// The texture atlas of a skeletal character: its text names the page pictures
// and, on each page, the regions the attachments draw from.
//
//   hero.png
//   size: 512, 256
//   filter: Linear, Linear
//   pma: true
//   head
//     bounds: 2, 2, 120, 96
//     rotate: 90
//
// A page starts at the first line or after a blank line; other lines without a
// colon name regions of the current page. Keys that are not known here (newer
// tools add their own) are skipped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::skeleton {

struct AtlasPage {
  std::string name;        // as written: the picture file, perhaps in a folder
  std::string textureName; // the file name without folder or extension: what the page's texture is found by
  int width = 0, height = 0;
  std::string format;
  std::string minFilter, magFilter;
  bool repeatX = false, repeatY = false;
  bool pma = false; // premultiplied alpha
};

struct AtlasRegion {
  std::string name;
  int page = 0;                              // index into Atlas::pages
  int x = 0, y = 0, width = 0, height = 0;   // on the page, as packed (rotated regions: their packed extent)
  int offsetX = 0, offsetY = 0;              // where the packed part sits in the original picture
  int originalWidth = 0, originalHeight = 0; // before whitespace was stripped; the packed size when not given
  int degrees = 0;                           // packed turned by this much (true: 90)
  int index = -1;                            // frame number of a sequence, -1 for none
};

struct Atlas {
  static constexpr std::size_t kMaxText = 16u << 20;
  static constexpr std::size_t kMaxRegions = 65536;

  std::vector<AtlasPage> pages;
  std::vector<AtlasRegion> regions;

  // Nothing, with the reason in *error (when given), for text that is not an atlas.
  static std::optional<Atlas> Parse(std::string_view text, std::string* error);

  // The first region of that name (and frame index, -1 for any), or null.
  const AtlasRegion* FindRegion(std::string_view name, int index = -1) const;
  // The page whose texture has this name; folders and extension of `textureName` are ignored too.
  const AtlasPage* FindPage(std::string_view textureName) const;
};

// "chars/hero.png" -> "hero".
std::string TextureNameOf(std::string_view fileName);

} // namespace engine::skeleton
