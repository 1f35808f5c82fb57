#pragma once
// Where a song's content file lives: "<packaged assets>/<file stem>.bin", and the file://
// URL the engine's URL request reads it through.
#include <filesystem>
#include <string>
#include <string_view>

namespace Orbrook::Content {

[[nodiscard]] std::filesystem::path ContentPath(std::string_view fileName);
// file:// URL of an absolute path, every byte outside the unreserved set and '/' escaped.
[[nodiscard]] std::string FileUrl(const std::filesystem::path& path);

}  // namespace Orbrook::Content
