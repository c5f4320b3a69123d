/*
 * Loads package pictures into one map shared by the whole program. Load answers from that map when
 * it can; otherwise it reads and decodes the file and stores the outcome, good or bad. The unload
 * methods only erase entries, so a sprite lives on with its other holders.
 */
#include "engine/Resources.h"

#include <filesystem>
#include <map>
#include <string>

#include "engine/Log.h"
#include "engine/fs/Files.h"
#include "engine/gfx/ImageCodec.h"

namespace engine {

namespace {

// By the file's full path, so two apps' package folders never share an entry.
// A null sprite is a picture that could not be read.
std::map<std::string, std::shared_ptr<gfx::Sprite>, std::less<>>& Loaded() {
  static std::map<std::string, std::shared_ptr<gfx::Sprite>, std::less<>> loaded;
  return loaded;
}

std::string RelativePath(std::string_view path) { return "Resources/" + std::string(path) + ".png"; }

} // namespace

std::shared_ptr<gfx::Sprite> Resources::Load(std::string_view path) {
  const std::string relative = RelativePath(path);
  const std::string key = fs::PackagePath(relative).string();
  // An empty path would otherwise look for "Resources/.png" and cache the miss.
  if (key.empty() || path.empty()) return nullptr;
  auto& loaded = Loaded();
  if (auto it = loaded.find(key); it != loaded.end()) return it->second;
  std::shared_ptr<gfx::Sprite> sprite;
  std::string error;
  std::error_code ignored;
  std::optional<std::string> bytes;
  if (std::filesystem::is_regular_file(key, ignored)) bytes = fs::ReadPackageFile(relative);
  if (!bytes) {
    Log::Warning("resources: no picture " + relative);
  } else if (std::optional<gfx::Texture> texture = gfx::DecodeImage(*bytes, &error); !texture) {
    Log::Warning("resources: " + relative + " does not decode: " + error);
  } else {
    sprite = gfx::Sprite::Create(std::make_shared<const gfx::Texture>(std::move(*texture)));
  }
  // A failure is stored as null too: the next Load returns at the find above, with no second disk
  // read or warning.
  loaded.emplace(key, sprite);
  return sprite;
}

void Resources::Unload(std::string_view path) {
  auto& loaded = Loaded();
  if (auto it = loaded.find(fs::PackagePath(RelativePath(path)).string()); it != loaded.end()) loaded.erase(it);
}

void Resources::UnloadUnused() {
  // A count of 1 is the map's own pointer. Null entries go as well, so a picture that failed
  // earlier gets a new try.
  std::erase_if(Loaded(), [](const auto& entry) { return !entry.second || entry.second.use_count() == 1; });
}

std::size_t Resources::LoadedCount() {
  std::size_t count = 0;
  for (const auto& [key, sprite] : Loaded()) count += sprite ? 1 : 0;
  return count;
}

} // namespace engine
