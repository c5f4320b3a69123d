/*
 * Checks which files the asset cache downloads, stores, reuses, reports and deletes, using real
 * folders and, in many tests, a local HTTP server. A test plants entries of a chosen age or serves
 * replies, enqueues a batch, runs the scene until the finish callback fires, and then compares the
 * entries in memory, the files on disk and the requests sent. The wall clock stands still unless a
 * test moves it, which makes expiry and time stamps exact. The reload flag and the server address
 * outlive a test, so the fixture resets them on both sides. The tests without the fixture cover
 * file naming, URL keys, disk-full detection and the file helpers.
 */
#include "core/AssetCache.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "core/AudioManager.h"
#include "core/Config.h"
#include "core/Utils.h"
#include "engine/App.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Md5.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/fs/Files.h"
#include "engine/http/CurlHttpClient.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Image.h"
#include "support/Pump.h"
#include "support/RecordedScreens.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"

using namespace fk;
using testserver::Reply;

namespace {

namespace stdfs = std::filesystem;
using namespace std::chrono;
using engine::DateTime;
using engine::gfx::SpriteMeshType;
using Progress = std::vector<std::tuple<std::string, int, int>>;

// A fixture that cannot be opened marks the test as failed and names the file, then reading goes
// on and gives an empty string.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(FK_FIXTURES_DIR) + "/assets/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

// Parent folders are made first, because opening an output stream does not create them. Existing
// content is replaced.
void Put(const stdfs::path& path, const std::string& bytes) {
  stdfs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Gives nullopt for a file that cannot be opened, so a missing file never compares equal to an
// empty one.
std::optional<std::string> Slurp(const stdfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

// A reply with the given body, held back for delayMs milliseconds; tests use the delay to fix the
// order in which replies arrive.
Reply File(std::string body, int delayMs = 0) {
  Reply reply;
  reply.body = std::move(body);
  reply.delayMs = delayMs;
  return reply;
}

// What one batch reported back.
struct Batch {
  // A count and not a flag, so that a second finish call for one batch would be noticed.
  int finishCalls = 0;
  // Means something only once finishCalls is above zero; until then false is just the starting
  // value.
  bool ok = false;
  Progress progress;

  // The callback keeps a pointer to this batch, so the batch must stay in place for as long as the
  // cache may still call it. The same holds for Track.
  AssetCache::FinishEvent Finish() {
    return [this](bool value) {
      ++finishCalls;
      ok = value;
    };
  }
  AssetCache::ProgressEvent Track() {
    return [this](const std::string& url, int done, int total) { progress.emplace_back(url, done, total); };
  }
};

using test::ScopedEnv;

// Noon UTC on a fixed day. Ages and expected time stamps in the tests are worked out from this
// moment.
const auto kStart = system_clock::time_point(sys_days(year(2024) / 5 / 6) + hours(12));

// The cache of a fresh app data folder against the test server over real HTTP,
// with a package folder holding the shipped GameAssets and a wall clock the test sets.
class AssetCacheTest : public ::testing::Test {
protected:
  // Settings also fills dataDir and packageDir, which the body then uses, so it has to run before
  // anything below.
  AssetCacheTest() : app(Settings()) {
    // The clock reads the member at each call, so a test that changes now moves the time for the
    // cache at once.
    app.SetWallClock([this] { return now; });
    stdfs::create_directories(packageDir);
    // Tests work on a copy of the packaged files, so a cache that wrongly deleted one could not
    // harm the source folder.
    stdfs::copy(stdfs::path(FK_PACKAGE_DIR) / "GameAssets", packageDir / "GameAssets", stdfs::copy_options::recursive);
    server.Start();
    Config::SetServerUrl(server.BaseUrl());
    AssetCache::flagReloadAssets = false;
  }
  ~AssetCacheTest() override {
    // The address and the flag are static and would otherwise leak into the next test.
    Config::SetServerUrl("");
    AssetCache::flagReloadAssets = false;
  }

  // Called while app is being constructed, so it may touch only the members declared before app.
  engine::AppSettings Settings() {
    dataDir = dir.Path() / "data";
    packageDir = dir.Path() / "package";
    engine::AppSettings settings;
    settings.dataDir = dataDir;
    settings.packageDir = packageDir;
    return settings;
  }

  AssetCache& Cache() { return AssetCache::Instance(); }
  // A new cache over the same folder, as at the next start of the app.
  AssetCache& Reopen() {
    // Destroys the current cache, runs one frame and asks for the instance again, so that the
    // index is read from disk anew. HasInstance is asked first, since Instance would create a
    // cache just to destroy it.
    if (AssetCache::HasInstance()) scene.Destroy(AssetCache::Instance().GetObject());
    scene.Tick(1.0 / 60);
    return AssetCache::Instance();
  }

  stdfs::path CacheDir() const { return dataDir / "res2"; }
  stdfs::path IndexPath() const { return CacheDir() / "cached_files"; }
  // The MD5 covers the full URL, server address included. It fits entries named by MD5; tests of
  // other naming modes build their paths from CacheDir.
  stdfs::path StoredPath(const std::string& url) const { return CacheDir() / engine::Md5Hex(url); }
  std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
  // One reply serves any number of requests to the path; tests that need a sequence call Route
  // with several replies.
  void Serve(const std::string& path, std::string body, int delayMs = 0) {
    server.Route("GET", path, {File(std::move(body), delayMs)});
  }
  std::size_t RequestsTo(const std::string& path) const { return server.RequestsTo(path).size(); }

  // Returns at the first finish call. Tests that must rule out a second call, or late work, run
  // Settle afterwards.
  bool Run(const Batch& batch) {
    return test::RunUntil(scene, [&] { return batch.finishCalls > 0; });
  }
  void Settle() { test::RunUntilIdle(scene); }

  // A file stored `ageHours` ago under the MD5 of url, with its index entry.
  void Preload(const std::string& key, const std::string& url, const std::string& bytes, int expirationDays,
               double ageHours) {
    Put(StoredPath(url), bytes);
    // Fractions of an hour are allowed. An age of 25 gives 11:00 UTC on the day before kStart.
    const auto then = now - duration_cast<system_clock::duration>(duration<double, std::ratio<3600>>(ageHours));
    // The entry goes straight into the map, so planting it does not write the index file.
    Cache().items[key] =
        LocalAsset{engine::Md5Hex(url), DateTime::Local(then), expirationDays, false, SpriteMeshType::FullRect};
  }

  // Downloads one file into the cache and returns whether it was stored.
  bool Download(const std::string& key, const std::string& path, std::string body, int expirationDays = -1) {
    Serve(path, std::move(body));
    Batch batch;
    Cache().EnqueueOneResAndWait(key, Url(path), batch.Finish(), expirationDays);
    // The order matters: ok is looked at only after the batch has reported.
    return Run(batch) && batch.ok;
  }

  // The soft error reports the test server received.
  std::vector<std::string> Reports() const {
    // Picks out POST requests whose body has the report's marker text, so that file downloads are
    // not counted.
    std::vector<std::string> bodies;
    for (const auto& request : server.Requests())
      if (request.method == "POST" && request.body.find("Try/Catch error") != std::string::npos)
        bodies.push_back(request.body);
    return bodies;
  }

  // The order of these members matters. The folder and the paths must exist before app, whose
  // settings are built from them, and destruction runs backwards: the scene goes first, the app
  // later, the temporary folder last.
  test::TempDir dir;
  stdfs::path dataDir;
  stdfs::path packageDir;
  system_clock::time_point now = kStart;
  engine::App app;
  testserver::TestServer server;
  engine::Scene scene;
};

// ---- batches ----

TEST_F(AssetCacheTest, BatchDownloadsOnlyWhatIsMissingOrExpired) {
  const std::string tiny = Fixture("tiny.png"), photo = Fixture("photo.jpg");
  // All four paths are served, so a needless download would succeed and be caught by the request
  // counts below.
  Serve("/a/fresh.png", tiny);
  Serve("/a/expired.png", tiny);
  Serve("/a/missing.jpg", photo);
  Serve("/a/packaged_sample.png", tiny);
  const std::string freshUrl = Url("/a/fresh.png"), expiredUrl = Url("/a/expired.png");
  const std::string missingUrl = Url("/a/missing.jpg"), packagedUrl = Url("/a/packaged_sample.png");
  Preload("fresh", freshUrl, "kept", 3, 1);       // stored an hour ago, for three days
  Preload("expired", expiredUrl, "stale", 1, 25); // stored 25 hours ago, for one day

  Batch batch;
  AssetCache& cache = Cache();
  cache.EnqueueResAndWait({{"fresh", Asset::Create(freshUrl, 3)},
                           {"expired", Asset::Create(expiredUrl, 1)},
                           {"missing", Asset::Create(missingUrl, 2)},
                           {"packaged", Asset::Create(packagedUrl, 5)}},
                          batch.Finish(), batch.Track());
  // The first progress call comes before the enqueue returns, with no URL. Its total is 2 and not
  // 4, because the fresh and the packaged file need no download.
  EXPECT_EQ(batch.progress, (Progress{{"", 0, 2}}));
  EXPECT_EQ(batch.finishCalls, 0);
  // One entry stands for the whole batch, although two downloads are running; it is gone once the
  // batch ends.
  EXPECT_EQ(cache.actionDict.size(), 1u);

  ASSERT_TRUE(Run(batch));
  Settle();
  EXPECT_EQ(batch.finishCalls, 1);
  EXPECT_TRUE(batch.ok);
  ASSERT_EQ(batch.progress.size(), 3u);
  EXPECT_EQ(std::get<1>(batch.progress[1]), 1);
  EXPECT_EQ(std::get<1>(batch.progress[2]), 2);
  EXPECT_EQ(std::get<2>(batch.progress[2]), 2);
  // Either reply may arrive first, so the two URLs are compared as a set while the counts 1 and 2
  // are compared in order.
  const std::set<std::string> progressUrls{std::get<0>(batch.progress[1]), std::get<0>(batch.progress[2])};
  EXPECT_EQ(progressUrls, (std::set<std::string>{expiredUrl, missingUrl}));
  EXPECT_TRUE(cache.actionDict.empty());

  EXPECT_EQ(RequestsTo("/a/fresh.png"), 0u);
  EXPECT_EQ(RequestsTo("/a/packaged_sample.png"), 0u);
  EXPECT_EQ(RequestsTo("/a/expired.png"), 1u);
  EXPECT_EQ(RequestsTo("/a/missing.jpg"), 1u);
  EXPECT_EQ(Slurp(StoredPath(freshUrl)), "kept");
  EXPECT_EQ(Slurp(StoredPath(expiredUrl)), tiny);
  EXPECT_EQ(Slurp(StoredPath(missingUrl)), photo);

  // Comparing with Now works because the clock has not moved since the file was stored.
  EXPECT_EQ(cache.items.at("missing"),
            (LocalAsset{engine::Md5Hex(missingUrl), DateTime::Now(), 2, false, SpriteMeshType::FullRect}));
  EXPECT_EQ(cache.items.at("expired").timeCreated, DateTime::Now());
  // A packaged entry is named after the last part of the URL, not its MD5, and is marked as a
  // streaming asset.
  EXPECT_EQ(cache.items.at("packaged"),
            (LocalAsset{"packaged_sample.png", DateTime::Now(), 5, true, SpriteMeshType::FullRect}));
  // The packaged entry reached the file with the downloads' saves.
  EXPECT_EQ(AssetCache::ReadIndex(Slurp(IndexPath()).value_or("")), cache.items);
}

// The index file is written once for the downloads a frame stores, not once per download: 30 pictures arriving in
// one frame cost one write (an fsync of the whole index), not thirty.
TEST_F(AssetCacheTest, TheIndexIsWrittenOnceForTheDownloadsOfAFrame) {
  const std::string tiny = Fixture("tiny.png");
  auto owned = std::make_unique<engine::http::ScriptedTransport>();
  // The reference stays valid after the move below, because moving the unique_ptr hands over the
  // object without relocating it.
  auto& transport = *owned;
  owned->ScriptPrefix("https://cdn.example/many/",
                      {engine::http::ScriptedTransport::Reply(200, tiny, {{"Content-Type", "image/png"}})});
  engine::App::Get().SetHttpClient(std::move(owned)); // every reply completes in the same frame
  std::map<std::string, Asset> files;
  for (int i = 0; i < 30; ++i)
    files.emplace("many" + std::to_string(i),
                  Asset::Create("https://cdn.example/many/" + std::to_string(i) + ".png", 3));
  AssetCache& cache = Cache();
  Batch batch;
  // The saves are compared as a difference, so that earlier ones do not matter.
  const int before = cache.IndexSaves();
  cache.EnqueueResAndWait(files, batch.Finish(), batch.Track());
  ASSERT_TRUE(Run(batch));
  Settle();
  EXPECT_TRUE(batch.ok);
  EXPECT_EQ(cache.IndexSaves() - before, 1);
  // Each download has the cache's speed floor (and no limit on its whole time).
  ASSERT_EQ(transport.Sent().size(), 30u);
  EXPECT_EQ(transport.Sent()[0].lowSpeedBytesPerSecond, AssetCache::kMinDownloadBytesPerSecond);
  EXPECT_EQ(transport.Sent()[0].lowSpeedSeconds, AssetCache::kMinDownloadSpeedSeconds);
  EXPECT_EQ(transport.Sent()[0].totalTimeoutSeconds, 0);
  // One write is enough only if it holds all 30 entries, so the saved file is read back and
  // searched for each key.
  const AssetCache::Index saved = AssetCache::ReadIndex(Slurp(IndexPath()).value_or(""));
  for (const auto& [key, asset] : files) EXPECT_TRUE(saved.contains(key)) << key;
}

// When each file is fresh or packaged, the batch starts no routine and calls both callbacks inside
// the enqueue, so no Run is needed before the checks.
TEST_F(AssetCacheTest, NothingToFetchFinishesBeforeReturning) {
  const std::string freshUrl = Url("/b/fresh.png");
  // An expiration of -1 never runs out, so the entry is still fresh after 5000 hours.
  Preload("fresh", freshUrl, "kept", -1, 5000);
  // A packaged copy wins over an expired download, whose entry stays as it was.
  Preload("old", Url("/b/packaged_sample.png"), "stale", 1, 48);
  const LocalAsset old = Cache().items.at("old");

  Batch batch;
  Cache().EnqueueResAndWait({{"fresh", Asset::Create(freshUrl, -1)},
                             {"old", Asset::Create(Url("/b/packaged_sample.png"))},
                             {"new", Asset::Create(Url("/c/packaged_sample.png"))}},
                            batch.Finish(), batch.Track());
  // Progress is reported even with nothing to do, once, as 0 of 0.
  EXPECT_EQ(batch.progress, (Progress{{"", 0, 0}}));
  EXPECT_EQ(batch.finishCalls, 1);
  EXPECT_TRUE(batch.ok);
  EXPECT_TRUE(Cache().actionDict.empty());
  EXPECT_EQ(scene.RoutineCount(), 0u);
  EXPECT_EQ(Cache().items.at("old"), old);
  EXPECT_TRUE(Cache().items.at("new").isAsStreamingAsset);
  EXPECT_FALSE(stdfs::exists(IndexPath())); // a packaged entry is not saved by itself
  Settle();
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(AssetCacheTest, DownloadsRunAtOnceAndEndInEitherOrder) {
  const std::string tiny = Fixture("tiny.png");
  for (const bool firstIsSlow : {true, false}) {
    SCOPED_TRACE(firstIsSlow ? "first slow" : "second slow");
    // Each pass has its own keys and paths; otherwise the files stored by the first pass would
    // leave the second nothing to download.
    const std::string tag = firstIsSlow ? "1" : "2";
    Serve("/d/a" + tag, tiny, firstIsSlow ? 400 : 0);
    Serve("/d/b" + tag, tiny, firstIsSlow ? 0 : 400);
    const std::string a = Url("/d/a" + tag), b = Url("/d/b" + tag);

    Batch batch;
    Cache().EnqueueResAndWait({{"a" + tag, Asset::Create(a)}, {"b" + tag, Asset::Create(b)}}, batch.Finish(),
                              batch.Track());
    EXPECT_EQ(app.GetHttpClient().InFlight(), 2u); // no queue: both are on the wire
    ASSERT_TRUE(Run(batch));
    const std::string fast = firstIsSlow ? b : a, slow = firstIsSlow ? a : b;
    // Progress follows the order of arrival, not of asking: with the first file held back 400 ms,
    // the second is reported as 1 of 2.
    EXPECT_EQ(batch.progress, (Progress{{"", 0, 2}, {fast, 1, 2}, {slow, 2, 2}}));
    Settle();
    EXPECT_EQ(batch.finishCalls, 1);
    EXPECT_TRUE(batch.ok);
  }
}

// A key that is still downloading counts as missing, so the second batch sends its own request
// instead of joining the first.
TEST_F(AssetCacheTest, TwoBatchesAskingForOneMissingKeyBothDownloadIt) {
  // The request answered last is written last and wins.
  server.Route("GET", "/shared.png", {File(Fixture("photo.jpg"), 300), File(Fixture("tiny.png"))});
  Batch first, second;
  // The counter is static and keeps its value between tests, so only its growth is checked: one
  // per batch.
  const int before = AssetCache::globalSetCnt;
  Cache().EnqueueOneResAndWait("shared", Url("/shared.png"), first.Finish());
  Cache().EnqueueOneResAndWait("shared", Url("/shared.png"), second.Finish());
  EXPECT_EQ(AssetCache::globalSetCnt, before + 2);
  EXPECT_EQ(Cache().actionDict.size(), 2u);
  ASSERT_TRUE(test::RunUntil(scene, [&] { return first.finishCalls && second.finishCalls; }));
  Settle();
  EXPECT_EQ(first.finishCalls, 1);
  EXPECT_EQ(second.finishCalls, 1);
  EXPECT_TRUE(first.ok && second.ok);
  EXPECT_EQ(RequestsTo("/shared.png"), 2u);
  // The first request's photo is held back 300 ms, so it lands after the small PNG and replaces it
  // in the same file.
  EXPECT_EQ(Slurp(StoredPath(Url("/shared.png"))), Fixture("photo.jpg"));
}

// ---- failures ----

TEST_F(AssetCacheTest, TimeOutsAreRepeatedAtMostThreeTimes) {
  auto owned = std::make_unique<engine::http::ScriptedTransport>();
  // Kept for scripting and counting after the app has taken ownership of the transport.
  auto* transport = owned.get();
  app.SetHttpClient(std::move(owned));
  using engine::http::ScriptedTransport;
  // Both failures are transport errors that differ in their text; just this first kind is asked
  // for again.
  const auto timeout = ScriptedTransport::TransportError("timeout: Operation timed out after 60000 ms");
  const auto refused = ScriptedTransport::TransportError("Couldn't connect to server");
  const auto file = ScriptedTransport::Reply(200, Fixture("tiny.png"));
  // The requests column counts the first try and its repeats, at most 1 + 3 = 4. With four
  // time-outs the file scripted fifth is never reached, and any other failure ends the download at
  // once.
  const struct {
    const char* name;
    std::vector<engine::http::Response> outcomes;
    std::size_t requests;
    bool ok;
  } cases[] = {
      {"three time-outs, then the file", {timeout, timeout, timeout, file}, 4, true},
      {"four time-outs", {timeout, timeout, timeout, timeout, file}, 4, false},
      {"refused", {refused, file}, 1, false},
      {"a time-out, then refused", {timeout, refused, file}, 2, false},
      {"an error status", {ScriptedTransport::Reply(503), file}, 1, false},
      {"the file at once", {file}, 1, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string url = "https://cdn.example.com/t/" + std::to_string(++n) + ".png";
    transport->Script(url, c.outcomes);
    // Clears the record so that each case counts its own requests.
    transport->ClearSent();
    Batch batch;
    Cache().EnqueueOneResAndWait("t" + std::to_string(n), url, batch.Finish());
    ASSERT_TRUE(Run(batch));
    EXPECT_EQ(transport->Sent().size(), c.requests);
    EXPECT_EQ(batch.ok, c.ok);
    EXPECT_EQ(Cache().HasFile("t" + std::to_string(n)), c.ok);
    // Repeats must look like the first request: a plain GET without extra headers.
    for (const auto& request : transport->Sent()) {
      EXPECT_EQ(request.method, "GET");
      EXPECT_TRUE(request.headers.empty());
    }
  }
}

TEST_F(AssetCacheTest, AStalledDownloadIsRepeatedOverRealHttp) {
  // The client gives up after one second below one byte per second. The first reply is held back
  // 2.5 seconds, so only a repeat can bring the file.
  app.SetHttpClient(std::make_unique<engine::http::CurlHttpClient>(
      engine::http::CurlHttpClient::Options{.lowSpeedLimitBytesPerSecond = 1, .lowSpeedTimeSeconds = 1}));
  server.Route("GET", "/stall.png", {File(Fixture("tiny.png"), 2500), File(Fixture("tiny.png"))});
  Batch batch;
  Cache().EnqueueOneResAndWait("stall", Url("/stall.png"), batch.Finish());
  ASSERT_TRUE(Run(batch));
  EXPECT_TRUE(batch.ok);
  EXPECT_EQ(RequestsTo("/stall.png"), 2u);
  EXPECT_EQ(Slurp(StoredPath(Url("/stall.png"))), Fixture("tiny.png"));
}

// A failure must change nothing already stored: the old entry keeps its stamp and the old file its
// bytes, so the app still has a picture to show.
TEST_F(AssetCacheTest, AFailedDownloadLeavesTheOlderEntryAndFile) {
  const struct {
    const char* name;
    Reply reply;
    bool countRequests; // curl itself tries a dropped keep-alive connection again
  } cases[] = {
      {"not found", Reply::Status(404), true},
      {"server error", Reply::Status(500), true},
      {"connection dropped", Reply::WithFault(Reply::Fault::Drop), false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "/f/" + std::to_string(++n) + ".png";
    server.Route("GET", path, {c.reply});
    // Thirty hours old with a life of one day, so the entry has expired and the batch has to ask
    // for the file again.
    Preload("old", Url(path), "older bytes", 1, 30);
    const LocalAsset older = Cache().items.at("old");
    // Removes whatever an earlier case may have left, so that the check for a missing entry
    // belongs to this case.
    Cache().items.erase("new");

    Batch batch;
    // Both keys have the same URL and so share one file on disk, yet each sends its own request.
    Cache().EnqueueResAndWait({{"old", Asset::Create(Url(path), 1)}, {"new", Asset::Create(Url(path), 1)}},
                              batch.Finish(), batch.Track());
    ASSERT_TRUE(Run(batch));
    EXPECT_EQ(batch.finishCalls, 1);
    EXPECT_FALSE(batch.ok);
    EXPECT_EQ(batch.progress, (Progress{{"", 0, 2}})); // no progress for a failure
    if (c.countRequests) {
      EXPECT_EQ(RequestsTo(path), 2u); // once per key: only a time-out is repeated
    }
    EXPECT_EQ(Cache().items.at("old"), older);
    EXPECT_FALSE(Cache().items.contains("new"));
    EXPECT_EQ(Slurp(StoredPath(Url(path))), "older bytes");
  }
}

TEST_F(AssetCacheTest, AnEmptyUrlIsLoggedAndFails) {
  engine::LogCapture log;
  Batch batch;
  // Even without a URL the batch ends through its finish callback, so a caller waiting for it is
  // not left hanging.
  Cache().EnqueueOneResAndWait("nothing", "", batch.Finish());
  ASSERT_TRUE(Run(batch));
  EXPECT_FALSE(batch.ok);
  EXPECT_TRUE(log.Contains("error -> not existing image: nothing"));
  EXPECT_TRUE(log.Contains("ZERO resource: nothing"));
  EXPECT_FALSE(Cache().items.contains("nothing"));
}

TEST_F(AssetCacheTest, ADownloadThatCannotBeStoredCountsAsFailed) {
  Serve("/blocked.png", Fixture("tiny.png"));
  const std::string url = Url("/blocked.png");
  Put(StoredPath(url) / "in-the-way", "x"); // a folder where the file would go
  Batch batch;
  Cache().EnqueueResAndWait({{"blocked", Asset::Create(url)}}, batch.Finish(), batch.Track());
  ASSERT_TRUE(Run(batch));
  EXPECT_FALSE(batch.ok);
  // A file that arrives but cannot be written brings no progress call, just like a failed
  // download.
  EXPECT_EQ(batch.progress, (Progress{{"", 0, 1}}));
  EXPECT_FALSE(Cache().items.contains("blocked"));
  EXPECT_FALSE(Cache().HasFile("blocked"));
  // Nothing was stored, so no index is written either.
  EXPECT_FALSE(stdfs::exists(IndexPath()));
  EXPECT_TRUE(stdfs::exists(StoredPath(url) / "in-the-way"));
}

// Downloads that cannot be stored for one reason ask once while the dialog shows, naming the reason, not the file.
TEST_F(AssetCacheTest, StoreFailuresOfOneCauseShowOneDialogNamingIt) {
  test::RecordedScreens screens;
  std::map<std::string, Asset> files;
  for (int i = 0; i < 3; ++i) {
    const std::string path = "/blocked" + std::to_string(i) + ".png";
    Serve(path, Fixture("tiny.png"));
    Put(StoredPath(Url(path)) / "in-the-way", "x"); // a folder where the file would go
    files.emplace("blocked" + std::to_string(i), Asset::Create(Url(path)));
  }
  Batch batch;
  Cache().EnqueueResAndWait(files, batch.Finish(), batch.Track());
  ASSERT_TRUE(Run(batch));
  EXPECT_FALSE(batch.ok);
  std::vector<std::string> dialogs;
  // rfind with position 0 tests whether the call starts with the text; other recorded screen calls
  // are passed over.
  for (const std::string& call : screens.Take())
    if (call.rfind("ok dialog", 0) == 0) dialogs.push_back(call);
  // Three files fail with EISDIR, but one dialog appears. Its text is the system's message for
  // that error and holds no file name, which is what lets the three share it.
  EXPECT_EQ(dialogs, std::vector<std::string>{"ok dialog \"ERROR\" \"" + std::generic_category().message(EISDIR) +
                                              "\""}); // no dictionary loaded: the key
  // Once answered, the same cause asks again.
  screens.Answer(1);
  Batch again;
  Cache().EnqueueResAndWait({{"blocked0", Asset::Create(Url("/blocked0.png"))}}, again.Finish(), again.Track());
  ASSERT_TRUE(Run(again));
  std::size_t asked = 0;
  // Adds 1 for each call that starts with the dialog text, as the comparison converts to 0 or 1.
  for (const std::string& call : screens.Take()) asked += call.rfind("ok dialog", 0) == 0;
  EXPECT_EQ(asked, 1u);
}

// ---- pictures ----

TEST_F(AssetCacheTest, CorruptPicturesAreDeletedReportedAndFlagged) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated PNG", Fixture("truncated.png")},
      {"truncated JPEG", Fixture("truncated.jpg")},
      {"an HTML page", "<html><body>Not here</body></html>"},
      {"an empty body", ""},
  };
  const auto placeholder = engine::gfx::Sprite::Create(std::make_shared<engine::gfx::Texture>(2, 2));
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string key = "broken" + std::to_string(++n);
    // Storing does not look at the content, so even an HTML page or an empty body downloads with
    // success. The damage is noticed only when the picture is decoded below.
    ASSERT_TRUE(Download(key, "/p/" + key, c.bytes));
    // Cleared for each case, so the flag checked below must have been set by this picture.
    AssetCache::flagReloadAssets = false;
    const std::size_t reportsBefore = Reports().size();

    EXPECT_EQ(Cache().LoadSprite(key, placeholder), placeholder);
    EXPECT_TRUE(AssetCache::flagReloadAssets);
    // The entry has to go from memory, from disk and from the saved index; if it stayed, it would
    // count as fresh and the broken file would not be fetched again.
    EXPECT_FALSE(Cache().items.contains(key));
    EXPECT_FALSE(Cache().sprites.contains(key));
    EXPECT_FALSE(stdfs::exists(StoredPath(Url("/p/" + key))));
    EXPECT_FALSE(AssetCache::ReadIndex(Slurp(IndexPath()).value_or("")).contains(key));
    // The report travels to the server as a request of its own, so the scene must run before it
    // can be counted.
    Settle();
    const auto reports = Reports();
    // Reports pile up over the cases, so exactly one more than before is expected.
    ASSERT_EQ(reports.size(), reportsBefore + 1);
    EXPECT_NE(reports.back().find("AssetCache:LoadImage(III)"), std::string::npos) << reports.back();
    EXPECT_NE(reports.back().find("error loading texture from file, key: " + key), std::string::npos);
  }
}

TEST_F(AssetCacheTest, RealPicturesOfAnySizeBecomeSprites) {
  // The 3 by 2 picture shows that sides need be neither equal nor powers of two.
  const struct {
    const char* file;
    int width, height;
  } cases[] = {{"tiny.png", 3, 2}, {"eight.png", 8, 8}, {"photo.jpg", 16, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(Download(c.file, std::string("/q/") + c.file, Fixture(c.file)));
    auto sprite = Cache().LoadSprite(c.file);
    ASSERT_TRUE(sprite && sprite->texture);
    EXPECT_EQ(sprite->texture->width, c.width);
    EXPECT_EQ(sprite->texture->height, c.height);
    // The sprite covers the whole texture, with its pivot in the middle.
    EXPECT_EQ(sprite->rect, (engine::gfx::PixelRect{0, 0, float(c.width), float(c.height)}));
    EXPECT_EQ(sprite->pivot, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->pixelsPerUnit, 100);
    EXPECT_EQ(sprite->extrude, 1u);
    EXPECT_EQ(sprite->meshType, SpriteMeshType::FullRect);
    EXPECT_FALSE(AssetCache::flagReloadAssets);
    EXPECT_TRUE(Cache().HasFile(c.file));
  }
  EXPECT_TRUE(Reports().empty());
}

// Each LoadSprite of a cached key returns the same sprite and adds one to its count. A plain
// removal takes one away, and the cache drops the sprite when the count reaches zero.
TEST_F(AssetCacheTest, SpritesAreSharedAndCounted) {
  ASSERT_TRUE(Download("pic", "/r/pic.png", Fixture("tiny.png")));
  AssetCache& cache = Cache();
  auto first = cache.LoadSprite("pic");
  auto second = cache.LoadSprite("pic");
  EXPECT_EQ(first, second);
  EXPECT_EQ(cache.sprites.at("pic").refCnt, 2);

  cache.RemoveFromMemory("pic", false);
  EXPECT_EQ(cache.sprites.at("pic").refCnt, 1);
  cache.RemoveFromMemory("pic", false);
  EXPECT_FALSE(cache.sprites.contains("pic"));
  EXPECT_EQ(first->texture->At(0, 0), 0xff0000ffu); // still valid for its holders

  auto third = cache.LoadSprite("pic"); // decoded again
  // The comparison is sound because first is still held, so its address cannot have been reused.
  EXPECT_NE(third, first);
  EXPECT_EQ(cache.sprites.at("pic").refCnt, 1);
  cache.IncRefCntSprite(third);
  cache.IncRefCntSprite(first); // not the cached one: nothing
  EXPECT_EQ(cache.sprites.at("pic").refCnt, 2);
  // Removal also works from the sprite itself. The count of third goes 1, 2, 1, 2 before the
  // forced removal drops it.
  cache.RemoveFromMemory(third);
  EXPECT_EQ(cache.sprites.at("pic").refCnt, 1);
  cache.IncRefCntSprite(third);
  cache.RemoveFromMemory("pic", true); // forced, whatever the count
  EXPECT_FALSE(cache.sprites.contains("pic"));

  // Null sprites and unknown keys are ignored, even when the removal is forced.
  cache.RemoveFromMemory(nullptr);
  cache.IncRefCntSprite(nullptr);
  cache.RemoveFromMemory("unknown", true);
  EXPECT_TRUE(cache.sprites.empty());
}

TEST_F(AssetCacheTest, AnImageKeepsItsPictureAfterTheCacheLetsGo) {
  ASSERT_TRUE(Download("pic", "/r/pic.png", Fixture("tiny.png")));
  auto& image = scene.CreateObject("Picture").AddComponent<engine::ui::Image>();
  auto sprite = Cache().LoadSpriteIntoImage(&image, "pic", nullptr, true);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(image.loadedSprite, sprite);
  // A weak pointer watches the texture without keeping it alive.
  std::weak_ptr<const engine::gfx::Texture> texture = sprite->texture;
  // Gives up the test's own hold, so that after the cache lets go the image is the last owner.
  sprite.reset();

  Cache().RemoveFromMemory("pic", true);
  Cache().DeleteAsset("pic", true);
  ASSERT_FALSE(texture.expired());
  EXPECT_EQ(image.loadedSprite->texture->At(2, 1), 0x80808080u);
  image.loadedSprite.reset();
  // The texture is freed with the image's reference, which shows that the cache kept no hidden
  // one.
  EXPECT_TRUE(texture.expired());

  // Without an image the result is null, not the blank sprite that LoadSprite would make.
  EXPECT_EQ(Cache().LoadSpriteIntoImage(nullptr, "pic", nullptr, false), nullptr);
}

TEST_F(AssetCacheTest, ChangingTheAspectRatioFeedsTheImagesFitter) {
  ASSERT_TRUE(Download("pic", "/r/pic.png", Fixture("tiny.png")));
  engine::Object& object = scene.CreateObject("Picture");
  auto& image = object.AddComponent<engine::ui::Image>();
  auto& fitter = object.AddComponent<engine::ui::AspectRatioFitter>();
  auto sprite = Cache().LoadSpriteIntoImage(&image, "pic", nullptr, false);
  ASSERT_TRUE(sprite);
  EXPECT_FLOAT_EQ(fitter.AspectRatio(), 1.f); // unchanged when not asked
  Cache().LoadSpriteIntoImage(&image, "pic", nullptr, true);
  // The picture is 3 by 2, so the fitter must get 1.5. The division is done in floats, as whole
  // numbers would give 1.
  EXPECT_FLOAT_EQ(fitter.AspectRatio(),
                  static_cast<float>(sprite->texture->width) / static_cast<float>(sprite->texture->height));
}

TEST_F(AssetCacheTest, MissingPicturesGiveThePlaceholderOrABlankSprite) {
  const auto placeholder = engine::gfx::Sprite::Create(std::make_shared<engine::gfx::Texture>(2, 2));
  AssetCache& cache = Cache();
  // An entry whose file was never written, to set beside a key the cache does not know at all.
  cache.items["gone"] = LocalAsset{"0123456789abcdef0123456789abcdef", DateTime::Now(), -1, false, {}};
  for (const char* key : {"unknown", "gone"}) {
    SCOPED_TRACE(key);
    // LoadImage reports a missing picture as null, while LoadSprite covers it with the placeholder
    // or a 1 by 1 sprite.
    EXPECT_EQ(cache.LoadImage(key), nullptr);
    EXPECT_EQ(cache.LoadSprite(key, placeholder), placeholder);
    auto blank = cache.LoadSprite(key);
    ASSERT_TRUE(blank && blank->texture);
    EXPECT_EQ(blank->texture->width, 1);
    EXPECT_EQ(blank->texture->height, 1);
    EXPECT_NE(cache.LoadSprite(key), blank); // a new one each time: not cached
  }
  EXPECT_TRUE(cache.sprites.empty());
  EXPECT_TRUE(cache.items.contains("gone")); // a missing file is not a corrupt one
  EXPECT_FALSE(AssetCache::flagReloadAssets);
  Settle();
  EXPECT_TRUE(Reports().empty());
}

TEST_F(AssetCacheTest, PackagedCopiesServePicturesAndTexts) {
  Batch batch;
  Cache().EnqueueOneResAndWait("sample", Url("/x/packaged_sample.png"), batch.Finish());
  Cache().EnqueueOneResAndWait("text", Url("/x/packaged_sample.txt"), batch.Finish());
  // Packaged files finish inside the enqueue, so one Batch can count both calls without running
  // the scene.
  EXPECT_EQ(batch.finishCalls, 2);
  // value throws if the file is missing, which ends the test here instead of comparing against
  // nothing.
  const auto png = Slurp(packageDir / "GameAssets" / "packaged_sample.png").value();

  EXPECT_TRUE(Cache().HasFile("sample"));
  EXPECT_EQ(Cache().GetAssetSize("sample"), static_cast<std::int64_t>(png.size()));
  auto texture = Cache().LoadImage("sample");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width, 4);
  EXPECT_EQ(texture->At(3, 3), 0x11223344u);
  EXPECT_EQ(Cache().GetTextAsset("text"), "Packaged sample text.\n");

  // Deleting a packaged asset only forgets its entry; the file belongs to the package folder.
  Cache().DeleteAsset("sample", true);
  EXPECT_FALSE(Cache().HasFile("sample"));
  EXPECT_EQ(Slurp(packageDir / "GameAssets" / "packaged_sample.png"), png); // never touched
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(AssetCacheTest, TextsAndSizesOfCachedFiles) {
  const std::string skeleton = R"({"skeleton":{"spine":"3.8"}})";
  ASSERT_TRUE(Download("skel", "/s/hero.json", skeleton));
  // An empty body counts as a successful download and is stored, although HasFile denies it below.
  ASSERT_TRUE(Download("empty", "/s/empty.json", ""));
  AssetCache& cache = Cache();
  EXPECT_EQ(cache.GetTextAsset("skel"), skeleton);
  EXPECT_EQ(cache.GetAssetSize("skel"), static_cast<std::int64_t>(skeleton.size()));
  EXPECT_TRUE(cache.HasFile("skel"));
  EXPECT_FALSE(cache.HasFile("empty")); // a file of length 0 is no file
  EXPECT_EQ(cache.GetAssetSize("empty"), 0);
  EXPECT_EQ(cache.GetTextAsset("unknown"), std::nullopt);
  EXPECT_EQ(cache.GetAssetSize("unknown"), 0);
  EXPECT_FALSE(cache.HasFile("unknown"));
  // The file vanishes behind the cache's back. The entry remains, so these answers have to come
  // from the disk.
  stdfs::remove(StoredPath(Url("/s/hero.json")));
  EXPECT_EQ(cache.GetTextAsset("skel"), std::nullopt);
  EXPECT_EQ(cache.GetAssetSize("skel"), 0);

  // A text is refused when its first character is an opening angle bracket. An empty text passes,
  // and so does one with a space in front.
  EXPECT_TRUE(AssetCache::CheckIfNotValidJSON("<html>"));
  EXPECT_FALSE(AssetCache::CheckIfNotValidJSON(skeleton));
  EXPECT_FALSE(AssetCache::CheckIfNotValidJSON(""));
  EXPECT_FALSE(AssetCache::CheckIfNotValidJSON(" <html>"));
}

TEST_F(AssetCacheTest, SoundsGoToTheAudioManager) {
  // The bytes are not real audio, so the clip must hold them just as they were downloaded.
  const std::string sound = "ID3\x03 not really MPEG audio";
  ASSERT_TRUE(Download("ring", "/m/ring.mp3", sound));
  auto& audio = AudioManager::Instance();
  Cache().PlayAudio("ring", false, true);
  scene.Tick(1.0 / 60);
  ASSERT_TRUE(audio.musicExtraSource && audio.musicExtraSource->clip);
  EXPECT_EQ(audio.musicExtraSource->clip->Bytes(), sound);
  EXPECT_TRUE(audio.musicExtraSource->loop);

  // Takes the clip away, so that one found later could only have been set by the calls below.
  audio.musicExtraSource->clip.reset();
  // An unknown or empty key plays nothing, whether it is asked for as music or not.
  for (auto [key, music] : {std::pair{"unknown", false}, {"unknown", true}, {"", true}}) {
    Cache().PlayAudio(key, music, false);
    EXPECT_FALSE(audio.musicExtraSource->clip) << key;
  }
  Cache().PlayAudio("ring", true, false); // story music: the manager keeps it muted
  EXPECT_FALSE(audio.musicExtraSource->clip);
}

// ---- removal ----

TEST_F(AssetCacheTest, DeleteAssetAndTotalDestruction) {
  ASSERT_TRUE(Download("a", "/z/a.png", Fixture("tiny.png")));
  ASSERT_TRUE(Download("b", "/z/b.png", Fixture("eight.png")));
  AssetCache& cache = Cache();
  auto sprite = cache.LoadSprite("a");

  // One call removes the file, the entry and the sprite, and saves the index without the key.
  cache.DeleteAsset("a", true);
  EXPECT_FALSE(stdfs::exists(StoredPath(Url("/z/a.png"))));
  EXPECT_FALSE(cache.items.contains("a"));
  EXPECT_FALSE(cache.sprites.contains("a"));
  EXPECT_EQ(AssetCache::ReadIndex(Slurp(IndexPath()).value_or("")), cache.items);
  cache.DeleteAsset("unknown", true);

  cache.LoadSprite("b");
  cache.TotalDestruction();
  EXPECT_TRUE(cache.sprites.empty());
  EXPECT_TRUE(cache.items.empty());
  EXPECT_FALSE(stdfs::exists(StoredPath(Url("/z/b.png"))));
  // The index file itself remains and holds an empty object on one line.
  EXPECT_EQ(Slurp(IndexPath()), "{}\n");
}

// The whole data folder is emptied, not just the cache's part of it. Running downloads and delayed
// calls must stop as well, or they would write into the folder afterwards.
TEST_F(AssetCacheTest, RemoveAllFilesEmptiesTheDataFolderAndCancelsDownloads) {
  ASSERT_TRUE(Download("a", "/y/a.png", Fixture("tiny.png")));
  AssetCache& cache = Cache();
  cache.LoadSprite("a");
  Put(dataDir / "prefs", "other data of the app");
  Put(dataDir / "saves" / "story.json", "{}");
  Serve("/y/slow.png", Fixture("tiny.png"), 300);
  Batch pending;
  cache.EnqueueOneResAndWait("slow", Url("/y/slow.png"), pending.Finish());
  bool delayedCallRan = false;
  // Due after one second, well within the two seconds run below, so a call that survived the
  // removal would show.
  cache.Invoke("Later", 1, [&] { delayedCallRan = true; });
  // Waits until the server has the request but, with its 300 ms delay, has not answered, so the
  // removal falls in the middle of the download.
  ASSERT_TRUE(test::RunUntil(scene, [&] { return RequestsTo("/y/slow.png") > 0; })); // on its way, not answered

  cache.RemoveAllFiles();
  // The folder itself stays; only its content goes.
  EXPECT_TRUE(stdfs::is_directory(dataDir));
  EXPECT_TRUE(stdfs::is_empty(dataDir));
  EXPECT_TRUE(cache.items.empty());
  EXPECT_TRUE(cache.sprites.empty());
  EXPECT_TRUE(cache.actionDict.empty());
  EXPECT_FALSE(cache.IsInvoking("Later"));

  // The slow reply's time comes and goes: nothing is written back into the emptied folder.
  scene.RunFor(2);
  Settle();
  EXPECT_TRUE(stdfs::is_empty(dataDir));
  EXPECT_FALSE(delayedCallRan);
  // A cancelled batch never calls its finish callback, so a caller must not rely on one after
  // RemoveAllFiles.
  EXPECT_EQ(pending.finishCalls, 0);
}

TEST_F(AssetCacheTest, RemoveAllFilesRefusesAFolderThatIsNotTheAppsOwn) {
  // Data folder misconfigured as the user's home: nothing there is deleted.
  const stdfs::path home = dir.Path() / "home";
  stdfs::create_directories(home);
  // HOME is pointed at a temporary folder, so the user's real home is not involved whatever the
  // cache does.
  ScopedEnv env("HOME", home.string());
  engine::AppSettings settings;
  settings.dataDir = home;
  settings.packageDir = packageDir;
  engine::App homeApp(settings);
  engine::Scene homeScene;
  Put(home / "documents" / "letter.txt", "mine");
  engine::LogCapture log;
  // With the data folder equal to HOME the call must log a refusal and delete nothing.
  AssetCache::Instance().RemoveAllFiles();
  EXPECT_EQ(Slurp(home / "documents" / "letter.txt"), "mine");
  EXPECT_TRUE(log.Contains("refusing")) << log.Text();
}

// ---- the index file ----

TEST_F(AssetCacheTest, IndexFileMatchesTheFixtureByteForByte) {
  const std::string fixture = Fixture("cached_files");
  // The file has to be there before Cache is first called, because the index is read when the
  // cache is created.
  Put(IndexPath(), fixture);
  AssetCache& cache = Cache();
  ASSERT_EQ(cache.items.size(), 5u);
  EXPECT_EQ(cache.items.at("bg_beach"),
            (LocalAsset{"1a534fadb39a012a5892958b44c0b39e", *DateTime::Parse("2021-03-04T10:20:30.1234567+01:00"), 3,
                        false, SpriteMeshType::FullRect}));
  EXPECT_EQ(cache.items.at("https://cdn.example.com/ui/home_deck_thumb.jpg").meshType, SpriteMeshType::Tight);
  // An offset of -05:30 is kept as -(5 * 60 + 30) = -330 minutes instead of being converted to
  // local time.
  EXPECT_EQ(cache.items.at("https://cdn.example.com/ui/home_deck_thumb.jpg").timeCreated.OffsetMinutes(), -330);
  EXPECT_TRUE(cache.items.at("packaged_sample").isAsStreamingAsset);
  EXPECT_EQ(cache.items.at("packaged_sample").expirationDays, -2);
  // The key has a non-ASCII letter and quotes, and the time has seven decimals and an offset of
  // +14:00; all of it must survive reading and writing.
  EXPECT_EQ(cache.items.at("s\xc3\xa9jour \"quoted\"").timeCreated.ToString(), "1999-12-31T12:00:00.0000001+14:00");

  cache.SaveDB();
  // Saving unchanged entries must give the same bytes, so the order of entries, the escapes and
  // the time format are fixed by this check.
  EXPECT_EQ(Slurp(IndexPath()), fixture);
  EXPECT_EQ(AssetCache::WriteIndex(AssetCache::ReadIndex(fixture)), fixture);
}

TEST_F(AssetCacheTest, AStoredDownloadIsOneCompactLine) {
  ASSERT_TRUE(Download("k", "/w/k.png", Fixture("tiny.png"), 4));
  now += milliseconds(1); // the entry's stamp stays the moment it was stored
  // The time is that of kStart, one millisecond before the present now. The mesh type is written
  // as a number, and the line ends with a newline.
  const std::string expected = "{\"k\":{\"fileName\":\"" + engine::Md5Hex(Url("/w/k.png")) + "\",\"timeCreated\":\"" +
                               DateTime::Local(kStart).ToString() +
                               "\",\"expirationDays\":4,\"isAsStreamingAsset\":false,\"meshType\":0}}\n";
  EXPECT_EQ(Slurp(IndexPath()), expected);
}

TEST_F(AssetCacheTest, AnUnreadableIndexStartsEmptyAndKeepsTheFiles) {
  // Covers blank text, empty objects, other JSON values, a page of HTML, a cut-off object and a
  // leading byte order mark. None of them may stop the cache from starting.
  for (const char* text : {"", "\n", "{}", "{}\n", "not json", "[1,2]", "<html></html>", "\"text\"",
                           "{\"k\":{\"fileName\":\"f\"", "\xef\xbb\xbf{}"}) {
    SCOPED_TRACE(text);
    Put(IndexPath(), text);
    Put(CacheDir() / "kept.bin", "bytes");
    // The cache must be created again in every case, as the index is read only at its start.
    EXPECT_TRUE(Reopen().items.empty());
    EXPECT_EQ(Slurp(CacheDir() / "kept.bin"), "bytes");
    EXPECT_EQ(Slurp(IndexPath()), text); // nothing deleted or rewritten
  }
  // Removes the folder with the index and the kept file, to show that a new cache makes its own
  // folder.
  stdfs::remove_all(CacheDir());
  EXPECT_TRUE(Reopen().items.empty());
  EXPECT_TRUE(stdfs::is_directory(CacheDir())); // made when missing
}

TEST_F(AssetCacheTest, OnlyTheIndexFirstLineAndItsGoodEntriesAreRead) {
  const std::string entry =
      R"({"fileName":"f","timeCreated":"2024-05-06T10:00:00+00:00","expirationDays":3,"isAsStreamingAsset":false,"meshType":0})";
  // The first line ends in a carriage return and a newline. The second line is a whole object with
  // a good entry and must still be ignored.
  Put(IndexPath(), "{\"good\":" + entry + ",\"bad\":5,\"late\":{\"fileName\":\"g\",\"timeCreated\":\"yesterday\"," +
                       "\"expirationDays\":3}}\r\n{\"second\":" + entry + "}\n");
  AssetCache& cache = Reopen();
  // The entries kept are "good" and "late"; "bad" is a number instead of an object and is dropped
  // by itself.
  EXPECT_EQ(cache.items.size(), 2u);
  EXPECT_TRUE(cache.items.contains("good"));
  EXPECT_FALSE(cache.items.contains("bad"));
  EXPECT_FALSE(cache.items.contains("second"));
  // An unreadable time counts as long ago.
  EXPECT_EQ(cache.items.at("late").timeCreated, DateTime());
  // Stamped 10:00 UTC and now it is 12:00, so two hours of three days have passed.
  EXPECT_TRUE(cache.HasUpdatedValue("good"));
  EXPECT_FALSE(cache.HasUpdatedValue("late"));
}

// ---- expiry and naming ----

TEST_F(AssetCacheTest, ExpiryOfIndexEntries) {
  // -1 never expires, while -2 and 0 are never fresh. A positive number of days is fresh while the
  // age is below days * 24 hours: for 3 days, 71.5 hours is fresh and 72 is not.
  const struct {
    int expirationDays;
    double ageHours;
    bool fresh;
  } cases[] = {
      {-2, 0, false}, {-1, 1e6, true}, {0, 0, false},  {1, 23.99, true},
      {1, 24, false}, {3, 71.5, true}, {3, 72, false}, {7, -5, true}, // stored "later" than now (the clock went back)
  };
  AssetCache& cache = Cache();
  for (const auto& c : cases) {
    const auto then = now - duration_cast<system_clock::duration>(duration<double, std::ratio<3600>>(c.ageHours));
    cache.items["k"] = LocalAsset{"f", DateTime::Local(then), c.expirationDays, false, {}};
    // The entry's file does not exist, so freshness is judged from the entry alone.
    EXPECT_EQ(cache.HasUpdatedValue("k"), c.fresh) << c.expirationDays << " days, " << c.ageHours << " h";
  }
  EXPECT_FALSE(cache.HasUpdatedValue("unknown"));
}

// Follows expiry through real requests: each of three rounds asks for all the files, and the
// server counts show which were fetched again.
TEST_F(AssetCacheTest, RequestsFollowTheExpiryCode) {
  const struct {
    const char* path;
    int expirationDays;
    std::size_t requests;
  } cases[] = {
      {"/e/always.png", -2, 3},     {"/e/zero.png", 0, 3},
      {"/e/never.png", -1, 1},      {"/e/days.png", 3, 2}, // again after the three days
      {"/e/card_thumb.png", -1, 2},                        // thumbnails: seven days, whatever was asked
      {"/e/Card_Thumb.JPG", -1, 2},
  };
  for (const auto& c : cases) Serve(c.path, Fixture("tiny.png"));
  // Hours after kStart, not after the previous round. At 192 hours both the three-day file and the
  // seven-day (168 hours) thumbnails have run out, so they are fetched a second time.
  for (const double laterHours : {0.0, 1.0, 24.0 * 8}) {
    now = kStart + duration_cast<system_clock::duration>(duration<double, std::ratio<3600>>(laterHours));
    Batch batch;
    std::map<std::string, Asset> files;
    for (const auto& c : cases) files.emplace(c.path, Asset::Create(Url(c.path), c.expirationDays));
    Cache().EnqueueResAndWait(files, batch.Finish());
    ASSERT_TRUE(Run(batch));
  }
  for (const auto& c : cases) EXPECT_EQ(RequestsTo(c.path), c.requests) << c.path;
}

TEST_F(AssetCacheTest, RequestsTakeTheirExpiryFromTheConfiguration) {
  // Asking for -3 gives 30 days, while -1, 0 and positive values are kept. A URL ending in
  // thumb.png or thumb.jpg, in any letter case, gets 7 days instead; a .gif, "thumbnail" or a
  // query string after the name does not match.
  const struct {
    const char* url;
    int asked;
    int expected;
  } cases[] = {
      {"https://h/a.png", -3, 30},         {"https://h/a.png", -1, -1},       {"https://h/a.png", 0, 0},
      {"https://h/home_thumb.jpg", -1, 7}, {"https://h/x/Thumb.PNG", -2, 7},  {"https://h/x/THUMB.JPG", 3, 7},
      {"https://h/thumb.gif", 3, 3},       {"https://h/thumbnail.png", 3, 3}, {"https://h/thumb.jpg?v=2", 3, 3},
  };
  for (const auto& c : cases) {
    const Asset asset = Asset::Create(c.url, c.asked);
    EXPECT_EQ(asset.expirationDays, c.expected) << c.url << " " << c.asked;
    // No naming mode was given, and the default is the one that names the file by its MD5.
    EXPECT_EQ(asset.forceLocalFileName, "M");
    EXPECT_EQ(asset.timeCreated, DateTime::Now());
  }
}

TEST(AssetCacheNames, LocalFileNamesStayInsideTheCacheFolder) {
  const std::string url = "https://cdn.example.com/stories/12/bg_beach.png";
  const std::string md5 = "1a534fadb39a012a5892958b44c0b39e";
  // The mode picks the name: "M" takes the MD5 of the URL, an empty mode the last part of the URL,
  // and any other text is the name itself. Percent codes are decoded before the check, so %2e%2E
  // counts as two dots.
  const struct {
    std::string url;
    std::string mode;
    std::string name;
  } cases[] = {
      {url, "M", md5},
      {url, "", "bg_beach.png"},
      {url, "icon_dressup_item_42", "icon_dressup_item_42"},
      {"bg_beach.png", "", "bg_beach.png"}, // no "/" at all
      // Names that would leave the folder, or replace the index, take the MD5 instead.
      {"https://h/a/", "", engine::Md5Hex("https://h/a/")},
      {"https://h/a/.", "", engine::Md5Hex("https://h/a/.")},
      {"https://h/a/..", "", engine::Md5Hex("https://h/a/..")},
      {"https://h/a/%2e%2E", "", engine::Md5Hex("https://h/a/%2e%2E")},
      {"https://h/a/..%2Fprefs", "", engine::Md5Hex("https://h/a/..%2Fprefs")},
      {"https://h/a/x%5cy", "", engine::Md5Hex("https://h/a/x%5cy")},
      {"https://h/a/cached_files", "", engine::Md5Hex("https://h/a/cached_files")},
      {url, "../prefs", md5},
      {url, "a/b", md5},
      {url, "..", md5},
      {url, "cached_files", md5},
      {url, std::string("a\0b", 3), md5},
  };
  for (const auto& c : cases) EXPECT_EQ(AssetCache::GetLocalFileName(c.url, c.mode), c.name) << c.url << " " << c.mode;
  EXPECT_EQ(AssetCache::GenMD5(url), md5);
  // The path helper refuses bad names on its own by giving an empty path, so it does not depend on
  // its caller having checked them.
  for (const char* bad : {"", ".", "..", "../x", "a/b", "cached_files"})
    EXPECT_EQ(AssetCache::GetLocalPathForFile(bad), "") << bad;
}

TEST_F(AssetCacheTest, NamingModesDecideTheStoredFile) {
  Serve("/n/hero.png", Fixture("tiny.png"));
  Serve("/n/item.png", Fixture("tiny.png"));
  Batch batch;
  Cache().EnqueueResAndWait(
      {{"by url", Asset::Create(Url("/n/hero.png"), -1, SpriteMeshType::FullRect, "")},
       {"by name", Asset::Create(Url("/n/item.png"), -1, SpriteMeshType::Tight, "icon_dressup_item_42")}},
      batch.Finish());
  ASSERT_TRUE(Run(batch));
  // With an empty mode the file is called hero.png, after the URL, although its key is "by url".
  EXPECT_EQ(Slurp(CacheDir() / "hero.png"), Fixture("tiny.png"));
  EXPECT_EQ(Slurp(CacheDir() / "icon_dressup_item_42"), Fixture("tiny.png"));
  EXPECT_EQ(Cache().items.at("by name").fileName, "icon_dressup_item_42");
  // The mesh type asked for at the download is kept in the entry and used when the sprite is made
  // later.
  EXPECT_EQ(Cache().LoadSprite("by name")->meshType, SpriteMeshType::Tight);
}

// ---- the helpers the cache stands on ----

TEST(AssetCacheUtils, UrlAsKey) {
  const struct {
    const char* url;
    const char* key;
  } cases[] = {
      {"https://h/a/b.png", "h_a_b.png"},
      {"http://h/a.png", "h_a.png"},
      {"h/a.png", "h_a.png"},
      {"http://https://h/a", "h_a"}, // both prefixes, in that order
      {"https://http://h/a", "http:__h_a"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::UrlAsKey(c.url), c.key) << c.url;
}

TEST(AssetCacheUtils, DiskFullIsTellingFromOtherFailures) {
  // Wraps an errno value in the kind of exception that a failed file operation throws.
  const auto system = [](int error) { return std::system_error(error, std::generic_category()); };
  EXPECT_TRUE(Utils::IsDiskFull(system(ENOSPC)));
  EXPECT_TRUE(Utils::IsDiskFull(system(EDQUOT)));
  // A filesystem_error is a system_error too, and the system category is accepted like the generic
  // one.
  EXPECT_TRUE(Utils::IsDiskFull(stdfs::filesystem_error("write", std::error_code(ENOSPC, std::system_category()))));
  EXPECT_FALSE(Utils::IsDiskFull(system(EACCES)));
  EXPECT_FALSE(Utils::IsDiskFull(system(EISDIR)));
  // The decision rests on the error code: the right words in an exception without a code do not
  // count.
  EXPECT_FALSE(Utils::IsDiskFull(std::runtime_error("No space left on device")));
  // A code from the stream category is no errno, so its number must not be read as one.
  EXPECT_FALSE(Utils::IsDiskFull(std::error_code(static_cast<int>(std::io_errc::stream), std::iostream_category())));
  for (int error : {ENOSPC, EDQUOT}) EXPECT_TRUE(engine::fs::IsDiskFullError(error));
  for (int error : {0, EIO, EROFS, EFBIG}) EXPECT_FALSE(engine::fs::IsDiskFullError(error));
}

TEST(AssetCacheUtils, ReadAllBytesUsesTheBufferWhenTheFileFits) {
  test::TempDir dir;
  // The buffer has 16 bytes. A file of exactly 16 still fits, while one of 20 comes back in
  // storage of its own.
  const struct {
    std::size_t fileSize;
    bool inBuffer;
  } cases[] = {{10, true}, {16, true}, {0, true}, {20, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileSize);
    std::string bytes;
    for (std::size_t i = 0; i < c.fileSize; ++i) bytes += static_cast<char>('a' + i);
    Put(dir.Path() / "f", bytes);
    // Filled with a non-zero value, so bytes left over after the file's end would show up below.
    std::vector<std::uint8_t> buffer(16, 0xaa);
    const Utils::FileBytes read = Utils::File_ReadAllBytes(dir.Path() / "f", buffer);
    EXPECT_EQ(read.IsBuffer(), c.inBuffer);
    const auto view = read.Bytes();
    // When the buffer is used, the view spans all of it and not just the file: 10 bytes read give
    // a view of 16, with the last six set to zero.
    ASSERT_EQ(view.size(), c.inBuffer ? buffer.size() : c.fileSize);
    EXPECT_EQ(std::string(view.begin(), view.begin() + static_cast<std::ptrdiff_t>(c.fileSize)), bytes);
    for (std::size_t i = c.fileSize; i < view.size(); ++i) EXPECT_EQ(view[i], 0) << i;
    if (c.inBuffer) {
      // The same address shows that the bytes were read in place and not copied elsewhere.
      EXPECT_EQ(view.data(), buffer.data());
    }
  }
}

TEST(AssetCacheUtils, ReadAllBytesPassesFailuresOn) {
  test::TempDir dir;
  std::vector<std::uint8_t> buffer(16);
  // A missing file and a folder: neither may come back as an empty result.
  for (const stdfs::path& path : {dir.Path() / "missing", dir.Path()}) {
    try {
      Utils::File_ReadAllBytes(path, buffer);
      // Reached only if the read above did not throw, so a silent success fails the test.
      ADD_FAILURE() << path << " read";
    } catch (const std::system_error& error) {
      EXPECT_NE(error.code().value(), 0) << path;
    }
  }
}

TEST(AssetCacheFiles, FileOperationsTheCacheUses) {
  test::TempDir dir;
  const stdfs::path file = dir.Path() / "a" / "b" / "file";
  EXPECT_FALSE(engine::fs::Exists(file));
  // No value, as opposed to 0, which would mean an empty file.
  EXPECT_EQ(engine::fs::Length(file), std::nullopt);
  EXPECT_TRUE(engine::fs::DeleteFile(file)); // nothing there counts as deleted

  EXPECT_TRUE(engine::fs::MakeFolders(file.parent_path()));
  EXPECT_TRUE(engine::fs::MakeFolders(file.parent_path())); // already there
  // Starts at -1, so the 0 expected below proves that a successful write sets it.
  int error = -1;
  EXPECT_TRUE(engine::fs::WriteFileAtomic(file, "12345", error));
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(engine::fs::Exists(file));
  EXPECT_EQ(engine::fs::Length(file), 5u);
  EXPECT_EQ(engine::fs::Length(file.parent_path()), std::nullopt); // a folder has no length

  EXPECT_FALSE(engine::fs::DeleteFile(file.parent_path())); // never a folder
  EXPECT_TRUE(stdfs::is_directory(file.parent_path()));
  // Part of the path is a regular file, so no folder can be made below it.
  EXPECT_FALSE(engine::fs::MakeFolders(file / "below")); // a file is in the way
  EXPECT_TRUE(engine::fs::DeleteFile(file));
  EXPECT_FALSE(engine::fs::Exists(file));

  // The failing step's errno reaches the caller.
  EXPECT_FALSE(engine::fs::WriteFileAtomic(file.parent_path(), "x", error)); // a folder in the way
  EXPECT_NE(error, 0);
  // A folder in the way must not be taken for a full disk.
  EXPECT_FALSE(engine::fs::IsDiskFullError(error));
  Put(dir.Path() / "plain", "x");
  // Here the parent is a regular file, so the write fails for a second reason and must report an
  // error code as well.
  EXPECT_FALSE(engine::fs::WriteFileAtomic(dir.Path() / "plain" / "below", "x", error));
  EXPECT_NE(error, 0);
}

} // namespace
