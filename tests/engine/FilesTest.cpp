/*
 * Exercises the file helpers on real files in temporary folders: reading, atomic writing,
 * deleting, free space, paths into the package and the removal of left-over temp files. Most tests
 * use a fixture that pairs such a folder with a capture of the log, so that a failure can be
 * checked both by its return value and by the line it logs. Some tests change state of the whole
 * process, such as the umask, the file size limit, a signal's handling or HOME, and that state has
 * to be put back before other tests run. The last test forks a child to get the id of a process
 * that has ended.
 */
#include "engine/fs/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/App.h"
#include "engine/Log.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace engine::fs {
namespace {

namespace stdfs = std::filesystem;

using test::TempDir;

// Sets files up with the standard library alone, so that a test of reading or deleting does not
// rest on the writer under test. Missing parent folders are made first, as the stream would not
// create them.
void Put(const stdfs::path& path, const std::string& bytes) {
  stdfs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Directory iteration has no defined order, hence the sort. Hidden files are listed too, so a
// stray temp file makes a comparison with the expected names fail.
std::vector<std::string> Names(const stdfs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : stdfs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

using test::ScopedEnv;

class FilesTest : public ::testing::Test {
protected:
  TempDir tmp;
  LogCapture log;
};

TEST_F(FilesTest, ReadFileReturnsBytesOrNothing) {
  // The length is given because the bytes hold a zero: without it the string would end after "a".
  // The six bytes also cover a line ending and a value that is not valid UTF-8, neither of which
  // may be changed.
  const std::string bytes("a\0b\r\n\xff", 6);
  Put(tmp.Path() / "f.bin", bytes);
  EXPECT_EQ(ReadFile(tmp.Path() / "f.bin"), bytes);

  Put(tmp.Path() / "empty", "");
  // An empty file gives an empty string, which is distinct from the nullopt of a failed read.
  EXPECT_EQ(ReadFile(tmp.Path() / "empty"), "");

  EXPECT_EQ(ReadFile(tmp.Path() / "missing"), std::nullopt);
  EXPECT_EQ(ReadFile(tmp.Path()), std::nullopt) << "a folder is not a file";
  EXPECT_TRUE(log.Contains("missing"));
}

// A file too large to hold (a sparse terabyte) is nothing, and leaves no descriptor open.
TEST_F(FilesTest, ReadFileOfAFileTooLargeToHoldClosesItsDescriptor) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator aborts on a terabyte request instead of failing it";
#else
  const auto huge = tmp.Path() / "huge";
  Put(huge, "");
  // Sets the length without writing any data, so the file takes next to no disk space.
  std::filesystem::resize_file(huge, std::uintmax_t{1} << 40);
  const auto openDescriptors = [] {
    // Listing the folder opens a descriptor of its own, which is counted too. It is there in both
    // counts, so the comparison still holds.
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
  };
  const auto before = openDescriptors();
  // Repeated so that a descriptor left open by each read would raise the count by three.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadFile(huge), std::nullopt);
  EXPECT_EQ(openDescriptors(), before);
#endif
}

TEST_F(FilesTest, AtomicWriteCreatesParentsAndReplacesContent) {
  const stdfs::path file = tmp.Path() / "a" / "b" / "c.txt";
  // Neither "a" nor "b" exists yet. This content is longer than the next on purpose: writing
  // "second" over it in place would leave "second and longer".
  ASSERT_TRUE(WriteFileAtomic(file, "first, and longer"));
  EXPECT_EQ(ReadFile(file), "first, and longer");

  ASSERT_TRUE(WriteFileAtomic(file, "second"));
  EXPECT_EQ(ReadFile(file), "second") << "the old content is replaced, not overwritten in place";
  EXPECT_EQ(Names(file.parent_path()), std::vector<std::string>{"c.txt"}) << "no temp file is left";

  // App data is private to the user.
  EXPECT_EQ(stdfs::status(file).permissions() & (stdfs::perms::group_all | stdfs::perms::others_all),
            stdfs::perms::none);

  // A file the person asked for is made as any other: 0666 less the umask.
  const mode_t mask = ::umask(022);
  const stdfs::path shared = tmp.Path() / "picture.png";
  int error = 0;
  ASSERT_TRUE(WriteFileAtomic(shared, "png", error, FileAccess::Shared));
  ::umask(mask);
  // With the umask at 022, 0666 becomes 0644: read and write for the owner, read for everyone
  // else. The test sets the umask itself so that the result does not depend on the environment.
  EXPECT_EQ(stdfs::status(shared).permissions() & stdfs::perms::all,
            stdfs::perms::owner_read | stdfs::perms::owner_write | stdfs::perms::group_read |
                stdfs::perms::others_read);
}

TEST_F(FilesTest, AtomicWriteReplacesASymlinkRatherThanItsTarget) {
  Put(tmp.Path() / "outside", "keep");
  stdfs::create_symlink(tmp.Path() / "outside", tmp.Path() / "link");
  ASSERT_TRUE(WriteFileAtomic(tmp.Path() / "link", "new"));
  // Opening the link for writing would have followed it and changed this file.
  EXPECT_EQ(ReadFile(tmp.Path() / "outside"), "keep");
  EXPECT_FALSE(stdfs::is_symlink(tmp.Path() / "link"));
  EXPECT_EQ(ReadFile(tmp.Path() / "link"), "new");
}

TEST_F(FilesTest, FailedAtomicWriteReturnsFalseAndLeavesNoTempFile) {
  stdfs::create_directories(tmp.Path() / "dir" / "inner");
  Put(tmp.Path() / "plain", "x");
  struct Case {
    const char* name;
    stdfs::path target;
  };
  // Joining "" to a folder gives a path that ends in a slash and has no file name, so it differs
  // from the first case, which names the folder itself.
  const Case cases[] = {
      {"target is a folder", tmp.Path() / "dir"},
      {"parent is a file", tmp.Path() / "plain" / "child"},
      {"no file name", tmp.Path() / "dir" / ""},
      {"empty path", stdfs::path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that a line logged by an earlier one cannot satisfy the check
    // below.
    log.Clear();
    EXPECT_FALSE(WriteFileAtomic(c.target, "bytes"));
    EXPECT_FALSE(log.Text().empty()) << "a failure is logged";
  }
  // Both folders are listed because a temp file made beside its target would land in a different
  // one depending on the case.
  EXPECT_EQ(Names(tmp.Path()), (std::vector<std::string>{"dir", "plain"}));
  EXPECT_EQ(Names(tmp.Path() / "dir"), std::vector<std::string>{"inner"});
  EXPECT_EQ(ReadFile(tmp.Path() / "plain"), "x");
}

// A write that fails half way (here the file size limit) must leave the old
// file whole and take its partial temp file away.
TEST_F(FilesTest, WriteFailingMidwayKeepsTheOldFile) {
  const stdfs::path file = tmp.Path() / "save";
  const std::string old(100, 'o');
  ASSERT_TRUE(WriteFileAtomic(file, old));

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write return an error instead, the failure this test is after.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard one stays, so the process may raise the soft limit
  // again without privileges.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The 65536 bytes exceed the limit of 4096, so writing can start but not finish. The result is
  // kept and checked only after the limit and the handler are restored, as a check that fails here
  // would return or print with the limit still in force.
  const bool written = WriteFileAtomic(file, std::string(64 * 1024, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFile(file), old);
  EXPECT_EQ(Names(tmp.Path()), std::vector<std::string>{"save"});
}

// Dangerous paths are only ever given to the check, never to the deletion.
// A thread that must not write to the log keeps its failure lines, in order, for the main thread to log; once the
// hold ends its failures are logged again.
TEST_F(FilesTest, HeldFailuresKeepTheirThreadsLinesOutOfTheLog) {
  // Declared outside the thread so that the main thread can check them. It reads them only after
  // the join, so no lock is needed.
  std::vector<HeldFailures::Line> kept, again;
  std::thread worker([&] {
    {
      // The hold lasts until the end of this inner block, which is what separates the two failures
      // kept from the one logged afterwards.
      HeldFailures held;
      EXPECT_EQ(ReadFile(tmp.Path() / "missing"), std::nullopt);
      EXPECT_FALSE(DeleteFile(tmp.Path()));
      kept = held.Take();
      // Taking the lines empties the hold, so a second take must find nothing.
      again = held.Take();
    }
    EXPECT_FALSE(DeleteFile(tmp.Path()));
  });
  worker.join();
  // Asserted before the lines are indexed, since with fewer of them the accesses below would run
  // past the end.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].level, LogLevel::Warning);
  EXPECT_NE(kept[0].text.find("cannot open '" + (tmp.Path() / "missing").string() + "'"), std::string::npos);
  EXPECT_NE(kept[1].text.find("it is a folder"), std::string::npos);
  EXPECT_TRUE(again.empty());
  // The whole log is compared, so this also proves that neither held line got into it.
  EXPECT_EQ(log.Text(), "Files: cannot delete '" + tmp.Path().string() + "': it is a folder\n");
}

TEST_F(FilesTest, DeleteAllRefusesDangerousPaths) {
  const char* home = std::getenv("HOME");
  // Links let a short, dangerous target hide behind a long and harmless-looking path, so the check
  // has to resolve them.
  stdfs::create_symlink("/", tmp.Path() / "to-root");
  stdfs::create_symlink("/usr", tmp.Path() / "to-usr");
  struct Case {
    const char* name;
    stdfs::path path;
  };
  // Each path is dangerous once resolved or not absolute at all. "/tmp/x/../.." climbs two levels
  // to "/", and "to-root/tmp/.." goes through the link to "/tmp" and back up to "/".
  std::vector<Case> cases = {
      {"empty", ""},
      {"relative", "data/app"},
      {"root", "/"},
      {"root through dot-dot", "/tmp/x/../.."},
      {"one component", "/tmp"},
      {"one component, trailing slash", "/home/"},
      {"symlink to root", tmp.Path() / "to-root"},
      {"symlink to one component", tmp.Path() / "to-usr"},
      {"dot-dot through a symlink", tmp.Path() / "to-root" / "tmp" / ".."},
  };
  // HOME may be unset or empty, and then there is no home folder to try.
  if (home && *home) cases.push_back({"home", home});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The refusal is returned as text: any reason means no, and an empty string means the path may
    // be emptied.
    EXPECT_NE(DeleteAllRefusal(c.path), "");
  }
  // The check must not refuse everything. A path that does not exist is accepted, and two
  // components, as in "/tmp/x", are enough.
  for (const auto& ok : {tmp.Path(), tmp.Path() / "missing" / "child", stdfs::path("/tmp/x")}) {
    SCOPED_TRACE(ok.string());
    EXPECT_EQ(DeleteAllRefusal(ok), "");
  }
}

TEST_F(FilesTest, DeleteAllRefusesTheHomeFolderAndWhatHoldsIt) {
  const stdfs::path home = tmp.Path() / "users" / "me";
  Put(home / "precious", "keep");
  stdfs::create_symlink(home, tmp.Path() / "alias");
  // HOME points into the temporary folder because the paths below go to the real deletion: if a
  // refusal failed, only the test's own files would be lost.
  ScopedEnv env("HOME", home.string());

  // The home itself, the folder that holds it, a link to it and a spelling with a trailing dot all
  // lead to the same files.
  for (const auto& target : {home, tmp.Path() / "users", tmp.Path() / "alias", tmp.Path() / "users" / "me" / "."}) {
    SCOPED_TRACE(target.string());
    log.Clear();
    EXPECT_FALSE(DeleteAllUnder(target));
    EXPECT_TRUE(log.Contains("refusing"));
  }
  EXPECT_EQ(ReadFile(home / "precious"), "keep");

  // A folder beside the home, or inside it, is fine.
  Put(home / "data" / "file", "x");
  EXPECT_TRUE(DeleteAllUnder(home / "data"));
  EXPECT_TRUE(stdfs::is_empty(home / "data"));
}

TEST_F(FilesTest, DeleteAllEmptiesTheFolderWithoutFollowingSymlinks) {
  const stdfs::path data = tmp.Path() / "data";
  const stdfs::path outside = tmp.Path() / "outside";
  Put(outside / "keep.txt", "keep");
  Put(data / "top.txt", "x");
  Put(data / "nested" / "deeper" / "file.bin", "x");
  Put(data / ".hidden", "x");
  // Links are placed both at the top and in a nested folder, so that the walk meets them at every
  // depth.
  stdfs::create_directory_symlink(outside, data / "link-to-folder");
  stdfs::create_directory_symlink(outside, data / "nested" / "inner-link");
  stdfs::create_symlink(outside / "keep.txt", data / "link-to-file");
  // An existence test that follows links reports this one as missing, yet the entry is there and
  // has to go for the folder to count as empty.
  stdfs::create_symlink(tmp.Path() / "nowhere", data / "dangling");

  EXPECT_TRUE(DeleteAllUnder(data));
  EXPECT_TRUE(stdfs::is_directory(data)) << "the folder itself stays";
  EXPECT_TRUE(stdfs::is_empty(data));
  EXPECT_EQ(ReadFile(outside / "keep.txt"), "keep");
  EXPECT_EQ(Names(outside), std::vector<std::string>{"keep.txt"});
}

TEST_F(FilesTest, DeleteAllOfAMissingFolderSucceedsAndOfAFileFails) {
  // A folder that does not exist holds nothing to delete, so the call has already reached its
  // goal. A plain file is refused and keeps its content.
  EXPECT_TRUE(DeleteAllUnder(tmp.Path() / "never-made"));
  Put(tmp.Path() / "file", "x");
  EXPECT_FALSE(DeleteAllUnder(tmp.Path() / "file"));
  EXPECT_EQ(ReadFile(tmp.Path() / "file"), "x");
}

TEST_F(FilesTest, FreeSpaceOfAFolderAndOfAPathNotMadeYet) {
  const auto here = FreeSpaceBytes(tmp.Path());
  ASSERT_TRUE(here.has_value());
  EXPECT_LE(*here, stdfs::space(tmp.Path()).capacity);

  // None of the three folders exists, so the figure has to come from an existing folder above
  // them. This suits a check made before a folder is created.
  const auto missing = FreeSpaceBytes(tmp.Path() / "not" / "yet" / "made");
  ASSERT_TRUE(missing.has_value());
  // Same filesystem; others may write in between, so allow some drift.
  const std::uintmax_t drift = 256u << 20;
  // The values are unsigned, so the smaller is taken from the larger; the other way round the
  // difference would wrap to a huge number.
  EXPECT_LE(*missing > *here ? *missing - *here : *here - *missing, drift);

  EXPECT_EQ(FreeSpaceBytes(""), std::nullopt);
}

TEST_F(FilesTest, PackagePathStaysInsideThePackageFolder) {
  const stdfs::path package = tmp.Path() / "package";
  Put(package / "texts" / "en.txt", "hello");
  Put(tmp.Path() / "secret", "no");
  // The package functions take no folder argument: they get it from this app's settings, so the
  // app has to be alive while they are called.
  App app{AppSettings{.dataDir = tmp.Path() / "data", .packageDir = package}};

  EXPECT_EQ(PackagePath("texts/en.txt"), package / "texts" / "en.txt");
  // An accepted path is joined as it was given, with the "./" kept.
  EXPECT_EQ(PackagePath("./texts/en.txt"), package / "./texts/en.txt");
  EXPECT_EQ(ReadPackageFile("texts/en.txt"), "hello");
  EXPECT_EQ(ReadPackageFile("texts/missing.txt"), std::nullopt);

  // Refused are paths that climb out, absolute paths, and those that name no file inside, such as
  // "texts/.." or the empty string. The refusal shows as an empty path.
  for (const char* bad : {"../secret", "texts/../../secret", "texts/..", "..", "/etc/passwd", "//etc/passwd", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(PackagePath(bad), stdfs::path());
    EXPECT_EQ(ReadPackageFile(bad), std::nullopt);
  }
  // The length of 15 keeps the part after the zero byte. System calls would stop at that byte and
  // see only "a", so such a name is refused outright.
  EXPECT_EQ(PackagePath(std::string_view("a\0/../../secret", 15)), stdfs::path());
}

} // namespace
} // namespace engine::fs

// Temp files of a run killed between writing and renaming go at the next start; everything else stays: ours of
// this run, another running process's, names that only look alike, and what a link points at.
TEST(FilesTempFiles, StaleTempFilesOfAKilledRunAreRemoved) {
  test::TempDir dir;
  // The child leaves through _exit, which skips the exit handlers and the buffered output it
  // inherited from the test program.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0); // no process has this id any more
  // A temp name carries the id of the process that made it, so a left-over is told from a file
  // still in use by whether that process is running.
  const std::string dead = std::to_string(gone), ours = std::to_string(::getpid());
  // To be removed, a name needs ".tmp-", the id of an ended process, a dash and a number. The near
  // misses lack the number or have "x" in place of the id.
  struct Case {
    std::string name;
    bool removed;
  } cases[] = {
      {"prefs.tmp-" + dead + "-0", true},
      {"res2/cached_files.tmp-" + dead + "-41", true},
      {"res2/deep/er/picture.png.tmp-" + dead + "-7", true},
      {"prefs.tmp-" + ours + "-3", false},
      {"prefs.tmp-1-0", false}, // the init process: running
      {"notes.tmp-" + dead, false},
      {"notes.tmp-x-1", false},
      {"notes.tmp-" + dead + "-", false},
      {"prefs", false},
  };
  // The writer creates the nested folders as well, so the removal has to search below the top
  // folder to find all three.
  for (const Case& c : cases) ASSERT_TRUE(engine::fs::WriteFileAtomic(dir.Path() / c.name, "x")) << c.name;
  test::TempDir outside;
  ASSERT_TRUE(engine::fs::WriteFileAtomic(outside.Path() / ("kept.tmp-" + dead + "-0"), "x"));
  // The link's own name looks like a left-over of the ended process, while its target lies outside
  // the folder being cleaned.
  std::filesystem::create_symlink(outside.Path() / ("kept.tmp-" + dead + "-0"),
                                  dir.Path() / ("link.tmp-" + dead + "-9"));
  // Three cases are marked as removed; had the link been counted, this would be four.
  EXPECT_EQ(engine::fs::RemoveStaleTempFiles(dir.Path()), 3u);
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(dir.Path() / c.name), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::exists(outside.Path() / ("kept.tmp-" + dead + "-0")));
  EXPECT_EQ(engine::fs::RemoveStaleTempFiles(dir.Path() / "missing"), 0u);
}
