#pragma once
// The file:// address of a local path for a URL request: absolute, with every byte outside
// the unreserved set and '/' percent-encoded (spaces, '#', '%', '?' and non-ASCII names).
#include <filesystem>
#include <string>

namespace engine {

[[nodiscard]] std::string FileUrl(const std::filesystem::path& path);

}  // namespace engine
