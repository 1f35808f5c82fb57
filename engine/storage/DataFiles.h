#pragma once
// Whole-file reads and crash-safe writes for the data folder (settings, song cache, saved
// records) and the assets folder. None of these throw: a failure comes back as error text
// that names the file and the reason, ready for the log.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The bytes of a file, or why there are none (`error` is empty exactly on success).
struct FileBytes {
  std::vector<std::uint8_t> bytes;
  std::string error;
  [[nodiscard]] bool ok() const noexcept { return error.empty(); }
  explicit operator bool() const noexcept { return ok(); }
};

// The text of a file, or why there is none.
struct FileText {
  std::string text;
  std::string error;
  [[nodiscard]] bool ok() const noexcept { return error.empty(); }
  explicit operator bool() const noexcept { return ok(); }
};

// The outcome of a write or a move; `path` is where the file now is (moves only).
struct FileResult {
  std::filesystem::path path;
  std::string error;
  [[nodiscard]] bool ok() const noexcept { return error.empty(); }
  explicit operator bool() const noexcept { return ok(); }
};

// Reads a whole regular file. A missing file, a folder or a read error is an error.
[[nodiscard]] FileBytes ReadFileBytes(const std::filesystem::path& path);
[[nodiscard]] FileText ReadFileText(const std::filesystem::path& path);

// Replaces `path` with `data` so that after a crash or power cut the file holds either the
// old or the new contents, never a mix: writes a temporary file in the same folder, syncs
// it, renames it over `path` and syncs the folder. On failure the temporary file is removed
// and the old file is untouched; the one exception is a failed sync of the folder after the
// rename, reported as an error although the new contents are already in place.
[[nodiscard]] FileResult WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> data);
[[nodiscard]] FileResult WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

// Moves a damaged file out of the way as `<name>.<label>-YYYYMMDD-HHMMSS` (local time) in
// its folder, adding `-2`, `-3`... rather than replacing an earlier one. Returns the new path.
[[nodiscard]] FileResult QuarantineFile(const std::filesystem::path& path, std::string_view label = "corrupt");

// Removes what writes of this engine leave behind when a process dies mid-way: the
// temporary files of WriteFileAtomic (`.<name>.tmp-<pid>-...`) and write probes
// (`.write-probe-<pid>`) in `folder` and its subfolders, when the process that made them has ended (or is this
// one and they are older than it). Returns the names removed.
std::vector<std::string> SweepStaleTemporaries(const std::filesystem::path& folder);
// Removes the folders `<parent>/<prefix><pid>...` whose process has ended (throw-away data
// folders of runs that were killed). Returns the names removed.
std::vector<std::string> SweepStaleFolders(const std::filesystem::path& parent, std::string_view prefix);

// The local time as "YYYYMMDD-HHMMSS", the stamp of files kept aside.
[[nodiscard]] std::string LocalStamp();

}  // namespace engine
