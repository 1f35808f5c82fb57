/*
 * Declares whole-file reading and atomic file replacement, both of which report failure through a
 * non-empty `error`.
 */
#pragma once
// Interim stand-in of engine/storage/DataFiles.h (the part the game uses).
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// An empty file gives empty text with ok() true, so test the result, not the text.
struct FileText {
  std::string text;
  std::string error;
  [[nodiscard]] bool ok() const noexcept { return error.empty(); }
  explicit operator bool() const noexcept { return ok(); }
};

// `path` is the requested target, on failure as well.
struct FileResult {
  std::filesystem::path path;
  std::string error;
  [[nodiscard]] bool ok() const noexcept { return error.empty(); }
  explicit operator bool() const noexcept { return ok(); }
};

[[nodiscard]] FileText ReadFileText(const std::filesystem::path& path);
[[nodiscard]] FileResult WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

}  // namespace engine
