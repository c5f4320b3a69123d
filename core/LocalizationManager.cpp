#include "core/LocalizationManager.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <system_error>

#include "core/ActionEvents.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/Utils.h"
#include "core/api/ClientServerManager.h"
#include "core/api/RestApi.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Text.h"
#include "engine/fs/Files.h"
#include "engine/json/Json.h"

namespace fk {

namespace {

constexpr const char* kFallbackLocale = "en-US";
constexpr const char* kEmptyDictionaryMarker = "[]";

// The locale code becomes part of file paths; only a plain name may, so a
// stored value like "../x" cannot reach outside the dictionary folders.
bool IsPlainLocaleCode(const std::string& code) {
  return !code.empty() && code.size() <= 32 &&
         std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

// The cache file of the locale's last stored download; empty for a code that is not a plain name.
std::filesystem::path CacheFileName(const std::string& locale) {
  if (!IsPlainLocaleCode(locale)) {
    engine::Log::Warning("LocalizationManager: no cache file for the locale code \"" + locale + "\"");
    return {};
  }
  return engine::App::Get().DataDir() / "res2" / (locale + ".json");
}

std::optional<std::string> ReadBuiltInText(const std::string& locale) {
  if (!IsPlainLocaleCode(locale)) return std::nullopt;
  return engine::fs::ReadPackageFile("LangDictionaries/" + locale + ".json");
}

// A flat JSON object whose every member is a string; throws ParseError otherwise.
LocalizationManager::Dictionary ParseDictionary(std::string_view text) {
  // The mapper would take numbers as text and drop nested values; a dictionary
  // holding either is not one, so the kinds are checked on the raw values first.
  for (const auto& [key, value] : engine::json::Read<std::map<std::string, engine::json::Any>>(text))
    if (value.text.empty() || value.text.front() != '"')
      throw engine::json::ParseError("the dictionary is not a flat object of texts");
  return engine::json::Read<LocalizationManager::Dictionary>(text);
}

std::optional<LocalizationManager::Dictionary> ReadBuiltIn(const std::string& locale) {
  std::optional<std::string> text = ReadBuiltInText(locale);
  if (!text) return std::nullopt;
  try {
    return ParseDictionary(*text);
  } catch (const std::exception& error) {
    engine::Log::Error("LocalizationManager: built-in dictionary " + locale + " unreadable: " + error.what());
    return std::nullopt;
  }
}

bool FileExists(const std::filesystem::path& path) {
  std::error_code ignored;
  return !path.empty() && std::filesystem::exists(path, ignored);
}

} // namespace

void LocalizationManager::Awake() {
  ActionEvents::OnLanguageChanged.Add(*this, [this] { HandleOnLanguageChanged(); });
}

void LocalizationManager::OnDestroy() { ActionEvents::OnLanguageChanged.RemoveAll(*this); }

void LocalizationManager::LoadDictionary(const std::optional<std::string>& lastUpdateAt) {
  if (localTextDictionary) {
    OnLocalizationInitialized.Raise();
    return;
  }
  engine::Prefs& prefs = engine::App::Get().GetPrefs();
  if (!lastUpdateAt ||
      (*lastUpdateAt == Config::GetString("localizationInStreamingAssets") && StreamingAssetDictionaryExists())) {
    LoadStreamingAssetsDictionary();
    prefs.SetString(kUpdatedAtPref, lastUpdateAt.value_or(""));
    return;
  }
  const std::filesystem::path fileName = CacheFileName(Utils::GetLocale());
  // Stamps are versions, compared only for equality: older or newer both download.
  if (prefs.GetString(kUpdatedAtPref) == *lastUpdateAt && FileExists(fileName)) {
    LoadLocalDictionary(fileName);
    return;
  }
  Download(*lastUpdateAt, fileName);
}

void LocalizationManager::Download(const std::string& stamp, const std::filesystem::path& fileName) {
  // Without the pipeline nothing would ever answer, and the boot waits for this load.
  if (!ClientServerManager::Instance()) {
    engine::Log::Error("LocalizationManager: no request pipeline, the dictionary is not downloaded");
    LoadLocalDictionary(fileName);
    return;
  }
  CSRequestHelper request; // no headers: the dictionaries are public
  request.Uri = RestApi::GetAPI_DownloadLocalizationJson(Utils::GetLocale());
  request.Method = "GET";
  ClientServerManager::SendServerCall<std::string>(
      *this, std::move(request),
      [this, stamp, fileName](const std::string& body, int) { OnDownloaded(body, stamp, fileName); },
      // A download that never arrives falls back like an empty reply, so the boot goes on.
      [this, fileName] { LoadLocalDictionary(fileName); });
}

void LocalizationManager::OnDownloaded(const std::string& body, const std::string& stamp,
                                       const std::filesystem::path& fileName) {
  // Nothing may escape to the pipeline: a parse error there would send the request again.
  if (!body.empty() && body != kEmptyDictionaryMarker) {
    try {
      localTextDictionary = ParseDictionary(body);
      _UpdateLoadedWithAppDataConfigLocalizations();
      if (fileName.empty() || !engine::fs::WriteFileAtomic(fileName, body))
        throw std::runtime_error("the dictionary could not be stored");
      engine::App::Get().GetPrefs().SetString(kUpdatedAtPref, stamp);
    } catch (const std::exception& error) {
      engine::Log::Warning(std::string("LocalizationManager: downloaded dictionary not used: ") + error.what());
    }
  }
  // After an empty or bad reply this reads the older cache file, else the built-in dictionary.
  LoadLocalDictionary(fileName);
}

void LocalizationManager::LoadLocalDictionary(const std::filesystem::path& fileName) {
  try {
    std::optional<std::string> text = FileExists(fileName) ? engine::fs::ReadFile(fileName) : std::nullopt;
    if (!text) throw std::runtime_error("no cached dictionary " + fileName.filename().string());
    localTextDictionary = ParseDictionary(*text);
  } catch (const std::exception& error) {
    engine::Log::Info(std::string("LocalizationManager: ") + error.what() + ", using the built-in dictionary");
    LoadStreamingAssetsDictionary();
    return;
  }
  _UpdateLoadedWithAppDataConfigLocalizations();
  OnLocalizationInitialized.Raise();
}

void LocalizationManager::LoadStreamingAssetsDictionary() {
  std::optional<Dictionary> dictionary = ReadBuiltIn(Utils::GetLocale());
  if (!dictionary) dictionary = ReadBuiltIn(kFallbackLocale);
  if (dictionary) {
    localTextDictionary = std::move(*dictionary);
    _UpdateLoadedWithAppDataConfigLocalizations();
  } else {
    engine::Log::Error(std::string("LocalizationManager: the built-in dictionary LangDictionaries/") + kFallbackLocale +
                       " is missing");
  }
  OnLocalizationInitialized.Raise();
}

bool LocalizationManager::StreamingAssetDictionaryExists() const {
  return ReadBuiltInText(Utils::GetLocale()).has_value();
}

void LocalizationManager::_UpdateLoadedWithAppDataConfigLocalizations() {
  if (!localTextDictionary) return;
  GameManager* root = GameManager::Instance();
  // No payload is cached yet when the first sign-in's reply asked for an app update.
  if (!root || !root->gameData || !root->gameData->appData) return;
  for (const auto& entry : root->gameData->appData->config.localizations) {
    if (entry.key.empty()) continue; // names no text
    (*localTextDictionary)[entry.key] = entry.value;
  }
}

std::string LocalizationManager::GetValueForKey(const std::string& key, bool shouldCapitalize) const {
  if (localTextDictionary) {
    auto found = localTextDictionary->find(key);
    if (found != localTextDictionary->end()) return shouldCapitalize ? engine::ToUpper(found->second) : found->second;
  }
  engine::Log::Warning("Localization Text for key: " + key + " is missing.");
  return key;
}

std::string LocalizationManager::GetValueForKey(const char* key, bool shouldCapitalize) const {
  if (!key) {
    engine::Log::Error("Key sent to LocalizationManager.GetValueForKey is null");
    return "missing_key";
  }
  return GetValueForKey(std::string(key), shouldCapitalize);
}

} // namespace fk
