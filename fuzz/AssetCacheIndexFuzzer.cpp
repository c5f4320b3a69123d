// The download cache's index file ("res2/cached_files") as the cache loads it at start-up, then every entry looked
// up as a download would look it up (expiry, the file's path in the cache folder). The index the file gave is
// written back by the cache's own writer, and that text reads as the same index.
#include <cstdint>
#include <cstdlib>

#include "FuzzEnv.h"
#include "core/AssetCache.h"
#include "engine/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Env env;
  static engine::Scene scene;
  static fk::AssetCache& cache = fk::AssetCache::Instance();
  fuzz::Env::WriteFile(fk::AssetCache::itemsDictFilePath, fuzz::Bytes(data, size));
  cache.LoadDB();
  for (const auto& [key, entry] : cache.items) {
    if (cache.GetValue(key) != &entry) std::abort();
    cache.HasUpdatedValue(key);
    const std::string path = fk::AssetCache::GetLocalPathForFile(entry.fileName);
    if (!path.empty() && !path.starts_with(fk::AssetCache::BASE_PATH)) std::abort();
  }
  if (fk::AssetCache::ReadIndex(fk::AssetCache::WriteIndex(cache.items)) != cache.items) std::abort();
  return 0;
}
