#pragma once
// An exclusive advisory lock on a file for as long as the object lives (flock), so two
// processes (the game and its timer's delivery run) never change one file at once. Waits for
// the lock; when the lock file cannot be opened it holds nothing and says so.
#include <filesystem>

namespace platform {

class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& lockFile);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  [[nodiscard]] bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
