#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/Singleton.h"

namespace fk {

// The texts of the player's locale by text key. The dictionary comes from the
// app package, from the server's last download cached on disk, or from a fresh
// download, chosen by the server's time stamp; the server's overrides of the
// start-up payload are laid over it after every load.
class LocalizationManager : public engine::PersistentSingleton<LocalizationManager> {
public:
  using Dictionary = std::map<std::string, std::string>;

  // Absent while nothing is loaded; an empty map counts as loaded.
  std::optional<Dictionary> localTextDictionary;
  // A load completed, or a load was asked for while a dictionary was present.
  engine::Event<> OnLocalizationInitialized;

  // Whether the manager exists; never creates it.
  static bool IsInstanceNotNull() { return HasInstance(); }

  // Loads the dictionary for the server's stamp (absent: the built-in one).
  // Completion is OnLocalizationInitialized, possibly after a round trip.
  void LoadDictionary(const std::optional<std::string>& lastUpdateAt);
  // Until the next load every lookup reads as its key.
  void ClearMemory() { localTextDictionary.reset(); }
  bool IsDictionaryLoaded() const { return localTextDictionary.has_value(); }

  // The key's text, upper-cased on request; a key without a text reads as
  // itself, never upper-cased. A null key reads as "missing_key".
  std::string GetValueForKey(const std::string& key, bool shouldCapitalize = false) const;
  std::string GetValueForKey(const char* key, bool shouldCapitalize = false) const;

  void HandleOnLanguageChanged() { localTextDictionary.reset(); }

  // The preference holding the stamp of the dictionary last stored.
  static constexpr const char* kUpdatedAtPref = "_localized_json_updatedAt";

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  void Download(const std::string& stamp, const std::filesystem::path& fileName);
  void OnDownloaded(const std::string& body, const std::string& stamp, const std::filesystem::path& fileName);
  void LoadLocalDictionary(const std::filesystem::path& fileName);
  void LoadStreamingAssetsDictionary();
  bool StreamingAssetDictionaryExists() const;
  void _UpdateLoadedWithAppDataConfigLocalizations();
};

} // namespace fk
