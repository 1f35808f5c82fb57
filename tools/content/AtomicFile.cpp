/*
 * Replaces a file through a temporary one, and reads a whole file into memory. Writing keeps a
 * fixed order of create, write, set mode, sync, close and rename; the target changes at the
 * rename, so a failure before it leaves the old content in place.
 */
#include "tools/content/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"

namespace netswish_tools {

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // In the target's own folder because rename cannot cross file systems; mkstemp fills in the X
  // characters in place.
  std::string temp = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = engine::Concat("cannot create a file in ", folder.string(), ": ", std::strerror(errno));
    return false;
  }
  // Builds the message first, since close and unlink may overwrite errno.
  auto fail = [&](const char* step) {
    error = engine::Concat(step, " ", path.string(), ": ", std::strerror(errno));
    close(fd);
    unlink(temp.c_str());
    return false;
  };
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      // Interrupted before a byte was written, so the same range is tried again.
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    done += static_cast<size_t>(wrote);
  }
  // mkstemp gives access to the owner alone, hence the mode change.
  if (fchmod(fd, 0644) != 0 || fsync(fd) != 0) return fail("cannot write");
  // `fail` is not used from here on, because it would close the descriptor a second time.
  if (close(fd) != 0) {
    error = engine::Concat("cannot write ", path.string(), ": ", std::strerror(errno));
    unlink(temp.c_str());
    return false;
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    error = engine::Concat("cannot replace ", path.string(), ": ", std::strerror(errno));
    unlink(temp.c_str());
    return false;
  }
  return true;
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  std::error_code code;
  if (std::filesystem::is_directory(path, code)) {
    error = engine::Concat("cannot read ", path.string(), ": it is a folder");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = engine::Concat("cannot read ", path.string(), ": ", std::strerror(errno));
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = engine::Concat("cannot read ", path.string());
    return false;
  }
  return true;
}

}  // namespace netswish_tools
