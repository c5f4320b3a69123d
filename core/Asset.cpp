/*
 * Builds a download request and settles its expiry in two steps: the configured default replaces
 * kExpiryFromConfig, then the thumbnail rule may override either value.
 */
#include "core/Asset.h"

#include <algorithm>
#include <cctype>

#include "core/Config.h"

namespace fk {

Asset Asset::Create(std::string srcUrl, int expirationDays, engine::gfx::SpriteMeshType meshType,
                    std::string forceLocalFileName) {
  Asset asset;
  asset.srcUrl = std::move(srcUrl);
  asset.timeCreated = engine::DateTime::Now();
  asset.expirationDays =
      expirationDays == kExpiryFromConfig ? Config::GetInt("assets_expiration_default") : expirationDays;
  asset.meshType = meshType;
  asset.forceLocalFileName = std::move(forceLocalFileName);
  asset.AdjustForThumbs();
  return asset;
}

void Asset::AdjustForThumbs() {
  std::string url = srcUrl;
  // Lowered on a copy, so srcUrl keeps its case. The cast matters because tolower is undefined for
  // negative char values.
  std::transform(url.begin(), url.end(), url.begin(), [](unsigned char c) { return std::tolower(c); });
  if (url.ends_with("thumb.jpg") || url.ends_with("thumb.png"))
    expirationDays = Config::GetInt("assets_expiration_days_for_thumbs");
}

} // namespace fk
