// The core's local stores: the two preferences, the per-story asset sizes in "gameDataLocal.dat" (a .NET binary
// serialization stream, checked byte by byte against a layout spelled out here from the record definitions), and
// the local story save (its push at sign-in is a test of the boot).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/ActionEvents.h"
#include "core/AssetCache.h"
#include "core/Config.h"
#include "core/GameData.h"
#include "core/GameDataLocal.h"
#include "core/GameDataLocalFile.h"
#include "core/GameDataPersist.h"
#include "core/GameManager.h"
#include "core/LocalSaveGame.h"
#include "core/api/ClientServerManager.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/fs/Files.h"
#include "support/LocalSave.h"
#include "support/Mutate.h"
#include "support/Pump.h"
#include "support/TempDir.h"
#include "testserver/TestServer.h"

using namespace fk;
using testserver::Reply;
namespace stdfs = std::filesystem;

namespace {

std::optional<std::string> ReadBytes(const stdfs::path& path) { return engine::fs::ReadFile(path); }

// ---- preferences ----

// An app of its own data folder; each GameDataPersist made in it is one app start.
struct PrefsEnv {
  test::TempDir dir;
  engine::App app{engine::AppSettings{"fenkaria-test", dir.Path(), {}}};
  engine::Prefs& Prefs() { return app.GetPrefs(); }
};

} // namespace

TEST(GameDataPersistTest, EachStartCountsOnceFromTheStoredCount) {
  struct Case {
    const char* name;
    std::optional<engine::Prefs::Value> stored;
    int first, second;
  } cases[] = {
      {"first start ever", std::nullopt, 1, 2},
      {"an earlier count", 41, 42, 43},
      {"a count of another type reads as none", std::string("7"), 1, 2},
      {"the count does not overflow", std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
       std::numeric_limits<int>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrefsEnv env;
    if (c.stored) {
      if (const int* n = std::get_if<int>(&*c.stored))
        env.Prefs().SetInt(GameDataPersist::PREF_PERSIST_APPSTARTCOUNT, *n);
      else
        env.Prefs().SetString(GameDataPersist::PREF_PERSIST_APPSTARTCOUNT, std::get<std::string>(*c.stored));
    }
    GameDataPersist start;
    start.Init();
    EXPECT_EQ(start.AppStartCount(), c.first);
    EXPECT_EQ(env.Prefs().GetInt("_playload_user_app_start_count", -1), c.first);
    GameDataPersist next;
    next.Init();
    EXPECT_EQ(next.AppStartCount(), c.second);
  }
}

TEST(GameDataPersistTest, TheFirstNameIsKeptInThePreferencesAcrossStarts) {
  PrefsEnv env;
  GameDataPersist start;
  start.Init();
  EXPECT_EQ(start.DefaultUserFirstname(), "");
  start.DefaultUserFirstname("Zoé");
  EXPECT_EQ(start.DefaultUserFirstname(), "Zoé");
  EXPECT_EQ(env.Prefs().GetString("_playload_user_default_player_name"), "Zoé");

  GameDataPersist next;
  next.Init();
  EXPECT_EQ(next.DefaultUserFirstname(), "Zoé");
  next.AppStartCount(10);
  EXPECT_EQ(env.Prefs().GetInt(GameDataPersist::PREF_PERSIST_APPSTARTCOUNT), 10);
}

// GameData reads both stores when it is made: one start per GameData, the store file read.
TEST(GameDataPersistTest, GameDataCreationCountsTheStartAndReadsTheLocalStore) {
  PrefsEnv env;
  GameDataLocalBody stored;
  stored.gameResourcesInfo.push_back(GameResourcesInfo::NewInstance(12, "Summer Lanterns"));
  ASSERT_TRUE(engine::fs::WriteFileAtomic(env.dir.Path() / "gameDataLocal.dat", GameDataLocalFile::Write(stored)));

  GameData first;
  EXPECT_EQ(first.DataPersistent.AppStartCount(), 1);
  EXPECT_EQ(first.gameDataLocal.data, stored);
  GameData second;
  EXPECT_EQ(second.DataPersistent.AppStartCount(), 2);
}

// ---- "gameDataLocal.dat": the byte layout ----

namespace {

// Bytes spelled out from the record definitions: integers little-endian,
// strings as their UTF-8 byte count in 7-bit groups (low group first, high bit
// = more follows) and the bytes.
struct Bytes {
  std::string s;
  Bytes& U8(int b) {
    s.push_back(static_cast<char>(b));
    return *this;
  }
  Bytes& I32(std::int32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<int>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  Bytes& I64(std::int64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<int>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  Bytes& Str(const std::string& text) {
    std::size_t n = text.size();
    do {
      U8(static_cast<int>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
      n >>= 7;
    } while (n);
    s += text;
    return *this;
  }
  Bytes& Add(const Bytes& more) {
    s += more.s;
    return *this;
  }
};

const std::string kLib = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kInfo = "Velmoria.GameResourcesInfo";
const std::string kRes = "Velmoria.GameSingleRes";
std::string ListOf(const std::string& cls) { return "System.Collections.Generic.List`1[[" + cls + ", " + kLib + "]]"; }

// Member values.
Bytes Ref(std::int32_t id) { return Bytes().U8(0x09).I32(id); }                               // MemberReference
Bytes Text(std::int32_t id, const std::string& t) { return Bytes().U8(0x06).I32(id).Str(t); } // BinaryObjectString
Bytes Null() { return Bytes().U8(0x0A); }                                                     // ObjectNull
Bytes Nulls(int n) { return Bytes().U8(0x0D).U8(n); }                                         // ObjectNullMultiple256

// SerializationHeaderRecord: root id, header id -1, version 1.0.
Bytes Header(std::int32_t root = 1) { return Bytes().U8(0x00).I32(root).I32(-1).I32(1).I32(0); }
// BinaryLibrary 2.
Bytes Library(const std::string& name = kLib) { return Bytes().U8(0x0C).I32(2).Str(name); }
// ClassWithMembersAndTypes of the body: one member, a runtime class (3) with its name; library 2.
Bytes Body(const Bytes& list) {
  return Bytes()
      .U8(0x05)
      .I32(1)
      .Str("Velmoria.GameDataLocalBody")
      .I32(1)
      .Str("gameResourcesInfo")
      .U8(3)
      .Str(ListOf(kInfo))
      .I32(2)
      .Add(list);
}
// SystemClassWithMembersAndTypes of a list: _items (class 4: the item array of library 2), _size and _version
// (primitive 0: Int32 8).
Bytes List(std::int32_t id, const std::string& item, const Bytes& items, std::int32_t size, std::int32_t version) {
  return Bytes()
      .U8(0x04)
      .I32(id)
      .Str(ListOf(item))
      .I32(3)
      .Str("_items")
      .Str("_size")
      .Str("_version")
      .U8(4)
      .U8(0)
      .U8(0)
      .Str(item + "[]")
      .I32(2)
      .U8(8)
      .U8(8)
      .Add(items)
      .I32(size)
      .I32(version);
}
// ClassWithId: an object of a class already described by record `meta`.
Bytes WithId(std::int32_t id, std::int32_t meta) { return Bytes().U8(0x01).I32(id).I32(meta); }
Bytes ListValues(const Bytes& items, std::int32_t size, std::int32_t version) {
  return Bytes().Add(items).I32(size).I32(version);
}
// BinaryArray, single (0), rank 1, of class items (4) of library 2, then one value per slot.
Bytes Array(std::int32_t id, const std::string& item, std::int32_t length, const Bytes& slots) {
  return Bytes().U8(0x07).I32(id).U8(0).I32(1).I32(length).U8(4).Str(item).I32(2).Add(slots);
}
// The story class: title (string 1), game_id (primitive Int32), gameRes (runtime class); library 2.
Bytes InfoClass(std::int32_t id) {
  return Bytes()
      .U8(0x05)
      .I32(id)
      .Str(kInfo)
      .I32(3)
      .Str("title")
      .Str("game_id")
      .Str("gameRes")
      .U8(1)
      .U8(0)
      .U8(3)
      .U8(8)
      .Str(ListOf(kRes))
      .I32(2);
}
Bytes InfoValues(const Bytes& title, std::int32_t gameId, const Bytes& list) {
  return Bytes().Add(title).I32(gameId).Add(list);
}
// The asset class: fileName (string), fileSize (primitive Int64 9); library 2.
Bytes ResClass(std::int32_t id) {
  return Bytes().U8(0x05).I32(id).Str(kRes).I32(2).Str("fileName").Str("fileSize").U8(1).U8(0).U8(9).I32(2);
}
Bytes ResValues(const Bytes& name, std::int64_t size) { return Bytes().Add(name).I64(size); }
Bytes End() { return Bytes().U8(0x0B); }

// The golden store: two stories, three assets (one above 4 GiB), a non-ASCII title.
GameDataLocalBody GoldenStore() {
  GameDataLocalBody body;
  GameResourcesInfo summer = GameResourcesInfo::NewInstance(12, "Summer Lanterns");
  summer.AddSingleResInfo("bg_garden", 48213);
  summer.AddSingleResInfo("music_theme", 6442450944);
  GameResourcesInfo noir = GameResourcesInfo::NewInstance(37, "Café Noir");
  noir.AddSingleResInfo("chr_leo", 1024);
  body.gameResourcesInfo = {summer, noir};
  return body;
}

using Records = std::vector<std::pair<std::string, Bytes>>;

// The golden store's stream, record by record, in the formatter's order: each object after the one that first
// refers to it, ids in the order they are met (the root 1, the library 2, then 3, 4, ...). Lists have the capacity a
// list grows to (4), the free slots are nulls.
Records GoldenRecords() {
  return {
      {"header", Header()},
      {"library", Library()},
      {"body", Body(Ref(3))},
      {"list 3", List(3, kInfo, Ref(4), 2, 2)},
      {"array 4", Array(4, kInfo, 4, Ref(5).Add(Ref(6)).Add(Nulls(2)))},
      {"info 5", InfoClass(5).Add(InfoValues(Text(7, "Summer Lanterns"), 12, Ref(8)))},
      {"info 6", WithId(6, 5).Add(InfoValues(Text(9, "Café Noir"), 37, Ref(10)))},
      {"list 8", List(8, kRes, Ref(11), 2, 2)},
      {"list 10", WithId(10, 8).Add(ListValues(Ref(12), 1, 1))},
      {"array 11", Array(11, kRes, 4, Ref(13).Add(Ref(14)).Add(Nulls(2)))},
      {"array 12", Array(12, kRes, 4, Ref(15).Add(Nulls(3)))},
      {"res 13", ResClass(13).Add(ResValues(Text(16, "bg_garden"), 48213))},
      {"res 14", WithId(14, 13).Add(ResValues(Text(17, "music_theme"), 6442450944))},
      {"res 15", WithId(15, 13).Add(ResValues(Text(18, "chr_leo"), 1024))},
      {"end", End()},
  };
}

std::string Join(const Records& records) {
  std::string out;
  for (const auto& [name, bytes] : records) out += bytes.s;
  return out;
}

Records With(Records records, const std::string& name, Bytes bytes) {
  for (auto& [n, b] : records)
    if (n == name) b = std::move(bytes);
  return records;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string GoldenFile() {
  std::ifstream in(std::string(FK_FIXTURES_DIR) + "/gameDataLocal.dat", std::ios::binary);
  EXPECT_TRUE(in);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Shows the first differing byte of two streams.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "first difference at byte " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" +
         std::to_string(b.size());
}

} // namespace

TEST(NrbfGameDataLocal, TheGoldenFileIsTheWritersOutputAndTheSpelledOutLayout) {
  const std::string expected = Join(GoldenRecords());
  const std::string written = GameDataLocalFile::Write(GoldenStore());
  EXPECT_EQ(written, expected) << FirstDifference(written, expected);
  EXPECT_EQ(GoldenFile(), expected) << FirstDifference(GoldenFile(), expected);
  // The list names are longer than 127 bytes: their length takes two 7-bit groups.
  EXPECT_GT(ListOf(kInfo).size(), 127u);
  EXPECT_EQ(GameDataLocalFile::Read(GoldenFile()), GoldenStore());
}

TEST(NrbfGameDataLocal, StoresOfEveryShapeReadBackUnchanged) {
  auto assets = [](int n) {
    GameResourcesInfo info = GameResourcesInfo::NewInstance(5, "many");
    for (int i = 0; i < n; ++i) info.AddSingleResInfo("k" + std::to_string(i), i);
    return info;
  };
  GameResourcesInfo extremes = GameResourcesInfo::NewInstance(std::numeric_limits<int>::min(), "");
  extremes.AddSingleResInfo("", std::numeric_limits<std::int64_t>::max());
  extremes.AddSingleResInfo(std::string(20000, 'x'), std::numeric_limits<std::int64_t>::min()); // 3-group length
  extremes.AddSingleResInfo("日本語/キー", -1);
  struct Case {
    const char* name;
    std::vector<GameResourcesInfo> stories;
  } cases[] = {
      {"an empty store", {}},
      {"a story without assets", {GameResourcesInfo::NewInstance(1, "t")}},
      {"three assets: one free slot", {assets(3)}},
      {"four assets: a full array", {assets(4)}},
      {"513 assets: 511 free slots", {assets(513)}},
      {"extreme values and long names",
       {extremes, GameResourcesInfo::NewInstance(std::numeric_limits<int>::max(), "z")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameDataLocalBody body;
    body.gameResourcesInfo = c.stories;
    EXPECT_EQ(GameDataLocalFile::Read(GameDataLocalFile::Write(body)), body);
  }
}

// Members the formatter may write for a store of our classes: a null text or list, a string shared by reference,
// full metadata repeated instead of ClassWithId.
TEST(NrbfGameDataLocal, ReadsTheFormsTheFormatAllowsForTheseClasses) {
  const Records golden = GoldenRecords();
  struct Case {
    const char* name;
    Records records;
    GameDataLocalBody expected;
  };
  GameDataLocalBody nullTitle = GoldenStore();
  nullTitle.gameResourcesInfo[1].title = "";
  GameDataLocalBody nullList = GoldenStore();
  nullList.gameResourcesInfo[1].gameRes.clear();
  GameDataLocalBody sharedTitle = GoldenStore();
  sharedTitle.gameResourcesInfo[1].title = "Summer Lanterns";
  const Records withoutSecondList = [&] {
    Records r = With(golden, "info 6", WithId(6, 5).Add(InfoValues(Text(9, "Café Noir"), 37, Null())));
    std::erase_if(
        r, [](const auto& rec) { return rec.first == "list 10" || rec.first == "array 12" || rec.first == "res 15"; });
    return r;
  }();
  const Case cases[] = {
      {"a null title", With(golden, "info 6", WithId(6, 5).Add(InfoValues(Null(), 37, Ref(10)))), nullTitle},
      {"a null asset list", withoutSecondList, nullList},
      {"an empty list without an array",
       [&] {
         const Bytes info = WithId(6, 5).Add(InfoValues(Text(9, "Café Noir"), 37, Ref(10)));
         Records r = With(withoutSecondList, "info 6", info);
         r.insert(r.end() - 1, {"list 10", WithId(10, 8).Add(ListValues(Null(), 0, 0))});
         return r;
       }(),
       nullList},
      {"a title shared by reference", With(golden, "info 6", WithId(6, 5).Add(InfoValues(Ref(7), 37, Ref(10)))),
       sharedTitle},
      {"full metadata again instead of ClassWithId",
       With(golden, "info 6", InfoClass(6).Add(InfoValues(Text(9, "Café Noir"), 37, Ref(10)))), GoldenStore()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GameDataLocalFile::Read(Join(c.records)), c.expected);
  }
}

// Anything but exactly this graph is no store.
TEST(NrbfGameDataLocal, ForeignOrDamagedStreamsReadAsNoStore) {
  const Records golden = GoldenRecords();
  const std::string stream = Join(golden);
  auto insertBefore = [](Records r, const std::string& name, Bytes bytes) {
    for (auto it = r.begin(); it != r.end(); ++it)
      if (it->first == name) {
        r.insert(it, {"inserted", std::move(bytes)});
        break;
      }
    return r;
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"trailing garbage", stream + std::string(1, '\0')},
      {"another class of the same library",
       ReplaceAll(stream, "Velmoria.GameDataLocalBody", "Velmoria.GameDataLocalBodz")},
      {"our classes in another library", ReplaceAll(stream, "Assembly-CSharp", "Assembly-CSharq")},
      {"a list of another runtime class",
       ReplaceAll(stream, "System.Collections.Generic.List`1", "System.Collections.Generic.Lisz`1")},
      {"a renamed member", ReplaceAll(stream, "gameResourcesInfo", "gameResourcesInfx")},
      {"a renamed list member", ReplaceAll(stream, "_version", "_versiox")},
      {"version 2.0", Join(With(golden, "header", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0)))},
      {"the root is a list", Join(With(golden, "header", Header(3)))},
      {"a second library", Join(insertBefore(golden, "body", Bytes().U8(0x0C).I32(40).Str(kLib)))},
      {"a class before its library", Join(insertBefore(With(golden, "library", Bytes()), "list 3", Library()))},
      {"a second header", Join(insertBefore(golden, "end", Header()))},
      {"a member of another type",
       ReplaceAll(stream, Bytes().Str("fileSize").U8(1).U8(0).U8(9).s, Bytes().Str("fileSize").U8(1).U8(0).U8(8).s)},
      {"a member too many", Join(With(golden, "res 13",
                                      Bytes()
                                          .U8(0x05)
                                          .I32(13)
                                          .Str(kRes)
                                          .I32(3)
                                          .Str("fileName")
                                          .Str("fileSize")
                                          .Str("x")
                                          .U8(1)
                                          .U8(0)
                                          .U8(0)
                                          .U8(9)
                                          .U8(8)
                                          .I32(2)
                                          .Add(ResValues(Text(16, "bg_garden"), 48213))
                                          .I32(0)))},
      {"a huge member count", Join(With(golden, "res 13", Bytes().U8(0x05).I32(13).Str(kRes).I32(0x7FFFFFFF)))},
      {"a string longer than the stream",
       Join(With(golden, "res 15", WithId(15, 13).U8(0x06).I32(18).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07)))},
      {"a length prefix of six groups",
       Join(With(golden, "res 15",
                 WithId(15, 13).U8(0x06).I32(18).U8(0x81).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x00)))},
      {"a title that is not UTF-8",
       Join(With(golden, "info 6", WithId(6, 5).Add(InfoValues(Text(9, "Caf\xE9"), 37, Ref(10)))))},
      {"a huge list size", Join(With(golden, "list 10", WithId(10, 8).Add(ListValues(Ref(12), 0x7FFFFFFF, 1))))},
      {"a negative list size", Join(With(golden, "list 10", WithId(10, 8).Add(ListValues(Ref(12), -1, 1))))},
      {"a size beyond the used slots", Join(With(golden, "list 10", WithId(10, 8).Add(ListValues(Ref(12), 2, 1))))},
      {"a huge array length without the slots", Join(With(golden, "array 12", Array(12, kRes, 0x7FFFFFFF, Ref(15))))},
      {"a negative array length", Join(With(golden, "array 12", Array(12, kRes, -1, Bytes())))},
      {"more nulls than slots", Join(With(golden, "array 12", Array(12, kRes, 4, Ref(15).Add(Nulls(4)))))},
      {"a run of no nulls", Join(With(golden, "array 12", Array(12, kRes, 4, Ref(15).Add(Nulls(0)).Add(Nulls(3)))))},
      {"a null among the used slots",
       Join(With(golden, "array 11", Array(11, kRes, 4, Ref(13).Add(Null()).Add(Ref(14)).Add(Null()))))},
      {"an array of rank 2",
       Join(With(golden, "array 12", Bytes().U8(0x07).I32(12).U8(2).I32(2).I32(2).I32(2).U8(4).Str(kRes).I32(2)))},
      {"an array of stories where assets belong",
       Join(With(golden, "array 12", Array(12, kInfo, 4, Ref(15).Add(Nulls(3)))))},
      {"an array of objects",
       Join(With(golden, "array 12", Bytes().U8(0x10).I32(12).I32(4).Add(Ref(15)).Add(Nulls(3))))},
      {"a value written as a typed primitive record",
       Join(With(golden, "info 6", WithId(6, 5).Add(Text(9, "Café Noir")).I32(37).U8(0x08).U8(8).I32(10)))},
      {"an object written in place of a reference",
       Join(With(golden, "info 6", WithId(6, 5).Add(Text(9, "Café Noir")).I32(37).Add(WithId(10, 8))))},
      {"a dangling reference", Join(With(golden, "info 6", WithId(6, 5).Add(InfoValues(Text(9, "x"), 37, Ref(99)))))},
      {"a reference to an id 0", Join(With(golden, "info 6", WithId(6, 5).Add(InfoValues(Text(9, "x"), 37, Ref(0)))))},
      {"ClassWithId of an unknown class",
       Join(With(golden, "res 15", WithId(15, 99).Add(ResValues(Text(18, "c"), 1))))},
      {"a duplicate id", Join(With(golden, "res 15", WithId(15, 13).Add(ResValues(Text(17, "c"), 1))))},
      {"a list that refers to itself", Join(With(golden, "list 10", WithId(10, 8).Add(ListValues(Ref(10), 1, 1))))},
      {"an array that holds itself", Join(With(golden, "array 12", Array(12, kRes, 4, Ref(12).Add(Nulls(3)))))},
      {"a story whose list is the root's",
       Join(With(golden, "info 6", WithId(6, 5).Add(InfoValues(Text(9, "x"), 37, Ref(3)))))},
      {"two stories sharing one asset list",
       Join(With(golden, "info 6", WithId(6, 5).Add(InfoValues(Text(9, "x"), 37, Ref(8)))))},
      {"an object nothing refers to",
       Join(insertBefore(golden, "end", WithId(40, 13).Add(ResValues(Text(41, "orphan"), 1))))},
      {"a string where a list belongs",
       Join(With(golden, "info 6", WithId(6, 5).Add(InfoValues(Text(9, "x"), 37, Ref(7)))))},
      {"a title that refers to a list",
       Join(With(golden, "info 6", WithId(6, 5).Add(InfoValues(Ref(10), 37, Ref(10)))))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(c.bytes, stream);
    EXPECT_EQ(GameDataLocalFile::Read(c.bytes), std::nullopt);
  }
}

TEST(NrbfGameDataLocal, EveryCutOfTheGoldenFileReadsAsNoStore) {
  const std::string golden = GoldenFile();
  ASSERT_FALSE(golden.empty());
  for (std::size_t n = 0; n < golden.size(); ++n)
    EXPECT_EQ(GameDataLocalFile::Read(std::string_view(golden).substr(0, n)), std::nullopt) << n << " bytes";
}

// Random damage never crashes the reader; what it still accepts is a store that survives its own round trip.
TEST(NrbfGameDataLocal, RandomDamageReadsAsNoStoreOrAValidStore) {
  const std::string golden = GoldenFile();
  std::mt19937 random(20240506);
  int accepted = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string damaged = test::MutateRaw(golden, random);
    const auto store = GameDataLocalFile::Read(damaged);
    if (!store) continue;
    ++accepted;
    EXPECT_EQ(GameDataLocalFile::Read(GameDataLocalFile::Write(*store)), store) << "mutation " << i;
  }
  EXPECT_LT(accepted, 400);
}

// ---- GameDataLocal: the store in the app data folder ----

namespace {

struct StoreEnv {
  test::TempDir dir;
  engine::App app{engine::AppSettings{"fenkaria-test", dir.Path(), {}}};
  engine::Scene scene;
  stdfs::path File() const { return dir.Path() / "gameDataLocal.dat"; }

  // A file of `size` bytes in the asset cache under `key`.
  void Cache(const std::string& key, std::size_t size) {
    AssetCache& cache = AssetCache::Instance();
    LocalAsset entry;
    entry.fileName = key + ".bin";
    entry.expirationDays = -1;
    cache.items[key] = entry;
    ASSERT_TRUE(engine::fs::WriteFileAtomic(AssetCache::GetLocalPathForFile(entry.fileName), std::string(size, 'a')));
  }
};

std::map<std::string, Asset> Assets(std::vector<std::string> keys) {
  std::map<std::string, Asset> assets;
  for (const auto& key : keys) assets.emplace(key, Asset{});
  return assets;
}

} // namespace

TEST(GameDataLocalTest, InitStartsEmptyUnlessTheFileHoldsAStore) {
  const std::string golden = GoldenFile();
  struct Case {
    const char* name;
    std::optional<std::string> file;
    bool reads;
  } cases[] = {
      {"no file", std::nullopt, false},
      {"an empty file", "", false},
      {"text", "{\"gameResourcesInfo\":[]}", false},
      {"a cut store", golden.substr(0, golden.size() / 2), false},
      {"a foreign store", ReplaceAll(golden, "Velmoria.GameSingleRes", "Velmoria.GameSingleRez"), false},
      {"the golden store", golden, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreEnv env;
    if (c.file) {
      ASSERT_TRUE(engine::fs::WriteFileAtomic(env.File(), *c.file));
    }
    GameDataLocal store;
    store.data.gameResourcesInfo.push_back(GameResourcesInfo::NewInstance(99, "left over"));
    store.Init();
    EXPECT_EQ(store.data, c.reads ? GoldenStore() : GameDataLocalBody{});
    // The next save replaces whatever was there.
    store.AddGameAssets(3, "Tide", {});
    store.Save();
    GameDataLocal again;
    again.Init();
    EXPECT_EQ(again.data, store.data);
  }
}

TEST(GameDataLocalTest, AFolderInPlaceOfTheFileIsSwallowed) {
  StoreEnv env;
  ASSERT_TRUE(engine::fs::MakeFolders(env.File()));
  GameDataLocal store;
  store.Init();
  EXPECT_EQ(store.data, GameDataLocalBody{});
  store.AddGameAssets(3, "Tide", {});
  store.Save(); // fails: nothing thrown, nothing reported
  EXPECT_TRUE(stdfs::is_directory(env.File()));
}

TEST(GameDataLocalTest, AddGameAssetsKeepsTheTitleAndUpdatesKnownKeysFromTheCache) {
  StoreEnv env;
  env.Cache("bg", 100);
  env.Cache("music", 2500);
  GameDataLocal store;
  store.Init();
  store.AddGameAssets(12, "Summer Lanterns", Assets({"music", "bg", "unknown"}));
  store.AddGameAssets(37, "Café Noir", Assets({"bg"}));
  ASSERT_EQ(store.data.gameResourcesInfo.size(), 2u);
  const GameResourcesInfo& summer = store.data.gameResourcesInfo[0];
  EXPECT_EQ(summer.gameRes, (std::vector<GameSingleRes>{{"bg", 100}, {"music", 2500}, {"unknown", 0}})); // key order

  // The same story again under a new title: the old title stays, a known key gets its new size, a new key is added.
  env.Cache("bg", 140);
  env.Cache("voice", 7);
  store.AddGameAssets(12, "Summer Lanterns (new)", Assets({"bg", "voice"}));
  store.Save();
  GameDataLocal reread;
  reread.Init();
  ASSERT_EQ(reread.data.gameResourcesInfo.size(), 2u);
  const GameResourcesInfo& again = reread.data.gameResourcesInfo[0];
  EXPECT_EQ(again.title, "Summer Lanterns");
  EXPECT_EQ(again.game_id, 12);
  EXPECT_EQ(again.gameRes, (std::vector<GameSingleRes>{{"bg", 140}, {"music", 2500}, {"unknown", 0}, {"voice", 7}}));
  EXPECT_EQ(reread.data.gameResourcesInfo[1].gameRes, (std::vector<GameSingleRes>{{"bg", 100}}));
}

// ---- the local story save ----

namespace {

using test::kSaveLine;
using test::SwitchedOffSave;

struct SaveEnv {
  test::TempDir dir;
  engine::App app{engine::AppSettings{"fenkaria-test", dir.Path(), {}}};
  stdfs::path File() const { return dir.Path() / "res2" / "localsavegame"; }
  // The file once every operation asked is done.
  std::optional<std::string> Saved() const {
    LocalSaveGame::Flush();
    return stdfs::exists(File()) ? ReadBytes(File()) : std::nullopt;
  }
  bool Exists() const {
    LocalSaveGame::Flush();
    return stdfs::exists(File());
  }
};

} // namespace

TEST(LocalSaveGameTest, SaveWritesTheProgressBodyAsOneLineAndReplacesIt) {
  SaveEnv env;
  EXPECT_EQ(LocalSaveGame::FilePath(), env.File());
  LocalSaveGame save;
  save.SaveLocalSaveGame([] { return kSaveLine; });
  EXPECT_EQ(env.Saved(), kSaveLine + "\n");

  const std::string later = R"({"data":{"game_id":12,"chapters":[{"chapter_id":34,"sequence_num":4}]}})";
  save.SaveLocalSaveGame([&] { return later; });
  EXPECT_EQ(env.Saved(), later + "\n");

  LocalSaveGame::RemoveLocalSaveGame();
  EXPECT_FALSE(env.Exists());
  LocalSaveGame::RemoveLocalSaveGame(); // nothing there: no failure
  EXPECT_FALSE(env.Exists());
}

TEST(LocalSaveGameTest, SwitchedOffTheSaveWritesNothingAndLeavesAFileAlone) {
  SaveEnv env;
  SwitchedOffSave save;
  int written = 0;
  const auto body = [&] {
    ++written;
    return kSaveLine;
  };
  save.SaveLocalSaveGame(body);
  EXPECT_FALSE(env.Exists());
  ASSERT_TRUE(engine::fs::WriteFileAtomic(env.File(), "older\n"));
  save.SaveLocalSaveGame(body);
  EXPECT_EQ(env.Saved(), "older\n");
  EXPECT_EQ(written, 0); // switched off, the body is not even written
}

// A body that cannot be built takes the older save away, as a failed write does.
TEST(LocalSaveGameTest, ABodyThatCannotBeBuiltRemovesTheOlderSave) {
  SaveEnv env;
  ASSERT_TRUE(engine::fs::WriteFileAtomic(env.File(), "older\n"));
  LocalSaveGame save;
  save.SaveLocalSaveGame([]() -> std::string { throw std::runtime_error("content: no such chapter"); });
  EXPECT_FALSE(env.Exists());
}

// A save that cannot be written takes the older one away, so that no stale progress is pushed later. Why it failed
// is logged from the main thread.
TEST(LocalSaveGameTest, AFailedWriteRemovesTheOlderSave) {
  SaveEnv env;
  ASSERT_TRUE(engine::fs::WriteFileAtomic(env.File(), "older\n"));
  LocalSaveGame save;
  engine::LogCapture log;

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 16; // the body is longer
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  save.SaveLocalSaveGame([] { return kSaveLine; });
  LocalSaveGame::Flush(); // written under the limit
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(env.Exists());
  EXPECT_EQ(std::distance(stdfs::directory_iterator(env.dir.Path() / "res2"), stdfs::directory_iterator()), 0)
      << "no temp file left";
  EXPECT_TRUE(log.Contains("Files: cannot write '" + env.File().string() + "'")) << log.Text();
}

// What the operations leave in the file, whether each is done before the next is asked or they all wait together
// behind a held writer (where only the newest of the writes waiting in a row is written): their order is kept, and a
// removal of a body compares with what the file holds once everything asked before it is done.
TEST(LocalSaveGameTest, TheOperationsLeaveTheFileAsIfDoneAtOnceInTheOrderAsked) {
  struct Case {
    std::vector<std::string> operations; // "write X", "remove", "remove if X"
    std::optional<std::string> left;
  } cases[] = {
      {{"write A", "write B", "remove if A"}, "B\n"},
      {{"write A", "write B", "remove if B"}, std::nullopt},
      {{"write A", "remove if A", "write B"}, "B\n"},
      {{"write A", "remove if A", "write A"}, "A\n"},
      {{"write A", "remove", "write B"}, "B\n"},
      {{"write A", "write B", "remove"}, std::nullopt},
      {{"remove if A", "write A"}, "A\n"},
      {{"write A", "remove", "write B", "remove if A", "write C", "write D"}, "D\n"},
  };
  for (const bool held : {false, true}) {
    for (const Case& c : cases) {
      std::string name = held ? "held:" : "free:";
      for (const std::string& operation : c.operations) name += " " + operation + ",";
      SCOPED_TRACE(name);
      SaveEnv env;
      LocalSaveGame save;
      {
        std::optional<LocalSaveGame::WriterHold> hold;
        if (held) hold.emplace();
        for (const std::string& operation : c.operations) {
          if (operation.rfind("write ", 0) == 0)
            save.SaveLocalSaveGame([&] { return operation.substr(6); });
          else if (operation.rfind("remove if ", 0) == 0)
            LocalSaveGame::RemoveLocalSaveGameIfHolds(operation.substr(10));
          else
            LocalSaveGame::RemoveLocalSaveGame();
        }
        // The calls have returned with nothing done: the caller does not wait for the disk.
        if (held) {
          EXPECT_FALSE(stdfs::exists(env.File()));
        }
      }
      EXPECT_EQ(env.Saved(), c.left);
    }
  }
}
