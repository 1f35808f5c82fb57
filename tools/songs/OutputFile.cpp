/*
 * Writes files through a temporary sibling that is renamed over the target, so readers see the old
 * content or the complete new one. The text overload copies its string to bytes and takes the same
 * path.
 */
#include "tools/songs/OutputFile.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>

#include "engine/core/Log.h"

namespace songs {

bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
  static std::atomic<int> counter{0};
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    error = engine::Concat("cannot create ", path.parent_path().string(), ": ", ec.message());
    return false;
  }
  std::filesystem::path temp = path;
  // Process id and counter keep concurrent writers, in this process or others, off each other's
  // temporary file.
  temp += engine::Concat(".tmp", getpid(), "-", counter++);
  {
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
      error = engine::Concat("cannot write ", temp.string());
      return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Each call stands before "&& ok" so that short-circuiting cannot skip it; the file is closed
    // even after a failed write.
    ok = std::fflush(f) == 0 && ok;
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete content.
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
      std::filesystem::remove(temp, ec);
      error = engine::Concat("cannot write ", path.string(), " (disk full?)");
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    error = engine::Concat("cannot rename into ", path.string(), ": ", ec.message());
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text, std::string& error) {
  return WriteFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace songs
