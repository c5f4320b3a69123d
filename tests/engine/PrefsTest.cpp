/*
 * Exercises a key-value store kept in one text file: typed reads, deletion, the exact file format,
 * damaged files, places that cannot be written, and when changes reach the disk. A store reads its
 * file when constructed, answers from memory, and writes on Flush, at the end of an app's frame or
 * when destroyed. Tests therefore set values through one store, let it flush or go out of scope,
 * and then open a second one on the same path or read the raw bytes.
 */
#include "engine/Prefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/fs/Files.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace stdfs = std::filesystem;

using test::TempDir;

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// store opens it. Binary mode keeps line ends as given.
void Put(const stdfs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A missing file yields a marker text, so a comparison fails with a readable message.
std::string Slurp(const stdfs::path& path) { return fs::ReadFile(path).value_or("<missing>"); }

// Every test gets a new fixture, hence an empty folder and an empty log.
class PrefsTest : public ::testing::Test {
protected:
  TempDir tmp;
  // Initialised from tmp, which must stay declared above it.
  stdfs::path file = tmp.Path() / "prefs";
  LogCapture log;
};

TEST_F(PrefsTest, GetsWhatWasSetAndTheDefaultForAnyOtherType) {
  // At most one of the optionals is set. An empty one means the getter of that type must return
  // the default passed to it, since values are not converted between types.
  struct Case {
    const char* name;
    std::function<void(Prefs&)> set;
    std::optional<int> asInt;
    std::optional<float> asFloat;
    std::optional<std::string> asString;
  };
  const Case cases[] = {
      {"missing", [](Prefs&) {}, {}, {}, {}},
      {"int", [](Prefs& p) { p.SetInt("k", 42); }, 42, {}, {}},
      {"zero int", [](Prefs& p) { p.SetInt("k", 0); }, 0, {}, {}},
      {"float", [](Prefs& p) { p.SetFloat("k", 2.5f); }, {}, 2.5f, {}},
      {"integral float", [](Prefs& p) { p.SetFloat("k", 3.0f); }, {}, 3.0f, {}},
      {"string", [](Prefs& p) { p.SetString("k", "hello"); }, {}, {}, "hello"},
      {"numeric string", [](Prefs& p) { p.SetString("k", "7"); }, {}, {}, "7"},
      {"empty string", [](Prefs& p) { p.SetString("k", ""); }, {}, {}, ""},
      {"int replaced by string",
       [](Prefs& p) {
         p.SetInt("k", 1);
         p.SetString("k", "s");
       },
       {},
       {},
       "s"},
      {"string replaced by float",
       [](Prefs& p) {
         p.SetString("k", "s");
         p.SetFloat("k", -1);
       },
       {},
       -1.0f,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps the key of the previous case from leaking into this one. Removing a file that does not
    // exist is no error.
    stdfs::remove(file);
    // The first pass sets the value and checks it in memory; the store then goes out of scope and
    // writes. The second reads it from disk, where the type has to survive as well: 3.0f must come
    // back as a float, not an int, and "7" as a string.
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass == 0 ? "as set" : "after reopening");
      Prefs prefs(file);
      if (pass == 0) c.set(prefs);
      // Asks whether an optional holds something, not what it holds, so a stored 0 or "" counts as
      // present.
      EXPECT_EQ(prefs.HasKey("k"), c.asInt || c.asFloat || c.asString);
      // The defaults here and below differ from the values stored in the cases, so a default
      // cannot pass for a stored value.
      EXPECT_EQ(prefs.GetInt("k", -9), c.asInt.value_or(-9));
      EXPECT_EQ(prefs.GetFloat("k", -9.5f), c.asFloat.value_or(-9.5f));
      EXPECT_EQ(prefs.GetString("k", "dflt"), c.asString.value_or("dflt"));
    }
  }
}

TEST_F(PrefsTest, DefaultsOfTheDefaults) {
  Prefs prefs(file);
  EXPECT_EQ(prefs.GetInt("none"), 0);
  EXPECT_EQ(prefs.GetFloat("none"), 0.0f);
  EXPECT_EQ(prefs.GetString("none"), "");
  EXPECT_FALSE(prefs.HasKey("none"));
}

// Each block ends by destroying its store, which writes the file the next one opens.
TEST_F(PrefsTest, DeleteKeyAndDeleteAllPersist) {
  {
    Prefs prefs(file);
    prefs.SetInt("a", 1);
    prefs.SetString("b", "two");
    prefs.SetFloat("c", 3.5f);
    prefs.DeleteKey("b");
    // Deleting a key that was never set has no effect.
    prefs.DeleteKey("never-set");
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_EQ(prefs.GetString("b", "gone"), "gone");
  }
  {
    Prefs prefs(file);
    EXPECT_TRUE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_TRUE(prefs.HasKey("c"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("c"));
  }
  Prefs prefs(file);
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_FALSE(prefs.HasKey("c"));
  prefs.SetInt("after", 5);
  // The store is still open when the next line reads the file, so the change must be flushed
  // first.
  prefs.Flush();
  EXPECT_EQ(Prefs(file).GetInt("after"), 5) << "the store is usable after DeleteAll";
}

TEST_F(PrefsTest, EveryValueSurvivesAReopen) {
  const std::vector<std::pair<std::string, int>> ints = {{"max", INT_MAX}, {"min", INT_MIN}, {"neg", -1}, {"zero", 0}};
  const std::vector<std::pair<std::string, float>> floats = {
      {"tenth", 0.1f},
      {"neg fraction", -1234.5678f},
      {"big", std::numeric_limits<float>::max()},
      {"lowest", std::numeric_limits<float>::lowest()},
      {"tiny", std::numeric_limits<float>::min()},
      {"denormal", std::numeric_limits<float>::denorm_min()},
      {"negative zero", -0.0f},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"third", 1.0f / 3.0f},
  };
  // Values that could break a format made of lines and tabs: unescaped, "i\tk\t5\n" would read as
  // an entry of its own, and "\\n" could come back as a newline.
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"plain", "hello world"},
      {"tabs and newlines", "a\tb\nc\r\nd"},
      {"backslashes", "C:\\path\\n\\t\\\\"},
      {"escape lookalike", "\\n is not a newline"},
      {"unicode", "Zoë 日本語 🎉"},
      {"nul and high bytes", std::string("a\0b\xff\x01", 5)},
      {"only a newline", "\n"},
      {"trailing backslash", "end\\"},
      {"line like a header", "prefs 1"},
      {"line like an entry", "i\tk\t5\n"},
  };
  // Keys need the same escaping as values, and the empty key is a valid one.
  const std::vector<std::string> oddKeys = {"key\twith\ttabs", "key\nwith newline", "back\\slash", "ключ", "", " "};
  {
    Prefs prefs(file);
    for (const auto& [key, value] : ints) prefs.SetInt("i:" + key, value);
    for (const auto& [key, value] : floats) prefs.SetFloat("f:" + key, value);
    for (const auto& [key, value] : strings) prefs.SetString("s:" + key, value);
    for (const auto& key : oddKeys) prefs.SetString(key, "value of " + key);
    prefs.SetFloat("f:nan", std::numeric_limits<float>::quiet_NaN());
  }

  Prefs prefs(file);
  for (const auto& [key, value] : ints) EXPECT_EQ(prefs.GetInt("i:" + key, 7), value) << key;
  // Compared bit by bit, because -0.0f == 0.0f would hide a lost sign.
  for (const auto& [key, value] : floats)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs.GetFloat("f:" + key, 7)), std::bit_cast<std::uint32_t>(value)) << key;
  for (const auto& [key, value] : strings) EXPECT_EQ(prefs.GetString("s:" + key, "x"), value) << key;
  for (const auto& key : oddKeys) EXPECT_EQ(prefs.GetString(key), "value of " + key) << key;
  // NaN equals nothing, itself included, so it is checked apart from the table.
  EXPECT_TRUE(std::isnan(prefs.GetFloat("f:nan")));
  EXPECT_TRUE(log.Text().find("skipping") == std::string::npos) << log.Text();
}

// Pins the format: sorted keys, escapes, shortest locale-free floats.
TEST_F(PrefsTest, WritesTheDocumentedTextFormat) {
  Prefs prefs(file);
  // Keys are set in the order name, count, volume, big and expected back as big, count, name,
  // volume, so the sort is by key and not by type or time of setting.
  prefs.SetString("name", "x\ty\\z\n");
  prefs.SetInt("count", -3);
  prefs.SetFloat("volume", 0.1f);
  prefs.SetFloat("big", 1e30f);
  prefs.Flush();
  EXPECT_EQ(Slurp(file), "prefs 1\n"
                         "f\tbig\t1e+30\n"
                         "i\tcount\t-3\n"
                         "s\tname\tx\\ty\\\\z\\n\n"
                         "f\tvolume\t0.1\n");
}

TEST_F(PrefsTest, DamagedFileKeepsTheGoodLinesAndIsNotDeletedOnOpen) {
  // The maps list what must survive loading. Unless a case says otherwise, it counts as damaged
  // and must be reported in the log.
  struct Case {
    const char* name;
    std::string content;
    std::map<std::string, int> expectInts;
    std::map<std::string, std::string> expectStrings;
    bool damaged = true;
  };
  const Case cases[] = {
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0garbage", 16), {}, {}},
      {"empty", "", {}, {}},
      {"no header", "i\ta\t1\n", {}, {}},
      {"other format version", "prefs 2\ni\ta\t1\n", {}, {}},
      {"header only", "prefs 1\n", {}, {}, false},
      {"header without newline", "prefs 1", {}, {}},
      {"truncated last line", "prefs 1\ni\ta\t1\ns\tname\tAl", {{"a", 1}}, {}},
      {"bad lines between good ones",
       "prefs 1\n"
       "i\ta\t1\n"
       "x\tunknown\t1\n"     // unknown type
       "i\tnotnum\tabc\n"    // not a number
       "i\tpartial\t12abc\n" // trailing junk
       "i\thuge\t99999999999\n"
       "f\tcomma\t1,5\n"
       "i\tnovalue\n"
       "\n"
       "ii\tlong\t1\n"
       "s\tbadescape\tx\\q\n"
       "s\tdangling\tx\\\n"
       "s\textra\ta\tb\n"
       "s\tb\tgood\n"
       "i\tempty\t\n"
       "i\tc\t-2\n",
       {{"a", 1}, {"c", -2}},
       {{"b", "good"}}},
      {"later duplicate wins", "prefs 1\ni\ta\t1\ni\ta\t2\n", {{"a", 2}}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put(file, c.content);
    // Drops the reports of the previous case, which would otherwise satisfy the check below.
    log.Clear();
    Prefs prefs(file);
    // Keys from the bad lines of all the cases, checked in every case. "name" belongs to the file
    // cut off in its last line: without the final newline its value "Al" may be incomplete, so the
    // entry is dropped.
    for (const char* key : {"unknown", "notnum", "partial", "huge", "comma", "novalue", "long", "badescape", "dangling",
                            "extra", "empty", "name"})
      EXPECT_FALSE(prefs.HasKey(key)) << key;
    for (const auto& [key, value] : c.expectInts) EXPECT_EQ(prefs.GetInt(key, 99), value) << key;
    for (const auto& [key, value] : c.expectStrings) EXPECT_EQ(prefs.GetString(key), value) << key;
    // Where nothing is expected, "a" must be absent too: entries under a missing or different
    // header are not read, even if well formed.
    if (c.expectInts.empty() && c.expectStrings.empty()) {
      EXPECT_FALSE(prefs.HasKey("a"));
    }
    if (c.damaged) {
      EXPECT_TRUE(log.Contains("Prefs:")) << "damage is reported";
    } else {
      EXPECT_EQ(log.Text(), "");
    }
    EXPECT_EQ(Slurp(file), c.content) << "opening never rewrites the file";

    // A store opened on a damaged file can still save, and the entries it could read are carried
    // into the new file.
    prefs.SetInt("fresh", 1);
    prefs.Flush();
    Prefs reopened(file);
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    for (const auto& [key, value] : c.expectInts) EXPECT_EQ(reopened.GetInt(key, 99), value) << key;
  }
}

// A failed save is logged and not thrown, and the values stay usable in memory.
TEST_F(PrefsTest, UnwritableLocationStillWorksInMemory) {
  Put(tmp.Path() / "a-file", "x");
  stdfs::create_directory(tmp.Path() / "a-folder");
  struct Case {
    const char* name;
    stdfs::path file;
  };
  const Case cases[] = {
      {"parent is a file", tmp.Path() / "a-file" / "prefs"},
      {"file is a folder", tmp.Path() / "a-folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    Prefs prefs(c.file);
    prefs.SetInt("n", 3);
    prefs.SetString("s", "kept");
    EXPECT_EQ(prefs.GetInt("n"), 3);
    EXPECT_EQ(prefs.GetString("s"), "kept");
    prefs.DeleteKey("n");
    EXPECT_FALSE(prefs.HasKey("n"));
    prefs.Flush();
    EXPECT_TRUE(log.Contains("cannot save"));
  }
  // Checked after both stores are gone, so their last attempts to save are covered too: the
  // blocking file is unchanged and nothing was left behind in the folder.
  EXPECT_EQ(Slurp(tmp.Path() / "a-file"), "x");
  EXPECT_TRUE(stdfs::is_empty(tmp.Path() / "a-folder"));
}

// Changes are written together, once a frame, and a value set again unchanged writes nothing; the store writes
// what is left when it goes (at quit).
TEST_F(PrefsTest, ChangesAreWrittenOnceAFrameAndOnlyWhenTheyChangeSomething) {
  {
    // Declared before the app, so the folder still exists when the app goes and its store writes
    // for the last time.
    test::TempDir data;
    App app(AppSettings{"fenkaria-test", data.Path(), {}});
    Scene scene;
    Prefs& prefs = app.GetPrefs();
    const stdfs::path stored = data.Path() / "prefs";
    for (int i = 0; i < 50; ++i) prefs.SetInt("n" + std::to_string(i), i);
    EXPECT_FALSE(stdfs::exists(stored)); // nothing yet: the frame is not over
    // The scene is never handed the store; ticking it is enough to have the app's changes written.
    scene.Tick(1.0 / 60);
    EXPECT_EQ(Prefs(stored).GetInt("n49"), 49); // all fifty in one write
    const std::string written = Slurp(stored);
    // With the file gone, any later write shows by the file being there again.
    stdfs::remove(stored);
    prefs.SetInt("n7", 7); // the value it holds
    scene.Tick(1.0 / 60);
    EXPECT_FALSE(stdfs::exists(stored)) << "an unchanged value writes nothing";
    prefs.SetInt("n7", 8);
    scene.Tick(1.0 / 60);
    EXPECT_EQ(Prefs(stored).GetInt("n7"), 8);
    EXPECT_NE(Slurp(stored), written);
  }
  {
    // No app and no frame here, so only the destructor can write the value.
    Prefs prefs(file);
    prefs.SetString("last", "at quit");
  }
  EXPECT_EQ(Prefs(file).GetString("last"), "at quit");
}

TEST_F(PrefsTest, AppOpensItsStoreInTheDataFolder) {
  // The test does not create this folder, so saving has to work from a path that does not exist
  // yet.
  const stdfs::path data = tmp.Path() / "data";
  {
    AppSettings settings;
    settings.dataDir = data;
    App app{settings};
    App::Get().GetPrefs().SetString("lang", "fr");
    // The global access reaches the same store object, not a second one on the same file.
    EXPECT_EQ(&App::Get().GetPrefs(), &app.GetPrefs());
  }
  EXPECT_EQ(Prefs(data / "prefs").GetString("lang"), "fr");
}

} // namespace
} // namespace engine
