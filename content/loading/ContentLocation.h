#pragma once
// Where a song's content file lives: "<packaged assets>/<file stem>.bin".
#include <filesystem>
#include <string_view>

namespace Orbrook::Content {

[[nodiscard]] std::filesystem::path ContentPath(std::string_view fileName);

}  // namespace Orbrook::Content
