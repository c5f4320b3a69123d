/*
 * Keeps a list of asset sizes per story in memory and loads or stores it as one whole file. Init
 * replaces the memory copy, AddGameAssets changes only that copy, and Save must follow for the
 * changes to reach the disk. File problems end in a log warning or an empty store, so callers get
 * no result to check.
 */
#include "core/GameDataLocal.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "core/AssetCache.h"
#include "core/GameDataLocalFile.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/fs/Files.h"

namespace fk {

GameSingleRes GameSingleRes::NewInstance(const std::string& key, std::int64_t size) { return {key, size}; }

GameResourcesInfo GameResourcesInfo::NewInstance(int storyId, const std::string& title) {
  GameResourcesInfo info;
  info.title = title;
  info.game_id = storyId;
  return info;
}

// Keeps one entry per key: adding "a" with 10 and again with 25 leaves a single entry of 25.
void GameResourcesInfo::AddSingleResInfo(const std::string& key, std::int64_t size) {
  auto it = std::find_if(gameRes.begin(), gameRes.end(), [&](const GameSingleRes& r) { return r.fileName == key; });
  if (it != gameRes.end())
    it->fileSize = size;
  else
    gameRes.push_back(GameSingleRes::NewInstance(key, size));
}

std::filesystem::path GameDataLocal::FilePath() { return engine::App::Get().DataDir() / kFileName; }

void GameDataLocal::Init() {
  // Cleared first, so the early returns below leave an empty store rather than old entries.
  data = {};
  try {
    const auto path = FilePath();
    if (!engine::fs::Exists(path)) return;
    // A file far larger than any real store is not read into memory.
    const auto length = engine::fs::Length(path);
    if (!length || *length > GameDataLocalFile::kMaxFileBytes) {
      engine::Log::Warning("@@@ gameDataLocal: the file is not a store; starting empty");
      return;
    }
    const auto bytes = engine::fs::ReadFile(path);
    if (!bytes) return;
    // The store is assigned only after the whole file has parsed, so a damaged file is not loaded
    // in part.
    if (auto body = GameDataLocalFile::Read(*bytes))
      data = std::move(*body);
    else
      engine::Log::Warning("@@@ gameDataLocal: the file is not a store; starting empty");
  } catch (const std::exception& e) {
    data = {};
    engine::Log::Warning(std::string("@@@ gameDataLocal: ") + e.what());
  }
}

void GameDataLocal::Save() {
  try {
    if (!engine::fs::WriteFileAtomic(FilePath(), GameDataLocalFile::Write(data)))
      engine::Log::Warning("@@@ gameDataLocal: not saved");
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("@@@ gameDataLocal: not saved: ") + e.what());
  }
}

void GameDataLocal::AddGameAssets(int storyId, const std::string& title, const std::map<std::string, Asset>& assets) {
  auto it = std::find_if(data.gameResourcesInfo.begin(), data.gameResourcesInfo.end(),
                         [&](const GameResourcesInfo& info) { return info.game_id == storyId; });
  if (it == data.gameResourcesInfo.end()) {
    data.gameResourcesInfo.push_back(GameResourcesInfo::NewInstance(storyId, title));
    // push_back may move the vector's storage, so the iterator is taken afresh.
    it = std::prev(data.gameResourcesInfo.end());
  }
  AssetCache& cache = AssetCache::Instance();
  // The size comes from the asset cache by key; the asset value itself is not used.
  for (const auto& [key, asset] : assets) it->AddSingleResInfo(key, cache.GetAssetSize(key));
}

} // namespace fk
