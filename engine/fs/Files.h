#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Log.h"

// File access of the app: its data folder, the read-only package folder and the
// few operations the rest of the program needs. Nothing here throws; failures
// are logged and reported by the return value.
namespace engine::fs {

// Closes a file descriptor however the scope that opened it ends.
class FdCloser {
public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser();
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;

private:
  int fd_;
};

// While one is alive, the lines the calls below would log from its thread are
// kept in it instead. The log is the main thread's (its lines carry the frame):
// a thread of its own keeps them and hands them over for the main thread to log.
class HeldFailures {
public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  HeldFailures();
  ~HeldFailures();
  HeldFailures(const HeldFailures&) = delete;
  HeldFailures& operator=(const HeldFailures&) = delete;

  // The lines kept since the last call, in the order they came.
  std::vector<Line> Take() { return std::exchange(lines_, {}); }
  void Keep(LogLevel level, std::string text);

private:
  std::vector<Line> lines_;
  HeldFailures* previous_;
};

// The whole file as bytes; nullopt when it is missing, not a regular file or unreadable.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Replaces the file with bytes so that a reader (or a crash) sees either the old
// content or the new one, never a mix: writes a temp file beside it, syncs it,
// renames it over the target and syncs the folder. Missing parent folders are
// created. On failure the temp file is removed and the old file is untouched.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
// Who may read a written file: app data is the user's own (0600); a file the
// person asked for, such as a picture of the screen, is made as any other
// (0666 less the umask).
enum class FileAccess { Private, Shared };

// The same; on failure `error` receives the errno of the step that failed (0 on
// success), so a caller can tell a full disk from other failures.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, int& error,
                     FileAccess access = FileAccess::Private);

// Removes, under `folder`, the temp files WriteFileAtomic left when its process
// was killed between creating and renaming one ("<name>.tmp-<pid>-<n>" of a
// process that no longer runs); returns how many went. Links are not followed.
std::size_t RemoveStaleTempFiles(const std::filesystem::path& folder);

// Whether an errno from a write means the disk (or the user's quota) is full.
bool IsDiskFullError(int errnoValue);

// Whether something exists at path; a symlink counts by its target.
bool Exists(const std::filesystem::path& path);

// Byte size of a regular file; nullopt when it is missing or not a regular file.
std::optional<std::uintmax_t> Length(const std::filesystem::path& path);

// Deletes one file (never a folder). True when nothing is left at path, so a
// missing file counts as deleted.
bool DeleteFile(const std::filesystem::path& path);

// Creates a folder and any missing parents. True when the folder exists afterwards.
bool MakeFolders(const std::filesystem::path& path);

// Removes everything inside dataDir (not dataDir itself). Symlinks inside are
// removed, never followed. Refuses paths where a wrong setting would be a
// disaster: see DeleteAllRefusal. A missing folder counts as already empty.
bool DeleteAllUnder(const std::filesystem::path& dataDir);

// Why DeleteAllUnder would refuse dataDir (empty, relative, the filesystem root,
// fewer than two components below the root, the user's home or one of its
// ancestors, checked both as written and with symlinks resolved); empty when it
// would go ahead.
std::string DeleteAllRefusal(const std::filesystem::path& dataDir);

// Bytes available to an unprivileged user on the filesystem holding path, or of
// its nearest existing ancestor when path does not exist yet.
std::optional<std::uintmax_t> FreeSpaceBytes(const std::filesystem::path& path);

// A file inside the current app's package folder. Empty when relative is empty,
// absolute or has a ".." component: a packaged name never escapes the folder.
std::filesystem::path PackagePath(std::string_view relative);
std::optional<std::string> ReadPackageFile(std::string_view relative);

} // namespace engine::fs
