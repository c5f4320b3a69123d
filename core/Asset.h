#pragma once

#include <string>

#include "engine/DateTime.h"
#include "engine/gfx/Sprite.h"

namespace fk {

// One download request of the asset cache.
struct Asset {
  // Expiry codes of expirationDays (N >= 0 is a number of days).
  static constexpr int kExpiryFromConfig = -3; // replaced by "assets_expiration_default" in Create
  static constexpr int kAlwaysExpired = -2;    // downloaded on every request
  static constexpr int kNeverExpires = -1;

  std::string srcUrl;
  engine::DateTime timeCreated; // when the request was made
  int expirationDays = 0;
  // Local file name: "M" the MD5 of the URL, "" the URL's file name, anything else that name.
  std::string forceLocalFileName = "M";
  engine::gfx::SpriteMeshType meshType = engine::gfx::SpriteMeshType::FullRect;

  // A request made now; -3 becomes the configured default expiry, and thumbnails
  // get the thumbnail expiry whatever was asked (AdjustForThumbs).
  static Asset Create(std::string srcUrl, int expirationDays = kExpiryFromConfig,
                      engine::gfx::SpriteMeshType meshType = engine::gfx::SpriteMeshType::FullRect,
                      std::string forceLocalFileName = "M");
  // A URL ending (in any case) in "thumb.jpg" or "thumb.png" gets "assets_expiration_days_for_thumbs".
  void AdjustForThumbs();
};

} // namespace fk
