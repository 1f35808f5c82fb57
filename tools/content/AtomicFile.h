#pragma once
// Writes a whole file so that readers see either the old file or the complete new one: the
// bytes go to a temporary file beside the target, are flushed to disk and renamed over it.
// A failed write leaves no half-written file and no temporary behind.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace netswish_tools {

// False with `error` set when any step fails.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error);
// The whole file; false with `error` set when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace netswish_tools
