#pragma once
// Writes a build output through a temporary file beside it and a rename, so a reader never
// sees half a file and a failed build leaves the previous output in place.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace songs {

// False with `error` set when the folder cannot be made or the file cannot be written.
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error);
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text, std::string& error);
// The whole file, or false.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes);

}  // namespace songs
