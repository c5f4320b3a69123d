#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/Asset.h"

namespace fk {

// One downloaded asset of a story.
struct GameSingleRes {
  std::string fileName; // the asset's cache key
  std::int64_t fileSize = 0;

  static GameSingleRes NewInstance(const std::string& key, std::int64_t size);
  bool operator==(const GameSingleRes&) const = default;
};

// The downloaded assets of one story.
struct GameResourcesInfo {
  std::string title;
  int game_id = 0;
  std::vector<GameSingleRes> gameRes;

  static GameResourcesInfo NewInstance(int storyId, const std::string& title);
  // Updates the size of the entry of that key, or appends one.
  void AddSingleResInfo(const std::string& key, std::int64_t size);
  bool operator==(const GameResourcesInfo&) const = default;
};

struct GameDataLocalBody {
  std::vector<GameResourcesInfo> gameResourcesInfo;
  bool operator==(const GameDataLocalBody&) const = default;
};

// Per story, the sizes of the downloaded asset files, kept in "gameDataLocal.dat"
// in the app data folder. Entries are only ever added; nothing here reports a
// failure.
class GameDataLocal {
public:
  static constexpr const char* kFileName = "gameDataLocal.dat";

  GameDataLocalBody data;

  static std::filesystem::path FilePath();

  // Reads the file; a missing, unreadable or foreign file leaves the store empty.
  void Init();
  // Replaces the file with the store.
  void Save();
  // Records the story (an entry already there keeps its title) and the size in
  // the asset cache of every asset, in key order.
  void AddGameAssets(int storyId, const std::string& title, const std::map<std::string, Asset>& assets);
  // Does nothing.
  void ClearAll() {}
};

} // namespace fk
