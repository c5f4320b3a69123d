/*
 * Downloads files by key into the res2 folder, remembers them in an index file and serves them as
 * text, sprites and sounds. A batch enters through EnqueueResAndWait, which skips fresh and
 * packaged files and starts a LoadResourceRemote routine for each of the others. The routines
 * share the batch's ActionSet in actionDict, and FinishIfDone removes it and reports the result. A
 * stored download only sets indexDirty_; Update, the end of a batch or OnDestroy then writes the
 * index. Sprites are counted in memory apart from the index, so whoever gets one from LoadSprite
 * has to give it back.
 */
#include "core/AssetCache.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>

#include "core/AudioManager.h"
#include "core/ErrorReporting.h"
#include "core/LocalizationManager.h"
#include "core/PlayerNotices.h"
#include "core/Utils.h"
#include "engine/App.h"
#include "engine/BindToOwner.h"
#include "engine/DateTime.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Md5.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/fs/Files.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/json/Json.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Image.h"

namespace fk {

namespace fs = engine::fs;
using engine::gfx::SpriteMeshType;

namespace {

constexpr const char* kPackagedFolder = "GameAssets/";

// One entry of the index file, as written: the time is ISO 8601 text.
struct IndexRecord {
  std::string fileName;
  std::string timeCreated;
  int expirationDays = 0;
  bool isAsStreamingAsset = false;
  int meshType = 0;

  // The quoted names are the keys in the index file, so changing one breaks the reading of files
  // written before.
  template <class V> void Fields(V& v) {
    v("fileName", fileName);
    v("timeCreated", timeCreated);
    v("expirationDays", expirationDays);
    v("isAsStreamingAsset", isAsStreamingAsset);
    v("meshType", meshType);
  }
};

// The text after the URL's last "/".
std::string UrlFileName(const std::string& url) {
  // A query stays part of the name: "a/b.png?x=1" gives "b.png?x=1". A URL ending in "/" gives an
  // empty name, which GetLocalFileName replaces by the MD5.
  const auto slash = url.rfind('/');
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must be present and valid, otherwise the "%" is kept as it stands: "a%2Fb"
    // becomes "a/b", while "100%" and "%zz" do not change.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// One plain file name: nothing that could name another folder or the index.
bool IsPlainFileName(const std::string& name) {
  // Tested as written and once decoded: "..%2Fx" holds no slash itself, but its decoded form
  // "../x" does and is refused.
  for (const std::string& form : {name, PercentDecoded(name)}) {
    if (form.empty() || form == "." || form == ".." || form == AssetCache::kIndexFileName) return false;
    // The explicit length 3 keeps the NUL character in the set; without it the view would end in
    // front of that character.
    if (form.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) return false;
  }
  return true;
}

// Tells file system failures, which derive from std::system_error, from others. It decides only
// how an error is reported.
bool IsIoError(const std::exception& error) { return dynamic_cast<const std::system_error*>(&error) != nullptr; }

std::string Localized(const char* key) { return LocalizationManager::Instance().GetValueForKey(key, false); }

// Any number but 1 in the index file falls back to FullRect, so an unknown value cannot become an
// invalid enum.
engine::gfx::SpriteMeshType MeshTypeOf(int value) {
  return value == 1 ? SpriteMeshType::Tight : SpriteMeshType::FullRect;
}

// A blank 1 x 1 picture, for a key without one and without a placeholder.
AssetCache::SpritePtr BlankSprite() {
  return engine::gfx::Sprite::Create(std::make_shared<engine::gfx::Texture>(1, 1, 0xffffffffu));
}

// The text of a download's failure; empty when it succeeded. A reply with an
// error status is a failure: its body is the server's error page, not the file.
std::string ErrorText(const engine::http::Response& response) {
  // The order matters: a transport error comes first, then a missing reply, and the status is read
  // only when there is a reply.
  if (response.error) return response.errorMessage.empty() ? "request failed" : response.errorMessage;
  if (!response.hasReply) return "no reply";
  if (response.status >= 400) return "HTTP " + std::to_string(response.status);
  return {};
}

} // namespace

// One GET of a download: filled in by its completion.
struct AssetCache::PendingGet {
  engine::http::RequestId id = 0;
  bool done = false;
  engine::http::Response response;
};

std::vector<std::uint8_t>& AssetCache::bytebuffer() {
  // Allocated at the first call and reused by the picture reads of LoadImage, so two reads must
  // not use it at the same time.
  static std::vector<std::uint8_t> buffer(BYTEBUFFER_SIZE);
  return buffer;
}

// ---- creation ----

void AssetCache::OnCreated() {
  PersistentSingleton::OnCreated();
  if (&Instance() == this) Init(); // a second cache destroys itself
}

void AssetCache::Init() {
  // The path ends in "/" because file names are appended to it as plain text.
  BASE_PATH = (engine::App::Get().DataDir() / "res2").string() + "/";
  itemsDictFilePath = BASE_PATH + kIndexFileName;
  actionDict.clear();
  items.clear();
  sprites.clear();
  // Comes last, since LoadDB needs both paths set above and fills items, which was just cleared.
  LoadDB();
}

// Downloads that end between two calls share one write of the index.
void AssetCache::Update() { SaveDBIfDirty(); }

void AssetCache::SaveDBIfDirty() {
  if (indexDirty_) SaveDB();
}

void AssetCache::OnDestroy() {
  SaveDBIfDirty();
  // May be null when no client was made, so each use below tests it; teardown does not create one
  // just to cancel requests.
  auto* client = engine::App::Get().HttpClientIfCreated();
  for (const auto& [id, get] : pendingGets_)
    if (client) client->Cancel(id);
  pendingGets_.clear();
}

// ---- names and lookups ----

bool AssetCache::CheckIfNotValidJSON(std::string_view text) { return text.starts_with("<"); }

std::string AssetCache::GenMD5(const std::string& s) { return engine::Md5Hex(s); }

std::string AssetCache::GetLocalFileName(const std::string& url, const std::string& forceLocalName) {
  if (forceLocalName == "M") return GenMD5(url);
  const std::string name = forceLocalName.empty() ? UrlFileName(url) : forceLocalName;
  // A name that could leave the folder or hit the index is replaced by the URL's MD5 instead of
  // failing, so each request still gets a usable file name.
  return IsPlainFileName(name) ? name : GenMD5(url);
}

std::string AssetCache::GetLocalPathForFile(const std::string& filename) {
  // Names read from the index file pass through here too, so a changed index cannot point outside
  // the folder. The empty result stands for a refused name.
  return IsPlainFileName(filename) ? BASE_PATH + filename : std::string();
}

// The pointer leads into items and is valid only until that entry is erased, for example by
// DeleteAsset.
const LocalAsset* AssetCache::GetValue(const std::string& key) const {
  auto it = items.find(key);
  return it == items.end() ? nullptr : &it->second;
}

bool AssetCache::HasUpdatedValue(const std::string& key) const {
  const LocalAsset* entry = GetValue(key);
  // Unknown keys and kAlwaysExpired count as stale. Both negative codes must be handled before the
  // arithmetic below, where -1 would mean minus 24 hours.
  if (!entry || entry->expirationDays == Asset::kAlwaysExpired) return false;
  if (entry->expirationDays == Asset::kNeverExpires) return true;
  // Moments compare as instants: the local offset plays no part.
  const auto now = std::chrono::time_point_cast<engine::DateTime::Ticks>(engine::App::Get().Now());
  // The limit is strict: with 2 days an entry is fresh at 47.9 hours and expired at 48. With 0
  // days it is stale as soon as it is stored.
  return engine::DateTime(now, 0).HoursSince(entry->timeCreated) < entry->expirationDays * 24.0;
}

bool AssetCache::IsPackaged(const std::string& urlFileName) {
  if (urlFileName.empty()) return false;
  // Looked up by the URL's last part, whatever local name the request asks for; having a length
  // serves as the proof that the file exists.
  const auto path = fs::PackagePath(kPackagedFolder + urlFileName);
  return !path.empty() && fs::Length(path).has_value();
}

bool AssetCache::HasFile(const std::string& key) const {
  const LocalAsset* entry = GetValue(key);
  if (!entry) return false;
  // A packaged entry counts as present without a look at the package, while a stored file must
  // exist and hold at least one byte.
  if (entry->isAsStreamingAsset) return true;
  const auto length = fs::Length(GetLocalPathForFile(entry->fileName));
  return length && *length > 0;
}

std::optional<std::string> AssetCache::GetTextAsset(const std::string& key) const {
  const LocalAsset* entry = GetValue(key);
  if (!entry) return std::nullopt;
  if (entry->isAsStreamingAsset) return fs::ReadPackageFile(kPackagedFolder + entry->fileName);
  const std::string path = GetLocalPathForFile(entry->fileName);
  // An entry can outlive its file, so a known key may still give no text.
  if (!fs::Exists(path)) return std::nullopt;
  return fs::ReadFile(path);
}

std::int64_t AssetCache::GetAssetSize(const std::string& key) const {
  const LocalAsset* entry = GetValue(key);
  if (!entry) return 0;
  const std::filesystem::path path = entry->isAsStreamingAsset
                                         ? fs::PackagePath(kPackagedFolder + entry->fileName)
                                         : std::filesystem::path(GetLocalPathForFile(entry->fileName));
  // An unknown key, a missing file and an empty file all give 0; HasFile and GetValue tell more.
  return static_cast<std::int64_t>(fs::Length(path).value_or(0));
}

// ---- batches and downloads ----

void AssetCache::EnqueueOneResAndWait(const std::string& key, const std::string& srcUrl, FinishEvent finishEvent,
                                      int expirationDays, const std::string& forceLocalFileName) {
  std::map<std::string, Asset> files;
  files.emplace(key, Asset::Create(srcUrl, expirationDays, SpriteMeshType::FullRect, forceLocalFileName));
  EnqueueResAndWait(files, std::move(finishEvent), nullptr);
}

void AssetCache::EnqueueResAndWait(const std::map<std::string, Asset>& files, FinishEvent finishEvent,
                                   ProgressEvent progressEvent) {
  // The routines carry this id and not a reference to the set, because the batch may be erased
  // while they wait.
  const int id = ++globalSetCnt;
  ActionSet set;
  set.finishEvent = std::move(finishEvent);
  // Copied and not moved, since the opening report below still calls the parameter.
  set.progressEvent = progressEvent;
  actionDict.insert_or_assign(id, std::move(set));

  for (const auto& [key, request] : files) {
    const std::string name = GetLocalFileName(request.srcUrl, request.forceLocalFileName);
    // Both tests are needed: a fresh entry whose file has gone is downloaded again. The file
    // looked for is the one this request would write, so a known key asked for under another local
    // name is also fetched.
    if (HasUpdatedValue(key) && fs::Exists(GetLocalPathForFile(name))) continue;

    const std::string urlFileName = UrlFileName(request.srcUrl);
    // A file in the package needs no download, however old its entry is. It does not enter the
    // batch's counts either.
    if (IsPackaged(urlFileName)) {
      // Reaches the index file with the next save.
      if (!items.contains(key))
        items.emplace(key,
                      LocalAsset{urlFileName, engine::DateTime::Now(), request.expirationDays, true, request.meshType});
      continue;
    }

    // Searched anew for each file, because an iterator kept across StartRoutine could point to an
    // erased batch.
    auto batch = actionDict.find(id);
    if (batch == actionDict.end()) return; // the cache was emptied meanwhile
    // Counted before the routine starts, so that its Consume lowers a count that already includes
    // it.
    ++batch->second.count;
    ++batch->second.allCnt;
    // An empty URL is only logged here; it still goes through a routine and so takes part in the
    // batch's counts and result.
    if (request.srcUrl.empty()) {
      engine::Log::Warning("error -> not existing image: " + key);
      engine::Log::Warning("ZERO resource: " + key);
    }
    StartRoutine(LoadResourceRemote(id, key, request.srcUrl, request.forceLocalFileName, request.expirationDays,
                                    request.meshType));
  }

  auto batch = actionDict.find(id);
  if (batch == actionDict.end()) return;
  if (progressEvent) {
    const int total = batch->second.allCnt;
    // The opening report has no URL and 0 ended, which tells the listener the total before the
    // later reports. It calls the parameter and not the set's copy, so a callback that erases the
    // batch does not destroy the function it runs in.
    engine::Guarded("AssetCache progress", [&] { progressEvent("", 0, total); });
  }
  // Ends a batch whose files were all skipped: its count is 0 and no routine exists to finish it.
  // With no errors counted, it reports true.
  FinishIfDone(id);
}

void AssetCache::FinishIfDone(int id) {
  auto batch = actionDict.find(id);
  if (batch == actionDict.end() || batch->second.count > 0) return;
  // Taken out, and the batch erased, before the call: the callback may start another batch or
  // empty the cache, and a further FinishIfDone with this id finds nothing, so the event runs at
  // most once.
  FinishEvent finish = std::move(batch->second.finishEvent);
  const bool ok = batch->second.errorCount == 0;
  actionDict.erase(batch);
  SaveDBIfDirty(); // the batch's caller finds its files in the index file
  if (finish) engine::Guarded("AssetCache finish", [&] { finish(ok); });
}

std::shared_ptr<AssetCache::PendingGet> AssetCache::SendGet(const std::string& url) {
  auto get = std::make_shared<PendingGet>();
  engine::http::Request request;
  request.url = url;
  request.method = "GET";
  // No limit on a download's whole time (a large file on a slow line may need
  // it), but one that moves under 1 KiB/s for 20 s is stuck: a 500 KB picture
  // would take minutes, and 20 s lets a phone's radio wake or hand over. It
  // ends as a time-out, which the cache repeats as any other.
  request.lowSpeedBytesPerSecond = kMinDownloadBytesPerSecond;
  request.lowSpeedSeconds = kMinDownloadSpeedSeconds;
  // The completion shares ownership of the result, so a reply still has a place to write to after
  // the cache has dropped its own pointer.
  get->id = engine::App::Get().GetHttpClient().Send(std::move(request), [get](const engine::http::Response& response) {
    get->response = response;
    get->done = true;
  });
  // The reply may already have come during Send; then there is nothing left to cancel and the
  // request is not listed.
  if (!get->done) pendingGets_.emplace(get->id, get);
  return get;
}

void AssetCache::EndGet(const std::shared_ptr<PendingGet>& get) { pendingGets_.erase(get->id); }

// Fetches one file, stores it, enters it in the index and settles its batch. The strings are taken
// by value because the coroutine goes on after its caller has returned, when references to the
// caller's request could dangle.
engine::Routine AssetCache::LoadResourceRemote(int id, std::string key, std::string imageUrl,
                                               std::string forceLocalFileName, int expirationDays,
                                               SpriteMeshType meshType) {
  // Each wait is a named object: GCC 12 destroys a temporary with a destructor
  // inside a co_await expression twice (here: the lambda's shared_ptr).
  auto get = SendGet(imageUrl);
  auto firstReply = engine::Until([get] { return get->done; });
  co_await firstReply;
  EndGet(get);
  std::string error = ErrorText(get->response);
  // A time-out is sent again at once, at most three times; any other error is final.
  for (int counter = 0; !error.empty() && counter <= 2; ++counter) {
    // The error text is the only sign of a time-out, so "HTTP 404" or "no reply" ends the loop. If
    // each try times out, counters 0, 1 and 2 add three requests to the first, four in all.
    if (error.find("timeout") == std::string::npos) break;
    get = SendGet(imageUrl);
    auto reply = engine::Until([get] { return get->done; });
    co_await reply;
    EndGet(get);
    error = ErrorText(get->response);
  }

  std::string name;
  bool stored = false;
  if (error.empty()) {
    // Guarded, so that an exception from the check does not keep the downloaded file from being
    // stored.
    engine::Guarded("AssetCache disk check", [] { ErrorReporting::CheckDiskIfLow(); });
    name = GetLocalFileName(imageUrl, forceLocalFileName);
    int writeError = 0;
    // The file is written first and its entry added further down; the other order could leave an
    // entry for a file that was not stored.
    stored = fs::WriteFileAtomic(GetLocalPathForFile(name), get->response.body, writeError);
    if (!stored) {
      // The download counts as failed: an entry without its file would be taken for a stored one.
      const std::system_error failure(writeError, std::generic_category(), "cannot store " + name);
      const std::string where = "LoadResourceRemote: id=" + std::to_string(id) + ", key=" + key + ", url=" + imageUrl;
      engine::Log::Warning("AssetCache: " + where + ": " + failure.what());
      PlayerNotices::Get().ShowException(failure, where);
      ShowStoreFailureDialog(writeError);
    }
  } else {
    engine::Log::Warning("AssetCache: download failed: " + key + ": " + error);
  }

  // The batch may have been dropped while the routine waited. Then nobody is left to tell, and no
  // entry is recorded.
  auto batch = actionDict.find(id);
  if (batch == actionDict.end()) co_return;
  // Counts the download as ended, whether it failed or not. It has to come before the progress
  // report and FinishIfDone, which both read the counts.
  batch->second.Consume();
  if (stored) {
    if (batch->second.progressEvent) {
      // Copied together with the two counts, because the callback may erase the batch and with it
      // the function being run.
      const ProgressEvent progress = batch->second.progressEvent;
      const int done = batch->second.progressCnt;
      const int total = batch->second.allCnt;
      engine::Guarded("AssetCache progress", [&] { progress(imageUrl, done, total); });
      // The callback may have emptied the cache (account deletion): nothing more to record.
      if (!actionDict.contains(id)) co_return;
    }
    // Entered after the progress callback, which therefore does not yet see the new entry. The
    // expiry runs from this moment of storing, not from the time of the request.
    items.insert_or_assign(key, LocalAsset{name, engine::DateTime::Now(), expirationDays, false, meshType});
    indexDirty_ = true;
  } else {
    // A failure makes no progress report but was counted above, so the reported numbers can jump,
    // for example from 1 of 3 to 3 of 3.
    ++batch->second.errorCount;
  }
  FinishIfDone(id);
}

// Drops the requests, the waiting routines and the batches. Their finish events are not called, so
// a caller must not count on hearing from a cancelled batch.
void AssetCache::CancelDownloads() {
  auto* client = engine::App::Get().HttpClientIfCreated();
  for (const auto& [requestId, get] : pendingGets_)
    if (client) client->Cancel(requestId);
  pendingGets_.clear();
  StopAllRoutines();
  actionDict.clear();
}

void AssetCache::ShowStoreFailureDialog(int writeError) {
  // Named by its cause, not by the file: a chapter's downloads failing for one reason ask once while the dialog shows.
  const std::string text =
      fs::IsDiskFullError(writeError) ? Localized("ERR_DISK_FULL") : std::generic_category().message(writeError);
  if (PlayerNotices::Get().IsShowing(text)) return;
  PlayerNotices::Get().ShowDialogOK(Localized("ERROR"), text, nullptr);
}

// ---- pictures ----

AssetCache::TexturePtr AssetCache::LoadImage(const std::string& key) {
  const LocalAsset* entry = GetValue(key);
  if (!entry) return nullptr;
  const std::string fileName = entry->fileName; // the entry may go below

  if (entry->isAsStreamingAsset) {
    // This text stands when the package gives no bytes; a message from the decoder or an exception
    // replaces it.
    std::string error = "the packaged copy cannot be read";
    std::optional<engine::gfx::Texture> texture;
    try {
      if (auto bytes = fs::ReadPackageFile(kPackagedFolder + fileName))
        texture = engine::gfx::DecodeImage(*bytes, &error);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (!texture) {
      engine::Log::Warning("AssetCache: packaged picture " + fileName + ": " + error);
      // Unlike a stored picture, a packaged one keeps its entry after a failure, and no reload is
      // flagged.
      return nullptr;
    }
    return std::make_shared<engine::gfx::Texture>(std::move(*texture));
  }

  const std::string path = GetLocalPathForFile(fileName);
  // A missing file is no error here: the entry stays, and EnqueueResAndWait notices the gap and
  // fetches the file again.
  if (!fs::Exists(path)) return nullptr;
  try {
    const Utils::FileBytes bytes = Utils::File_ReadAllBytes(path, bytebuffer());
    std::string error;
    std::optional<engine::gfx::Texture> texture = engine::gfx::DecodeImage(bytes.Bytes(), &error);
    if (texture) return std::make_shared<engine::gfx::Texture>(std::move(*texture));
    // Corrupt: gone, so that the next request downloads it again.
    engine::Log::Warning("AssetCache: corrupt picture " + key + ": " + error);
    ErrorReporting::SendSoftErrorInfo("AssetCache:LoadImage(III)", "error loading texture from file, key: " + key);
  } catch (const std::exception& e) {
    if (IsIoError(e)) {
      ErrorReporting::SendSoftErrorInfo("IOException while reading image", e.what());
    } else {
      ErrorReporting::SendSoftErrorInfo("AssetCache:LoadImage(II)",
                                        ErrorReporting::BuildSoftError_ExceptionInfo(e) +
                                            "\nerror loading texture from url: " + fileName);
    }
  }
  // Reached after a failed decode and after an exception, as success has already returned. The
  // index is saved at once, so the bad picture is not listed after a restart.
  DeleteAsset(key, true);
  flagReloadAssets = true;
  return nullptr;
}

AssetCache::SpritePtr AssetCache::LoadSprite(const std::string& key, SpritePtr placeholder) {
  if (auto it = sprites.find(key); it != sprites.end() && it->second.sprite) {
    // Each hit adds a share, so each call that returned a cached sprite needs its own release.
    ++it->second.refCnt;
    return it->second.sprite;
  }
  sprites.erase(key);

  SpritePtr sprite;
  try {
    if (TexturePtr texture = LoadImage(key)) {
      const LocalAsset* entry = GetValue(key);
      const SpriteMeshType mesh = entry ? entry->meshType : SpriteMeshType::FullRect;
      sprite = engine::gfx::Sprite::Create(std::move(texture), {0.5f, 0.5f}, 100, 1, mesh);
      // The count starts at 1 for this caller. A second LoadSprite of the key makes it 2, and the
      // sprite then leaves the cache at the second release.
      sprites.insert_or_assign(key, SpriteCacheItem{sprite, 1});
    }
  } catch (const std::exception& e) {
    if (IsIoError(e)) {
      ErrorReporting::SendSoftErrorInfo("IOException while reading image " + key, e.what());
    } else {
      ErrorReporting::SendSoftErrorInfo("AssetCache:LoadImage(II)", ErrorReporting::BuildSoftError_ExceptionInfo(e) +
                                                                        "\nerror loading texture from key: " + key);
    }
    sprite = nullptr;
    // Does nothing when LoadImage has already removed the key.
    DeleteAsset(key, true);
    flagReloadAssets = true;
  }
  if (sprite) return sprite;
  // Neither substitute is stored under the key, so the next call tries the file again. The blank
  // picture keeps the result from being null.
  if (placeholder) return placeholder;
  return BlankSprite();
}

AssetCache::SpritePtr AssetCache::LoadSpriteIntoImage(engine::ui::Image* image, const std::string& key,
                                                      SpritePtr placeholder, bool changeAspectRatio) {
  if (!image || !image->IsAlive()) return nullptr;
  try {
    SpritePtr sprite = LoadSprite(key, std::move(placeholder));
    // The old sprite is replaced without lowering its count, which is why ShowDownloadedPicture
    // gives it back first.
    image->loadedSprite = sprite;
    // The height test prevents a division by zero; a picture of 200 x 100 sets a ratio of 2.
    if (changeAspectRatio && sprite && sprite->texture && sprite->texture->height > 0)
      if (auto* fitter = image->GetObject().GetComponent<engine::ui::AspectRatioFitter>())
        fitter->SetAspectRatio(static_cast<float>(sprite->texture->width) /
                               static_cast<float>(sprite->texture->height));
    return sprite;
  } catch (...) {
    engine::LogException("AssetCache: LoadSpriteIntoImage", std::current_exception());
    return nullptr;
  }
}

// ---- release and removal ----

void AssetCache::RemoveFromMemory(const std::string& key, bool force) {
  auto it = sprites.find(key);
  if (it == sprites.end()) return;
  // The count drops even when force is set. Without force, a count of 2 becomes 1 and the sprite
  // stays; the next release makes it 0 and removes it.
  if (--it->second.refCnt > 0 && !force) return;
  // Only the cache's share goes: an image still showing the sprite keeps it.
  sprites.erase(it);
}

// Uses the URL as the key as well. The image may be destroyed before the download ends, so the
// callback holds a Ref and asks it again instead of keeping the reference.
void AssetCache::ShowDownloadedPicture(const engine::Component& owner, engine::ui::Image& image, const std::string& url,
                                       std::function<void(engine::ui::Image&)> onShown) {
  EnqueueOneResAndWait(url, url,
                       engine::BindToOwner(owner, [this, target = engine::Ref<engine::ui::Image>(&image), url,
                                                   onShown = std::move(onShown)](bool ok) {
                         engine::ui::Image* shown = target.Get();
                         if (!ok || !shown) return;
                         // Given back before the new sprite overwrites it, otherwise its share
                         // would stay counted with no holder. If the image was the last holder of
                         // this same URL's sprite, the picture is decoded anew.
                         GiveBack(shown->loadedSprite);
                         if (LoadSpriteIntoImage(shown, url, nullptr, false) && onShown) onShown(*shown);
                       }));
}

void AssetCache::GiveBack(SpritePtr& sprite) {
  // HasInstance is asked first, because Instance could create the cache merely to release a
  // sprite. The caller's pointer is cleared in either case.
  if (sprite && HasInstance()) Instance().RemoveFromMemory(sprite);
  sprite.reset();
}

void AssetCache::RemoveFromMemory(const SpritePtr& sprite) {
  if (!sprite) return;
  auto it =
      std::find_if(sprites.begin(), sprites.end(), [&](const auto& entry) { return entry.second.sprite == sprite; });
  // The key is passed as a copy, so that the reference parameter does not lead into the entry
  // being erased.
  if (it != sprites.end()) RemoveFromMemory(std::string(it->first), false);
}

// Adds a share for a further holder who has the sprite but not its key. A sprite outside the
// cache, such as a blank one, changes nothing.
void AssetCache::IncRefCntSprite(const SpritePtr& sprite) {
  if (!sprite) return;
  for (auto& [key, item] : sprites)
    if (item.sprite == sprite) ++item.refCnt;
}

void AssetCache::DeleteAsset(const std::string& key, bool saveDB) {
  auto it = items.find(key);
  if (it == items.end()) return;
  // The file in the cache folder; a packaged copy is never touched.
  const std::string path = GetLocalPathForFile(it->second.fileName);
  if (fs::Exists(path)) fs::DeleteFile(path);
  // Dropped whatever its count, otherwise LoadSprite would go on serving the deleted picture.
  // Images that show it keep their own share.
  sprites.erase(key);
  items.erase(it);
  if (saveDB) SaveDB();
}

void AssetCache::TotalDestruction() {
  while (!sprites.empty()) RemoveFromMemory(std::string(sprites.begin()->first), true);
  while (!items.empty()) DeleteAsset(std::string(items.begin()->first), false);
  // One write for all the removals, since each DeleteAsset above was told not to save.
  SaveDB();
}

void AssetCache::RemoveAllFiles() {
  CancelInvoke();
  // A download ending after this would write into the emptied folder.
  CancelDownloads();
  // This empties the whole data folder and not just res2, so files that other parts keep there go
  // too.
  fs::DeleteAllUnder(engine::App::Get().DataDir());
  items.clear();
  sprites.clear();
}

// ---- sounds ----

void AssetCache::PlayAudio(const std::string& key, bool backgroundMusic, bool repeat) {
  // An empty key for background music means there is nothing to play, and ends without a lookup.
  if (backgroundMusic && key.empty()) return;
  const LocalAsset* entry = GetValue(key);
  if (!entry) return;
  // Read from the cache folder itself: the HTTP client serves http and https only.
  const std::string path = GetLocalPathForFile(std::filesystem::path(entry->fileName).filename().string());
  std::shared_ptr<engine::audio::AudioClip> clip = path.empty() ? nullptr : engine::audio::AudioClip::Load(path);
  if (!clip) {
    if (!backgroundMusic) engine::Log::Warning("Error: cannot read the sound " + entry->fileName);
    return;
  }
  if (backgroundMusic) {
    AudioManager::Instance().PlayGamePlayMusic(0, clip);
  } else {
    AudioManager::Instance().PlayExtraSoundClip(clip, repeat);
  }
}

// ---- the index file ----

std::string AssetCache::WriteIndex(const Index& index) {
  // The same text as writing a key -> record map, without copying the index into one first.
  std::string text;
  // The 200 bytes per entry are an estimate that spares regrowth, and longer entries merely make
  // the text grow. The 3 covers the braces and the line end.
  text.reserve(index.size() * 200 + 3);
  text += '{';
  // One record serves all entries, so the loop must set each field; a field left out would carry
  // over the value of the entry before.
  IndexRecord record;
  for (const auto& [key, entry] : index) {
    // A length of 1 means that only "{" has been written, so the first entry gets no comma.
    if (text.size() > 1) text += ',';
    text += engine::json::Write(key);
    text += ':';
    record.fileName = entry.fileName;
    record.timeCreated = entry.timeCreated.ToString();
    record.expirationDays = entry.expirationDays;
    record.isAsStreamingAsset = entry.isAsStreamingAsset;
    record.meshType = static_cast<int>(entry.meshType);
    text += engine::json::Write(record);
  }
  text += "}\n";
  return text;
}

AssetCache::Index AssetCache::ReadIndex(std::string_view text) {
  // Only the first line is parsed, so the writer must keep the whole index on one line. Without a
  // line end, find gives npos and the full text is taken.
  std::string_view line = text.substr(0, text.find('\n'));
  // A file saved with CR LF line ends reads the same.
  if (line.ends_with('\r')) line.remove_suffix(1);
  Index index;
  try {
    auto records = engine::json::Read<std::map<std::string, IndexRecord>>(line);
    while (!records.empty()) {
      auto node = records.extract(records.begin()); // keys and names move over, in order
      IndexRecord& record = node.mapped();
      // A time that cannot be read counts as long ago: the entry expires unless it never does.
      const engine::DateTime time = engine::DateTime::Parse(record.timeCreated).value_or(engine::DateTime());
      // The records leave the sorted map in ascending key order, so each one belongs at the end
      // and the hint spares a search.
      index.emplace_hint(index.end(), std::move(node.key()),
                         LocalAsset{std::move(record.fileName), time, record.expirationDays, record.isAsStreamingAsset,
                                    MeshTypeOf(record.meshType)});
    }
  } catch (const engine::json::ParseError&) {
    // Damaged text gives an empty index and not a part of one; LoadDB then starts as if nothing
    // were stored.
    return {};
  }
  return index;
}

void AssetCache::LoadDB() {
  try {
    fs::MakeFolders(BASE_PATH);
    items.clear();
    // On a first run there is no index yet, and the empty items are correct.
    if (!fs::Exists(itemsDictFilePath)) return;
    if (auto text = fs::ReadFile(itemsDictFilePath)) items = ReadIndex(*text);
    if (items.empty()) engine::Log::Info("AssetCache: the index is empty");
  } catch (...) {
    // An unreadable index starts empty; the cached files stay and refill it as keys are requested.
    engine::LogException("AssetCache: LoadDB", std::current_exception());
    items.clear();
  }
}

void AssetCache::SaveDB() {
  // Cleared before the write, so a failing save is not repeated at each Update. The next stored
  // download sets it again, and that save writes the full index.
  indexDirty_ = false;
  ++indexSaves_;
  try {
    int error = 0;
    if (!fs::WriteFileAtomic(itemsDictFilePath, WriteIndex(items), error) && fs::IsDiskFullError(error))
      ShowStoreFailureDialog(error);
  } catch (...) {
    engine::LogException("AssetCache: SaveDB", std::current_exception());
  }
}

} // namespace fk
