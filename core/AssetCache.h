#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ActionSet.h"
#include "core/Asset.h"
#include "core/LocalAsset.h"
#include "core/SpriteCacheItem.h"
#include "engine/Singleton.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/http/HttpClient.h"

namespace engine {
class Routine;
namespace ui {
class Image;
}
} // namespace engine

namespace fk {

// The one way the client gets remote files: pictures, animation files, texts
// and sounds. Callers name each file by a key and a URL; the cache downloads
// what is missing or expired into <app data>/res2/, keeps a persistent index
// ("cached_files") with an expiry per file, serves pictures as shared,
// reference-counted sprites and uses copies packaged with the app instead of
// downloads when present. Main thread only; downloads are routines of the
// cache's object.
class AssetCache : public engine::PersistentSingleton<AssetCache> {
public:
  using FinishEvent = std::function<void(bool)>;
  using ProgressEvent = std::function<void(const std::string& url, int done, int total)>;
  using SpritePtr = std::shared_ptr<engine::gfx::Sprite>;
  using TexturePtr = std::shared_ptr<engine::gfx::Texture>;
  using Index = std::map<std::string, LocalAsset>;

  static constexpr std::size_t BYTEBUFFER_SIZE = 2097152;
  // A download slower than this for this long ends as a time-out.
  static constexpr long kMinDownloadBytesPerSecond = 1024;
  static constexpr long kMinDownloadSpeedSeconds = 20;
  // The index file inside the cache folder.
  static constexpr const char* kIndexFileName = "cached_files";

  // The last batch id handed out; the first batch gets 1.
  static inline int globalSetCnt = 0;
  // The cache folder (the app data folder + "/res2/") and the index file in it.
  static inline std::string BASE_PATH;
  static inline std::string itemsDictFilePath;
  // Set when a cached picture proves corrupt; the play screens clear it and restart the chapter.
  static inline bool flagReloadAssets = false;
  // The one read buffer pictures are read through; made on first use.
  static std::vector<std::uint8_t>& bytebuffer();

  // Batch id -> the batches still running.
  std::map<int, ActionSet> actionDict;
  // Key -> the index.
  Index items;
  // Key -> the sprites in memory.
  std::map<std::string, SpriteCacheItem> sprites;

  // Makes every key of `files` present and fresh, downloading what is missing
  // or expired (all at once), then calls finishEvent(true when no download
  // failed) exactly once. With nothing to download it is called before this
  // returns. progressEvent("", 0, started) follows the scan, then (url, ended,
  // started) after each stored download.
  void EnqueueResAndWait(const std::map<std::string, Asset>& files, FinishEvent finishEvent,
                         ProgressEvent progressEvent = nullptr);
  void EnqueueOneResAndWait(const std::string& key, const std::string& srcUrl, FinishEvent finishEvent,
                            int expirationDays = Asset::kExpiryFromConfig, const std::string& forceLocalFileName = "M");

  // The key has a packaged copy, or a non-empty file in the cache folder.
  bool HasFile(const std::string& key) const;
  // The key's picture as a shared sprite (one more reference on it); the
  // placeholder, else a blank 1 x 1 sprite (neither cached nor counted), when
  // there is none.
  SpritePtr LoadSprite(const std::string& key, SpritePtr placeholder = nullptr);
  // LoadSprite shown by the image; none when anything fails (a null image included).
  SpritePtr LoadSpriteIntoImage(engine::ui::Image* image, const std::string& key, SpritePtr placeholder,
                                bool changeAspectRatio);
  // The key's picture decoded into a new texture of the caller's; neither shared
  // nor counted. None without an entry, a file or a picture that decodes.
  TexturePtr LoadImage(const std::string& key);
  // The packaged copy's text or the cached file's text; none without an entry or file.
  std::optional<std::string> GetTextAsset(const std::string& key) const;
  // Bytes of the key's file; 0 without an entry or file.
  std::int64_t GetAssetSize(const std::string& key) const;
  // Plays the key's cached file as story music or as a sound.
  void PlayAudio(const std::string& key, bool backgroundMusic, bool repeat);

  // Removes the key's file, index entry and cached sprite; packaged copies stay.
  void DeleteAsset(const std::string& key, bool saveDB);
  // Gives one reference back; the entry goes when none is left or when forced.
  // Images still showing the sprite keep it (and its texture) alive.
  void RemoveFromMemory(const std::string& key, bool force);
  // The same, not forced, for the first entry holding this sprite.
  void RemoveFromMemory(const SpritePtr& sprite);
  // A holder lets go of its sprite and gives back the reference its LoadSprite took; without a cache (the scene
  // ending) nothing is counted any more.
  static void GiveBack(SpritePtr& sprite);
  // Downloads the picture at `url` (the URL its key; the default expiry, a hashed file name) and, once it is there
  // and `owner` still lives, shows it in `image` in place of the downloaded picture it showed, then calls
  // `onShown`. A failed download leaves the image as it is.
  void ShowDownloadedPicture(const engine::Component& owner, engine::ui::Image& image, const std::string& url,
                             std::function<void(engine::ui::Image&)> onShown = nullptr);
  // One more reference on every entry holding this sprite.
  void IncRefCntSprite(const SpritePtr& sprite);
  // Frees every sprite, deletes every indexed file, saves the empty index.
  void TotalDestruction();
  // Account deletion: cancels the cache's delayed calls and downloads, deletes
  // everything under the app data folder (refused for a folder that is not the
  // app's own, see engine::fs::DeleteAllUnder) and empties the index and sprites.
  void RemoveAllFiles();

  // The server sent an HTML page instead of a JSON file.
  static bool CheckIfNotValidJSON(std::string_view text);

  // Name of a URL's file in the cache folder: "M" the MD5 of the URL; "" the
  // URL's file name; anything else that name. A name that is not one plain file
  // name (empty, "." or "..", a path separator even percent-encoded, the
  // index's own name) falls back to the MD5, so no URL writes outside the folder.
  static std::string GetLocalFileName(const std::string& url, const std::string& forceLocalName);
  static std::string GenMD5(const std::string& s);
  // The key's entry exists and has not expired.
  bool HasUpdatedValue(const std::string& key) const;
  const LocalAsset* GetValue(const std::string& key) const;
  // BASE_PATH + filename; empty when filename is not one plain file name.
  static std::string GetLocalPathForFile(const std::string& filename);

  // The index file's text: one compact JSON line and "\n".
  static std::string WriteIndex(const Index& index);
  // The first line of an index file mapped onto the index; empty when it gives no map.
  static Index ReadIndex(std::string_view text);
  void LoadDB();
  void SaveDB();
  // How many times the index file has been written (each write is one fsync of the whole index).
  int IndexSaves() const { return indexSaves_; }

protected:
  void OnCreated() override;
  void Update() override;
  void OnDestroy() override;

private:
  struct PendingGet;

  void Init();
  engine::Routine LoadResourceRemote(int id, std::string key, std::string imageUrl, std::string forceLocalFileName,
                                     int expirationDays, engine::gfx::SpriteMeshType meshType);
  std::shared_ptr<PendingGet> SendGet(const std::string& url);
  void EndGet(const std::shared_ptr<PendingGet>& get);
  void CancelDownloads();
  // Ends the batch when its last download has ended: out of actionDict, then finishEvent.
  void FinishIfDone(int id);
  // The packaged copy "GameAssets/" + urlFileName exists.
  static bool IsPackaged(const std::string& urlFileName);
  // The shared dialog naming why a file could not be stored, not again while it shows that cause.
  static void ShowStoreFailureDialog(int writeError);

  // Downloads in flight by request id: cancelled with the cache.
  std::map<engine::http::RequestId, std::shared_ptr<PendingGet>> pendingGets_;
  // Stored downloads not yet in the index file. The index is written once for
  // all of them: at the next frame, when their batch ends, or with the cache;
  // a crash loses at most that frame's entries (their files download again).
  bool indexDirty_ = false;
  void SaveDBIfDirty();
  int indexSaves_ = 0;
};

} // namespace fk
