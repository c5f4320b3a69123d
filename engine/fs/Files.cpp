/*
 * Reads, replaces, measures and deletes files, giving failures back as return values, mostly with
 * a reported line. Those lines pass through Report, which picks the log or the thread's current
 * HeldFailures. A write fills a temp file beside its target and renames it over the target;
 * RemoveStaleTempFiles later recognizes that name pattern and clears what ended processes left.
 * DeleteAllUnder goes ahead only when DeleteAllRefusal finds no objection to the path, both as
 * written and as resolved.
 */
#include "engine/fs/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/App.h"
#include "engine/Guard.h"
#include "engine/Log.h"

namespace engine::fs {

namespace stdfs = std::filesystem;

namespace {

// The innermost HeldFailures of this thread, or null. Other threads keep reporting to their own.
thread_local HeldFailures* t_held = nullptr;

// Every line of this file goes out here: to the log, or to the thread's HeldFailures.
void Report(LogLevel level, std::string line) {
  if (t_held)
    t_held->Keep(level, std::move(line));
  else
    Log::Write(level, line);
}

// The exception being handled, reported as LogException does.
void ReportException(std::string_view where) {
  // Call this only from a catch block: the bare throw below needs an exception in flight and would
  // otherwise terminate the program.
  if (!t_held) {
    LogException(where, std::current_exception());
    return;
  }
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Report(LogLevel::Error, "exception in " + std::string(where) + ": " + what);
}

std::string Quoted(const stdfs::path& path) { return "'" + path.string() + "'"; }

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

void Fail(std::string_view what, const stdfs::path& path, const std::string& why) {
  Report(LogLevel::Warning, "Files: " + std::string(what) + " " + Quoted(path) + ": " + why);
}

// Normal form without a trailing separator, so "/a/b/" and "/a/b" compare equal.
stdfs::path Tidy(const stdfs::path& path) {
  stdfs::path tidy = path.lexically_normal();
  // "/a/b/" ends in an empty file name, so its parent is "/a/b". The root has no relative part and
  // stays "/".
  if (!tidy.has_filename() && tidy.has_relative_path()) tidy = tidy.parent_path();
  return tidy;
}

// Counts named parts only: "/" gives 0, "/data" 1 and "/data/app/" 2, the empty part after the
// last separator being skipped.
int ComponentsBelowRoot(const stdfs::path& path) {
  int count = 0;
  for (const auto& part : path.relative_path())
    if (!part.empty() && part != ".") ++count;
  return count;
}

// True when ancestor is path itself or one of the folders above it.
bool IsSameOrAncestor(const stdfs::path& ancestor, const stdfs::path& path) {
  // Compares whole components, not characters, so "/a/b" is no ancestor of "/a/bc".
  auto [a, p] = std::mismatch(ancestor.begin(), ancestor.end(), path.begin(), path.end());
  return a == ancestor.end();
}

// An empty result means no objection. "/data" is refused for its depth of 1, while "/data/app"
// goes on to the home test. That test refuses a home folder and the folders above it, but not
// those inside it.
std::string RefusalOf(const stdfs::path& path, const std::vector<stdfs::path>& homes) {
  const int depth = ComponentsBelowRoot(path);
  if (depth == 0) return "it is the filesystem root";
  if (depth < 2) return "it is too close to the filesystem root";
  for (const auto& home : homes)
    if (IsSameOrAncestor(path, home)) return "it is the home folder or holds it";
  return {};
}

// On false, errno still holds the error of the failed write, and part of the bytes may already be
// in the file.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than asked, so the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

} // namespace

// Scopes nest by saving the outer pointer and putting it back, so they must end in reverse order
// and on the thread that opened them.
HeldFailures::HeldFailures() : previous_(t_held) { t_held = this; }

HeldFailures::~HeldFailures() { t_held = previous_; }

void HeldFailures::Keep(LogLevel level, std::string text) { lines_.push_back({level, std::move(text)}); }

FdCloser::~FdCloser() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> ReadFile(const stdfs::path& path) {
  try {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      Fail("cannot open", path, ErrnoText(errno));
      return std::nullopt;
    }
    FdCloser closer(fd); // also when the string cannot grow
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      Fail("cannot read", path, "not a regular file");
      return std::nullopt;
    }
    // Read straight into the string, sized by the file's length and grown if it grows meanwhile.
    std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
    // The buffer has one byte more than the file's length: 100 bytes land in 101, and the next
    // read returns 0 without a resize. A file that reports length 0 but has content is read by
    // doubling from 1.
    std::size_t used = 0;
    for (;;) {
      if (used == bytes.size()) bytes.resize(bytes.size() * 2);
      const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        Fail("cannot read", path, ErrnoText(errno));
        return std::nullopt;
      }
      used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
    return bytes;
  } catch (...) {
    ReportException("Files: ReadFile");
    return std::nullopt;
  }
}

bool WriteFileAtomic(const stdfs::path& path, std::string_view bytes) {
  int error = 0;
  return WriteFileAtomic(path, bytes, error);
}

// On return, error is 0 after success and an errno value after failure. The target keeps its old
// content until the rename, so a failed step before it leaves that content as it was.
bool WriteFileAtomic(const stdfs::path& path, std::string_view bytes, int& error, FileAccess access) {
  static std::atomic<unsigned long> counter{0};
  error = 0;
  try {
    if (path.empty() || !path.has_filename()) {
      Fail("cannot write", path, "not a file name");
      error = EINVAL;
      return false;
    }
    const stdfs::path folder = path.parent_path();
    std::error_code ec;
    if (!folder.empty()) {
      stdfs::create_directories(folder, ec);
      if (ec) {
        Fail("cannot create the folder of", path, ec.message());
        error = ec.value();
        return false;
      }
    }

    stdfs::path temp = path;
    // The temp file sits in the target's own folder because rename cannot cross filesystems. The
    // pid separates processes and the counter separates calls within one, as in
    // "save.json.tmp-4210-7". TempFileOwner parses this form, so the two must change together.
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    // O_EXCL fails on an existing name instead of writing into it. The umask can still take bits
    // away from the mode, and the renamed file keeps this mode, not that of the file it replaces.
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, access == FileAccess::Private ? 0600 : 0666);
    if (fd < 0) {
      error = errno;
      Fail("cannot create a temp file for", path, ErrnoText(error));
      return false;
    }
    // Common exit for failed steps, with the descriptor already closed. The error comes in as an
    // argument because unlink may overwrite errno.
    const auto abandon = [&](std::string_view step, int stepError) {
      ::unlink(temp.c_str());
      Fail(step, path, ErrnoText(stepError));
      error = stepError;
      return false;
    };
    if (!WriteAll(fd, bytes)) {
      // Saved first, since close may change errno.
      const int writeError = errno;
      ::close(fd);
      return abandon("cannot write", writeError);
    }
    // The data is synced before the rename, so the new name does not reach the disk ahead of its
    // content.
    if (::fsync(fd) != 0) {
      const int syncError = errno;
      ::close(fd);
      return abandon("cannot sync", syncError);
    }
    if (::close(fd) != 0) return abandon("cannot close", errno);
    // The rename swaps the file in one step: a reader opening the path gets the old content or the
    // new, never a mix.
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot replace", errno);

    // The new content is in place; a folder that cannot be synced only weakens
    // durability of the rename, so it is reported but not a failure.
    const stdfs::path syncFolder = folder.empty() ? stdfs::path(".") : folder;
    const int dirFd = ::open(syncFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0 || ::fsync(dirFd) != 0) Fail("cannot sync the folder of", path, ErrnoText(errno));
    if (dirFd >= 0) ::close(dirFd);
    return true;
  } catch (...) {
    ReportException("Files: WriteFileAtomic");
    // An exception may arrive before any step set an error, and 0 would read as success.
    if (error == 0) error = EIO;
    return false;
  }
}

// Returns the reason not to delete, or an empty string when there is none. An exception counts as
// a reason, so a check that could not finish refuses.
std::string DeleteAllRefusal(const stdfs::path& dataDir) {
  try {
    if (dataDir.empty()) return "the path is empty";
    if (dataDir.is_relative()) return "the path is relative";

    std::vector<stdfs::path> homes;
    if (const char* home = std::getenv("HOME"); home && *home && stdfs::path(home).is_absolute()) {
      homes.push_back(Tidy(home));
      std::error_code ec;
      // HOME may itself be a link, so its resolved form is kept too and both are compared with the
      // folder.
      if (auto resolved = stdfs::weakly_canonical(home, ec); !ec) homes.push_back(Tidy(resolved));
    }

    if (auto why = RefusalOf(Tidy(dataDir), homes); !why.empty()) return why;
    // A symlink (or "..") may lead somewhere the written path does not show.
    std::error_code ec;
    const stdfs::path resolved = stdfs::weakly_canonical(dataDir, ec);
    if (ec) return "the path cannot be resolved: " + ec.message();
    if (auto why = RefusalOf(Tidy(resolved), homes); !why.empty()) return why + " (" + Quoted(resolved) + ")";
    return {};
  } catch (...) {
    ReportException("Files: DeleteAllRefusal");
    return "the path cannot be checked";
  }
}

// Empties the folder but keeps the folder itself. A missing one counts as already empty.
bool DeleteAllUnder(const stdfs::path& dataDir) {
  try {
    if (auto why = DeleteAllRefusal(dataDir); !why.empty()) {
      Report(LogLevel::Error, "Files: refusing to delete everything under " + Quoted(dataDir) + ": " + why);
      return false;
    }
    std::error_code ec;
    const auto status = stdfs::status(dataDir, ec);
    // Tested before ec, which may also be set for a missing path.
    if (status.type() == stdfs::file_type::not_found) return true;
    if (ec || !stdfs::is_directory(status)) {
      Fail("cannot empty", dataDir, ec ? ec.message() : "not a folder");
      return false;
    }

    // Listed first, removed after: the listing is not disturbed by the removals.
    std::vector<stdfs::path> entries;
    for (stdfs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec))
      entries.push_back(it->path());
    if (ec) {
      Fail("cannot list", dataDir, ec.message());
      return false;
    }
    bool ok = true;
    // One entry that cannot be deleted does not stop the others; it only turns the result false.
    for (const auto& entry : entries) {
      // remove_all removes a symlink itself and does not descend through it.
      stdfs::remove_all(entry, ec);
      if (ec) {
        Fail("cannot delete", entry, ec.message());
        ok = false;
      }
    }
    return ok;
  } catch (...) {
    ReportException("Files: DeleteAllUnder");
    return false;
  }
}

std::optional<std::uintmax_t> FreeSpaceBytes(const stdfs::path& path) {
  try {
    if (path.empty()) {
      Fail("cannot query free space of", path, "the path is empty");
      return std::nullopt;
    }
    std::error_code ec;
    stdfs::path probe = stdfs::absolute(path, ec);
    if (ec) {
      Fail("cannot query free space of", path, ec.message());
      return std::nullopt;
    }
    // Climbs to the nearest existing ancestor, so space can be asked for a file not yet made: with
    // only "/data" present, "/data/new/file" is answered for "/data".
    probe = Tidy(probe);
    while (!stdfs::exists(stdfs::status(probe, ec)) && probe.has_relative_path()) probe = probe.parent_path();
    const auto info = stdfs::space(probe, ec);
    if (ec) {
      Fail("cannot query free space of", probe, ec.message());
      return std::nullopt;
    }
    // The space open to ordinary processes, which can be less than all free blocks.
    return info.available;
  } catch (...) {
    ReportException("Files: FreeSpaceBytes");
    return std::nullopt;
  }
}

stdfs::path PackagePath(std::string_view relative) {
  try {
    const stdfs::path rel(relative);
    // A rooted right side would replace the package folder in the join below, and a NUL would cut
    // the name short in system calls. Any ".." is refused, even in "a/../b", which would stay
    // inside.
    bool escapes = relative.empty() || relative.find('\0') != std::string_view::npos || rel.has_root_path();
    for (const auto& part : rel)
      if (part == "..") escapes = true;
    if (escapes) {
      Report(LogLevel::Warning, "Files: refusing package path '" + std::string(relative) + "'");
      return {};
    }
    return App::Get().PackageDir() / rel;
  } catch (...) {
    ReportException("Files: PackagePath");
    return {};
  }
}

std::optional<std::string> ReadPackageFile(std::string_view relative) {
  const stdfs::path path = PackagePath(relative);
  // The refusal has already been reported by PackagePath.
  if (path.empty()) return std::nullopt;
  return ReadFile(path);
}

// A used-up disk quota counts as full, just like a device with no space left.
bool IsDiskFullError(int errnoValue) { return errnoValue == ENOSPC || errnoValue == EDQUOT; }

bool Exists(const stdfs::path& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // Follows links, so a link to nothing does not exist. An error also reads as false, and nothing
  // is reported.
  return stdfs::exists(path, ec) && !ec;
}

std::optional<std::uintmax_t> Length(const stdfs::path& path) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  // Folders and other special files have no length here, and like Exists this reports nothing.
  if (!stdfs::is_regular_file(path, ec) || ec) return std::nullopt;
  const std::uintmax_t size = stdfs::file_size(path, ec);
  if (ec) return std::nullopt;
  return size;
}

bool DeleteFile(const stdfs::path& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // Looks at the link and not its target, so a link is removed itself, even one that leads nowhere
  // or to a folder.
  const auto status = stdfs::symlink_status(path, ec);
  if (status.type() == stdfs::file_type::not_found) return true;
  if (ec) {
    Fail("cannot delete", path, ec.message());
    return false;
  }
  if (stdfs::is_directory(status)) {
    Fail("cannot delete", path, "it is a folder");
    return false;
  }
  stdfs::remove(path, ec);
  if (ec) {
    Fail("cannot delete", path, ec.message());
    return false;
  }
  return true;
}

bool MakeFolders(const stdfs::path& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // Folders that are already there are not an error, so repeated calls succeed.
  stdfs::create_directories(path, ec);
  if (ec) {
    Fail("cannot create the folder", path, ec.message());
    return false;
  }
  if (!stdfs::is_directory(path, ec)) {
    Fail("cannot create the folder", path, "something else is in the way");
    return false;
  }
  return true;
}

namespace {

// The pid of "<name>.tmp-<pid>-<n>", or 0 when the name is not one of ours.
pid_t TempFileOwner(std::string_view name) {
  // Searches from the end, so a target whose own name contains the mark is still read by its last
  // suffix. "save.json.tmp-4210-7" gives 4210.
  const std::size_t mark = name.rfind(".tmp-");
  if (mark == std::string_view::npos) return 0;
  std::string_view rest = name.substr(mark + 5);
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 >= rest.size()) return 0;
  long pid = 0;
  unsigned long long counter = 0;
  const std::string_view pidText = rest.substr(0, dash), counterText = rest.substr(dash + 1);
  // Both numbers must use up their whole text, so a name such as "a.tmp-12x-3" is not taken for a
  // temp file.
  const auto p = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
  const auto c = std::from_chars(counterText.data(), counterText.data() + counterText.size(), counter);
  if (p.ec != std::errc() || p.ptr != pidText.data() + pidText.size() || c.ec != std::errc() ||
      c.ptr != counterText.data() + counterText.size() || pid <= 0)
    return 0;
  return static_cast<pid_t>(pid);
}

} // namespace

std::size_t RemoveStaleTempFiles(const stdfs::path& folder) {
  std::size_t removed = 0;
  std::error_code error;
  stdfs::recursive_directory_iterator it(folder, stdfs::directory_options::skip_permission_denied, error);
  for (; !error && it != stdfs::recursive_directory_iterator(); it.increment(error)) {
    // is_regular_file follows links, hence the separate test that leaves links alone.
    if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
    const pid_t owner = TempFileOwner(it->path().filename().native());
    // Only a process that is gone: another instance may be writing its own right now.
    if (owner == 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  if (removed > 0)
    Report(LogLevel::Info, "fs: removed " + std::to_string(removed) + " temp files left by a killed run");
  return removed;
}

} // namespace engine::fs
